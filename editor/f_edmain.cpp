#include "editor/f_edmain.h"

#include "base/PropSaveMain.h"
#include "base/vHTMLLabel.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vDBComponents.h"
#include "controls/vDBComponents_CheckBox.h"
#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vImprovedComps.h"
#include "controls/vdbtool.h"
#include "editor/EdDialogs.h"
#include "editor/PathLimits.h"
#include "editor/f_edmain_export.h"
#include "editor/f_edmain_images.h"
#include "editor/vdbtool_ADO.h"
#include "grid/GridInit.h"
#include "grid/PropSaveGrids.h"
#include "grid/vDBGrid.h"
#include "platform/db/AccessQuery.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/shell/ShellService.h"
#include "platform/sqlite/SQLite.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogFit.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Menus.h"
#include "report/RTFReport2.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStandardPaths>

TEdMain* EdMain = nullptr;

namespace {

const QString sSelectProject = QStringLiteral("Select project or open new one.");
const QString sLastProject = QStringLiteral("LastProject");
// The size the user gave the file dialogs.
const QString sFileDialogWidth = QStringLiteral("FileDialogWidth");
const QString sFileDialogHeight = QStringLiteral("FileDialogHeight");
const QString sReplaceChanges = QStringLiteral(
    "Comparing replaces all table changes, also the names, SQL and rows entered by hand. Clear all table changes and "
    "compare?");
const QString sOpenProject = QStringLiteral("Open project");
const QString sNewProject = QStringLiteral("New project");
const QString sSaveChanges = QStringLiteral("Save changes");
const QString sSelectNew = QStringLiteral("Select new version database");
const QString sSelectOld = QStringLiteral("Select old version database");
const QString sProjectFilter = QStringLiteral("Project (*.prj)|*.prj|All files (*.*)|*.*");
const QString sNotCompared = QStringLiteral("The databases were not compared.");
const QString sNoReport = QStringLiteral("No update report was written.");
const QString sNoVersions = QStringLiteral("The versions were not read.");
const QString sReportTemplate = QStringLiteral("UpdateReport_template.rtf");
const QString sReportOutput = QStringLiteral("UpdateReport.rtf");
// Every database the program reads comes first, then the catalogue's filters.
QString DatabaseFilter()
{
    return QStringLiteral("Databases (*.mdb *.accdb *.db *.sqlite *.sqlite3)|*.mdb;*.accdb;*.db;*.sqlite;*.sqlite3|")
        + LoadResString(TResText::FilterAccessDatabase) + u'|' + LoadResString(TResText::FilterAllFiles);
}

constexpr int PageDifferences = 1;
constexpr int PageResult = 2;
// How far each further instance's window opens from the one before, right and down.
constexpr int SlotOffset = 32;

// A command run by a control takes the focus from the box being edited, so that its text is in the record; once the
// command and its messages are done, the focus is back on the control, whatever came of it.
class TFocusBack {
public:
    explicit TFocusBack(TObject* Sender) : FControl(dynamic_cast<TWinControl*>(Sender))
    {
        if (FControl && FControl->CanFocus())
            FControl->SetFocus();
    }
    ~TFocusBack()
    {
        if (FControl && FControl->CanFocus())
            FControl->SetFocus();
    }
    TFocusBack(const TFocusBack&) = delete;
    TFocusBack& operator=(const TFocusBack&) = delete;

private:
    QPointer<TWinControl> FControl;
};

} // namespace

TEdMain::TEdMain(TComponent* AOwner)
    : TForm(AOwner), FData(std::make_unique<TEdData>(static_cast<TEdDataView&>(*this)))
{
    InitializeLibraryGrid();
    RegisterRTFReport2();
    EdData = FData.get();
    RegisterGlobalRoot(EdData);
    EdMain = this;
    ReadFormDescription(this, QStringLiteral(":/forms/f_edmain.form"), Bindings());
    // A failure to reach the project's file is told once, in those words, wherever it surfaced.
    if (Application) {
        FPreviousOnException = Application->OnException;
        Application->OnException = [this](TObject*, const Exception& E) {
            if (!FData->TellUnreachable(E))
                Application->ShowException(E.Message());
        };
    }
}

TEdMain::~TEdMain()
{
    if (Application)
        Application->OnException = FPreviousOnException;
    DoDestroy();
    // The data module goes first: its data sources let go of the window's controls.
    UnregisterGlobalRoot(FData.get());
    if (EdData == FData.get())
        EdData = nullptr;
    FData.reset();
    if (EdMain == this)
        EdMain = nullptr;
}

