#include "editor/dm_eddata.h"

#include "base/vcodestr.h"
#include "base/vdlg.h"
#include "base/vtool.h"
#include "base/vstring.h"
#include "controls/ControlsInit.h"
#include "controls/vImprovedComps.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "editor/PathLimits.h"
#include "editor/ProjectSchema.h"
#include "editor/vdbtool_ADO.h"
#include "platform/db/AccessQuery.h"
#include "platform/db/DBFormClasses.h"
#include "platform/db/SQLiteUtil.h"
#include "platform/rtl/FileSystem.h"
#include "platform/vcl/FormLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

TEdData* EdData = nullptr;

namespace {

const QString sInputPassword = QStringLiteral("Input database password:");
const QString sMissingDatabases = QStringLiteral("Missing model or updated database, cannot compare.");
const QString sComparing = QStringLiteral("Comparing of database...");
const QString sCompressing = QStringLiteral("Compressing of database...");
const QString sDeletingData = QStringLiteral("Deleting data from model...");
const QString sLoadingProject = QStringLiteral("Loading project...");
const QString sProject = QStringLiteral("Project: ");
const QString sMissingModel = QStringLiteral("Missing model database, cannot load table list.");
const QString sClearChanges = QStringLiteral("Clear all table changes?");
// The commands that write to the project on their own.
const QString sPost = QStringLiteral("Post");
const QString sSaveChanges = QStringLiteral("Save changes");
const QString sDeleteRecord = QStringLiteral("Delete record");

const QString JetProvider = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString AceProvider = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=");

// The detail rows go with their table row. The project file's own triggers do not run (a file from outside may
// carry any), so the connection keeps this one of its own, as the template defines it.
const QString DeleteDetailsTrigger = QStringLiteral(
    "CREATE TEMP TRIGGER \"_Tables_DeleteDetails\" AFTER DELETE ON main.\"_Tables\"\n"
    "BEGIN\n"
    "  DELETE FROM \"_Fields\" WHERE \"Id_table\" = OLD.\"Id_table\";\n"
    "  DELETE FROM \"_Indexes\" WHERE \"Id_table\" = OLD.\"Id_table\";\n"
    "END");

// The folder part of a path with its trailing separator; empty for a bare name.
QString FolderOf(const QString& Path)
{
    const int Slash = Path.lastIndexOf(u'/');
    return Slash < 0 ? QString() : Path.left(Slash + 1);
}

// A value of a connection text as it stands, or in quotes with its own quotes doubled when it holds a ';' that
// would end it, or begins or ends with what would be taken off.
QString ConnectionValue(const QString& Value)
{
    if (!Value.contains(u';') && !Value.startsWith(u'"') && !Value.startsWith(u'\'') && Value.trimmed() == Value)
        return Value;
    return u'"' + QString(Value).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The connection text of the version query.
QString BuildConnectionString(bool UseJet, const QString& FileName, const QString& Password)
{
    const bool Accdb = QFileInfo(FileName).suffix().compare(QLatin1String("accdb"), Qt::CaseInsensitive) == 0;
    QString Result = (UseJet && !Accdb ? JetProvider : AceProvider) + ConnectionValue(FileName);
    if (!Password.isEmpty())
        Result += QStringLiteral(";Jet OLEDB:Database Password=") + ConnectionValue(Password);
    return Result;
}

// The text of a version value, the same whatever the locale.
QString VersionText(const QVariant& V)
{
    if (!V.isValid() || V.isNull())
        return QString();
    switch (V.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(V.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return V.toString();
    }
}

QStringList Lines(const TStrings* List)
{
    QStringList Result;
    for (int I = 0; I < List->Count(); ++I)
        Result << List->Strings(I);
    return Result;
}

} // namespace

TEdData::TEdData(TEdDataView& View, TComponent* AOwner) : TDataModule(AOwner), FView(View)
{
    RegisterDBFormClasses();
    InitializeLibraryControls();
    TFormBindings B;
    B.Handler(QStringLiteral("DataModuleCreate"), this, &TEdData::DataModuleCreate);
    B.Handler(QStringLiteral("tTablesBeforePost"), this, &TEdData::tTablesBeforePost);
    B.Handler(QStringLiteral("tTablesAfterPost"), this, &TEdData::tTablesAfterPost);
    B.Handler(QStringLiteral("tTablesAfterScroll"), this, &TEdData::tTablesAfterScroll);
    B.Handler(QStringLiteral("tTablesBeforeDelete"), this, &TEdData::tTablesBeforeDelete);
    B.Handler(QStringLiteral("tFieldsAfterPost"), this, &TEdData::tFieldsAfterPost);
    B.Handler(QStringLiteral("tIndexesAfterPost"), this, &TEdData::tIndexesAfterPost);
    B.Handler(QStringLiteral("dsProjectInfoStateChange"), this, &TEdData::dsProjectInfoStateChange);
    B.Handler(QStringLiteral("ProjectWriteError"), this, &TEdData::ProjectWriteError);
    BindComponents(B);
    ReadFormDescription(this, QStringLiteral(":/forms/dm_eddata.form"), B);
    ConProject->OnWriteCheck = [this](TADOConnection*) { return !ChangedOnDisk(); };
    ConProject->OnUnreachable = [this](TADOConnection*, const QString& Reason) { ProjectUnreachable(Reason); };
    ConProject->OnWriteRefused = [this](TADOConnection*) { return WriteOverChange(); };
}

TEdData::~TEdData()
{
    dbModel.reset();
    dbUpd.reset();
}

void TEdData::BindComponents(TFormBindings& B)
{
#define BIND(Name) B.Field(QStringLiteral(#Name), Name)
    BIND(ConProject); BIND(tProjectInfo); BIND(tTables); BIND(tFields); BIND(tIndexes);
    BIND(dsProjectInfo); BIND(dsTables); BIND(dsFields); BIND(dsIndexes);
    BIND(qOrderMax); BIND(qOrderMaxMaxOrder); BIND(tmpCon); BIND(qVer); BIND(cmd);
    BIND(ModTList); BIND(UpdTList); BIND(ModFList); BIND(UpdFList); BIND(ModIList); BIND(UpdIList); BIND(tmpList);
    BIND(tTablesId_table); BIND(tTablesOrder); BIND(tTablesTableName); BIND(tTablesDelete); BIND(tTablesAdd);
    BIND(tFieldsId); BIND(tFieldsFieldName); BIND(tFieldsDelete); BIND(tFieldsAdd); BIND(tFieldsModify);
    BIND(tIndexesId); BIND(tIndexesIndexName); BIND(tIndexesDelete); BIND(tIndexesAdd); BIND(tIndexesModify);
#undef BIND
}

QString TEdData::AppDir() const
{
    return FAppDir.isEmpty() ? GetAppDir() : FAppDir;
}

void TEdData::SetAppDir(const QString& Value)
{
    FAppDir = Value;
    FPlaces.reset();
}

const TEdPlaces& TEdData::Places() const
{
    if (!FPlaces)
        FPlaces.emplace(AppDir());
    return *FPlaces;
}

// ---- Handlers --------------------------------------------------------------------------------------------------

void TEdData::DataModuleCreate(TObject*)
{
    runproc = false;
}

void TEdData::tTablesBeforePost(TDataSet*)
{
    // A project only read here is not asked: its write is refused, with the reason.
    if (tTablesOrder->IsNull() && !FReadOnly)
        tTablesOrder->SetAsInteger(NextTableOrder());
}

int TEdData::NextTableOrder()
{
    qOrderMax->Close();
    qOrderMax->Open();
    return (qOrderMaxMaxOrder->IsNull() ? 0 : qOrderMaxMaxOrder->AsInteger()) + 10;
}

void TEdData::tTablesAfterPost(TDataSet*)
{
    // While a comparison writes, the posted row is current already; reading the table again would make
    // writing grow with the square of the rows.
    if (!runproc)
        FView.KeepListPlace(tTables, [this] { RequeryKeepPosition(tTables, tTablesId_table); });
    tTablesAfterScroll(tTables);
}

void TEdData::tTablesAfterScroll(TDataSet*)
{
    if (!runproc)
        LoadFI(tTablesTableName->AsString());
}

void TEdData::tTablesBeforeDelete(TDataSet*)
{
    const TvDlgTopic Topic(sDeleteRecord);
    if (!EdAskToDiscard(LoadResString(TResText::DeleteSelectedRecord)))
        Abort();
}

// A change the project file refuses is said in the user's words, without the name the program gives the list,
// once; the edit stays for the user to change or cancel. A comparison reports its own failure.
void TEdData::ProjectWriteError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)
{
    if (runproc)
        return;
    Action = daAbort;
    const TvDlgTopic Topic(WriteCommand());
    // The first failure to reach the file is told as such; each later save says why it cannot be done.
    if (!FUnreachable.isEmpty()) {
        if (!FUnreachableTold)
            TellUnreachableOnce();
        else
            EdShowError(QStringLiteral("The change cannot be saved: the project file \"%1\" cannot be reached: %2. "
                                       "Open the project again once its file can be reached.")
                            .arg(FProjectName, FUnreachable));
        return;
    }
    QString Message = E.Message();
    const QString Prefix = DataSet->Name() + QStringLiteral(": ");
    if (Message.startsWith(Prefix))
        Message = Message.mid(Prefix.size());
    EdShowError(QStringLiteral("The change cannot be saved in the project file \"%1\": %2").arg(FProjectName, Message));
}

void TEdData::tFieldsAfterPost(TDataSet*)
{
    if (!runproc)
        FView.KeepListPlace(tFields, [this] { RequeryKeepPosition(tFields, tFieldsId); });
}

void TEdData::tIndexesAfterPost(TDataSet*)
{
    if (!runproc)
        FView.KeepListPlace(tIndexes, [this] { RequeryKeepPosition(tIndexes, tIndexesId); });
}

void TEdData::dsProjectInfoStateChange(TObject*)
{
    const bool E = IsDataSetEditing(tProjectInfo);
    FView.SetButtonEnabled(TEdDataView::vbProj, !E);
    FView.SetButtonEnabled(TEdDataView::vbSave, E);
    FView.SetButtonEnabled(TEdDataView::vbCancel, E);
}

// ---- Project ---------------------------------------------------------------------------------------------------

bool TEdData::OpenProject(const QString& FileName)
{
    // Refused before anything is closed.
    if (RefuseTemplate(FileName) || RefuseLimits(FileName, QStringLiteral("The project cannot be opened.")))
        return false;
    // A project whose file cannot be reached is not opened again in its place.
    const QString Previous = tProjectInfo->Active() && FUnreachable.isEmpty() ? FProjectName : QString();
    FProjectName.clear();
    FView.SetStatusLabel(sLoadingProject);
    const bool Result = TryOpenProject(FileName);
    // A file that is no project takes nothing away: the project that was open is open again.
    if (!Result && !Previous.isEmpty() && Previous != FileName)
        TryOpenProject(Previous);
    for (TEdDataView::TButton B : {TEdDataView::vbCheckVer, TEdDataView::vbOpen1, TEdDataView::vbOpen2})
        FView.SetButtonEnabled(B, !FProjectName.isEmpty() && !FReadOnly);
    FView.SetProjectReadOnly(FReadOnly);
    FView.SetStatusLabel(ProjectStatus());
    if (Result)
        FView.ProjectOpened();
    if (Result && FReadOnly)
        EdShowWarning(FReadOnlyReason);
    return Result;
}

// Why FileName, whose lock came out as State, can only be read here, in the user's words; empty when it can be
// written.
QString TEdData::ReadOnlyReason(const QString& FileName, TInstanceLock::TState State)
{
    const QString Project = QStringLiteral("The project \"%1\"").arg(FileName);
    if (State == TInstanceLock::lsHeld) {
        QString Text = QStringLiteral("%1 is open in %2. It is opened read-only here, so that neither overwrites what "
                                      "the other saves.").arg(Project, FLock.Holder());
        if (FLock.HeldElsewhere())
            Text += QStringLiteral(" If that program no longer runs, delete the file \"%1\" and open the project again.")
                        .arg(FLock.LockFileName());
        else
            Text += QStringLiteral(" If you are sure that no other instance of the program runs, delete the file "
                                   "\"%1\" and open the project again.").arg(FLock.LockFileName());
        return Text;
    }
    if (State == TInstanceLock::lsStuck)
        return QStringLiteral("%1 is opened read-only: its lock file \"%2\" is held by no program that runs, but "
                              "cannot be removed. Delete \"%2\" and open the project again.").arg(Project, FLock.LockFileName());
    const QString Folder = QFileInfo(FileName).absolutePath();
    if (!Places().ProgramFolderWritable() && IsInFolder(FileName, AppDir()))
        return QStringLiteral("%1 lies in the folder of the installed program, which cannot be written, and is opened "
                              "read-only. To change it, copy it to a folder of your own and open the copy.").arg(Project);
    if (State == TInstanceLock::lsUnwritable)
        return QStringLiteral("%1 is opened read-only: %2").arg(Project, UnlockableReason(Folder));
    if (!QFileInfo(FileName).isWritable())
        return QStringLiteral("%1 is opened read-only: the file cannot be written.").arg(Project);
    return QString();
}

// Why no lock can be made beside the project in the folder Folder, as the system said it.
QString TEdData::UnlockableReason(const QString& Folder) const
{
    const QString Reason = SystemErrorText(FLock.Error());
    switch (FileErrorKind(FLock.Error())) {
    case TFileError::NameTooLong:
        return QStringLiteral("the name of its lock file \"%1\" is too long for the file system.").arg(FLock.LockFileName());
    case TFileError::DiskFull:
        return QStringLiteral("its lock file \"%1\" cannot be made, the disk is full (%2).").arg(FLock.LockFileName(), Reason);
    case TFileError::ReadOnly:
    case TFileError::NoPermission:
        return QStringLiteral("its folder \"%1\" cannot be written (%2).").arg(Folder, Reason);
    default:
        return QStringLiteral("its lock file \"%1\" cannot be made (%2).").arg(FLock.LockFileName(), Reason);
    }
}

QString TEdData::ReadOnlyNote() const
{
    if (!FUnreachable.isEmpty())
        return QStringLiteral("read-only: the file cannot be reached: %1").arg(FUnreachable);
    return FReadOnly ? QStringLiteral("read-only") : QString();
}

QString TEdData::ProjectStatus() const
{
    const QString Note = ReadOnlyNote();
    return sProject + FProjectName + (Note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Note));
}

