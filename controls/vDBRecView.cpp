// The record view's rows, layout, drawing, links and hints; its editing is in vDBRecView_Edit.cpp.
#include "controls/vDBRecView.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vpictool.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/IFieldListsHolder.h"
#include "controls/vdbtool.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FormLoader.h"

#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

// ---- TvDBRecordLink

TvDBRecordLink::TvDBRecordLink(TvDBRecView* RecView)
    : FRecView(RecView)
{
    SetVisualControl(true);
}

// Opening or closing the dataset can change which fields exist, so the rows are rebuilt before the
// repaint.
void TvDBRecordLink::ActiveChanged()
{
    FRecView->SetRows();
    FRecView->RefreshData();
}

// A record change only needs a repaint; the row list stays as it is.
void TvDBRecordLink::RecordChanged(TField*)
{
    FRecView->RefreshData();
}

void TvDBRecordLink::EditingChanged()
{
    FRecView->RefreshData();
}

// When the dataset asks its controls for their data, the view writes any value still pending in
// its editor.
void TvDBRecordLink::UpdateData()
{
    FRecView->PostEditedValue();
}

// ---- TvDBRecView: construction and settings

TvDBRecView::TvDBRecView(TComponent* AOwner)
    : TCustomGrid(AOwner),
      FFldList(std::make_unique<TStringList>()),
      FFields(std::make_unique<TStringList>()),
      FSpecFields(std::make_unique<TStringList>()),
      FBooleanFields(std::make_unique<TStringList>()),
      FEllipsisFields(std::make_unique<TStringList>()),
      FSpecFont(std::make_unique<TFont>()),
      FFieldsAsLink(std::make_unique<TStringList>()),
      GridPickList(std::make_unique<TStringList>()),
      FPickLists(std::make_unique<TStringList>())
{
    // The link is created in the body, after every member list exists, so its callbacks into the
    // view find them in place.
    FDataLink = std::make_unique<TvDBRecordLink>(this);
    FSpecFont->Assign(Font());
    // Neither row sizing nor editing is set here; SetOptionsEx adds or removes row sizing later.
    SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
    SetDefaultDrawing(false);
    SetScrollBars(ssVertical);
    // Column 0 holds the fixed captions and column 1 the values. There is one row to start, and
    // SetRows never goes below one either.
    SetColCount(2);
    SetFixedCols(1);
    SetRowCount(1);
    SetFixedRows(0);
    // SetRows raises a row above this default when its text height plus 4 is larger. SetCols sizes
    // column 1 from the width that is left.
    SetDefaultRowHeight(16);
    SetDefaultColWidth(90);
    // The date picker exists only outside design mode, so FDateTimePicker may be null and every
    // use of it checks first.
    if (!(ComponentState() & csDesigning)) {
        FDateTimePicker = new TDateTimePicker(this);
        FDateTimePicker->SetName(QStringLiteral("SubDateTimePicker"));
        FDateTimePicker->SetVisible(false);
        FDateTimePicker->OnCloseUp = [this](TObject* Sender) { DateTimePickerCloseUp(Sender); };
        FDateTimePicker->OnChange = [this](TObject* Sender) { DateTimePickerChange(Sender); };
    }
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBRecView::~TvDBRecView()
{
    // The picker goes after the view and may still close its calendar on the way.
    if (FDateTimePicker) {
        FDateTimePicker->OnCloseUp = nullptr;
        FDateTimePicker->OnChange = nullptr;
    }
    // The data link is dropped here, while the lists it reaches through the view still exist.
    FDataLink.reset();
}

void TvDBRecView::Loaded()
{
    // While loading, IsReady is false and the setters skip their work. Columns, rows and data are
    // therefore set up here, once all properties are in.
    TCustomGrid::Loaded();
    SetCols();
    SetRows();
    RefreshData();
    // Auto height sets row heights itself, so the user may not resize rows.
    if (FOptionsEx & goAutoHeight)
        SetOptions(Options() & ~TGridOptions(goRowSizing));
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

bool TvDBRecView::IsReady() const
{
    // Row building, refreshing and drawing all return early while this is false.
    return Parent() && !(ComponentState() & (csLoading | csDestroying));
}

TDataSource* TvDBRecView::DataSource() const
{
    return FDataLink->DataSource();
}

void TvDBRecView::SetDataSource(TDataSource* Value)
{
    // FreeNotification lets Notification drop the source when it is destroyed.
    FDataLink->SetDataSource(Value);
    if (Value)
        Value->FreeNotification(this);
    SetCols();
    SetRows();
    RefreshData();
}

void TvDBRecView::SetDBGrid(TDBGrid* Value)
{
    FDBGrid = Value;
    if (!Value)
        return;
    // The grid's data source becomes the view's. A grid without one leaves the view's own source
    // in place.
    if (Value->DataSource())
        SetDataSource(Value->DataSource());
    // A grid that keeps link and Boolean lists lends them once; later changes of the grid's lists are not followed.
    if (const auto* Holder = dynamic_cast<const IFieldListsHolder*>(Value); Holder && !(ComponentState() & csLoading)) {
        FFieldsAsLink->SetStringList(Holder->FieldsAsLink()->ToStringList());
        FBooleanFields->SetStringList(Holder->FieldsAsBoolean()->ToStringList());
    }
    // The grid is registered in every case, so Notification clears it when it is destroyed.
    Value->FreeNotification(this);
}

void TvDBRecView::SetCustomGlyphs(TvCustomGlyphs* Value)
{
    FCustomGlyphs = Value;
    if (Value)
        Value->FreeNotification(this);
    Invalidate();
}

void TvDBRecView::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomGrid::Notification(AComponent, Operation);
    // Only removals matter. Each reference is cleared when its component goes.
    if (Operation != opRemove || !AComponent)
        return;
    if (AComponent == FDBGrid)
        FDBGrid = nullptr;
    if (AComponent == FCustomGlyphs) {
        FCustomGlyphs = nullptr;
        Invalidate();
    }
    // FDataLink is checked because it is null after the destructor's reset.
    if (FDataLink && AComponent == FDataLink->DataSource())
        FDataLink->SetDataSource(nullptr);
}

void TvDBRecView::SetOnlyVisibleField(bool Value)
{
    FOnlyVisibleField = Value;
    SetRows();
    RefreshData();
}

void TvDBRecView::SetOnlySimpleField(bool Value)
{
    FOnlySimpleField = Value;
    SetRows();
    RefreshData();
}

void TvDBRecView::SetTitleAlignment(TAlignment Value)
{
    FTitleAlignment = Value;
    RefreshData();
}

void TvDBRecView::SetOptionsEx(TGridOptionsEx Value)
{
    FOptionsEx = Value;
    // Auto height sets each row to its content, so user row sizing is turned off; without auto
    // height it is turned on.
    if (Value & goAutoHeight)
        SetOptions(Options() & ~TGridOptions(goRowSizing));
    else
        SetOptions(Options() | goRowSizing);
    RefreshData();
}

TStrings* TvDBRecView::Fields() const { return FFields.get(); }
TStrings* TvDBRecView::FieldsAsLink() const { return FFieldsAsLink.get(); }
TStrings* TvDBRecView::BooleanFields() const { return FBooleanFields.get(); }
TStrings* TvDBRecView::EllipsisFields() const { return FEllipsisFields.get(); }
TStrings* TvDBRecView::SpecFields() const { return FSpecFields.get(); }
TStrings* TvDBRecView::PickLists() const { return FPickLists.get(); }

void TvDBRecView::SetFields(const TStrings* Value)
{
    FFields->Assign(Value);
    SetRows();
    RefreshData();
}

void TvDBRecView::SetFieldsAsLink(const TStrings* Value) { FFieldsAsLink->Assign(Value); }
void TvDBRecView::SetEllipsisFields(const TStrings* Value) { FEllipsisFields->Assign(Value); }
void TvDBRecView::SetPickLists(const TStrings* Value) { FPickLists->Assign(Value); }

void TvDBRecView::SetBooleanFields(const TStrings* Value)
{
    FBooleanFields->Assign(Value);
    RefreshData();
}

void TvDBRecView::SetSpecFields(const TStrings* Value)
{
    FSpecFields->Assign(Value);
    RefreshData();
}

void TvDBRecView::SetSpecFont(const TFont* Value)
{
    FSpecFont->Assign(Value);
    RefreshData();
}

bool TvDBRecView::IsDatasetLinked() const
{
    return DataSource() && DataSource()->DataSet();
}

bool TvDBRecView::IsActive() const
{
    return IsDatasetLinked() && DataSource()->DataSet()->Active();
}

QString TvDBRecView::FocusedText() const
{
    // While an edit is pending, the focused text is the typed text, not the stored field value.
    if (FLastEditedField)
        return LastEditedValue;
    return GetFieldText(FocusedField());
}

// ---- rows

bool TvDBRecView::FillFieldNames(TStrings* List, int Options) const
{
    // Fields that the dataset no longer has are skipped. The answer is always true.
    for (int i = 0; i < FFldList->Count(); ++i)
        if (const TField* F = GetField(i); F && FieldPassesListOptions(F, F->Visible(), true, Options))
            List->Add((Options & floCaptions) ? GetCaption(i) : F->FieldName());
    return true;
}

int TvDBRecView::GetFieldCount() const
{
    return FFldList->Count();
}

TField* TvDBRecView::GetField(int Idx) const
{
    // Rows index FFldList. Outside it, without a dataset, or when the dataset has no field of that
    // name, the answer is nullptr.
    if (Idx < 0 || Idx >= FFldList->Count() || !IsDatasetLinked())
        return nullptr;
    return DataSource()->DataSet()->FindField(FFldList->Strings(Idx));
}

QString TvDBRecView::GetCaption(int Idx) const
{
    const TField* F = GetField(Idx);
    if (!F)
        return QString();
    // Lines in FFields read "Name=Caption". Names compare trimmed and case-insensitive, and the
    // caption is everything after the first "=", so "CITY = Town" gives " Town". A line that
    // starts with "=" never matches.
    for (int i = 0; i < FFields->Count(); ++i) {
        const QString Line = FFields->Strings(i);
        const int Eq = Line.indexOf(u'=');
        if (Eq > 0 && Line.left(Eq).trimmed().compare(F->FieldName(), Qt::CaseInsensitive) == 0)
            return Line.mid(Eq + 1);
    }
    // Without a caption line, the field's own display label is used.
    return F->DisplayLabel();
}

std::optional<QString> TvDBRecView::ValueMask(const TField* Field) const
{
    // A value mask comes only from a linked grid that implements IFieldListsHolder; otherwise
    // there is none.
    const auto* Holder = dynamic_cast<const IFieldListsHolder*>(FDBGrid.data());
    return Holder && Field ? Holder->ValueMask(Field) : std::nullopt;
}

QString TvDBRecView::GetValue(int Idx) const
{
    const TField* F = GetField(Idx);
    if (!F)
        return QString();
    // A mask replaces the value wherever it is shown.
    if (std::optional<QString> Mask = ValueMask(F))
        return *Mask;
    // A memo's plain text; its rich text stays as stored (no rich-text reader stands below the controls).
    return IsMemoField(F) ? F->AsString() : F->DisplayText();
}

QString TvDBRecView::GetFieldText(const TField* Field) const
{
    // Only memo and simple fields have a text here; any other field yields empty.
    if (!Field || (!IsMemoField(Field) && !IsSimpleField(Field)))
        return QString();
    if (std::optional<QString> Mask = ValueMask(Field))
        return *Mask;
    return Field->AsString();
}

void TvDBRecView::ApplySpecFont(const QString& FieldName, TFont* Font) const
{
    // The font always starts from the view's font, so fields not in SpecFields keep it.
    Font->Assign(this->Font());
    const int i = FSpecFields->IndexOfName(FieldName);
    if (i < 0)
        return;
    // A listed field starts from SpecFont, then takes each ";"-separated token in upper case. The
    // token "SF" returns to the view's font, so "Total=SF;X" applies X to the view's font and not
    // to SpecFont.
    Font->Assign(FSpecFont.get());
    for (const QString& Part : FSpecFields->ValueFromIndex(i).split(u';')) {
        const QString Token = Part.trimmed().toUpper();
        if (Token == QStringLiteral("SF"))
            Font->Assign(this->Font());
        else if (!Token.isEmpty())
            ApplyFontToken(Font, Token);
    }
}

void TvDBRecView::GetFontStyle(int Idx, TFont* AFont, bool KeepFontNameSize) const
{
    const TField* F = GetField(Idx);
    if (!F)
        return;
    const QString Name = AFont->Name();
    const int Height = AFont->Height();
    ApplySpecFont(F->FieldName(), AFont);
    // The style comes from ApplySpecFont, but the caller's name and height are kept.
    if (KeepFontNameSize) {
        AFont->SetName(Name);
        AFont->SetHeight(Height);
    }
}

int TvDBRecView::GetDataAlignment(int Idx) const
{
    const TField* F = GetField(Idx);
    // With goNumberRight, integer, word, float, currency, BCD and autoinc fields align right. All
    // other cases follow goDataRight.
    if (F && (FOptionsEx & goNumberRight)) {
        switch (F->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
            return DT_RIGHT;
        default: break;
        }
    }
    return (FOptionsEx & goDataRight) ? DT_RIGHT : DT_LEFT;
}

namespace {

// The on- and off-value of a Boolean field's line; an empty value means "1;0".
std::pair<QString, QString> BooleanValues(const TStrings* List, const QString& FieldName)
{
    // "Paid=Y;N" gives Y and N. "Paid" or "Paid=" gives 1 and 0. "Paid=T" gives T and an empty
    // off-value.
    QString V = List->Values(FieldName).trimmed();
    if (V.isEmpty())
        V = QStringLiteral("1;0");
    const int Semi = V.indexOf(u';');
    return {(Semi < 0 ? V : V.left(Semi)).trimmed(), Semi < 0 ? QString() : V.mid(Semi + 1).trimmed()};
}

} // namespace

bool TvDBRecView::IsBooleanField(const TField* Field) const
{
    // A masked field is never Boolean. Other fields are Boolean by type, or by a list line given
    // as "Name=on;off" or as the bare name.
    return Field && !ValueMask(Field) && (Field->DataType() == ftBoolean || FBooleanFields->IndexOfName(Field->FieldName()) >= 0
                     || FBooleanFields->IndexOf(Field->FieldName()) >= 0);
}

bool TvDBRecView::IsBooleanChecked(const TField* Field) const
{
    if (!Field)
        return false;
    // A true Boolean field uses its own value. Other fields are checked only when their text
    // equals the on-value, ignoring case, so any other text, the off-value included, is unchecked.
    if (Field->DataType() == ftBoolean)
        return Field->AsBoolean();
    return Field->AsString().compare(BooleanValues(FBooleanFields.get(), Field->FieldName()).first,
                                     Qt::CaseInsensitive) == 0;
}

bool TvDBRecView::IsLinkField(const TField* Field) const
{
    // A masked field never acts as a link, in the same way it is never Boolean.
    return Field && !ValueMask(Field) && (FFieldsAsLink->IndexOfName(Field->FieldName()) >= 0
                     || FFieldsAsLink->IndexOf(Field->FieldName()) >= 0);
}

void TvDBRecView::SetCols()
{
    // Column 1 gets the width left after column 0, three grid lines, a scroll bar and 3 pixels,
    // with a minimum of 1. Width 300, column 0 of 90, lines of 1 and a 16-pixel bar give 188.
    const int Bar = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetColWidths(1, std::max(1, Width() - ColWidths(0) - 3 * GridLineWidth() - Bar - 3));
}

void TvDBRecView::SetRows()
{
    // FSettingRows stops a call made from inside its own row and height updates from starting
    // over.
    if (!IsReady() || FSettingRows)
        return;
    FSettingRows = true;
    FFldList->Clear();
    const int Options = MakeFieldListOptions(false, FOnlyVisibleField, true, !FOnlySimpleField, !FOnlySimpleField,
                                             !FOnlySimpleField, false);
    if (FDBGrid) {
        // The grid's columns in their order, a hidden column counting as a hidden field.
        TDBGridColumns* Columns = FDBGrid->Columns();
        for (int i = 0; i < Columns->Count(); ++i)
            if (const TField* F = Columns->Items(i)->Field();
                F && FieldPassesListOptions(F, Columns->Items(i)->Visible(), true, Options))
                FFldList->Add(F->FieldName());
    } else if (IsDatasetLinked()) {
        FillFieldNameList(DataSource()->DataSet(), FFldList.get(), Options);
    }
    // A non-empty Fields list both orders and filters the rows. Only fields named there and
    // already found above are kept, in the list's order; the rest are dropped.
    if (FFields->Count() > 0) {
        TStringList Ordered;
        for (int i = 0; i < FFields->Count(); ++i) {
            const QString Line = FFields->Strings(i);
            const int Eq = Line.indexOf(u'=');
            const QString Name = (Eq < 0 ? Line : Line.left(Eq)).trimmed();
            const int At = FFldList->IndexOf(Name);
            if (At >= 0)
                Ordered.Add(FFldList->Strings(At));
        }
        FFldList->Assign(&Ordered);
    }
    // There is at least one row, even with no fields.
    SetRowCount(std::max(1, FFldList->Count()));
    TFont RowFont;
    // Each row is as tall as its font's text plus 4, or the default height if that is larger. Memo
    // rows get four lines and picture rows six, so text 13 pixels high gives 17, 56 and 82.
    for (int i = 0; i < FFldList->Count(); ++i) {
        ApplySpecFont(FFldList->Strings(i), &RowFont);
        Canvas()->Font()->Assign(&RowFont);
        const int TextH = Canvas()->TextHeight(QStringLiteral("Wg"));
        int H = std::max(TextH + 4, DefaultRowHeight());
        const TField* F = GetField(i);
        if (IsMemoField(F))
            H = 4 * TextH + 4;
        else if (IsGraphicField(F))
            H = 6 * TextH + 4;
        SetRowHeights(i, H);
    }
    FSettingRows = false;
    Invalidate();
}

void TvDBRecView::RefreshData()
{
    if (!IsReady())
        return;
    if (!IsDataSetEditing(DataSource())) {
        HideEditor();
        // The record is posted, cancelled or another one, or its dataset has gone: a choice made on it is no
        // longer to be taken back, and a calendar still open writes into none of its fields.
        ForgetLookupChoice();
        FPickerField = nullptr;
    }
    // Any pending edit is dropped on every refresh, whether or not the dataset is in edit state.
    ClearPendingEdit();
    Invalidate();
}

void TvDBRecView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A new size changes the width left for the value column.
    SetCols();
}

