#include "editor/f_edmain_export.h"

#include "base/vcodestr.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "editor/PathLimits.h"
#include "editor/UpdateFolder.h"
#include "editor/dm_eddata.h"
#include "editor/vdbtool_MDB.h"
#include "platform/db/AccessQuery.h"
#include "platform/shell/ShellService.h"
#include "platform/sqlite/SQLite.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString sCopyingFiles = QStringLiteral("Copying files...");
const QString sUpdater = QStringLiteral("RunNorvane.exe");
const QString sTestModel = QStringLiteral("TestModel.mdb");

// Ends the export after a step that has shown its own message.
class EStepFailed : public std::exception {};

// Complete and synced before it bears its name: a cut-off copy never passes for an update file.
void CopyChecked(const QString& Source, const QString& Target)
{
    try {
        CopyFileWhole(Source, Target);
    } catch (const Exception& E) {
        throw Exception(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(Source, Target, E.Message()));
    }
}

// A project copy the engine could not make; Busy: another program's write held the file longer than the export waits.
class EProjectCopy : public Exception {
public:
    EProjectCopy(const QString& Message, bool Busy) : Exception(Message), FBusy(Busy) {}
    bool Busy() const { return FBusy; }

private:
    bool FBusy;
};

[[noreturn]] void RaiseProjectCopy(const QString& Message, const TSQLiteFault& Fault)
{
    throw EProjectCopy(Message, Fault.Busy);
}

// How long the export waits for another program's write to the project to end.
constexpr int ProjectWriteWaitMs = 2000;

// The project as the engine holds it, read in one read transaction: what another program is writing and has not
// committed is never copied, as it would be from the file's bytes.
void CopyProject(const QString& Project, const QString& Target)
{
    try {
        TSQLiteConnection Db(Project, TSQLiteConnection::omReadOnly, RaiseProjectCopy, QString());
        Db.SetBusyTimeout(ProjectWriteWaitMs);
        TSQLiteStatement Copy(Db, QStringLiteral("VACUUM INTO ?1"));
        Copy.Bind(1, Target);
        Copy.Step();
    } catch (const EProjectCopy& E) {
        if (E.Busy())
            throw Exception(QStringLiteral("The project \"%1\" is being written by another program. Nothing was "
                                           "exported; try again when it has finished.").arg(Project));
        throw Exception(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(Project, Target, E.Message()));
    }
}

// The files of an update package: this export's or an earlier one's, whatever its version.
bool IsPackageFile(const QString& Name)
{
    return Name == sUpdater || Name == sTestModel
        || (Name.startsWith(QStringLiteral("update_"))
            && (Name.endsWith(QStringLiteral(".info")) || Name.endsWith(QStringLiteral(".model"))));
}

// One export's run: the new package is made in the output folder's staging folder and put in place whole.
class TExportRun {
public:
    TExportRun(TEdData& Data, const TExportOptions& Options, const QString& Out, const QString& Tag)
        : FData(Data), FOptions(Options), FOut(Out), FFolder(Out),
          FInfo(QStringLiteral("update_") + Tag + QStringLiteral(".info")),
          FModel(QStringLiteral("update_") + Tag + QStringLiteral(".model"))
    {
        FFolder.OnLeftover = [](const QString& Text) { EdShowWarning(Text); };
    }

    // The files of this package in the output folder, by name.
    QStringList Present() const
    {
        QStringList Names;
        for (const QString& Name : {FInfo, FModel, sUpdater, sTestModel})
            if (QFileInfo(FOut + Name).isFile())
                Names << Name;
        return Names;
    }

    // True when the updater was in the program folder.
    bool Run()
    {
        // Nothing is made where a name or a path of the package would pass a limit.
        if (const QString Problem = PathLimitProblem(Planned()); !Problem.isEmpty())
            throw Exception(Problem);
        FFolder.Take();
        FTaken = true;
        WriteProjectCopy();
        WriteModelCopy();
        const QString Updater = FData.AppDir() + sUpdater;
        const bool HasUpdater = QFileInfo::exists(Updater);
        if (HasUpdater)
            CopyChecked(Updater, FFolder.Staged(sUpdater));
        if (FOptions.TestRun) {
            FData.View().ShowStatus(sCopyingFiles);
            CopyChecked(FData.GetFName(false), FFolder.Staged(sTestModel));
        }
        // A file of an earlier export that this one does not write is removed with the rest: none passes for new.
        FFolder.Commit({FInfo, FModel, sUpdater, sTestModel});
        if (FOptions.TestRun && HasUpdater)
            StartUpdater();
        return HasUpdater;
    }