void TEdData::ProjectUnreachable(const QString& Reason)
{
    if (FProjectName.isEmpty() || !FUnreachable.isEmpty())
        return;
    FUnreachable = Reason;
    FReadOnly = true;
    FReadOnlyReason = QStringLiteral("The project file \"%1\" cannot be reached: %2. The project stays open read-only: "
                                     "what you changed and did not save stays on the screen but cannot be saved. Open "
                                     "the project again once its file can be reached.")
                          .arg(FProjectName, Reason);
    // What the engine is asked to write from now on is refused before it reaches the file.
    ConProject->SetMode(cmRead);
}

bool TEdData::TellUnreachable(const std::exception& E)
{
    const auto* Failure = dynamic_cast<const EDatabaseError*>(&E);
    if (FUnreachable.isEmpty() || !Failure || Failure->Unreachable().isEmpty())
        return false;
    TellUnreachableOnce();
    return true;
}

void TEdData::TellUnreachableOnce()
{
    if (std::exchange(FUnreachableTold, true))
        return;
    FView.SetProjectReadOnly(true);
    FView.SetStatusLabel(ProjectStatus());
    for (TEdDataView::TButton B : {TEdDataView::vbCheckVer, TEdDataView::vbOpen1, TEdDataView::vbOpen2})
        FView.SetButtonEnabled(B, false);
    // Outside any command the box is about the project's file; within one, about that command.
    std::optional<TvDlgTopic> About;
    if (TvDlgTopic::Current().isEmpty()) {
        const QString Failed = TvDlgTopic::TakeFailed();
        About.emplace(Failed.isEmpty() ? QStringLiteral("Project file") : Failed);
    }
    EdShowError(FReadOnlyReason);
}

