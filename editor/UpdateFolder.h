#pragma once
// The output folder of an export while that export, and no other, writes into it. The new update files are made in
// a staging folder inside it and take the place of the earlier ones only once every one of them is whole, so a
// failed or killed export never leaves a part of a package.
//
// Several files cannot be put in place in one step. The moment the new package counts is the staging folder's list
// of what to put in place and what to remove, written (synced, under its final name) only when every new file is
// whole and synced. A kill before it leaves the earlier package untouched beside a staging folder that the next
// export into the folder removes; a kill after it leaves the list, which the next export carries out to its end
// before anything else. Swapping whole folders was not chosen: the output folder may hold the user's own files and
// be open in a file manager.

#include <QString>
#include <QStringList>

class TUpdateFolder {
public:
    // Out: the output folder with its trailing separator.
    explicit TUpdateFolder(QString Out);
    // Lets go of the folder; a staging folder whose list was not written is removed.
    ~TUpdateFolder();
    TUpdateFolder(const TUpdateFolder&) = delete;
    TUpdateFolder& operator=(const TUpdateFolder&) = delete;

    // Creates the folder, takes it for this export and ends what an export killed in it left: its package is put
    // in place when its list was written, else the staging folder is removed. Raises when another export holds the
    // folder or it cannot be made.
    void Take();
    // Where the new file Name is made.
    QString Staged(const QString& Name) const;
    // Puts the staged files in place: each of Names that was staged replaces its namesake in the folder, the others
    // are removed from it. Raises when that fails; once Committed() the package is whole in the staging folder and
    // the next export into the folder finishes putting it in place.
    void Commit(const QStringList& Names);
    bool Committed() const { return FCommitted; }

private:
    void Lock();
    void Apply(const QStringList& Steps);
    void RemoveStage();

    const QString FOut;
    const QString FStage;
    int FLockFd = -1;
    bool FStaging = false;
    bool FCommitted = false;
};
