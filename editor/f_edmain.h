#pragma once
// The editor's only window: the project record, the change lists, the output options and a help page, the
// project menu and the commands that call the data module, the report command and the persistence of its state.

#include "editor/InstanceSlot.h"
#include "editor/dm_eddata.h"
#include "editor/f_edmain_place.h"
#include "platform/vcl/Forms.h"

#include <functional>
#include <memory>

class TCheckBox;
class TEdit;
class TImage;
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TPanel;
class TPopupMenu;
class TPropSaveFile;
class TPropSaveMain;
class TRTFReport2;
class TSaveDialog;
class TSplitter;
class TTabSheet;
class TvButton;
class TvDBCheckBox;
class TvDBEdit;
class TvDBMemo;
class TvDBGrid;
class TvDBGridsPropSave;
class TvDBMoveButton;
class TvGroupBox;
class TvHTMLLabel;
class TvImageListEx;
class TColumn;

class TEdMain : public TForm, public TEdDataView {
    Q_OBJECT
public:
    // Creates the data module first (the description names its data sources), then reads the window's
    // description.
    explicit TEdMain(TComponent* AOwner = nullptr);
    ~TEdMain() override;

    TEdData* Data() const { return FData.get(); }

    // Components
    TPanel* pnBanner = nullptr;
    TImage* imBanner = nullptr;
    TvHTMLLabel* lblVersion = nullptr;
    TvGroupBox* gbStatus = nullptr;
    TvHTMLLabel* lblStatus1 = nullptr;
    TPageControl* pc = nullptr;
    TTabSheet* tsProject = nullptr;
    TvGroupBox* gbProject = nullptr;
    TvDBEdit* eProjectName = nullptr;
    TvDBMemo* mProjectDescription = nullptr;
    TvButton* btProj = nullptr;
    TvButton* btSave = nullptr;
    TvButton* btCancel = nullptr;
    TvGroupBox* gbfUpd = nullptr;
    TvDBEdit* eOldDBName = nullptr;
    TvDBEdit* eOldDBPath = nullptr;
    TvGroupBox* gbfMod = nullptr;
    TvDBEdit* eNewDBName = nullptr;
    TvDBEdit* eNewDBPath = nullptr;
    TCheckBox* chRelPath = nullptr;
    TvButton* btOpen1 = nullptr;
    TvButton* btOpen2 = nullptr;
    TvGroupBox* vGroupBox1 = nullptr;
    TvDBCheckBox* cbCheckVersion = nullptr;
    TvDBMemo* mGetVersionSQL = nullptr;
    TvDBMemo* mUpdateVersionSQL = nullptr;
    TvDBEdit* eOldVersion = nullptr;
    TvDBEdit* eNewVersion = nullptr;
    TvButton* btCheckVer = nullptr;
    TTabSheet* tsDiff = nullptr;
    TvButton* btCompare = nullptr;
    TvDBGrid* grTables = nullptr;
    TSplitter* spChanges = nullptr;
    TPageControl* pc2 = nullptr;
    TvDBGrid* grFields = nullptr;
    TvDBGrid* grIndexes = nullptr;
    TTabSheet* tsResult = nullptr;
    TEdit* eDir = nullptr;
    TCheckBox* chUseVer = nullptr;
    TCheckBox* chDelData = nullptr;
    TCheckBox* chTestRun = nullptr;
    TvDBEdit* eUpdatedDBFile = nullptr;
    TvButton* btExport = nullptr;
    TvButton* btReport = nullptr;
    TTabSheet* tsHelp = nullptr;
    TvHTMLLabel* lblHelp = nullptr;
    TPopupMenu* pmProject = nullptr;
    TMenuItem* mnOpen = nullptr;
    TMenuItem* mnNew = nullptr;
    TMenuItem* mnClearTbl = nullptr;
    TMenuItem* mnCloseDb = nullptr;
    TOpenDialog* OpenDlg = nullptr;
    TSaveDialog* SaveDlg = nullptr;
    TPropSaveFile* PropSaveFile1 = nullptr;
    TPropSaveMain* PropSaveMain1 = nullptr;
    TvDBGridsPropSave* vDBGridsPropSave1 = nullptr;
    TRTFReport2* RTFRep = nullptr;
    TvImageListEx* ImgEna = nullptr;
    TvImageListEx* ImgDis = nullptr;