bool TEdData::IsTemplate(const QString& FileName) const
{
    const QFileInfo File(FileName);
    const QFileInfo Template(AppDir() + QStringLiteral("empty.prj"));
    if (File.exists() && Template.exists())
        return File.canonicalFilePath() == Template.canonicalFilePath();
    return QDir::cleanPath(File.absoluteFilePath()) == QDir::cleanPath(Template.absoluteFilePath());
}

bool TEdData::RefuseTemplate(const QString& FileName) const
{
    if (!IsTemplate(FileName))
        return false;
    EdShowError(QStringLiteral("\"%1\" is the template of new projects and is never opened or replaced as a project. "
                               "Open another project, or make a new one under another name.")
                    .arg(FileName));
    return true;
}

bool TEdData::RefuseLimits(const QString& FileName, const QString& Refusal) const
{
    const QString Problem = PathLimitProblem({{FileName, ProjectFileSuffixes(), true}});
    if (Problem.isEmpty())
        return false;
    EdShowError(Refusal + u' ' + Problem);
    return true;
}

bool TEdData::TryOpenProject(const QString& FileName)
{
    try {
        CloseProject();
        // Only the instance that marks the project as its own writes to it.
        FReadOnlyReason = QFileInfo::exists(FileName) ? ReadOnlyReason(FileName, FLock.Acquire(FileName)) : QString();
        FReadOnly = !FReadOnlyReason.isEmpty();
        ConProject->SetMode(FReadOnly ? cmRead : cmShareDenyNone);
        ConProject->SetConnectionString(JetProvider + FileName);
        ConProject->SetUntrusted(true);
        ConProject->Open();
        CheckProjectSchema();
        if (!FReadOnly)
            ConProject->Execute(DeleteDetailsTrigger);
        FView.ReSortTables();
        FStamp = DataVersion();
        FProjectName = FileName;
        return true;
    } catch (const EDatabaseError& E) {
        CloseProject();
        if (E.Busy())
            ShowExceptionDlg(QString(), Exception(QStringLiteral("The project \"%1\" is in use by another program; try "
                                                                 "again.").arg(FileName)));
        else if (!E.Unreachable().isEmpty())
            ShowExceptionDlg(QString(), Exception(QStringLiteral("The project file \"%1\" cannot be reached: %2")
                                                      .arg(FileName, E.Unreachable())));
        else
            ShowExceptionDlg(QString(), E);
        return false;
    } catch (const std::exception& E) {
        // Nothing of a file that is no project stays open.
        CloseProject();
        ShowExceptionDlg(QString(), E);
        return false;
    }
}

