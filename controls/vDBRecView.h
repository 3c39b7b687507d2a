#pragma once
// TvDBRecView: the current record of a dataset as a two-column grid, one row per field with its caption in the
// fixed left column and its value in the right one. Memo rows are tall with wrapped text, picture rows show the
// picture fitted, Boolean rows a check glyph, link rows an underlined text that opens a web or mail address,
// chosen rows a special font. Values are edited in place: a plain editor, a pick list (from a linked grid's
// column, the view's own pick lists or a lookup field's dataset), an ellipsis button and a date picker.

#include "base/VelmoCompGlobalCfg.h"
#include "controls/vdbtool.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"

#include <memory>

class TStringList;
class TvDBRecView;

namespace vDBRecViewTypes {
Q_NAMESPACE
enum TGridOptionEx : unsigned {
    goDataRight = 0x1, goNumberRight = 0x2, goAddColon = 0x4, goAutoHeight = 0x8, goUseGridPickList = 0x10,
    goUseGridEllipsis = 0x20, goOnlyPickListValues = 0x40, goRTFToPlainText = 0x80, goEnterNewLineMemo = 0x100
};
Q_DECLARE_FLAGS(TGridOptionsEx, TGridOptionEx)
Q_FLAG_NS(TGridOptionsEx)
enum TGridDlgVisibleTab : unsigned {
    vtFieldsSetup = 0x1, vtSpecFields = 0x2, vtFieldsAsLink = 0x4, vtPickLists = 0x8, vtEllipsisFields = 0x10
};
Q_DECLARE_FLAGS(TGridDlgVisibleTabs, TGridDlgVisibleTab)
Q_FLAG_NS(TGridDlgVisibleTabs)
} // namespace vDBRecViewTypes
using vDBRecViewTypes::TGridOptionEx;
using vDBRecViewTypes::TGridOptionsEx;
using enum vDBRecViewTypes::TGridOptionEx;
using vDBRecViewTypes::TGridDlgVisibleTab;
using vDBRecViewTypes::TGridDlgVisibleTabs;
using enum vDBRecViewTypes::TGridDlgVisibleTab;
Q_DECLARE_OPERATORS_FOR_FLAGS(vDBRecViewTypes::TGridOptionsEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(vDBRecViewTypes::TGridDlgVisibleTabs)

using TRecViewCellParamsEvent =
    std::function<void(TObject* Sender, int Col, int Row, TFont* AFont, TColor& Background, bool& Highlight)>;
using TRecViewLinkClickEvent =
    std::function<void(TObject* Sender, TDataSet* DataSet, TObject* Column, TField* Field, const QVariant& Value)>;

// The view's link to its data source: rows follow the dataset's opening, values every change.
class TvDBRecordLink : public TDataLink {
public:
    explicit TvDBRecordLink(TvDBRecView* RecView);

protected:
    void ActiveChanged() override;
    void RecordChanged(TField* Field) override;
    void EditingChanged() override;
    void UpdateData() override;

private:
    TvDBRecView* FRecView;
};

// The editor of a value cell: plain, with an ellipsis button or with a pick list.
class TvDBRecViewInplaceEdit : public TInplaceEditList {
    Q_OBJECT
public:
    explicit TvDBRecViewInplaceEdit(TComponent* AOwner = nullptr);

protected:
    void DblClick() override;
};

class TvDBRecView : public TCustomGrid, public IDataSourceHolder {
    Q_OBJECT
    Q_PROPERTY(Grids::TGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(TDBGrid* DBGrid READ DBGrid WRITE SetDBGrid)
    Q_PROPERTY(TvCustomGlyphs* CustomGlyphs READ CustomGlyphs WRITE SetCustomGlyphs)
    Q_PROPERTY(bool OnlyVisibleField READ OnlyVisibleField WRITE SetOnlyVisibleField)
    Q_PROPERTY(bool OnlySimpleField READ OnlySimpleField WRITE SetOnlySimpleField)
    Q_PROPERTY(TAlignment TitleAlignment READ TitleAlignment WRITE SetTitleAlignment)
    Q_PROPERTY(vDBRecViewTypes::TGridOptionsEx OptionsEx READ OptionsEx WRITE SetOptionsEx)
    Q_PROPERTY(vDBRecViewTypes::TGridDlgVisibleTabs GridDlgVisibleTabs READ GridDlgVisibleTabs WRITE SetGridDlgVisibleTabs)
    Q_PROPERTY(QStringList Fields READ FieldsList WRITE SetFieldsList)
    Q_PROPERTY(QStringList FieldsAsLink READ FieldsAsLinkList WRITE SetFieldsAsLinkList)
    Q_PROPERTY(QStringList BooleanFields READ BooleanFieldsList WRITE SetBooleanFieldsList)
    Q_PROPERTY(QStringList EllipsisFields READ EllipsisFieldsList WRITE SetEllipsisFieldsList)
    Q_PROPERTY(QStringList SpecFields READ SpecFieldsList WRITE SetSpecFieldsList)
    Q_PROPERTY(QStringList PickLists READ PickListsList WRITE SetPickListsList)
    Q_PROPERTY(TFont* SpecFont READ SpecFont)
    Q_PROPERTY(TDateTimePicker* DateTimePicker READ DateTimePicker)
public:
    explicit TvDBRecView(TComponent* AOwner = nullptr);
    ~TvDBRecView() override;
    void Loaded() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TDBGrid* DBGrid() const { return FDBGrid; }
    void SetDBGrid(TDBGrid* Value);
    TvCustomGlyphs* CustomGlyphs() const { return FCustomGlyphs; }
    void SetCustomGlyphs(TvCustomGlyphs* Value);
    bool OnlyVisibleField() const { return FOnlyVisibleField; }
    void SetOnlyVisibleField(bool Value);
    bool OnlySimpleField() const { return FOnlySimpleField; }
    void SetOnlySimpleField(bool Value);
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment Value);
    TGridOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TGridOptionsEx Value);
    // Kept for the settings; nothing here reads it.
    TGridDlgVisibleTabs GridDlgVisibleTabs() const { return FGridDlgVisibleTabs; }
    void SetGridDlgVisibleTabs(TGridDlgVisibleTabs Value) { FGridDlgVisibleTabs = Value; }

    // The settings lists; a list given is copied. Fields, BooleanFields, SpecFields and SpecFont take effect at
    // once; the others when next used.
    TStrings* Fields() const;
    void SetFields(const TStrings* Value);
    TStrings* FieldsAsLink() const;
    void SetFieldsAsLink(const TStrings* Value);
    TStrings* BooleanFields() const;
    void SetBooleanFields(const TStrings* Value);
    TStrings* EllipsisFields() const;
    void SetEllipsisFields(const TStrings* Value);
    TStrings* SpecFields() const;
    void SetSpecFields(const TStrings* Value);
    TStrings* PickLists() const;
    void SetPickLists(const TStrings* Value);
    TFont* SpecFont() const { return FSpecFont.get(); }
    void SetSpecFont(const TFont* Value);
    TDateTimePicker* DateTimePicker() const { return FDateTimePicker; }

    // For the dataset routines: the data source, and the rows' fields (or captions) as the options allow.
    TDataSource* HeldDataSource() const override { return DataSource(); }
    bool FillFieldNames(TStrings* List, int Options) const override;

    bool IsDatasetLinked() const;
    bool IsActive() const;
    TField* FocusedField() const { return GetField(Row()); }
    QString FocusedText() const;
    double ScaleRatio() const { return FScaleRatio; }

    // The rows.
    int GetFieldCount() const;
    int GetRowCount() const { return RowCount(); }
    TField* GetField(int Idx) const;
    QString GetCaption(int Idx) const;
    QString GetValue(int Idx) const;
    void GetFontStyle(int Idx, TFont* AFont, bool KeepFontNameSize) const;
    // Text-drawing flags: DT_RIGHT (2) or left (0).
    int GetDataAlignment(int Idx) const;
    // A hidden field (see ValueMask) is neither a Boolean nor a link: nothing of it shows but its mask.
    bool IsBooleanField(const TField* Field) const;
    bool IsBooleanChecked(const TField* Field) const;
    // The text standing for Field's value where the grid the view is tied to hides it; nullopt where it shows.
    std::optional<QString> ValueMask(const TField* Field) const;

    void SetCols();
    void SetRows();
    void RefreshData();

    // Editing.
    bool CanEditField(bool StartEdit);
    void PostEditedValue();
    bool ToggleBooleanValue();
    virtual void ShowDateTimePicker(TField* Field, TRect Rect);
    // True while a typed text waits to be written into its field.
    bool HasPendingEdit() const { return FLastEditedField != nullptr; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void ChangeScale(int M, int D) override;
    bool WidgetEvent(QEvent* Event) override;

    TRecViewLinkClickEvent OnLinkClick;
    TRecViewCellParamsEvent OnGetCellParams;
    TNotifyEvent OnEditButtonClick;
    TSelectCellEvent OnSelectCell;

protected:
    virtual void DoGetCellParams(int ACol, int ARow, TFont* AFont, TColor& Background, bool& Highlight);
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void Paint() override;
    void ColWidthsChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    void DblClick() override;

    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool SelectCell(int ACol, int ARow) override;
    bool CanEditAcceptKey(QChar Key) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    int GetEditLimit() override;
    QString GetEditMask(int ACol, int ARow) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void EditButtonClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DoExit() override;

private:
    friend class TvDBRecordLink;
    friend class TvDBRecViewInplaceEdit;
    bool IsReady() const;
    void ApplySpecFont(const QString& FieldName, TFont* Font) const;
    QString GetFieldText(const TField* Field) const;
    bool IsLinkField(const TField* Field) const;
    TRect LinkTextRect(int ARow) const;
    void OpenLink(TField* Field);
    void DrawRowText(TCanvas* C, TRect R, int Col, int Row, const QString& Text, int Flags, int Alignment);
    void DrawRowPicture(TCanvas* C, TRect R, int Row, const TBitmap* Bitmap, bool AsGlyph);
    QString CellHint(int ACol, int ARow) const;
    void SetPendingEdit(TField* Field, const QString& Text);
    void ClearPendingEdit();
    bool LookupSetKey(TField* Field, const QVariant& ResultValue, bool Partial, QString* FoundText);
    // Gives the key field back the value it had before a lookup choice that was not confirmed.
    void TakeBackLookupChoice();
    void ForgetLookupChoice();
    bool PickListKeyPress(QChar& Key);
    void ClearFieldValue();
    void CopyFieldText();
    void PasteFieldText();
    void GetPickListItems(int ACol, int ARow, TStrings* Items);
    void DateTimePickerChange(TObject* Sender);
    void DateTimePickerCloseUp(TObject* Sender);
    TvDBRecViewInplaceEdit* Editor() const;

    TComponentRef<TDBGrid> FDBGrid;
    TComponentRef<TvCustomGlyphs> FCustomGlyphs;
    std::unique_ptr<TStringList> FFldList;
    bool FOnlyVisibleField = false;
    bool FOnlySimpleField = false;
    TAlignment FTitleAlignment = taLeftJustify;
    TGridOptionsEx FOptionsEx;
    TDateTimePicker* FDateTimePicker = nullptr;
    std::unique_ptr<TStringList> FFields;
    std::unique_ptr<TStringList> FSpecFields;
    std::unique_ptr<TStringList> FBooleanFields;
    std::unique_ptr<TStringList> FEllipsisFields;
    std::unique_ptr<TFont> FSpecFont;
    std::unique_ptr<TStringList> FFieldsAsLink;
    bool isLink = false;
    TGridCoord MoveCoord {-1, -1};
    TComponentRef<TField> FLastEditedField;
    QString LastEditedValue;
    std::unique_ptr<TStringList> GridPickList;
    QString FLookupText;
    // A lookup choice not yet confirmed: the key field it changed and the value the field had before.
    TComponentRef<TField> FLookupKeyField;
    QVariant FLookupKeyBefore;
    // The field the date picker is shown for and the value it held then.
    TComponentRef<TField> FPickerField;
    QVariant FPickerBefore;
    std::unique_ptr<TStringList> FPickLists;
    TGridDlgVisibleTabs FGridDlgVisibleTabs = vtFieldsSetup | vtSpecFields | vtFieldsAsLink | vtPickLists | vtEllipsisFields;
    std::unique_ptr<TvDBRecordLink> FDataLink;
    double FScaleRatio = 1.0;
    bool FSettingRows = false;
    bool FSettingCols = false;

    // The list properties, for form descriptions.
    STRINGS_LIST_PROPERTY(Fields)
    STRINGS_LIST_PROPERTY(FieldsAsLink)
    STRINGS_LIST_PROPERTY(BooleanFields)
    STRINGS_LIST_PROPERTY(EllipsisFields)
    STRINGS_LIST_PROPERTY(SpecFields)
    STRINGS_LIST_PROPERTY(PickLists)
};

// The lines of the section [Section] of an INI text (pick lists: a section per field, an item a line), blank ones
// left out; false when the text has no such section.
bool ReadPickListSection(const TStrings* Text, const QString& Section, TStrings* Items);

void RegisterDBRecView();
