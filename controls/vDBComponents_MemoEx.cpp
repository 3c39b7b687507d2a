/*
 * Implements TvDBMemoEx. The constructor creates two bound speed buttons and a label, and
 * PlaceButtons keeps them on the memo's top edge whenever bounds, parent, visibility or a Show
 * flag change. Format commands from keys, the format menu or the format button all go through
 * DoFormat, which needs the record in edit state and applies FormatMemoText. The edit window is a
 * new modal form holding a second TvDBMemoEx bound to the same source and field. What is typed
 * there reaches the field through that binding; no text is copied back.
 */
#include "controls/vDBComponents_Memo.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

// Size of both buttons at creation; the edit window widens its format button to 30 by 18.
constexpr int ButtonWidth = 18, ButtonHeight = 15;

TBoundSpeedButton* MakeButton(TvDBMemoEx* Memo, const QString& Name, const QString& Glyph, TResText Hint,
                              const QString& DesignCaption)
{
    auto* B = new TBoundSpeedButton(Memo);
    B->SetName(Name);
    B->SetBounds(0, 0, ButtonWidth, ButtonHeight);
    // Both buttons share one handler, which tells them apart by Sender.
    B->OnClick = [Memo](TObject* Sender) { Memo->ButtonClick(Sender); };
    // At design time a button shows DesignCaption in place of a glyph and hint.
    if (Memo->ComponentState() & csDesigning) {
        B->SetCaption(DesignCaption);
    } else {
        B->SetGlyph(GlobalGlyphs.BmpFromIndex(GlobalGlyphs.ButtonIndex(Glyph), 1.0, nullptr));
        B->SetHint(LoadResString(Hint));
        B->SetShowHint(true);
    }
    return B;
}

} // namespace

TvDBMemoEx::TvDBMemoEx(TComponent* AOwner)
    : TvDBMemo(AOwner), TvMemoHighlighting(this, false),
      FStoredLines(std::make_unique<TStringList>())
{
    FButtonFrm = MakeButton(this, QStringLiteral("SubBtnFrm"), QStringLiteral("FORMAT"), TResText::FormatSelectedText,
                            QStringLiteral("f"));
    FButtonEdit = MakeButton(this, QStringLiteral("SubBtnEdit"), QStringLiteral("EDITWIN"), TResText::ShowInWindow,
                             QStringLiteral("e"));
    FBoundLabel = new TBoundLabel(this);
    FBoundLabel->SetName(QStringLiteral("SubLabel"));
    FBoundLabel->SetCaption(QString());
    FBoundLabel->Margins()->SetLeft(0);
    FBoundLabel->Margins()->SetTop(0);
    // A right margin of 40 is a little more than the 38 that both buttons take side by side (18 +
    // 2 + 18).
    FBoundLabel->Margins()->SetRight(40);
    FBoundLabel->Margins()->SetBottom(0);
    FBoundLabel->SetAlignWithMargins(true);
    FBoundLabel->SetPosition(lpTopRight);
    PlaceButtons();
}

TvDBMemoEx::~TvDBMemoEx() = default;

void TvDBMemoEx::Loaded()
{
    TvDBMemo::Loaded();
    // Any caption a button got at creation or from the stream is cleared once loading ends.
    for (TBoundSpeedButton* B : {FButtonFrm.data(), FButtonEdit.data()})
        if (B)
            B->SetCaption(QString());
    // Built after loading so that it uses the loaded FormatType; a later change of FormatType
    // needs another BuildFormatMenu.
    BuildFormatMenu();
}

TStrings* TvDBMemoEx::StoredLines() const
{
    return FStoredLines.get();
}

QStringList TvDBMemoEx::StoredLinesList() const
{
    return FStoredLines->ToStringList();
}

void TvDBMemoEx::SetStoredLinesList(const QStringList& Value)
{
    FStoredLines->SetStringList(Value);
}

void TvDBMemoEx::SetShowButtonFrm(bool Value)
{
    FShowButtonFrm = Value;
    PlaceButtons();
}

void TvDBMemoEx::SetShowButtonEdit(bool Value)
{
    FShowButtonEdit = Value;
    PlaceButtons();
}

// The buttons stand on the memo's top edge at its right end, the edit-window button outermost; a hidden one waits
// at the memo's top.
void TvDBMemoEx::PlaceButtons()
{
    // Right starts at the memo's right edge, and each visible button goes to its left with a gap
    // of 2. For example, with Left 100, Width 200 and Top 50, the edit button spans 282 to 300 at
    // top 35 and the format button spans 262 to 280.
    int Right = Left() + Width();
    auto Place = [&](TBoundSpeedButton* B, bool Show) {
        if (!B)
            return;
        // A button shows only while the memo is visible and its Show flag is set.
        B->SetVisible(Visible() && Show);
        if (B->Visible()) {
            B->SetBounds(Right - B->Width(), Top() - B->Height(), B->Width(), B->Height());
            Right = B->Left() - 2;
        } else {
            B->SetBounds(B->Left(), Top(), B->Width(), B->Height());
        }
    };
    Place(FButtonEdit, FShowButtonEdit);
    Place(FButtonFrm, FShowButtonFrm);
    if (FBoundLabel)
        FBoundLabel->UpdatePosition();
}