// The four tables must be the file's own, as the program makes them (ProjectSchema.h), and open; every persistent
// field must find its column.
void TEdData::CheckProjectSchema() const
{
    if (ConProject->IsAccess())
        throw Exception(QStringLiteral("\"%1\" is an Access database; a project is a file made from \"empty.prj\".")
                            .arg(ConProject->FileName()));
    try {
        CheckProjectTables(ConProject->SQLite());
        for (TADOTable* T : {tProjectInfo, tTables, tFields, tIndexes})
            T->Open();
    } catch (const EDatabaseError& E) {
        // A file that another program holds or that cannot be read says nothing about what it is.
        if (E.Busy() || !E.Unreachable().isEmpty())
            throw;
        throw Exception(QStringLiteral("\"%1\" is not a project file: %2").arg(ConProject->FileName(), E.Message()));
    } catch (const std::exception& E) {
        throw Exception(QStringLiteral("\"%1\" is not a project file: %2")
                            .arg(ConProject->FileName(), QString::fromUtf8(E.what())));
    }
}

void TEdData::CloseProject()
{
    for (TADOTable* T : {tIndexes, tFields, tTables, tProjectInfo})
        T->Close();
    qOrderMax->Close();
    ConProject->Close();
    FLock.Release();
    FReadOnly = false;
    FReadOnlyReason.clear();
    FUnreachable.clear();
    FUnreachableTold = false;
}

qint64 TEdData::DataVersion() const
{
    TADOQuery Version;
    Version.SetConnection(ConProject);
    Version.SQL()->SetText(QStringLiteral("PRAGMA data_version"));
    Version.Open();
    return Version.Fields(0)->Value().toLongLong();
}