void TvDBRecView::ColWidthsChanged()
{
    TCustomGrid::ColWidthsChanged();
    // The value column takes what the caption column leaves; setting it comes back here once.
    if (FSettingCols)
        return;
    FSettingCols = true;
    SetCols();
    FSettingCols = false;
}

void TvDBRecView::SetParent(TWinControl* AParent)
{
    TCustomGrid::SetParent(AParent);
    // The picker is parented to the view and kept hidden with zero bounds until an edit shows it.
    if (FDateTimePicker) {
        FDateTimePicker->SetParent(this);
        FDateTimePicker->SetBounds(0, 0, 0, 0);
        FDateTimePicker->SetVisible(false);
    }
    // Rows are rebuilt here because IsReady needs a parent.
    SetRows();
}

void TvDBRecView::ChangeScale(int M, int D)
{
    TCustomGrid::ChangeScale(M, D);
    // A D of 0 would divide by zero, so then only the inherited scaling is done.
    if (D == 0)
        return;
    // FScaleRatio gathers every scaling step and sizes the Boolean glyphs. SpecFont is scaled by
    // the same step.
    FScaleRatio = FScaleRatio * M / D;
    ScaleFontHeight(FSpecFont.get(), M, D);
}

// ---- drawing

void TvDBRecView::DoGetCellParams(int ACol, int ARow, TFont* AFont, TColor& Background, bool& Highlight)
{
    // Without a handler, the defaults set up by DrawCell stay.
    if (OnGetCellParams)
        OnGetCellParams(this, ACol, ARow, AFont, Background, Highlight);
}