TFormBindings TEdMain::Bindings()
{
    TFormBindings B;
    B.Handler(QStringLiteral("FormCreate"), this, &TEdMain::FormCreate);
    B.Handler(QStringLiteral("FormShow"), this, &TEdMain::FormShow);
    B.Handler(QStringLiteral("FormActivate"), this, &TEdMain::FormActivate);
    B.Handler(QStringLiteral("FormCloseQuery"), this, &TEdMain::FormCloseQuery);
    B.Handler(QStringLiteral("FormClose"), this, &TEdMain::FormClose);
    B.Handler(QStringLiteral("FormDestroy"), this, &TEdMain::FormDestroy);
    B.Handler(QStringLiteral("PropSaveMain1ReadProperties"), this, &TEdMain::PropSaveMain1ReadProperties);
    B.Handler(QStringLiteral("PropSaveMain1SaveProperties"), this, &TEdMain::PropSaveMain1SaveProperties);
    B.Handler(QStringLiteral("pcChanging"), this, &TEdMain::pcChanging);
    B.Handler(QStringLiteral("pcChange"), this, &TEdMain::pcChange);
    B.Handler(QStringLiteral("btSaveClick"), this, &TEdMain::btSaveClick);
    B.Handler(QStringLiteral("btCancelClick"), this, &TEdMain::btCancelClick);
    B.Handler(QStringLiteral("btOpen1Click"), this, &TEdMain::btOpen1Click);
    B.Handler(QStringLiteral("btOpen2Click"), this, &TEdMain::btOpen2Click);
    B.Handler(QStringLiteral("btCheckVerClick"), this, &TEdMain::btCheckVerClick);
    B.Handler(QStringLiteral("btCompareClick"), this, &TEdMain::btCompareClick);
    B.Handler(QStringLiteral("btExportClick"), this, &TEdMain::btExportClick);
    B.Handler(QStringLiteral("btReportClick"), this, &TEdMain::btReportClick);
    B.Handler(QStringLiteral("mnOpenClick"), this, &TEdMain::mnOpenClick);
    B.Handler(QStringLiteral("mnNewClick"), this, &TEdMain::mnNewClick);
    B.Handler(QStringLiteral("mnClearTblClick"), this, &TEdMain::mnClearTblClick);
    B.Handler(QStringLiteral("mnCloseDbClick"), this, &TEdMain::mnCloseDbClick);
    B.Handler(QStringLiteral("gbProjectDropFiles"), this, &TEdMain::gbProjectDropFiles);
    B.Handler(QStringLiteral("gbfUpdDropFiles"), this, &TEdMain::gbfUpdDropFiles);
    B.Handler(QStringLiteral("gbfModDropFiles"), this, &TEdMain::gbfModDropFiles);
    B.Handler(QStringLiteral("gbfRefreshAutoPosition"), this, &TEdMain::gbfRefreshAutoPosition);
    B.Handler(QStringLiteral("grTablesChangeSort"), this, &TEdMain::grTablesChangeSort);
    BindComponents(B);
    return B;
}

void TEdMain::BindComponents(TFormBindings& B)
{
#define BIND(Name) B.Field(QStringLiteral(#Name), Name)
    BIND(pnBanner); BIND(imBanner); BIND(lblVersion); BIND(gbStatus); BIND(lblStatus1); BIND(pc);
    BIND(tsProject); BIND(gbProject); BIND(eProjectName); BIND(mProjectDescription); BIND(btProj); BIND(btSave);
    BIND(btCancel); BIND(gbfUpd); BIND(eOldDBName); BIND(eOldDBPath); BIND(gbfMod); BIND(eNewDBName);
    BIND(eNewDBPath); BIND(chRelPath); BIND(btOpen1); BIND(btOpen2); BIND(vGroupBox1); BIND(cbCheckVersion);
    BIND(mGetVersionSQL); BIND(mUpdateVersionSQL); BIND(eOldVersion); BIND(eNewVersion); BIND(btCheckVer);
    BIND(tsDiff); BIND(btCompare); BIND(grTables); BIND(spChanges); BIND(pc2); BIND(grFields); BIND(grIndexes);
    BIND(tsResult); BIND(eDir); BIND(chUseVer); BIND(chDelData); BIND(chTestRun); BIND(eUpdatedDBFile);
    BIND(btExport); BIND(btReport); BIND(tsHelp); BIND(lblHelp); BIND(pmProject); BIND(mnOpen); BIND(mnNew);
    BIND(mnClearTbl); BIND(mnCloseDb); BIND(OpenDlg); BIND(SaveDlg); BIND(PropSaveFile1); BIND(PropSaveMain1); BIND(vDBGridsPropSave1);
    BIND(RTFRep); BIND(ImgEna); BIND(ImgDis);
#undef BIND
}

// ---- Form ------------------------------------------------------------------------------------------------------