bool TEdData::ChangedOnDisk()
{
    if (!FUnreachable.isEmpty() || !ConProject->Connected() || !tProjectInfo->Active())
        return false;
    try {
        return DataVersion() != FStamp;
    } catch (const EDatabaseError& E) {
        if (TellUnreachable(E))
            return false;
        throw;
    }
}

QString TEdData::WriteCommand() const
{
    if (const QString Current = TvDlgTopic::Current(); !Current.isEmpty())
        return Current;
    for (TADOTable* T : {tTables, tFields, tIndexes})
        if (IsDataSetEditing(T))
            return sPost;
    return IsDataSetEditing(tProjectInfo) ? sSaveChanges : sDeleteRecord;
}

bool TEdData::WriteOverChange()
{
    const TvDlgTopic Topic(WriteCommand());
    const QStringList Lines {
        QStringLiteral("The project file \"%1\" was changed by another program after it was read here.").arg(FProjectName),
        QStringLiteral("Save: what you changed replaces what is stored there. Read again: your changes are dropped and "
                       "the file is read again. Cancel: nothing is saved now.")};
    switch (EdAskChoice(Lines, {QStringLiteral("Save"), QStringLiteral("Read again"), QStringLiteral("Cancel")})) {
    case mrYes:
        // Whatever is written before the next check is asked about again.
        FStamp = DataVersion();
        return true;
    case mrNo:
        ReloadProject();
        return false;
    default:
        return false;
    }
}

void TEdData::ReloadProject()
{
    for (TADOTable* T : {tIndexes, tFields, tTables, tProjectInfo})
        if (IsDataSetEditing(T))
            T->Cancel();
    tProjectInfo->Requery();
    FView.KeepListPlace(tTables, [this] { RequeryKeepPosition(tTables, tTablesId_table); });
    FView.KeepListPlace(tFields, [this] { RequeryKeepPosition(tFields, tFieldsId); });
    FView.KeepListPlace(tIndexes, [this] { RequeryKeepPosition(tIndexes, tIndexesId); });
    FStamp = DataVersion();
}

void TEdData::LoadTables()
{
    TCursorRestorer Wait(SetHourGlass());
    // A database not chosen or not there is said once, in the words of Compare, not as a file that cannot be opened.
    if (const QString Missing = MissingDatabase(true); !Missing.isEmpty()) {
        CloseDBs();
        FView.SetPickList(TEdDataView::plTableName, {});
        EdShowWarning(Missing + u' ' + sMissingModel);
        return;
    }
    if (!OpenNew(false)) {
        FView.SetPickList(TEdDataView::plTableName, {});
        EdShowWarning(sMissingModel);
        return;
    }
    TStringList Names;
    GetTableNames(*dbModel, &Names);
    FView.SetPickList(TEdDataView::plTableName, Lines(&Names));
}

void TEdData::LoadFI(const QString& TableName)
{
    ModelF.clear();
    FView.SetPickList(TEdDataView::plFieldName, {});
    ModelI.clear();
    FView.SetPickList(TEdDataView::plIndexName, {});
    if (!dbModel || TableName.isEmpty())
        return;
    try {
        TStringList Names;
        GetTableFields(*dbModel, TableName, &Names, ModelF);
        FView.SetPickList(TEdDataView::plFieldName, Lines(&Names));
        GetTableIndexes(*dbModel, TableName, true, &Names, ModelI);
        FView.SetPickList(TEdDataView::plIndexName, Lines(&Names));
    } catch (const std::exception&) {
        // The pick lists are a help only: what could be read stays.
    }
}

// The detail rows of all table rows go by one statement each, before the table rows: the connection's trigger would
// look for each table row's details anew, through a file that need not index them.
void TEdData::ClearTableChanges(bool Ask)
{
    if (Ask && !EdAskToDiscard(sClearChanges))
        return;
    ConProject->BeginTrans();
    try {
        ConProject->Execute(QStringLiteral("DROP TRIGGER temp.\"_Tables_DeleteDetails\""));
        for (const char* Details : {"\"_Fields\"", "\"_Indexes\""})
            ConProject->Execute(
                QStringLiteral("DELETE FROM %1 WHERE \"Id_table\" IN (SELECT \"Id_table\" FROM \"_Tables\")")
                    .arg(QLatin1String(Details)));
        cmd->SetConnection(ConProject);
        cmd->SetCommandText(QStringLiteral("DELETE FROM \"_Tables\""));
        cmd->Execute();
        ConProject->Execute(DeleteDetailsTrigger);
        ConProject->CommitTrans();
    } catch (const std::exception&) {
        ConProject->RollbackTrans();
        throw;
    }
    RequeryChangeLists();
}

// Counted in the file: a filter of the tables grid may hide rows.
bool TEdData::HasTableChanges() const
{
    if (!ConProject->Connected())
        return false;
    TADOQuery Count;
    Count.SetConnection(ConProject);
    Count.SQL()->SetText(QStringLiteral("SELECT count(*) FROM \"_Tables\""));
    Count.Open();
    return Count.Fields(0)->AsInteger() > 0;
}

// The detail rows went with their table rows; the open lists show it.
void TEdData::RequeryChangeLists()
{
    for (TADOTable* T : {tTables, tFields, tIndexes})
        if (T->Active())
            T->Requery();
}