void TvDBRecView::Paint()
{
    TCustomGrid::Paint();
    // Under a shown editor the current cell is plain, so that the editor's own frame is all that shows.
    if (EditorMode() && InplaceEditor() && InplaceEditor()->Visible()) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(CellRect(Col(), Row()));
    }
}

void TvDBRecView::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (!IsReady())
        return;
    TCanvas* C = Canvas();
    TField* F = nullptr;
    // A failing field lookup leaves the row blank instead of stopping the paint.
    try {
        F = GetField(ARow);
    } catch (const std::exception&) {
        F = nullptr;
    }
    // The canvas colour from before the reset is kept for the focused value cell, so its text is
    // not coloured by the spec font or as a link.
    const TColor TextColor = C->Font()->Color();
    C->Font()->Assign(Font());
    if (ACol == 1 && F) {
        ApplySpecFont(F->FieldName(), C->Font());
        if (AState & gdFocused)
            C->Font()->SetColor(TextColor);
        else if (IsLinkField(F)) {
            C->Font()->SetStyle(C->Font()->Style() | fsUnderline);
            C->Font()->SetColor(clHotLight);
        }
    }
    // The cell handler may change the font, background and highlight before they are used.
    bool Highlight = (AState & gdSelected) && (AState & gdFocused);
    TColor Background = (AState & gdFixed) ? FixedColor() : Color();
    DoGetCellParams(ACol, ARow, C->Font(), Background, Highlight);
    // When the view or a parent is disabled, all text is greyed, even after the handler has run.
    if (!EnabledWithParents())
        C->Font()->SetColor(clGrayText);
    if (Highlight)
        DrawCellHighlight(ARect, AState, ACol, ARow);
    else
        DrawCellBackground(ARect, Background, AState, ACol, ARow);
    // The focused cell gets a window-coloured frame under the focus frame.
    if (AState & gdFocused) {
        DrawFrame(C, ARect, clWindow);
        DrawFocusFrame(C, ARect);
    }
    C->Brush()->SetStyle(bsClear);
    // Rows without a field end with just the background.
    if (!F)
        return;
    TRect R = ARect;
    InflateRect(R, -2, -2);
    if (ACol == 0) {
        QString Caption = GetCaption(ARow);
        // goAddColon appends ":" to every caption.
        if (FOptionsEx & goAddColon)
            Caption += u':';
        const int Align = FTitleAlignment == taRightJustify ? DT_RIGHT : FTitleAlignment == taCenter ? DT_CENTER : DT_LEFT;
        DrawRowText(C, R, ACol, ARow, Caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX, Align);
        return;
    }
    // Values are drawn only from an open dataset; captions do not need one.
    if (!IsActive())
        return;
    if (IsMemoField(F)) {
        DrawRowText(C, R, ACol, ARow, GetValue(ARow), DT_WORDBREAK | DT_NOPREFIX, DT_LEFT);
    } else if (IsBooleanField(F)) {
        // A Boolean shows the checked or unchecked glyph, scaled by FScaleRatio and taken from the
        // custom glyphs when these are set.
        if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.CheckIndex(IsBooleanChecked(F)), FScaleRatio,
                                                             FCustomGlyphs))
            DrawRowPicture(C, R, ARow, Glyph, true);
    } else if (IsGraphicField(F) && !ValueMask(F)) {
        TBitmap B;
        const TvGraphicType T = LoadBitmapFromField(F, &B);
        // A picture that loads is drawn, and a corrupt one shows a centred message. Any other
        // result leaves the cell empty.
        if (IsPictureType(T))
            DrawRowPicture(C, R, ARow, &B, false);
        else if (T == gtError)
            DrawRowText(C, R, ACol, ARow, LoadResString(TResText::PictureCorrupted),
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, DT_CENTER);
    } else {
        DrawRowText(C, R, ACol, ARow, GetValue(ARow), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
                    GetDataAlignment(ARow));
    }
}

