#pragma once
// What the editor's tests share: a fake main window, a program folder of their own and small SQLite helpers.

#include "editor/dm_eddata.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <sqlite3.h>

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

// Runs SQL on a SQLite file, creating it; returns the error text, empty on success.
inline QString RunSQL(const QString& FileName, const QString& SQL)
{
    QDir().mkpath(QFileInfo(FileName).path());
    sqlite3* Db = nullptr;
    sqlite3_open(FileName.toUtf8().constData(), &Db);
    char* Error = nullptr;
    sqlite3_exec(Db, SQL.toUtf8().constData(), nullptr, nullptr, &Error);
    const QString Text = Error ? QString::fromUtf8(Error) : QString();
    sqlite3_free(Error);
    sqlite3_close(Db);
    return Text;
}

// The rows of a query as text, columns joined by "|", NULL as "~".
inline QStringList QueryRows(const QString& FileName, const QString& SQL)
{
    QStringList Rows;
    sqlite3* Db = nullptr;
    if (sqlite3_open_v2(FileName.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(Db);
        return {QStringLiteral("cannot open")};
    }
    sqlite3_stmt* Stmt = nullptr;
    if (sqlite3_prepare_v2(Db, SQL.toUtf8().constData(), -1, &Stmt, nullptr) != SQLITE_OK) {
        Rows << QString::fromUtf8(sqlite3_errmsg(Db));
    } else {
        while (sqlite3_step(Stmt) == SQLITE_ROW) {
            QStringList Cols;
            for (int C = 0; C < sqlite3_column_count(Stmt); ++C)
                Cols << (sqlite3_column_type(Stmt, C) == SQLITE_NULL
                             ? QStringLiteral("~")
                             : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Stmt, C))));
            Rows << Cols.join(u'|');
        }
    }
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    return Rows;
}

inline QByteArray FileBytes(const QString& FileName)
{
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
