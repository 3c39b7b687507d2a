#pragma once
// What the editor's tests share: a fake main window, a program folder of their own and small SQLite helpers.

#include "editor/dm_eddata.h"
#include "support/SQLiteFiles.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

// The main window as the data module sees it; records what it was told.
class TFakeEdView : public TEdDataView {
public:
    void SetStatusLabel(const QString& Text) override { StatusLabel = Text; }
    void SetPickList(TPickList List, const QStringList& Items) override { PickLists[List] = Items; }
    void ReSortTables() override { ++ReSorts; }
    void KeepListPlace(TDataSet*, const std::function<void()>& Change) override { Change(); }
    void SetProjectReadOnly(bool Value) override { ReadOnly = Value; }
    void ProjectOpened() override {}
    void SetButtonEnabled(TButton Button, bool Enabled) override { Buttons[Button] = Enabled; }
    bool UseRelativePath() const override { return RelativePath; }
    void ShowStatus(const QString& Text) override { StatusWindow << Text; }
    bool InputPassword(const QString& Prompt, QString& Value) override
    {
        Prompts << Prompt;
        if (Passwords.empty() || !Passwords.front()) {
            if (!Passwords.empty())
                Passwords.pop_front();
            return false;
        }
        Value = *Passwords.front();
        Passwords.pop_front();
        return true;
    }

    QString StatusLabel;
    std::map<TPickList, QStringList> PickLists;
    std::map<TButton, bool> Buttons;
    int ReSorts = 0;
    bool RelativePath = true;
    bool ReadOnly = false;
    QStringList StatusWindow;
    QStringList Prompts;
    // Answers to the password question in turn; nullopt cancels it. None left cancels too.
    std::deque<std::optional<QString>> Passwords;
};

// A program folder in a temporary directory with the built template in it.
class TProgramFolder {
public:
    TProgramFolder() { QFile::copy(BinPath(QStringLiteral("empty.prj")), File(QStringLiteral("empty.prj"))); }
    QString Path() const { return FDir.path() + u'/'; }
    QString File(const QString& Name) const { return Path() + Name; }
    // A new project: a copy of the template.
    QString NewProject(const QString& Name = QStringLiteral("demo.prj")) const
    {
        QFile::copy(File(QStringLiteral("empty.prj")), File(Name));
        QFile(File(Name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return File(Name);
    }

private:
    QTemporaryDir FDir;
};

inline QByteArray FileBytes(const QString& FileName)
{
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
