#include "editor/f_edmain_export.h"

#include "base/vcodestr.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "editor/UpdateFolder.h"
#include "editor/dm_eddata.h"
#include "platform/db/AccessQuery.h"
#include "platform/shell/ShellService.h"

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

// One export's run: the new package is made in the output folder's staging folder and put in place whole.
class TExportRun {
public:
    TExportRun(TEdData& Data, const TExportOptions& Options, const QString& Out, const QString& Tag)
        : FData(Data), FOptions(Options), FOut(Out), FFolder(Out),
          FInfo(QStringLiteral("update_") + Tag + QStringLiteral(".info")),
          FModel(QStringLiteral("update_") + Tag + QStringLiteral(".model"))
    {
    }

    // The files of the package in the output folder, by name.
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
        FFolder.Take();
        FKept = Present();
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

    // The last line of a failure's message: what became of the earlier package and of the new one.
    QString Afterword() const
    {
        if (FFolder.Committed())
            return QStringLiteral("The new update files are complete in \"%1\"; the next export into this folder "
                                  "puts them in place.").arg(FFolder.Staged(QString()));
        if (FKept.isEmpty())
            return QString();
        return QStringLiteral("The previous update files in the folder \"%1\" were kept: %2.")
            .arg(FOut, FKept.join(QStringLiteral(", ")));
    }

private:
    void WriteProjectCopy()
    {
        const QString Info = FFolder.Staged(FInfo);
        CopyChecked(FData.ProjectName(), Info);
        if (!CompactMDBFile(Info, QString(), QString(), 0, 0, Afterword()))
            throw EStepFailed();
    }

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
            const bool Emptied = FData.DeleteModelData(Model, Password, Afterword());
            FData.View().ShowStatus(sCopyingFiles);
            if (!Emptied)
                throw EStepFailed();
        }
        if (!CompactMDBFile(Model, Password, QString(), 0, 0, Afterword()))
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
    QStringList FKept;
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
            Failure.emplace(QString::fromUtf8(E.what()));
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