void TEdData::CloseDBs()
{
    if (dbModel) {
        dbModel->Close();
        dbModel.reset();
    }
    if (dbUpd) {
        dbUpd->Close();
        dbUpd.reset();
    }
}

void TEdData::CompressDBs()
{
    FView.ShowStatus(sCompressing);
    CloseDBs();
    CompactMDBFile(GetFName(true), DecodeStr(ProjectField(QStringLiteral("NewPassword"))->AsString()), QString(), 0, 0);
    CompactMDBFile(GetFName(false), DecodeStr(ProjectField(QStringLiteral("OldPassword"))->AsString()), QString(), 0,
                   0);
    const QString Project = FProjectName;
    ConProject->Close();
    CompactMDBFile(Project, QString(), QString(), 0, 0);
    OpenProject(Project);
    FView.ShowStatus(QString());
}

namespace {

// Raises naming every table of FileName that still holds rows.
void CheckTablesEmpty(const QString& FileName, const QStringList& Tables)
{
    TADOConnection Con;
    Con.SetMode(cmRead);
    Con.SetConnectionString(FileName);
    TADOQuery Count;
    Count.SetConnection(&Con);
    QStringList NotEmpty;
    for (const QString& Name : Tables) {
        Count.Close();
        Count.SQL()->SetText(QStringLiteral("SELECT count(*) FROM ") + QuoteIdentifier(Name));
        Count.Open();
        if (Count.Fields(0)->AsInteger() != 0)
            NotEmpty << Name;
    }
    if (!NotEmpty.isEmpty())
        throw Exception(QStringLiteral("These tables still hold rows: %1").arg(NotEmpty.join(QStringLiteral(", "))));
}

} // namespace

bool TEdData::DeleteModelData(const QString& FileName, const QString& Pwd, const QString& Afterword,
                              const TFileWords& Words)
{
    FView.ShowStatus(sDeletingData);
    bool Result = false;
    try {
        DAO::DatabasePtr Db = OpenMDB(FileName, Pwd, true);
        GetTableNames(*Db, tmpList->Strings());
        // One transaction; the constraints wait for its end, when every table is empty.
        QString SQL = QStringLiteral("PRAGMA defer_foreign_keys = ON;\n");
        QStringList Emptied;
        for (const QString& Name : Lines(tmpList->Strings())) {
            // A linked table's rows live in another database and are never emptied from here.
            if (Db->TableDefs().Item(Name).Attributes & (DAO::dbAttachedTable | DAO::dbAttachedODBC))
                continue;
            SQL += QStringLiteral("DELETE FROM %1;\n").arg(QuoteIdentifier(Name));
            Emptied << Name;
        }
        if (!Emptied.isEmpty())
            Db->Execute(SQL, 64);
        Db->Close();
        CheckTablesEmpty(FileName, Emptied);
        Result = true;
    } catch (const std::exception& E) {
        const QString Text = QString::fromUtf8(E.what());
        ShowExceptionDlg(sDeletingData, Exception(Words ? Words(Text) : Text), Afterword);
    }
    FView.ShowStatus(QString());
    return Result;
}

// ---- Compared databases ----------------------------------------------------------------------------------------