void TvDBRecView::DrawRowText(TCanvas* C, TRect R, int Col, int Row, const QString& Text, int Flags, int Alignment)
{
    AdjustRectToOrientation(C, R);
    // With goAutoHeight, the value cell measures its wrapped text and sets its row to that height
    // plus 4, never below the default. This can grow or shrink the row.
    if ((FOptionsEx & goAutoHeight) && Col == 1) {
        TRect M = R;
        C->DrawText(Text, M, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        const int H = std::max(M.Bottom - M.Top + 4, DefaultRowHeight());
        if (H != RowHeights(Row))
            SetRowHeights(Row, H);
    }
    // A row taller than the default draws wrapped and vertically centred text. Otherwise the given
    // flags apply.
    if (RowHeights(Row) > DefaultRowHeight())
        C->DrawText(Text, R, DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX | Alignment);
    else
        // Ellipsis keeps a single line inside the cell's width; no clipping lets an underline below the text
        // show in the cell's margin.
        C->DrawText(Text, R, Flags | Alignment | ((Flags & DT_SINGLELINE) ? DT_NOCLIP : 0));
}

void TvDBRecView::DrawRowPicture(TCanvas* C, TRect R, int Row, const TBitmap* Bitmap, bool AsGlyph)
{
    if (AsGlyph) {
        // The glyph's rectangle starts at the left and is as wide as the cell's height plus 4.
        const int Side = R.Bottom - R.Top + 4;
        TRect Square {R.Left, R.Top, R.Left + Side, R.Bottom};
        DrawBitmapToDC(C, Square, Bitmap, true);
        return;
    }
    // Auto height fits the row to the picture plus 4 pixels.
    if (FOptionsEx & goAutoHeight) {
        const int H = std::max(Bitmap->Height() + 4, DefaultRowHeight());
        if (H != RowHeights(Row))
            SetRowHeights(Row, H);
    }
    // DrawBitmapEx is told whether the picture is larger than the cell in either direction.
    const bool Smaller = Bitmap->Width() <= R.Right - R.Left && Bitmap->Height() <= R.Bottom - R.Top;
    DrawBitmapEx(C, R, Bitmap, !Smaller);
}

// ---- links and hints

TRect TvDBRecView::LinkTextRect(int ARow) const
{
    // The clickable area of a link is only its drawn text. The cell is shrunk by 3, shifted 2
    // down, and cut to the text's width from the side the text is aligned to.
    TRect R = CellRect(1, ARow);
    InflateRect(R, -3, -3);
    OffsetRect(R, 0, 2);
    TFont LinkFont;
    // The row's font must be set so the text is measured as it is drawn.
    ApplySpecFont(FFldList->Strings(ARow), &LinkFont);
    Canvas()->Font()->Assign(&LinkFont);
    const int W = std::min(Canvas()->TextWidth(GetValue(ARow)), R.Right - R.Left);
    if (GetDataAlignment(ARow) == DT_RIGHT)
        R.Left = R.Right - W;
    else
        R.Right = R.Left + W;
    return R;
}

void TvDBRecView::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomGrid::MouseMove(Shift, X, Y);
    const TGridCoord Cell = MouseCoord(X, Y);
    // A tooltip is hidden as soon as the mouse enters another cell.
    if (!(Cell == MoveCoord)) {
        MoveCoord = Cell;
        QToolTip::hideText();
    }
    const TField* F = Cell.X == 1 ? GetField(Cell.Y) : nullptr;
    // isLink is true only over the text of a link value in an open dataset, and MouseDown relies
    // on it.
    isLink = F && IsLinkField(F) && IsActive() && LinkTextRect(Cell.Y).Contains(Point(X, Y));
    Viewport()->setCursor(isLink ? Qt::PointingHandCursor : Widget()->cursor());
}

