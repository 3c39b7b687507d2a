#pragma once
// The project's C++ sources as read from a source tree: each file's code without comments, line by line, and
// the project files it includes.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

struct TInclude {
    QString Path; // of the included project file, relative to the root
    int Line = 0;
};

struct TSourceFile {
    QString Path; // relative to the root, "/"-separated
    QStringList Code; // the lines with comments blanked out, string literals kept
    // Includes, quoted or in angle brackets, that name a file of the tree; others (Qt, moc) are left out.
    std::vector<TInclude> Includes;
};

class TSourceTree {
public:
    // Reads every .h and .cpp file under Root and names its .form files, leaving out hidden folders, build folders
    // and test fixtures.
    explicit TSourceTree(QString Root);

    const QString& Root() const { return FRoot; }
    const std::map<QString, TSourceFile>& Files() const { return FFiles; }
    // The form descriptions (.form) of the tree, relative to the root.
    const QStringList& Forms() const { return FForms; }
    const TSourceFile* File(const QString& Path) const;
    // A file of the tree as plain text (empty when missing).
    QString Text(const QString& Path) const;

    // Code with its comments blanked out, line breaks and string literals (raw ones too) kept.
    static QString WithoutComments(const QString& Code);
    // The string literals on Line, unescaped only as far as names need.
    static QStringList Literals(const QString& Line);

private:
    void Read(const QString& Path);
    QString Resolve(const QString& From, const QString& Name, bool Quoted) const;

    QString FRoot;
    std::map<QString, TSourceFile> FFiles;
    QStringList FForms;
};