void TEdMain::FormCreate(TObject*)
{
    FillEditorImages(ImgEna, ImgDis);
    for (TMenuItem* Item : {mnOpen, mnNew, mnClearTbl, mnCloseDb})
        Item->Action()->setIcon(QIcon(QPixmap::fromImage(ImgEna->Image(Item->ImageIndex()))));
    PaintEditorBanner(imBanner->Picture());
    OpenDlg->SetFilter(DatabaseFilter());
    // "New project" is the save dialog's one use: it makes project files. It asks before it replaces one itself,
    // after its refusals (mnNewClick).
    SaveDlg->SetFilter(sProjectFilter);
    SaveDlg->SetOptions(SaveDlg->Options() & ~TOpenOptions(ofOverwritePrompt));
    pc->SetActivePageIndex(0);
    lblStatus1->SetCaption(QString());
    FCaption = Caption();
    KeepPagesWhole();
    UseStandardKeys();
    UseUserSettings();
    FSlot.Take(PropSaveFile1->GetFileName());
}

// Each page keeps the room it has at the window's least designed size: on a screen too small for that the window
// gives way (TForm) and the page scrolls, while the banner and the status line stay in sight.
void TEdMain::KeepPagesWhole()
{
    const int Wider = Width() - Constraints()->MinWidth();
    const int Higher = Height() - Constraints()->MinHeight();
    for (int I = 0; I < pc->PageCount(); ++I) {
        TTabSheet* Page = pc->Pages(I);
        Page->SetMinClientSize(QSize(Page->ClientWidth() - Wider, Page->ClientHeight() - Higher));
    }
}

// The platform's keys for Open, New and Save run those commands from wherever the focus is in the window, as the
// menu's items and the button do: Save only while there is something to save.
void TEdMain::UseStandardKeys()
{
    mnOpen->Action()->setShortcuts(QKeySequence::Open);
    mnNew->Action()->setShortcuts(QKeySequence::New);
    auto* Save = new QAction(Widget());
    Save->setShortcuts(QKeySequence::Save);
    Save->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(Save, &QAction::triggered, btSave, [this] {
        if (btSave->Enabled())
            btSave->Click();
    });
    Widget()->addAction(Save);
}

// An installed program's folder cannot be written: its settings are then the user's own, started from those beside
// the program. Where they go is told once, when they are made.
void TEdMain::UseUserSettings()
{
    const TEdPlaces& Places = FData->Places();
    if (Places.ProgramFolderWritable())
        return;
    const QString Own = PropSaveFile1->GetFileName();
    const QString User = Places.SettingsFile(Own);
    const bool Made = QFileInfo::exists(User);
    QDir().mkpath(QFileInfo(User).absolutePath());
    PropSaveFile1->LoadFile(Made ? User : Own);
    PropSaveFile1->SetFileName(User);
    if (Made)
        return;
    FPlacesNote = QStringLiteral("The program folder \"%1\" cannot be written: the settings are kept in \"%2\", and "
                                 "the update report and the update files go to \"%3\".")
                      .arg(FData->AppDir(), User, Places.OutputBase());
    const QString Copy = CopyShippedProject();
    if (!Copy.isEmpty())
        FPlacesNote += QStringLiteral(" The project shipped with the program is copied to \"%1\" and opened from there.")
                           .arg(Copy);
}