void TvDBRecView::MouseLeave()
{
    TCustomGrid::MouseLeave();
    isLink = false;
    MoveCoord = {-1, -1};
    Viewport()->setCursor(Widget()->cursor());
}

void TvDBRecView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    // Only a left press that the last mouse move found over link text opens the link.
    if (!isLink || Button != mbLeft)
        return;
    const TGridCoord Cell = MouseCoord(X, Y);
    if (TField* F = Cell.X == 1 ? GetField(Cell.Y) : nullptr)
        OpenLink(F);
}

void TvDBRecView::OpenLink(TField* Field)
{
    // Empty or blank text opens nothing.
    const QString Text = Field->DisplayText().trimmed();
    if (Text.isEmpty())
        return;
    const QString Prefix = FFieldsAsLink->Values(Field->FieldName()).trimmed();
    const bool Web = Prefix.compare(QStringLiteral("http://"), Qt::CaseInsensitive) == 0;
    const bool Mail = Prefix.compare(QStringLiteral("mailto:"), Qt::CaseInsensitive) == 0;
    // Any prefix other than these two goes to OnLinkClick with the field and its value. Without a
    // handler, nothing happens.
    if (!Web && !Mail) {
        if (OnLinkClick)
            OnLinkClick(this, DataSource()->DataSet(), nullptr, Field, Field->Value());
        return;
    }
    // Only a text that begins with the scheme keeps it; any other gets it put in front, so that a value from
    // the data always opens as a web or mail address and never as something else.
    const bool HasScheme = Web ? Text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
                                     || Text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
                               : Text.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
    ShellOpenFile(HasScheme ? Text : Prefix + Text);
}

