#pragma once
// TvDBGridFilterCondForm: the dialog in which the user builds one comparison for a grid column: on numbers, on
// texts or on dates, with a menu of preset periods. Its entries are remembered per field.

#include "controls/vdlg_baseform.h"
#include "grid/GridCondition.h"

#include "platform/rtl/System.h"

class TComboBox;
class TDateTimePicker;
class TField;
class TLabel;
class TListBox;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TvDBGrid;
class TvEditNum;

class TvDBGridFilterCondForm : public TvDlgBaseForm {
    Q_OBJECT
public:
    explicit TvDBGridFilterCondForm(TComponent* AOwner = nullptr);

    TPageControl* pc = nullptr;
    TTabSheet* tsNum = nullptr;
    TTabSheet* tsText = nullptr;
    TTabSheet* tsDate = nullptr;
    TListBox* lbSignNum_nostore = nullptr;
    TListBox* lbSignText_nostore = nullptr;
    TListBox* lbSignDate_nostore = nullptr;
    TLabel* lblValNum1 = nullptr;
    TLabel* lblValNum2 = nullptr;
    TvEditNum* eValNum1 = nullptr;
    TvEditNum* eValNum2 = nullptr;
    TComboBox* cbValText1_nostore = nullptr;
    TLabel* lblValDate1 = nullptr;
    TLabel* lblValDate2 = nullptr;
    TDateTimePicker* eValDate1 = nullptr;
    TDateTimePicker* eValDate2 = nullptr;
    TvButton* btPeriod = nullptr;
    TPopupMenu* pmPeriod = nullptr;

    // The condition the dialog built, and its text; set when it ends with Ok.
    TGridCondition Condition;
    QString FilterString;

    // Prepares the dialog for Field of the grid: its caption, its page and its remembered entries' key.
    void InitCond(TvDBGrid* DBGrid, TField* DisplayField);
    // The values offered on the text page.
    void SetTextValues(const QStringList& Values);
    // From and To of a period item of the menu (its name and tag) on the day Today.
    static void PeriodRange(const QString& ItemName, int Tag, TDateTime Today, TDateTime& From, TDateTime& To);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void btOkClick(TObject* Sender);
    void lbSignNum_nostoreClick(TObject* Sender);
    void lbSignDate_nostoreClick(TObject* Sender);
    void cbValText1_nostoreChange(TObject* Sender);
    void eValNum1Change(TObject* Sender);
    void mnPeriodClick(TObject* Sender);

private:
    void UpdateValueControls();
    TGridCondition NumberCondition() const;
    TGridCondition TextCondition() const;
    TGridCondition DateCondition() const;

    TvDBGrid* Gr = nullptr;
    TField* Fld = nullptr;
};

// The dialog while it is shown; it exists only then.
extern TvDBGridFilterCondForm* vDBGridFilterCondForm;