void TvDBMemoEx::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TvDBMemo::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceButtons();
}

void TvDBMemoEx::SetParent(TWinControl* AParent)
{
    TvDBMemo::SetParent(AParent);
    // All three follow the memo to the new parent and are then placed in that parent's
    // coordinates.
    for (TControl* C : std::initializer_list<TControl*> {FButtonFrm, FButtonEdit, FBoundLabel})
        if (C)
            C->SetParent(AParent);
    PlaceButtons();
}

void TvDBMemoEx::EnabledChanged()
{
    TvDBMemo::EnabledChanged();
    if (FBoundLabel)
        FBoundLabel->SetEnabled(Enabled());
    UpdateState(nullptr);
}

void TvDBMemoEx::VisibleChanged()
{
    TvDBMemo::VisibleChanged();
    if (FBoundLabel)
        FBoundLabel->SetVisible(Visible());
    PlaceButtons();
}

void TvDBMemoEx::UpdateState(TObject* Sender)
{
    TvDBMemo::UpdateState(Sender);
    if (ComponentState() & csDesigning)
        return;
    if (FButtonFrm)
        FButtonFrm->SetEnabled(Enabled() && !ReadOnlyNow());
    if (FButtonEdit)
        FButtonEdit->SetEnabled(Enabled());
}

void TvDBMemoEx::Change()
{
    TvDBMemo::Change();
    // Highlights are recomputed on every change of text and on every click, since a click moves
    // the caret.
    UpdateHighlights();
}

void TvDBMemoEx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TvDBMemo::MouseDown(Button, Shift, X, Y);
    UpdateHighlights();
}