QString TvDBRecView::CellHint(int ACol, int ARow) const
{
    const TField* F = GetField(ARow);
    // There is no hint outside the two columns, without an open dataset, or without a field.
    if (!IsActive() || !F || ACol < 0 || ACol > 1)
        return QString();
    QString Text;
    if (ACol == 0)
        Text = GetCaption(ARow);
    else if (!IsGraphicField(F))
        Text = GetValue(ARow);
    Canvas()->Font()->Assign(Font());
    // A hint shows only when the text is at least the column's width less 5, so only cut-off text
    // gets one. Pictures never get a hint.
    if (Text.isEmpty() || Canvas()->TextWidth(Text) < ColWidths(ACol) - 5)
        return QString();
    return Text;
}

bool TvDBRecView::WidgetEvent(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        // Event positions are in widget coordinates, but MouseCoord needs viewport ones.
        const QPoint P = Viewport()->mapFrom(Widget(), Help->pos());
        const TGridCoord Cell = MouseCoord(P.x(), P.y());
        const QString Text = CellHint(Cell.X, Cell.Y);
        if (Text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(), Text, Widget());
        // Tooltip events are always consumed, so the base class shows no tooltip of its own.
        return true;
    }
    return TCustomGrid::WidgetEvent(Event);
}

void RegisterDBRecView()
{
    // Registering by name lets forms stream the view and bind these four events.
    RegisterComponentClass<TvDBRecView>(QStringLiteral("TvDBRecView"));
    RegisterEvent(QStringLiteral("OnLinkClick"), &TvDBRecView::OnLinkClick);
    RegisterEvent(QStringLiteral("OnGetCellParams"), &TvDBRecView::OnGetCellParams);
    RegisterEvent(QStringLiteral("OnEditButtonClick"), &TvDBRecView::OnEditButtonClick);
    RegisterEvent(QStringLiteral("OnSelectCell"), &TvDBRecView::OnSelectCell);
}