    // A failure's message in the user's words: files named where they were to go, not where they were made.
    QString UserWords(const QString& Text) const { return FFolder.UserWords(Text); }

    // The last line of a failure's message: what the folder holds now.
    QString Afterword() const
    {
        // Another export holds the folder, or it cannot be had: this one changed nothing there.
        if (!FTaken)
            return QString();
        if (FFolder.Outcome() == TUpdateFolder::ocMixed) {
            const QString Mix = FFolder.NewInPlace().isEmpty()
                ? QStringLiteral("The folder \"%1\" now holds only a part of the previous update files, which do not "
                                 "belong together.").arg(FOut)
                : QStringLiteral("The folder \"%1\" now holds new update files (%2) beside previous ones, which do "
                                 "not belong together.").arg(FOut, FFolder.NewInPlace().join(QStringLiteral(", ")));
            return Mix + QStringLiteral(" The rest of the new files wait in its hidden folder \"%1\"; the next export "
                                        "into this folder puts them in place.").arg(TUpdateFolder::StageName);
        }
        const QStringList Kept = KeptFiles();
        if (Kept.isEmpty())
            return QString();
        return QStringLiteral("The previous update files in the folder \"%1\" were kept: %2.")
            .arg(FOut, Kept.join(QStringLiteral(", ")));
    }

private:
    // Every file of an earlier package in the folder: its update files by name, then the updater and the test
    // database.
    QStringList KeptFiles() const
    {
        QStringList Updates;
        QStringList Others;
        for (const QString& Name : QDir(FOut).entryList(QDir::Files, QDir::Name))
            if (IsPackageFile(Name))
                (Name.startsWith(QStringLiteral("update_")) ? Updates : Others) << Name;
        return Updates + Others;
    }

    TFileWords Words() const
    {
        return [this](const QString& Text) { return UserWords(Text); };
    }

    // The files an export makes: each file of the package, whole copies in the staging folder (the project written
    // by the engine there, the model opened by it and compacted beside itself) put in place in the output folder.
    std::vector<TPlannedFile> Planned() const
    {
        const QStringList Engine = EngineFileSuffixes() << CopySuffix();
        std::vector<TPlannedFile> Files;
        for (const QString& Name : {FInfo, FModel, sUpdater, sTestModel}) {
            const bool Opened = Name == FInfo || Name == FModel;
            Files.push_back({FFolder.Staged(Name), Opened ? Engine : QStringList {CopySuffix()}, Opened});
            Files.push_back({FOut + Name, {}, false});
        }
        Files.push_back({FFolder.Staged(CompactCopyName()), Engine, true});
        return Files;
    }

    // The engine's copy is compacted as it is made.
    void WriteProjectCopy() { CopyProject(FData.ProjectName(), FFolder.Staged(FInfo)); }

    void WriteModelCopy()
    {
        const QString Source = FData.GetFName(true);
        const QString Password = DecodeStr(FData.ProjectField(QStringLiteral("NewPassword"))->AsString());
        const QString Model = FFolder.Staged(FModel);
        CopyChecked(Source, Model);
        // An Access database is only read here: its copy keeps its rows and is the compacted copy.
        if (IsAccessFile(Model))
            return;
        if (FOptions.DeleteData) {
            const bool Emptied = FData.DeleteModelData(Model, Password, Afterword(), Words());
            FData.View().ShowStatus(sCopyingFiles);
            if (!Emptied)
                throw EStepFailed();
        }
        if (!CompactMDBFile(Model, Password, QString(), 0, 0, Afterword(), Words()))
            throw EStepFailed();
    }