// A project that the settings shipped with the program name in its folder (its demo) cannot be changed there: on the
// first start it is copied below the user's output folder, in the same place relative to it, and the settings name
// the copy. A copy made before is the user's and is kept. The copy's name, or empty when none is used.
QString TEdMain::CopyShippedProject()
{
    const QString Key = PropSaveMain1->GetFormKey();
    const QString Shipped = LastProject(PropSaveFile1, Key);
    if (Shipped.isEmpty() || !IsInFolder(Shipped, FData->AppDir()) || !QFileInfo(Shipped).isFile())
        return QString();
    const QString Copy = FData->Places().OutputBase()
        + QDir(QFileInfo(FData->AppDir()).canonicalFilePath()).relativeFilePath(QFileInfo(Shipped).canonicalFilePath());
    if (!QFileInfo::exists(Copy)) {
        try {
            QDir().mkpath(QFileInfo(Copy).absolutePath());
            CopyFileWhole(Shipped, Copy);
        } catch (const std::exception&) {
            return QString();  // the shipped project opens read-only and says why
        }
        QFile(Copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    PropSaveFile1->WriteString(Key, sLastProject, Copy);
    return Copy;
}

void TEdMain::FormShow(TObject*)
{
}

// Every closed dialog activates the window again: only the project that the settings named is opened here, once,
// so that an activation never throws away the user's edits. A project file that cannot be reached is told once and
// not asked again.
void TEdMain::FormActivate(TObject*)
{
    PlaceBesideOthers();
    Repaint();
    if (!FPlacesNote.isEmpty()) {
        const TvDlgTopic Topic(QStringLiteral("Program folder"));
        EdShowInfo({std::exchange(FPlacesNote, QString())});
    }
    if (!FOpenOnActivate) {
        // What another instance saved meanwhile is shown, unless the user is changing something here.
        if (!HasPendingEdits() && FData->ChangedOnDisk())
            FData->ReloadProject();
        return;
    }
    FOpenOnActivate = false;
    const TvDlgTopic Topic(sOpenProject);
    if (!FData->ProjectName().isEmpty())
        FData->OpenProject(FData->ProjectName());
}

// Once, when the saved place has been taken: another instance that runs holds it, and this window opens offset.
void TEdMain::PlaceBesideOthers()
{
    if (std::exchange(FPlaced, true) || FSlot.Index() == 0 || WindowState() != wsNormal)
        return;
    const int Offset = SlotOffset * FSlot.Index();
    SetBounds(Left() + Offset, Top() + Offset, Width(), Height());
}

void TEdMain::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = CheckSave();
}

void TEdMain::FormClose(TObject*, TCloseAction&)
{
    FTablesPlace.Take(grTables, FData->tTablesId_table, ProjectOpen() ? FData->ProjectName() : QString());
    FData->CloseDBs();
    FData->ConProject->Close();
}

void TEdMain::FormDestroy(TObject*)
{
}

// A relative name, as the settings shipped with the program give their project, lies in the program folder, wherever
// that was installed.
QString TEdMain::LastProject(TPropSaveFile* PSFile, const QString& Key) const
{
    const QString Name = PSFile->ReadString(Key, sLastProject, QString());
    return Name.isEmpty() || QDir::isAbsolutePath(Name) ? Name : FData->AppDir() + Name;
}

void TEdMain::PropSaveMain1ReadProperties(TPropSaveFile* PSFile, const QString& Key)
{
    TFileDialogFit::SetKeptSize(QSize(PSFile->ReadInteger(Key, sFileDialogWidth, -1, 1, QWIDGETSIZE_MAX),
                                      PSFile->ReadInteger(Key, sFileDialogHeight, -1, 1, QWIDGETSIZE_MAX)));
    const QString Name = LastProject(PSFile, Key);
    if (Name == FData->ProjectName() && ProjectOpen())
        return;
    FTablesPlace.Read(PSFile, Key, Name);
    FData->SetProjectName(Name);
    FOpenOnActivate = !Name.isEmpty();
}

void TEdMain::PropSaveMain1SaveProperties(TPropSaveFile* PSFile, const QString& Key)
{
    PSFile->WriteString(Key, sLastProject, FData->ProjectName());
    FTablesPlace.Write(PSFile, Key, FData->ProjectName());
    if (const QSize Kept = TFileDialogFit::KeptSize(); Kept.isValid()) {
        PSFile->WriteInteger(Key, sFileDialogWidth, Kept.width());
        PSFile->WriteInteger(Key, sFileDialogHeight, Kept.height());
    }
}

// The settings are saved as the project opens, not only when the window closes, so that a start after a crash
// opens the project that was in use.
void TEdMain::ProjectOpened()
{
    // Another project's update files go to a folder of its own: the output folder is filled anew from its name.
    if (FData->ProjectName() != std::exchange(FOutputProject, FData->ProjectName())) {
        eDir->SetText(QString());
        if (pc->ActivePageIndex() == PageResult)
            FillOutputFolder();
    }
    if (!PropSaveFile1->GetFileName().isEmpty()) {
        PropSaveMain1SaveProperties(PropSaveFile1, PropSaveMain1->GetFormKey());
        PropSaveFile1->SaveFileSilent();
    }
}

bool TEdMain::ProjectOpen() const
{
    return FData->tProjectInfo->Active();
}

bool TEdMain::ProjectWritable() const
{
    return ProjectOpen() && !FData->ProjectReadOnly();
}

// ---- Saving ----------------------------------------------------------------------------------------------------

bool TEdMain::HasPendingEdits() const
{
    return IsDataSetEditing(FData->tProjectInfo) || IsDataSetEditing(FData->tTables)
        || IsDataSetEditing(FData->tFields) || IsDataSetEditing(FData->tIndexes);
}

bool TEdMain::CheckSave()
{
    const TvDlgTopic Topic(sSaveChanges);
    if (!HasPendingEdits())
        return true;
    switch (MessageDlgEx(diQuestion, btnYesNoCancel, QVariantList {LoadResString(TResText::SaveChanges)}, true)) {
    case mrYes:
        // A record that cannot be saved keeps the window open with the edit, after its message.
        try {
            PostPending();
        } catch (const EAbort&) {
            return false;  // said already, or the user chose to keep the edit
        } catch (const std::exception& E) {
            if (!FData->TellUnreachable(E))
                ShowExceptionDlg(QString(), E);
            return false;
        }
        return true;
    case mrNo:
        CancelPending();
        return true;
    default:
        return false;
    }
}

void TEdMain::PostPending()
{
    for (TADOTable* T : {FData->tIndexes, FData->tFields, FData->tTables, FData->tProjectInfo})
        if (IsDataSetEditing(T))
            T->Post();
}

void TEdMain::CancelPending()
{
    for (TADOTable* T : {FData->tIndexes, FData->tFields, FData->tTables, FData->tProjectInfo})
        if (IsDataSetEditing(T))
            T->Cancel();
}

void TEdMain::btSaveClick(TObject*)
{
    const TvDlgTopic Topic(sSaveChanges);
    SetStatusLabel(QStringLiteral("The project was not saved."));  // stays when the save fails or is put off
    try {
        FData->tProjectInfo->Post();
    } catch (...) {
        // The status line keeps saying why nothing can be saved.
        if (const QString Why = FData->Unreachable(); !Why.isEmpty())
            SetStatusLabel(QStringLiteral("The project was not saved: its file cannot be reached: %1.").arg(Why));
        throw;
    }
    SetStatusLabel(QStringLiteral("The project was saved."));
}

void TEdMain::btCancelClick(TObject*)
{
    FData->tProjectInfo->Cancel();
    // What the status line told of the edit (a database selected) went with it.
    SetStatusLabel(FData->ProjectStatus());
}

// ---- Pages -----------------------------------------------------------------------------------------------------

void TEdMain::pcChanging(TObject*, bool& AllowChange)
{
    if (pc->ActivePageIndex() == PageResult && IsDataSetEditing(FData->tProjectInfo))
        FData->tProjectInfo->Post();
    if (!ProjectOpen()) {
        const TvDlgTopic Topic(QStringLiteral("No project"));
        ShowWarning(sSelectProject, true);
        AllowChange = false;
        return;
    }
    AllowChange = CheckSave();
}

void TEdMain::pcChange(TObject*)
{
    switch (pc->ActivePageIndex()) {
    case PageDifferences: {
        const TvDlgTopic Topic(QStringLiteral("Version differences"));
        FData->LoadTables();
        FTablesPlace.Restore(grTables, FData->tTablesId_table, FData->ProjectName());
        FData->LoadFI(FData->tTablesTableName->AsString());
        break;
    }
    case PageResult:
        FillOutputFolder();
        ShowModelOptions();
        break;
    default:
        break;
    }
}

void TEdMain::FillOutputFolder()
{
    if (eDir->Text().isEmpty())
        eDir->SetText(FData->ProjectField(QStringLiteral("ProjectName"))->AsString());
}

// ---- Project ---------------------------------------------------------------------------------------------------

// The open dialog serves projects and databases alike, each with its own files first, in Folder, offering File (a
// file of the kind asked for, or none).
bool TEdMain::ChooseFile(const QString& Title, const QString& Filter, const QString& Folder, const QString& File)
{
    OpenDlg->SetTitle(Title);
    OpenDlg->SetFilter(Filter);
    OpenDlg->SetFilterIndex(1);
    OpenDlg->SetInitialDir(Folder);
    OpenDlg->SetFileName(File);
    return OpenDlg->Execute();
}

// Projects are the user's documents: their dialogs start beside the open project, else in the documents folder,
// never in the program folder with its template.
QString TEdMain::ProjectFolder() const
{
    if (!FData->ProjectName().isEmpty())
        return QFileInfo(FData->ProjectName()).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The template is refused before the question about unsaved edits: nothing is asked for a file never opened.
void TEdMain::mnOpenClick(TObject*)
{
    const TvDlgTopic Topic(sOpenProject);
    if (!ChooseFile(sOpenProject, sProjectFilter, ProjectFolder(), QString()))
        return;
    const QString File = OpenDlg->FileName();
    if (!FData->RefuseTemplate(File) && CheckSave())
        FData->OpenProject(File);
}

// The dialog asks nothing itself (FormCreate): a name that is refused is refused first, and the question about
// replacing a file comes in the window's own words after that.
void TEdMain::mnNewClick(TObject*)
{
    const TvDlgTopic Topic(sNewProject);
    SaveDlg->SetTitle(sNewProject);
    SaveDlg->SetInitialDir(ProjectFolder());
    SaveDlg->SetFileName(QString());
    if (!SaveDlg->Execute())
        return;
    const QString File = SaveDlg->FileName();
    if (!MayBecomeNewProject(File))
        return;
    if (QFileInfo::exists(File)
        && !EdAskToDiscard(QStringLiteral("The file \"%1\" exists already. Replace it by a new, empty project?").arg(File)))
        return;
    if (CheckSave())
        NewProject(File);
}

// The template and a project that another instance has open are never replaced by a new project.
bool TEdMain::MayBecomeNewProject(const QString& FileName)
{
    if (FData->RefuseTemplate(FileName) || FData->RefuseLimits(FileName, QStringLiteral("The project cannot be made.")))
        return false;
    TInstanceLock Probe;
    if (FileName != FData->ProjectName() && QFileInfo::exists(FileName)
        && Probe.Acquire(FileName) == TInstanceLock::lsHeld) {
        EdShowError(QStringLiteral("The project \"%1\" is open in %2 and cannot be replaced. Choose another name for "
                                   "the new project.").arg(FileName, Probe.Holder()));
        return false;
    }
    return true;
}

// The template is copied beside the target and renamed over it only once the copy is whole and synced, so a failed
// or cut-off copy leaves both the open project and an existing file as they were.
void TEdMain::NewProject(const QString& FileName)
{
    const QString Template = FData->AppDir() + QStringLiteral("empty.prj");
    if (!QFileInfo(Template).isFile()) {
        EdShowError(QStringLiteral("Cannot create the project \"%1\" from the template \"%2\".").arg(FileName, Template));
        return;
    }
    // A journal that a save killed half way left beside the file is played back first: written into the new
    // project, its pages of the old one would make the file neither of them.
    if (!TSQLiteConnection::PlayBackJournal(FileName)) {
        EdShowError(QStringLiteral("Cannot write the project \"%1\": the journal of an unfinished write beside it "
                                   "cannot be played back; the file is kept as it was.")
                        .arg(FileName));
        return;
    }
    const bool Existed = QFileInfo::exists(FileName);
    try {
        CopyFileWhole(Template, FileName);
    } catch (const std::exception& E) {
        EdShowError(QStringLiteral("Cannot write the project \"%1\"; an existing file is kept as it was.\r\n%2")
                        .arg(FileName, QString::fromUtf8(E.what())));
        return;
    }
    QFile(FileName).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The file replaced may have been the open project.
    FData->CloseDBs();
    if (!FData->OpenProject(FileName)) {
        // A new project that is refused leaves no copy of the template behind.
        if (!Existed)
            QFile::remove(FileName);
        return;
    }
    FData->tProjectInfo->Edit();
    eDir->SetText(QString());
}

void TEdMain::mnClearTblClick(TObject*)
{
    const TvDlgTopic Topic(QStringLiteral("Clear all table changes"));
    FData->ClearTableChanges(true);
}

void TEdMain::mnCloseDbClick(TObject*)
{
    FData->CloseDBs();
}

QString TEdMain::FirstDropped(TvGroupBox* Box)
{
    return Box && Box->DropFilesCount() > 0 ? Box->DropFileNames(0) : QString();
}

void TEdMain::gbProjectDropFiles(TObject*, int, int)
{
    const TvDlgTopic Topic(sOpenProject);
    const QString File = FirstDropped(gbProject);
    if (!File.isEmpty() && !FData->RefuseTemplate(File) && CheckSave())
        FData->OpenProject(File);
}

void TEdMain::gbfUpdDropFiles(TObject*, int, int)
{
    const TvDlgTopic Topic(sSelectOld);
    const QString File = FirstDropped(gbfUpd);
    if (!File.isEmpty() && ProjectWritable())
        SaySelected(FData->SelOld(File), false);
}

// Shared by the NEW database's group and the version group: each selects the file dropped on itself.
void TEdMain::gbfModDropFiles(TObject* Sender, int, int)
{
    const TvDlgTopic Topic(sSelectNew);
    const QString File = FirstDropped(dynamic_cast<TvGroupBox*>(Sender));
    if (!File.isEmpty() && ProjectWritable())
        SaySelected(FData->SelNew(File), true);
}

// ---- Compared databases ----------------------------------------------------------------------------------------

// A database's file name takes the first third of its group and its folder the rest, at any width: the layout lines
// place the name in its third and the folder's right edge; the folder starts after the name.
void TEdMain::gbfRefreshAutoPosition(TObject* Sender)
{
    auto* Box = dynamic_cast<TvGroupBox*>(Sender);
    if (!Box)
        return;
    const bool Old = Box == gbfUpd;
    TvDBEdit* Name = Old ? eOldDBName : eNewDBName;
    TvDBEdit* Path = Old ? eOldDBPath : eNewDBPath;
    const int Left = Name->Left() + Name->Width() + Box->AutoResizeChild()->BorderSpacing();
    const int Right = Path->Left() + Path->Width();
    if (Right > Left)
        Path->SetBounds(Left, Path->Top(), Right - Left, Path->Height());
}

// A database dialog offers the database chosen before, in its folder; without one it starts beside the other
// database, else beside the project.
bool TEdMain::ChooseDatabase(bool Model)
{
    const QString& Title = Model ? sSelectNew : sSelectOld;
    if (FData->DatabaseChosen(Model)) {
        const QFileInfo File(FData->GetFName(Model));
        return ChooseFile(Title, DatabaseFilter(), File.absolutePath(), File.fileName());
    }
    const QString Folder =
        FData->DatabaseChosen(!Model) ? QFileInfo(FData->GetFName(!Model)).absolutePath() : ProjectFolder();
    return ChooseFile(Title, DatabaseFilter(), Folder, QString());
}

void TEdMain::btOpen1Click(TObject*)
{
    const TvDlgTopic Topic(sSelectNew);
    if (ChooseDatabase(true))
        SaySelected(FData->SelNew(OpenDlg->FileName()), true);
}

void TEdMain::btOpen2Click(TObject*)
{
    const TvDlgTopic Topic(sSelectOld);
    if (ChooseDatabase(false))
        SaySelected(FData->SelOld(OpenDlg->FileName()), false);
}

void TEdMain::SaySelected(bool Selected, bool Model)
{
    const QString Which = Model ? QStringLiteral("NEW") : QStringLiteral("OLD");
    SetStatusLabel(Selected ? QStringLiteral("The %1 database is \"%2\".").arg(Which, FData->GetFName(Model))
                            : QStringLiteral("The %1 database was not changed.").arg(Which));
}

void TEdMain::btCheckVerClick(TObject*)
{
    const TvDlgTopic Topic(QStringLiteral("Read version"));
    // Without a query nothing can be read, and no option is changed for nothing.
    if (FData->ProjectField(QStringLiteral("GetVersionSQL"))->AsString().trimmed().isEmpty()) {
        SetStatusLabel(sNoVersions);
        EdShowWarning(QStringLiteral("No \"Get version SQL\" is entered: enter the query that reads the version of a "
                                     "database, then read the versions."));
        return;
    }
    TField* CheckVersion = FData->ProjectField(QStringLiteral("CheckVersion"));
    if (!CheckVersion->AsBoolean()) {
        if (!IsDataSetEditing(FData->tProjectInfo))
            FData->tProjectInfo->Edit();
        CheckVersion->SetAsBoolean(true);
        FData->tProjectInfo->Post();
    }
    if (!FData->ReadVersions()) {
        SetStatusLabel(sNoVersions);
        return;
    }
    SetStatusLabel(QStringLiteral("Versions read: OLD \"%1\", NEW \"%2\".")
                       .arg(FData->ProjectField(QStringLiteral("OldVersion"))->AsString(),
                            FData->ProjectField(QStringLiteral("NewVersion"))->AsString()));
}

// The change flags say what the lists hold: they are set only when the comparison wrote new lists.
void TEdMain::btCompareClick(TObject*)
{
    const TvDlgTopic Topic(QStringLiteral("Compare"));
    // What is missing is said before anything is asked.
    if (const QString Missing = FData->MissingDatabases(); !Missing.isEmpty()) {
        SetStatusLabel(sNotCompared);
        EdShowWarning(Missing);
        return;
    }
    // The comparison writes the lists anew: what was typed into them goes only when the user says so.
    if (FData->HasTableChanges() && !EdAskToDiscard(sReplaceChanges))
        return;
    if (!FData->CompareVer()) {
        SetStatusLabel(sNotCompared);
        return;
    }
    SetStatusLabel(QStringLiteral("Compared: %1 tables to change.").arg(FData->tTables->RecordCount()));
    // The lists are shown from their first table, with its fields and indexes.
    FData->tTables->First();
    if (!IsDataSetEditing(FData->tProjectInfo))
        FData->tProjectInfo->Edit();
    FData->ProjectField(QStringLiteral("TablesChanged"))->SetAsBoolean(true);
    FData->ProjectField(QStringLiteral("QueriesChanged"))->SetAsBoolean(true);
    FData->tProjectInfo->Post();
}

// ---- Result ----------------------------------------------------------------------------------------------------

// "Delete table data" empties a SQLite model's copy; an Access database is only read here, so for an Access model
// the box is off and greyed and says why in its hint. The user's choice comes back with a SQLite model.
void TEdMain::ShowModelOptions()
{
    const bool Access = FData->DatabaseChosen(true) && IsAccessFile(FData->GetFName(true));
    if (Access == !chDelData->Enabled())
        return;
    if (Access)
        FDeleteDataChosen = chDelData->Checked();
    chDelData->SetChecked(!Access && FDeleteDataChosen);
    chDelData->SetEnabled(!Access);
    chDelData->SetHint(Access ? QStringLiteral("The model is an Access database, which is only read here: its copy "
                                               "keeps its table data.")
                              : QString());
}

void TEdMain::btExportClick(TObject* Sender)
{
    const TvDlgTopic Topic(QStringLiteral("Create update files"));
    const TFocusBack Back(Sender);
    ShowModelOptions();
    TExportOptions Options;
    Options.OutputDir = eDir->Text();
    Options.UseVersion = chUseVer->Checked();
    Options.DeleteData = chDelData->Checked();
    Options.TestRun = chTestRun->Checked();
    ExportUpdateFiles(*FData, Options);
}

void TEdMain::btReportClick(TObject* Sender)
{
    const TvDlgTopic Topic(QStringLiteral("Create update report"));
    const TFocusBack Back(Sender);
    if (IsDataSetEditing(FData->tProjectInfo))
        FData->tProjectInfo->Post();
    // The template is read beside the program; the report goes where the program writes what it makes.
    const QString Base = FData->Places().OutputBase();
    const QString Output = Base + sReportOutput;
    if (const QString Problem = PathLimitProblem({{Output, {CopySuffix()}, false}}); !Problem.isEmpty()) {
        SetStatusLabel(sNoReport);
        EdShowError(QStringLiteral("The update report cannot be written. ") + Problem);
        return;
    }
    RTFRep->SetReportFile(FData->AppDir() + sReportTemplate);
    RTFRep->SetOutputFile(Output);
    QDir().mkpath(Base);
    // Whatever ends this run, the status line tells its outcome, not an earlier one. The report walks every list;
    // the user finds the table list as it was left.
    try {
        grTables->KeepRowPosition(
            [this] { RTFRep->Execute({FData->tProjectInfo, FData->tTables, FData->tFields, FData->tIndexes}); });
    } catch (...) {
        SetStatusLabel(sNoReport);
        throw;
    }
    if (!RTFRep->OutputSaved()) {
        SetStatusLabel(sNoReport);
        return;
    }
    // The report is shown by the desktop's viewer; one that cannot be started is no failure of the report.
    const bool Shown = ShellService().OpenDocument(Output);
    SetStatusLabel(QStringLiteral("Update report written to \"%1\".").arg(Output));
    QStringList Lines {QStringLiteral("The update report was written to the file \"%1\".").arg(Output)};
    if (!Shown)
        Lines << QStringLiteral("No program could be started to show it.");
    EdShowInfo(Lines);
}

void TEdMain::grTablesChangeSort(TObject*, TDataSet* DataSet, const QString& SortFieldName, bool SortDesc,
                                 bool& Accept)
{
    SortADODataSet(dynamic_cast<TCustomADODataSet*>(DataSet), SortFieldName, SortDesc, Accept);
}

// ---- What the data module asks of the window -------------------------------------------------------------------

void TEdMain::SetStatusLabel(const QString& Text)
{
    if (lblStatus1)
        lblStatus1->SetCaption(Text);
}

TColumn* TEdMain::FindColumn(TvDBGrid* Grid, const QString& FieldName) const
{
    for (int I = 0; Grid && I < Grid->Columns()->Count(); ++I)
        if (Grid->Columns()->Items(I)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return Grid->Columns()->Items(I);
    return nullptr;
}

void TEdMain::SetPickList(TPickList List, const QStringList& Items)
{
    TColumn* Column = nullptr;
    switch (List) {
    case plTableName: Column = FindColumn(grTables, QStringLiteral("TableName")); break;
    case plFieldName: Column = FindColumn(grFields, QStringLiteral("FieldName")); break;
    case plIndexName: Column = FindColumn(grIndexes, QStringLiteral("IndexName")); break;
    }
    if (Column)
        Column->SetPickListLines(Items);
}

void TEdMain::ReSortTables()
{
    if (grTables)
        grTables->ReSort();
}

void TEdMain::KeepListPlace(TDataSet* List, const std::function<void()>& Change)
{
    for (TvDBGrid* Grid : {grTables, grFields, grIndexes})
        if (Grid && Grid->DataSource() && Grid->DataSource()->DataSet() == List) {
            Grid->KeepRowPosition(Change);
            return;
        }
    Change();
}

void TEdMain::SetButtonEnabled(TButton Button, bool Enabled)
{
    TvButton* Target = nullptr;
    switch (Button) {
    case vbCheckVer: Target = btCheckVer; break;
    case vbOpen1: Target = btOpen1; break;
    case vbOpen2: Target = btOpen2; break;
    case vbProj: Target = btProj; break;
    case vbSave: Target = btSave; break;
    case vbCancel: Target = btCancel; break;
    }
    if (Target)
        Target->SetEnabled(Enabled);
}

bool TEdMain::UseRelativePath() const
{
    return chRelPath && chRelPath->Checked();
}

void TEdMain::ShowStatus(const QString& Text)
{
    ::ShowStatus(Text, this);
}

bool TEdMain::InputPassword(const QString& Prompt, QString& Value)
{
    return ::InputPassword(Prompt, Value);
}

// The title names the open project, and says so for as long as it stays read-only; the commands that would write
// to it are off.
void TEdMain::SetProjectReadOnly(bool ReadOnly)
{
    QString Title = FCaption;
    if (!FData->ProjectName().isEmpty())
        Title += QStringLiteral(" - ") + QFileInfo(FData->ProjectName()).fileName();
    if (const QString Note = FData->ReadOnlyNote(); ReadOnly && !Note.isEmpty())
        Title += QStringLiteral(" (%1)").arg(Note);
    SetCaption(Title);
    btCompare->SetEnabled(!ReadOnly);
    mnClearTbl->SetEnabled(!ReadOnly);
}
