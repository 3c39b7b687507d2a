#include "editor/f_edmain_export.h"

#include "base/vcodestr.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "editor/dm_eddata.h"
#include "platform/db/AccessQuery.h"
#include "platform/shell/ShellService.h"

#include <QDir>
#include <QFileInfo>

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

class TExportRun {
public:
    TExportRun(TEdData& Data, const TExportOptions& Options, const QString& Out, const QString& Tag)
        : FData(Data), FOptions(Options), FOut(Out), FInfo(Out + QStringLiteral("update_") + Tag + QStringLiteral(".info")),
          FModel(Out + QStringLiteral("update_") + Tag + QStringLiteral(".model"))
    {
    }

    // The files written, by name.
    QStringList Written() const
    {
        QStringList Names;
        for (const QString& File : {FInfo, FModel, FOut + sUpdater, FOut + sTestModel})
            if (QFileInfo::exists(File))
                Names << QFileInfo(File).fileName();
        return Names;
    }

    // True when the updater was in the program folder.
    bool Run()
    {
        if (!QDir().mkpath(FOut))
            throw Exception(QStringLiteral("Cannot create the folder \"%1\".").arg(FOut));
        // Whatever stops this run, no file of an earlier export stays to pass for a new one.
        for (const QString& Old : {FInfo, FModel, FOut + sUpdater, FOut + sTestModel})
            DeleteFileChecked(Old);
        WriteProjectCopy();
        WriteModelCopy();
        const QString Updater = FData.AppDir() + sUpdater;
        const bool HasUpdater = QFileInfo::exists(Updater);
        if (HasUpdater)
            CopyChecked(Updater, FOut + sUpdater);
        if (FOptions.TestRun) {
            FData.View().ShowStatus(sCopyingFiles);
            CopyChecked(FData.GetFName(false), FOut + sTestModel);
            if (HasUpdater)
                StartUpdater();
        }
        return HasUpdater;
    }

    void RemoveWritten() const
    {
        for (const QString& File : {FInfo, FModel, FOut + sUpdater, FOut + sTestModel})
            QFile::remove(File);
    }

private:
    void WriteProjectCopy()
    {
        CopyChecked(FData.ProjectName(), FInfo);
        if (!CompactMDBFile(FInfo, QString(), QString(), 0, 0))
            throw EStepFailed();
    }

    void WriteModelCopy()
    {
        const QString Source = FData.GetFName(true);
        const QString Password = DecodeStr(FData.ProjectField(QStringLiteral("NewPassword"))->AsString());
        CopyChecked(Source, FModel);
        // An Access database is only read here: its copy keeps its rows and is the compacted copy.
        if (IsAccessFile(FModel))
            return;
        if (FOptions.DeleteData) {
            const bool Emptied = FData.DeleteModelData(FModel, Password);
            FData.View().ShowStatus(sCopyingFiles);
            if (!Emptied)
                throw EStepFailed();
        }
        if (!CompactMDBFile(FModel, Password, QString(), 0, 0))
            throw EStepFailed();
    }

    void StartUpdater()
    {
        const QStringList Arguments{QFileInfo(FInfo).fileName(), QStringLiteral("/autorun"), QStringLiteral("/testrun")};
        // The files are complete either way; a failed start is reported and keeps them.
        if (!ShellService().StartProgram(FOut + sUpdater, Arguments, FOut))
            EdShowError(LoadResString(TResText::CannotOpenFile).replace(QStringLiteral("%s"), FOut + sUpdater));
    }

    TEdData& FData;
    const TExportOptions& FOptions;
    const QString FOut;
    const QString FInfo;
    const QString FModel;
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
    TExportRun Run(Data, Options, Out, UpdateFileTag(Version, Options.UseVersion));
    bool Written = false;
    bool HasUpdater = false;
    try {
        HasUpdater = Run.Run();
        Written = true;
    } catch (const EStepFailed&) {
        Run.RemoveWritten();
    } catch (const std::exception& E) {
        Run.RemoveWritten();
        ShowExceptionDlg(QString(), E);
    }
    Data.View().ShowStatus(QString());
    if (!Written)
        return false;
    Data.LoadTables();
    // The folder is shown by the desktop's file manager; one that cannot be started is no failure of the export.
    const bool Shown = ShellService().OpenDocument(Out);
    Data.View().SetStatusLabel(QStringLiteral("Update files written to \"%1\".").arg(Out));
    QStringList Lines {QStringLiteral("The update files were written to the folder \"%1\": %2.")
                           .arg(Out, Run.Written().join(QStringLiteral(", ")))};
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