    void StartUpdater()
    {
        const QStringList Arguments{FInfo, QStringLiteral("/autorun"), QStringLiteral("/testrun")};
        // The files are complete either way; a failed start is reported and keeps them.
        if (!ShellService().StartProgram(FOut + sUpdater, Arguments, FOut))
            EdShowError(LoadResString(TResText::CannotOpenFile).replace(QStringLiteral("%s"), FOut + sUpdater));
    }

    TEdData& FData;
    const TExportOptions& FOptions;
    const QString FOut;
    TUpdateFolder FFolder;
    const QString FInfo;
    const QString FModel;
    bool FTaken = false;
};

// What must hold before anything is written; the message when it does not.
QString RefusalOf(TEdData& Data, const QString& Version)
{
    if (Data.ProjectName().isEmpty())
        return QStringLiteral("No project is open.");
    if (!IsPlainFileNamePart(Version))
        return QStringLiteral("The version \"%1\" cannot be part of a file name.").arg(Version);
    return QString();
}

} // namespace

QString UpdateFileTag(const QString& OldVersion, bool UseVersion)
{
    return QStringLiteral("v") + (UseVersion ? OldVersion : QString());
}

bool IsPlainFileNamePart(const QString& Text)
{
    if (Text.contains(QLatin1String("..")))
        return false;
    for (const QChar C : Text)
        if (C == u'/' || C == u'\\' || C == u'"' || C == u'\'' || C == u':' || C.unicode() < 0x20)
            return false;
    return true;
}

namespace {

bool WriteUpdateFiles(TEdData& Data, const TExportOptions& Options)
{
    for (TADOTable* Table : {Data.tProjectInfo, Data.tTables, Data.tFields, Data.tIndexes})
        if (IsDataSetEditing(Table))
            Table->Post();
    Data.CloseDBs();
    if (Options.OutputDir.trimmed().isEmpty()) {
        EdShowWarning(QStringLiteral("Enter the output subdirectory; nothing was written."));
        return false;
    }
    const QString Version = Data.tProjectInfo->Active()
        ? Data.ProjectField(QStringLiteral("OldVersion"))->AsString() : QString();
    const QString Refusal = RefusalOf(Data, Options.UseVersion ? Version : QString());
    if (!Refusal.isEmpty()) {
        EdShowError(Refusal);
        return false;
    }
    const QString Out = Data.Places().OutputFolder(Options.OutputDir);
    Data.View().ShowStatus(sCopyingFiles);
    bool Written = false;
    bool HasUpdater = false;
    QStringList Names;
    std::optional<Exception> Failure;
    QString Afterword;
    {
        // The output folder is cleared of partial files and let go before the message of a failure is shown.
        TExportRun Run(Data, Options, Out, UpdateFileTag(Version, Options.UseVersion));
        try {
            HasUpdater = Run.Run();
            Names = Run.Present();
            Written = true;
        } catch (const EStepFailed&) {
        } catch (const std::exception& E) {
            Failure.emplace(Run.UserWords(QString::fromUtf8(E.what())));
            Afterword = Run.Afterword();
        }
    }
    Data.View().ShowStatus(QString());
    if (Failure)
        ShowExceptionDlg(QString(), *Failure, Afterword);
    if (!Written)
        return false;
    Data.LoadTables();
    // The folder is shown by the desktop's file manager; one that cannot be started is no failure of the export.
    const bool Shown = ShellService().OpenDocument(Out);
    Data.View().SetStatusLabel(QStringLiteral("Update files written to \"%1\".").arg(Out));
    QStringList Lines {QStringLiteral("The update files were written to the folder \"%1\": %2.")
                           .arg(Out, Names.join(QStringLiteral(", ")))};
    if (!HasUpdater)
        Lines << QStringLiteral("The updater \"%1\" is not in the program folder: it was not copied and no test run "
                                "was started.").arg(sUpdater);
    if (!Shown)
        Lines << QStringLiteral("No file manager could be started to show the folder.");
    EdShowInfo(Lines);
    return true;
}

} // namespace

bool ExportUpdateFiles(TEdData& Data, const TExportOptions& Options)
{
    if (WriteUpdateFiles(Data, Options))
        return true;
    // What an earlier export wrote is no outcome of this one.
    Data.View().SetStatusLabel(QStringLiteral("No update files were written."));
    return false;
}
