#pragma once
// Where the program writes what it makes. Beside the program while its folder can be written, as a program kept
// in a folder of its own is used; an installed program's folder cannot be written, and then the settings go to
// the user's configuration folder and the update files and the report below the user's documents folder.

#include <QString>

class TEdPlaces {
public:
    // Looks once whether ProgramFolder (with its trailing "/") can be written.
    explicit TEdPlaces(const QString& ProgramFolder);

    bool ProgramFolderWritable() const { return FWritable; }
    // The settings file: ProgramFile itself, or a file of its name in the user's configuration folder.
    QString SettingsFile(const QString& ProgramFile) const;
    // The folder, with its trailing "/", that the update files and the report are written below.
    QString OutputBase() const;
    // The output folder the user typed, with its trailing "/": an absolute one as typed, a relative one below
    // OutputBase.
    QString OutputFolder(const QString& Typed) const;

private:
    QString FProgramFolder;
    bool FWritable = true;
};

// Whether a file can be made in Folder: tried, since rights, read-only mounts and full disks all say no only then.
bool CanWriteInFolder(const QString& Folder);
// Whether FileName lies in Folder or below it, links resolved.
bool IsInFolder(const QString& FileName, const QString& Folder);