void TvDBMemoEx::KeyDown(Word& Key, TShiftState Shift)
{
    // Ctrl without Shift or Alt: Ctrl+Shift+B is not taken as bold.
    const bool CtrlAlone = (Shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl;
    if (Key == VK_ESCAPE && CloseOnCancel) {
        // The window closes as cancelled and the text not yet written goes back, as Escape does in a memo.
        if (auto* F = dynamic_cast<TForm*>(Owner())) {
            try {
                F->Close();
            } catch (...) {
                // Closing is the user's way out; a failing handler must not keep the window.
            }
        }
        DataLink()->Reset();
        Key = 0;
    } else if (Key == VK_F2 && FButtonEdit && FButtonEdit->Visible()) {
        ButtonClick(FButtonEdit);
    } else if (CtrlAlone && FButtonFrm && FButtonFrm->Visible() && (Key == 'B' || Key == 'I' || Key == 'U')) {
        DoFormat(Key == 'B' ? 1 : Key == 'I' ? 2 : 3);
        Key = 0;
    }
    TvDBMemo::KeyDown(Key, Shift);
}

void TvDBMemoEx::ButtonClick(TObject* Sender)
{
    if (Sender == FButtonFrm) {
        // The menu opens under the button's bottom-left corner; before BuildFormatMenu has run,
        // the click does nothing.
        if (FFormatPopupMenu) {
            const TPoint P = FButtonFrm->ClientToScreen(TPoint {0, FButtonFrm->Height()});
            FFormatPopupMenu->Popup(P.X, P.Y);
        }
    } else if (Sender == FButtonEdit) {
        ShowEditWin();
    }
}

void TvDBMemoEx::DoFormat(int FormatID)
{
    // Marks go only into a text that may change, of a record in edit state.
    if (ReadOnlyNow() || !StateLink()->Edit())
        return;
    // The focus first: taking it shows the field's text again, which would drop marks put in before.
    if (CanFocus())
        SetFocus();
    // An unknown FormatID changes nothing, but the repaint still happens.
    if (const auto R = FormatMemoText(Text(), SelStart(), SelLength(), FFormatType, FormatID)) {
        SetText(R->Text);
        SetSelStart(R->SelStart);
    }
    Invalidate();
}

void TvDBMemoEx::BuildFormatMenu()
{
    // Created once and reused; each build clears the items and fills them again.
    if (!FFormatPopupMenu) {
        FFormatPopupMenu = new TPopupMenu(this);
        FFormatPopupMenu->SetName(Name() + QStringLiteral("_Popup"));
    }
    TMenuItem* Items = FFormatPopupMenu->Items();
    Items->Clear();
    // Entries whose Present is false are skipped. RTF thus gets nine items (header, separator,
    // bold, italic, underline, separator, page end, separator, clear) and HTML gets fourteen.
    const bool Html = FFormatType == ftHTML;
    const struct {
        std::optional<TResText> Text; // none: a separator
        int Tag;
        bool Present;
    } Entries[] = {
        {TResText::FormatSelectedText, 0, true},
        {std::nullopt, 0, true},
        {TResText::FormatBold, 1, true},
        {TResText::FormatItalic, 2, true},
        {TResText::FormatUnderline, 3, true},
        {TResText::FormatUnnumberedList, 11, Html},
        {TResText::FormatNumberedList, 12, Html},
        {std::nullopt, 0, true},
        {TResText::InsertEndOfPage, 21, !Html},
        {TResText::InsertEndOfLine, 22, Html},
        {TResText::InsertEndOfAllLines, 23, Html},
        {TResText::InsertHorizontalLine, 24, Html},
        {TResText::InsertHtmlLink, 31, Html},
        {std::nullopt, 0, true},
        {TResText::ClearAllFormats, 99, true},
    };
    // The Tag carries the FormatID. The header and the separators have Tag 0, for which
    // FormatMemoText does nothing.
    const TNotifyEvent Click = [this](TObject* Sender) { DoFormat(static_cast<TMenuItem*>(Sender)->Tag()); };
    for (const auto& E : Entries) {
        if (!E.Present)
            continue;
        TMenuItem* Item = MakeMenuItem(FFormatPopupMenu, E.Text ? LoadResString(*E.Text) : QStringLiteral("-"),
                                       E.Tag, Click);
        // Only the header is disabled; an empty optional compares unequal to it.
        Item->SetEnabled(E.Text != TResText::FormatSelectedText);
        Items->Add(Item);
    }
}

void TvDBMemoEx::ShowEditWin()
{
    // Pending text reaches the field, which the window's memo then shows.
    WriteOnExit();
    QCoreApplication::processEvents();
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBorderIcons(biSystemMenu | biMaximize);
    Form->SetPosition(poScreenCenter);
    const QRect Monitor = Widget()->screen()->geometry();
    // The window is the memo's screen less 80 wide and 160 high, centred. For example, 1920 by
    // 1080 gives 1840 by 920.
    Form->SetBounds(0, 0, Monitor.width() - 80, Monitor.height() - 160);
    Form->SetCaption(DBEditLabel() ? DBEditLabel()->Caption() : QString());

    // Owned by the form and destroyed with it.
    auto* M = new TvDBMemoEx(Form.get());
    M->SetParent(Form.get());
    M->SetAlignWithMargins(true);
    M->Margins()->SetTop(22);
    M->SetAlign(alClient);
    M->SetScrollBars(ssVertical);
    M->SetText(Text());
    M->SetHighlightFromStr(HighlightFromStr());
    M->SetHighlightToStr(HighlightToStr());
    M->SetHighlightWholeWords(HighlightWholeWords());
    M->HighlightWords()->Assign(HighlightWords());
    M->SetHighlightedFontColor(HighlightedFontColor());
    M->SetHighlightedBrushColor(HighlightedBrushColor());
    // No edit button inside the window, so it cannot open another one.
    M->SetShowButtonEdit(false);
    M->SetShowButtonFrm(FShowButtonFrm);
    M->SetReadOnly(ReadOnly());
    M->SetReadOnlyColor(ReadOnlyColor());
    // Bound to the same source and field, so its text goes straight to the field.
    M->SetDataSource(DataSource(), DataField());
    M->ButtonFrm()->SetBounds(0, 0, 30, 18);
    M->Font()->Assign(Font());
    // Escape in the window's memo closes the form and resets the link.
    M->CloseOnCancel = true;
    M->SetPageBreaksCharNumber(PageBreaksCharNumber());
    M->SetFormatType(FFormatType);
    M->SetWantReturns(WantReturns());
    M->SetWantTabs(WantTabs());
    // Created in code, this memo never passes Loaded, so its menu and buttons are set up here.
    M->BuildFormatMenu();
    M->PlaceButtons();

    auto* Bottom = new TPanel(Form.get());
    Bottom->SetParent(Form.get());
    Bottom->SetAlign(alBottom);
    Bottom->SetHeight(32);
    auto* Ok = new TButton(Form.get());
    Ok->SetParent(Bottom);
    Ok->SetAlignWithMargins(true);
    Ok->SetAlign(alRight);
    Ok->SetCaption(LoadResString(TResText::MemoWindowOk));
    Ok->SetDefault(true);
    // The one button is both default and cancel: Enter and Escape both close the window with mrOk.
    Ok->SetCancel(true);
    Ok->SetModalResult(mrOk);
    Form->SetActiveControl(M);
    Form->ShowModal();
    // The form and everything it owns, the inner memo included, go before the focus returns.
    Form.reset();
    try {
        if (CanFocus())
            SetFocus();
    } catch (...) {
        // The window is gone; a memo that cannot take the focus back stays as it is.
    }
}
