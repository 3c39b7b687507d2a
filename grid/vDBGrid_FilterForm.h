#pragma once
// TvDBGridFilterForm: the drop-down under a grid title that lists the column's distinct values with check boxes;
// the checked values become the column's condition. Its "Filter..." button opens the condition dialog.

#include "grid/GridCondition.h"
#include "platform/vcl/Forms.h"

#include <memory>

class TButton;
class TCheckBox;
class TColumn;
class TDataSet;
class TField;
class TImageList;
class TPanel;
class TPropSaveFile;
class TStringList;
class TvButton;
class TvCheckListBox;
class TvDBGrid;

class TvDBGridFilterForm : public TForm {
    Q_OBJECT
public:
    explicit TvDBGridFilterForm(TComponent* AOwner = nullptr);
    ~TvDBGridFilterForm() override;

    TPanel* pClient = nullptr;
    TPanel* tbTop = nullptr;
    TvButton* tbEnter = nullptr;
    TvButton* tbClear = nullptr;
    TvCheckListBox* CheckBoxList = nullptr;
    TCheckBox* chAnd = nullptr;
    TPanel* pBtn = nullptr;
    TvButton* btOk = nullptr;
    TvButton* btCancel = nullptr;
    TImageList* ImgList = nullptr;
    TPropSaveFile* PropSaveFile1 = nullptr;

    // Fills the list with the distinct values of C's field; the values in the current view start checked.
    void LoadList(TvDBGrid* DBGrid, TColumn* C);
    // One value of the list; for the grid's OnLoadFunnelFilter.
    void AddToList(const QString& DisplayText, const QString& ValueText, bool Checked);
    // Shrinks the form to its list when the list is shorter than the form.
    void FitHeight();
    // The condition of the checked values; empty with "(select all)" checked.
    TGridCondition CheckedCondition() const;
    TGridCondition DateTimeValueCondition(TDateTime D) const;
    void CloseToGrid();

    TvDBGrid* Gr() const { return FGr; }
    TField* DisplayField() const { return FDisplayField; }
    TField* ValueField() const { return FValueField; }
    // Past this many distinct values the list stops growing and says so in its last line.
    static constexpr int MaxValues = 10000;

    void FormCreate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void CheckBoxListClickCheck(TObject* Sender);
    void btOkClick(TObject* Sender);
    void btCancelClick(TObject* Sender);
    void tbClearClick(TObject* Sender);
    void tbEnterClick(TObject* Sender);

private:
    bool Scan(bool Checked, int RecCount);
    void ScanWithAndWithoutFilter(int RecCount);
    void HideStatus();
    void ApplyColumnFilter(const TGridCondition& Condition);
    void ShowItems();

    TvDBGrid* FGr = nullptr;
    TDataSet* DS = nullptr;
    TColumn* GridCol = nullptr;
    TField* FDisplayField = nullptr;
    TField* FValueField = nullptr;
    bool Aborted = false;
    bool CheckAll = true;
    bool Truncated = false;
    // The status window shows the progress of this loading and must go with it.
    bool StatusShown = false;
    std::unique_ptr<TStringList> DisplayList;
    std::unique_ptr<TStringList> ValueList;
    // ValueList's texts, for a lookup per record instead of a walk through the list.
    QHash<QString, int> ValueIndex;
};