    // Asks about unsaved edits of the project record and the change lists; false keeps them (the user
    // cancelled or saving failed).
    bool CheckSave();

    // Handlers
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void PropSaveMain1ReadProperties(TPropSaveFile* PSFile, const QString& Key);
    void PropSaveMain1SaveProperties(TPropSaveFile* PSFile, const QString& Key);
    void pcChanging(TObject* Sender, bool& AllowChange);
    void pcChange(TObject* Sender);
    void btSaveClick(TObject* Sender);
    void btCancelClick(TObject* Sender);
    void btOpen1Click(TObject* Sender);
    void btOpen2Click(TObject* Sender);
    void btCheckVerClick(TObject* Sender);
    void btCompareClick(TObject* Sender);
    void btExportClick(TObject* Sender);
    void btReportClick(TObject* Sender);
    void mnOpenClick(TObject* Sender);
    void mnNewClick(TObject* Sender);
    void mnClearTblClick(TObject* Sender);
    void mnCloseDbClick(TObject* Sender);
    void gbProjectDropFiles(TObject* Sender, int X, int Y);
    void gbfUpdDropFiles(TObject* Sender, int X, int Y);
    void gbfModDropFiles(TObject* Sender, int X, int Y);
    void gbfRefreshAutoPosition(TObject* Sender);
    void grTablesChangeSort(TObject* Sender, TDataSet* DataSet, const QString& SortFieldName, bool SortDesc,
                            bool& Accept);

    // TEdDataView
    void SetStatusLabel(const QString& Text) override;
    void SetPickList(TPickList List, const QStringList& Items) override;
    void ReSortTables() override;
    void KeepListPlace(TDataSet* List, const std::function<void()>& Change) override;
    void SetButtonEnabled(TButton Button, bool Enabled) override;
    bool UseRelativePath() const override;
    void ShowStatus(const QString& Text) override;
    bool InputPassword(const QString& Prompt, QString& Value) override;
    void SetProjectReadOnly(bool ReadOnly) override;
    void ProjectOpened() override;

private:
    TFormBindings Bindings();
    void BindComponents(TFormBindings& B);
    TColumn* FindColumn(TvDBGrid* Grid, const QString& FieldName) const;
    bool ProjectOpen() const;
    // A project is open and may be changed here.
    bool ProjectWritable() const;
    bool HasPendingEdits() const;
    // Runs the open dialog titled Title with Filter in Folder, offering File; true when a file was chosen.
    bool ChooseFile(const QString& Title, const QString& Filter, const QString& Folder, const QString& File);
    bool ChooseDatabase(bool Model);
    // Tells on the status line what came of selecting a compared database.
    void SaySelected(bool Selected, bool Model);
    QString ProjectFolder() const;
    // Posts or cancels every pending edit of the project record and the change lists.
    void PostPending();
    void CancelPending();
    // The first file dropped on Box, empty when none.
    static QString FirstDropped(TvGroupBox* Box);
    void UseUserSettings();
    QString LastProject(TPropSaveFile* PSFile, const QString& Key) const;
    QString CopyShippedProject();
    void PlaceBesideOthers();
    void KeepPagesWhole();
    void UseStandardKeys();
    bool MayBecomeNewProject(const QString& FileName);
    // Makes FileName a new project from the template; the open project stays when that fails.
    void NewProject(const QString& FileName);

    // Greys "Delete table data" for an Access model.
    void ShowModelOptions();
    // An empty "Output subdirectory" takes the project's name.
    void FillOutputFolder();

    std::unique_ptr<TEdData> FData;
    // The application's handler of failures before the window's own.
    std::function<void(TObject* Sender, const Exception& E)> FPreviousOnException;
    // "Delete table data" as the user left it while it applied.
    bool FDeleteDataChosen = true;
    // The project named by the settings is opened at the next activation, once.
    bool FOpenOnActivate = false;
    // The window's caption as its description gives it.
    QString FCaption;
    // The project that "Output subdirectory" was last emptied for.
    QString FOutputProject;
    // Where the program writes, told at the first activation when that is not beside it.
    QString FPlacesNote;
    TListPlace FTablesPlace;
    // Which of the instances sharing the settings this one is, and whether its window was placed by it yet.
    TInstanceSlot FSlot;
    bool FPlaced = false;
};

// The program's main window.
extern TEdMain* EdMain;
