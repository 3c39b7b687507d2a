#pragma once
// The output folder of an export while that export, and no other, writes into it. The new update files are made in
// a staging folder inside it and take the place of the earlier ones only once every one of them is whole, so a
// failed or killed export never leaves a part of a package.
//
// Several files cannot be put in place in one step. The moment the new package counts is the staging folder's list
// of what to put in place and what to remove, written (synced, under its final name) only when every new file is
// whole and synced. Each earlier file it replaces or removes is moved into the staging folder, not deleted, until
// every new file is in place and the folder is synced: a step that fails (after tries again) puts the earlier
// package back, step by step. A kill before the list leaves the earlier package untouched beside a staging folder
// that the next export into the folder removes; a kill after it leaves the list, which the next export carries out
// to its end before anything else. A leftover that cannot be finished or removed is put back as far as it can and
// set aside under a name of its own, after the user is told. Swapping whole folders was not chosen: the output
// folder may hold the user's own files and be open in a file manager.

#include "platform/rtl/FileSystem.h"

#include <QString>
#include <QStringList>

#include <functional>

class TUpdateFolder {
public:
    // What the folder holds after a failed Commit.
    enum TOutcome { ocEarlier, ocNew, ocMixed };

    // The hidden staging folder's name inside the output folder, and the start of the name a stuck one is set aside
    // under.
    static const QString StageName;
    static const QString AsideName;

    // Out: the output folder with its trailing separator.
    explicit TUpdateFolder(QString Out);
    // Lets go of the folder; a staging folder whose list was not written (or was undone) is removed.
    ~TUpdateFolder();
    TUpdateFolder(const TUpdateFolder&) = delete;
    TUpdateFolder& operator=(const TUpdateFolder&) = delete;

    // Told, before it is set aside, of a leftover of an earlier export that cannot be finished.
    std::function<void(const QString& Text)> OnLeftover;

    // Creates the folder, takes it for this export and ends what an export killed in it left: its package is put
    // in place when its list was written, else the staging folder is removed. Raises when another export holds the
    // folder or it cannot be made.
    void Take();
    // Where the new file Name is made.
    QString Staged(const QString& Name) const;
    // Text in the user's words: a path in the staging folder named as the file it becomes.
    QString UserWords(QString Text) const;
    // Puts the staged files in place: each of Names that was staged replaces its namesake in the folder, the others
    // are removed from it. Raises when that fails, after putting the earlier files back where it can (Outcome).
    void Commit(const QStringList& Names);
    TOutcome Outcome() const { return FOutcome; }
    // For ocMixed: the new files in place, and the earlier ones still there.
    QStringList NewInPlace() const { return FNewInPlace; }
    QString StageFolder() const { return FStage; }

private:
    void Lock();
    void FinishLeftover();
    void SetAside(const QString& Reason);
    QString Holdings() const;
    void Apply(const QStringList& Steps);
    bool Undo(const QStringList& Steps);
    void Finish();
    bool RemoveStage() const;

    const QString FOut;
    const QString FStage;
    TFileHandle FLock;
    bool FStaging = false;
    bool FCommitted = false;
    TOutcome FOutcome = ocEarlier;
    QStringList FNewInPlace;
};