QString TEdData::GetFName(bool Model) const
{
    const QString Prefix = Model ? QStringLiteral("New") : QStringLiteral("Old");
    const QString Name = QString(ProjectField(Prefix + QStringLiteral("DBName"))->AsString()).replace(u'\\', u'/');
    QString Path = QString(ProjectField(Prefix + QStringLiteral("DBPath"))->AsString()).replace(u'\\', u'/') + Name;
    if (QDir::isRelativePath(Path)) {
        Path = AppDir() + Path;
        // A folder stored relative to where the program lay when the project was written: the database is also
        // looked for beside the project.
        if (const QString Beside = FolderOf(FProjectName) + Name;
            !QFileInfo(Path).isFile() && !FProjectName.isEmpty() && QFileInfo(Beside).isFile())
            Path = Beside;
    }
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

void TEdData::EditProjectInfo()
{
    if (!IsDataSetEditing(tProjectInfo))
        tProjectInfo->Edit();
}

bool TEdData::SelNew(const QString& FileName)
{
    return SelectDatabase(FileName, true);
}

bool TEdData::SelOld(const QString& FileName)
{
    return SelectDatabase(FileName, false);
}

bool TEdData::SelectDatabase(const QString& FileName, bool Model)
{
    const QString Prefix = Model ? QStringLiteral("New") : QStringLiteral("Old");
    const QString File = QString(FileName).replace(u'\\', u'/');
    // What the selection replaces, for a database that cannot be opened.
    const bool WasEditing = IsDataSetEditing(tProjectInfo);
    const bool WasOpen = (Model ? dbModel : dbUpd) != nullptr;
    std::vector<std::pair<TField*, QVariant>> Kept;
    for (const char* Name : {"DBName", "DBPath", "Password", "Version"}) {
        TField* F = ProjectField(Prefix + QLatin1String(Name));
        Kept.emplace_back(F, F->Value());
    }
    EditProjectInfo();
    ProjectField(Prefix + QStringLiteral("DBName"))->SetAsString(File.mid(File.lastIndexOf(u'/') + 1));
    ProjectField(Prefix + QStringLiteral("DBPath"))->SetAsString(StoredFolder(FolderOf(File)));
    // Only an Access database has a password to ask for; a SQLite file has none, and keeps none of one before it.
    QString Password;
    if (!IsAccessFile(File))
        ProjectField(Prefix + QStringLiteral("Password"))->SetAsString(QString());
    else if (FView.InputPassword(sInputPassword, Password))
        ProjectField(Prefix + QStringLiteral("Password"))->SetAsString(CodeStr(Password));
    if (OpenDatabase(Model, true))
        return true;
    // A database that was refused is not kept as the selection: the one before is chosen (and open) again.
    if (WasEditing)
        for (const auto& [Field, Value] : Kept)
            Field->SetValue(Value);
    else
        tProjectInfo->Cancel();
    if (WasOpen)
        OpenDatabase(Model, false);
    return false;
}

QString TEdData::StoredFolder(const QString& Folder) const
{
    if (!FView.UseRelativePath() || Folder.isEmpty())
        return Folder;
    const QString Relative = QDir(AppDir()).relativeFilePath(Folder);
    // Outside the program folder a relative folder would name another place once the program lies elsewhere.
    if (Relative == QLatin1String("..") || Relative.startsWith(QLatin1String("../")))
        return Folder;
    return Relative == QLatin1String(".") ? QString() : AddBackslash(Relative);
}

bool TEdData::DatabaseChosen(bool Model) const
{
    return !ProjectField(Model ? QStringLiteral("NewDBName") : QStringLiteral("OldDBName"))->AsString().isEmpty();
}

QString TEdData::NotChosen(bool Model)
{
    return Model ? QStringLiteral("No NEW database chosen.") : QStringLiteral("No OLD database chosen.");
}

QString TEdData::MissingDatabase(bool Model) const
{
    if (!DatabaseChosen(Model))
        return NotChosen(Model);
    const QString Which = Model ? QStringLiteral("NEW") : QStringLiteral("OLD");
    const QString File = GetFName(Model);
    if (const int Error = LookupError(QFile::encodeName(File)); Error != 0 && Error != ENOENT)
        return QStringLiteral("The %1 database \"%2\" cannot be reached: %3.").arg(Which, File, SystemErrorText(Error));
    if (!QFileInfo(File).isFile())
        return QStringLiteral("The %1 database \"%2\" does not exist.").arg(Which, File);
    return QString();
}

QString TEdData::MissingDatabases() const
{
    QStringList Missing;
    for (const bool Model : {false, true})
        if (const QString Text = MissingDatabase(Model); !Text.isEmpty())
            Missing << Text;
    return Missing.isEmpty() ? QString() : Missing.join(u' ') + u' ' + sMissingDatabases;
}

bool TEdData::OpenNew(bool CheckVer)
{
    return OpenDatabase(true, CheckVer);
}

bool TEdData::OpenOld(bool CheckVer)
{
    return OpenDatabase(false, CheckVer);
}

bool TEdData::OpenDatabase(bool Model, bool CheckVer, bool* VersionRead)
{
    DAO::DatabasePtr& Db = Model ? dbModel : dbUpd;
    const QString Prefix = Model ? QStringLiteral("New") : QStringLiteral("Old");
    try {
        if (Db) {
            Db->Close();
            Db.reset();
        }
        if (!DatabaseChosen(Model))
            throw Exception(NotChosen(Model));
        // A file that is no database is said once here, not again in the words of the version query.
        DAO::DetectDatabaseKind(GetFName(Model));
        // The version is read before the database is opened, which holds the file.
        if (CheckVer && ProjectField(QStringLiteral("CheckVersion"))->AsBoolean() && !GetSetVer(Model) && VersionRead)
            *VersionRead = false;
        Db = OpenMDB(GetFName(Model), DecodeStr(ProjectField(Prefix + QStringLiteral("Password"))->AsString()), true);
        return true;
    } catch (const std::exception& E) {
        Db.reset();
        ShowExceptionDlg(QString(), E);
        return false;
    }
}

bool TEdData::ReadVersions()
{
    bool Read = true;
    const bool NewOpen = OpenDatabase(true, true, &Read);
    const bool OldOpen = OpenDatabase(false, true, &Read);
    return NewOpen && OldOpen && Read;
}

bool TEdData::GetSetVer(bool Model)
{
    const QString Prefix = Model ? QStringLiteral("New") : QStringLiteral("Old");
    bool Read = true;
    try {
        const QString FileName = GetFName(Model);
        const QString Password = DecodeStr(ProjectField(Prefix + QStringLiteral("Password"))->AsString());
        const QString Version = ReadVersion(FileName, Password);
        TField* Stored = ProjectField(Prefix + QStringLiteral("Version"));
        if (Version != Stored->AsString()) {
            EditProjectInfo();
            Stored->SetAsString(Version);
        }
    } catch (const std::exception& E) {
        ShowExceptionDlg(QString(), E);
        Read = false;
    }
    qVer->Close();
    tmpCon->Close();
    return Read;
}

QString TEdData::ReadVersion(const QString& FileName, const QString& Password)
{
    tmpCon->Close();
    try {
        tmpCon->SetConnectionString(BuildConnectionString(true, FileName, Password));
        tmpCon->Open();
    } catch (const std::exception&) {
        tmpCon->SetConnectionString(BuildConnectionString(false, FileName, Password));
        tmpCon->Open();
    }
    qVer->Close();
    const QString SQL = ProjectField(QStringLiteral("GetVersionSQL"))->AsString();
    qVer->SQL()->SetText(SQL);
    // A query opens only one statement that reads: a version query that would change the file is refused.
    qVer->Open();
    const QString Version = qVer->Eof() || qVer->FieldCount() == 0 ? QString() : VersionText(qVer->Fields(0)->Value());
    qVer->Close();
    tmpCon->Close();
    return Version;
}

// ---- Comparison ------------------------------------------------------------------------------------------------

bool TEdData::CompareVer()
{
    if (!OpenNew(false) || !OpenOld(false)) {
        EdShowWarning(sMissingDatabases);
        return false;
    }
    // The write lock is taken before the lists are read and replaced, and before the check that no other program
    // changed the file since it was read here, which asks the user when one did.
    try {
        ConProject->BeginTrans();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& E) {
        ShowExceptionDlg(QString(), E);
        return false;
    }
    bool Result = false;
    runproc = true;
    tTables->DisableControls();
    tFields->DisableControls();
    FView.ShowStatus(sComparing);
    try {
        const std::vector<TChangeRow> Rows = CompareDatabases();
        ClearTableChanges(false);
        WriteChangeRows(Rows);
        ConProject->CommitTrans();
        // The rows were appended in the order they were compared; the list shows them in the grid's order.
        FView.ReSortTables();
        // The tables just read, not a list that an earlier attempt left.
        FView.SetPickList(TEdDataView::plTableName, Lines(ModTList->Strings()));
        Result = true;
    } catch (const std::exception& E) {
        // The previous lists stay as they were.
        for (TADOTable* T : {tTables, tFields, tIndexes})
            if (IsDataSetEditing(T))
                T->Cancel();
        try {
            ConProject->RollbackTrans();
        } catch (const EDatabaseError&) {
            // The engine gave the transaction up with a file that went away.
            if (FUnreachable.isEmpty())
                throw;
        }
        // A file that cannot be reached is not read again.
        if (!TellUnreachable(E)) {
            RequeryChangeLists();
            ShowExceptionDlg(QString(), E);
        }
    }
    runproc = false;
    tFields->EnableControls();
    tTables->EnableControls();
    FView.ShowStatus(QString());
    return Result;
}

std::vector<TChangeRow> TEdData::CompareDatabases()
{
    GetTableNames(*dbModel, ModTList->Strings());
    GetTableNames(*dbUpd, UpdTList->Strings());
    // The update changes OLD: its engine decides whether a name of NEW is one it already holds.
    const TNameRule Rule = dbUpd->Kind() == DAO::DatabaseKind::SQLite ? TNameRule::SQLite : TNameRule::Access;
    return CompareTables(
        Lines(ModTList->Strings()), Lines(UpdTList->Strings()),
        [this](int, int, TTableStructure& New, TTableStructure& Old) {
            GetTableFields(*dbModel, New.Name, ModFList->Strings(), New.Fields);
            GetTableFields(*dbUpd, Old.Name, UpdFList->Strings(), Old.Fields);
            GetTableIndexes(*dbModel, New.Name, true, ModIList->Strings(), New.Indexes);
            GetTableIndexes(*dbUpd, Old.Name, true, UpdIList->Strings(), Old.Indexes);
        },
        Rule);
}

void TEdData::WriteChangeRows(const std::vector<TChangeRow>& Rows)
{
    QVariant TableId;
    // Each table row is ordered after the last one, as posting a row orders it; the highest order is looked up
    // once, not by reading every row again before each one.
    int Order = NextTableOrder();
    for (const TChangeRow& Row : Rows) {
        switch (Row.Kind) {
        case TChangeKind::Table:
            tTables->Append();
            tTablesOrder->SetAsInteger(Order);
            Order += 10;
            tTablesTableName->SetAsString(Row.Name);
            if (Row.Flag == TChangeFlag::Add)
                tTablesAdd->SetAsBoolean(true);
            else if (Row.Flag == TChangeFlag::Delete)
                tTablesDelete->SetAsBoolean(true);
            tTables->Post();
            TableId = tTablesId_table->Value();
            break;
        case TChangeKind::Field:
            AppendDetailRow(tFields, tFieldsFieldName, Row, TableId);
            break;
        case TChangeKind::Index:
            AppendDetailRow(tIndexes, tIndexesIndexName, Row, TableId);
            break;
        }
    }
}

void TEdData::AppendDetailRow(TADOTable* Table, TField* NameField, const TChangeRow& Row, const QVariant& TableId)
{
    Table->Append();
    Table->FieldByName(QStringLiteral("Id_table"))->SetValue(TableId);
    NameField->SetAsString(Row.Name);
    const char* Flag = Row.Flag == TChangeFlag::Add ? "Add" : Row.Flag == TChangeFlag::Delete ? "Delete" : "Modify";
    Table->FieldByName(QString::fromLatin1(Flag))->SetAsBoolean(true);
    Table->Post();
}
