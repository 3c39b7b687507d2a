/*
 * Implements the standard controls by wrapping one Qt widget each: labels painted on the canvas,
 * line and multi-line edits, buttons, check and radio boxes, combo and list boxes, and group
 * boxes. Each widgeted control's constructor creates a hooked widget, hands it to SetWidget, and
 * connects the widget's signals to the control's event methods through Guard. Most setters write
 * straight into the widget and getters read it back, so the widget holds the state. TextChanged
 * pushes the control's stored text into the widget. The memo converts positions between Qt's
 * one-character line breaks and CR LF counts, and the combo box tracks whether its list is open so
 * DropDown and CloseUp fire once each.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <climits>

namespace {

// The parent form of a control: its topmost windowed parent.
TWinControl* TopParent(TControl* C)
{
    // Returns nullptr for a control with no parent; otherwise it climbs to the outermost parent,
    // which TButton::Click treats as its form.
    TWinControl* P = C->Parent();
    while (P && P->Parent())
        P = P->Parent();
    return P;
}

QString CrLf(QString Text)
{
    // "a\nb" becomes "a\r\nb"; the text is taken by value, so the caller's string is unchanged.
    return Text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// ---- TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    // The label takes its parent's colour and starts at 65 by 17 pixels.
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment V)
{
    FAlignment = V;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout V)
{
    FLayout = V;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool V)
{
    FWordWrap = V;
    // Wrapping changes the measured size, so the bounds are fitted again before repainting.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool V)
{
    FAutoSize = V;
    // Turning AutoSize off keeps the current size; turning it on fits the text at once.
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool V)
{
    FTransparent = V;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool V)
{
    FShowAccelChar = V;
    // With prefix processing off, "&" is drawn and measured as a character, so the width can
    // change.
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::TextChanged()
{
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while csLoading is set, so the size is fitted here once all stored
    // properties are read.
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& R, int Flags)
{
    // A lone "&" with ShowAccelChar is a prefix with nothing after it and draws nothing, so it too
    // gets a blank for measuring.
    QString T = GetLabelText();
    // An empty text still measures one blank high.
    if ((Flags & DT_CALCRECT) && (T.isEmpty() || (FShowAccelChar && T == QLatin1String("&"))))
        T += QLatin1Char(' ');
    // Flags is a copy, so DT_NOPREFIX affects only this call.
    if (!FShowAccelChar)
        Flags |= DT_NOPREFIX;
    Canvas()->SetFont(Font());
    // A disabled label is drawn twice: in clBtnHighlight one pixel right and down, then in
    // clBtnShadow in place, giving an embossed look. Measuring skips this, so R is computed once.
    if (!EnabledWithParents() && !(Flags & DT_CALCRECT)) {
        OffsetRect(R, 1, 1);
        Canvas()->Font()->SetColor(clBtnHighlight);
        Canvas()->DrawText(T, R, Flags);
        OffsetRect(R, -1, -1);
        Canvas()->Font()->SetColor(clBtnShadow);
    }
    // With DT_CALCRECT this call sizes R to the text; Paint and AdjustBounds read the result.
    Canvas()->DrawText(T, R, Flags);
}

namespace {

int AlignmentFlags(TAlignment A)
{
    // Everything except right and centre, taLeftJustify included, maps to DT_LEFT.
    return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT;
}

} // namespace

void TCustomLabel::Paint()
{
    // A transparent label paints no background and leaves what the parent drew.
    if (!FTransparent) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(ClientRect());
    }
    // The clear brush keeps DrawText from filling behind the glyphs.
    Canvas()->Brush()->SetStyle(bsClear);
    TRect R = ClientRect();
    const int Style = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | AlignmentFlags(FAlignment);
    // Calc starts at the client rect's top, so Calc.Bottom is the text height. With Height 17 and
    // text 13 high, tlBottom shifts down by 4 and tlCenter by 2.
    if (FLayout != tlTop) {
        TRect Calc = R;
        DoDrawText(Calc, Style | DT_CALCRECT);
        OffsetRect(R, 0, FLayout == tlBottom ? Height() - Calc.Bottom : (Height() - Calc.Bottom) / 2);
    }
    DoDrawText(R, Style);
}

TColor TCustomLabel::GroundColor() const
{
    // A transparent label reports its parent's ground colour, since the parent shows through it.
    return FTransparent && Parent() ? Parent()->GroundColor() : Color();
}

void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize || (ComponentState() & csLoading))
        return;
    TRect R = ClientRect();
    // The text is measured in the current client rect, so with word wrap the present width decides
    // the line breaks. Alignment flags are left out because they don't change the size.
    DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    // A right-justified label keeps its right edge: Left 100, Width 65 and a new width of 40 give
    // X 125, so the edge stays at 165.
    const int X = FAlignment == taRightJustify ? Left() + Width() - R.Right : Left();
    SetBounds(X, Top(), R.Right, R.Bottom);
}

// ---- TEdit

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QLineEdit>(this);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    // textChanged fires for program assignments as well as typing, so both reach OnChange.
    QObject::connect(W, &QLineEdit::textChanged, this, [this] { Guard([this] { Change(); }); });
}

QString TEdit::GetText() const
{
    // Reads the widget, so text the user typed is returned.
    return static_cast<QLineEdit*>(Widget())->text();
}

void TEdit::TextChanged()
{
    // Setting the widget's text emits textChanged, so a program assignment also runs Change.
    static_cast<QLineEdit*>(Widget())->setText(TControl::GetText());
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

bool TEdit::ReadOnly() const
{
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TEdit::SetReadOnly(bool V)
{
    static_cast<QLineEdit*>(Widget())->setReadOnly(V);
}

int TEdit::MaxLength() const
{
    const int M = static_cast<QLineEdit*>(Widget())->maxLength();
    // 32767 is QLineEdit's default limit and reads as 0, meaning no limit; a limit set to exactly
    // 32767 reads back as 0 too.
    return M == 32767 ? 0 : M;
}

void TEdit::SetMaxLength(int V)
{
    // 0 or below restores QLineEdit's default limit.
    static_cast<QLineEdit*>(Widget())->setMaxLength(V <= 0 ? 32767 : V);
}

namespace {

// The application's style with another character for hidden input.
class TPasswordStyle : public QProxyStyle {
public:
    // The base is a new instance of the application's style, created by name and owned by the
    // proxy, so the application's shared style object is not handed over.
    TPasswordStyle(QChar Char, QObject* Parent)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
        , FChar(Char)
    {
        // Parented to the edit, so it is freed with it.
        setParent(Parent);
    }
    void SetChar(QChar Char) { FChar = Char; }
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        // Qt asks for this hint to get the character drawn in place of each hidden one; the value
        // is that character's code.
        if (Hint == SH_LineEdit_PasswordCharacter)
            return FChar.unicode();
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }

private:
    QChar FChar;
};

} // namespace

void TEdit::SetPasswordChar(const QString& V)
{
    FPasswordChar = V;
    // Empty text, the literal "#0" or a leading NUL character all mean no password character. Only
    // the first character of V is used, so "*x" hides with '*'.
    const bool Hidden = !V.isEmpty() && V != QLatin1String("#0") && V.at(0) != QChar(0);
    // An edit that already has the proxy style has its character changed in place, so repeated
    // calls don't stack styles.
    auto* E = static_cast<QLineEdit*>(Widget());
    // Each typed character shows as the password character itself.
    if (auto* Style = dynamic_cast<TPasswordStyle*>(E->style()); Style && Hidden)
        Style->SetChar(V.at(0));
    else if (Hidden)
        E->setStyle(new TPasswordStyle(V.at(0), E));
    // With no password character the proxy style stays on the edit, but Normal echo mode shows the
    // text as typed.
    E->setEchoMode(Hidden ? QLineEdit::Password : QLineEdit::Normal);
}

int TEdit::SelStart() const
{
    auto* E = static_cast<QLineEdit*>(Widget());
    // Without a selection, the caret position serves as the start.
    return E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
}

void TEdit::SetSelStart(int V)
{
    static_cast<QLineEdit*>(Widget())->setCursorPosition(V);
}

int TEdit::SelLength() const
{
    return static_cast<int>(static_cast<QLineEdit*>(Widget())->selectedText().size());
}

void TEdit::SetSelLength(int V)
{
    auto* E = static_cast<QLineEdit*>(Widget());
    // The selection runs from SelStart, so setting SelStart and then SelLength selects that range.
    E->setSelection(SelStart(), V);
}

void TEdit::SelectAll()
{
    static_cast<QLineEdit*>(Widget())->selectAll();
}

// ---- TMemo

namespace {

// The memo's widget: tells the control when its text is painted and when the visible lines may change.
class TMemoWidget : public THookedWidget<QPlainTextEdit> {
public:
    explicit TMemoWidget(TMemo* Memo) : THookedWidget<QPlainTextEdit>(Memo)
    {
        // updateRequest comes for repaints and scrolls of the viewport, so the control learns when
        // other lines may be visible.
        QObject::connect(this, &QPlainTextEdit::updateRequest, this, [this] {
            if (auto* M = static_cast<TMemo*>(Control()))
                M->TextAreaUpdated();
        });
        // Told before the changed text is laid out.
        QObject::connect(document(), &QTextDocument::contentsChange, this,
                         [this](int Pos, int Removed, int Added) { FollowLongRuns(Pos, Removed, Added); });
    }

    std::vector<TMemo::TDisplayLine> VisibleLines() const
    {
        std::vector<TMemo::TDisplayLine> Lines;
        // Block geometry is in document coordinates; adding the content offset puts it in viewport
        // pixels, with 0 at the viewport's top.
        const QPointF Offset = contentOffset();
        const int Height = viewport()->height();
        for (QTextBlock B = firstVisibleBlock(); B.isValid(); B = B.next()) {
            const QRectF G = blockBoundingGeometry(B).translated(Offset);
            // Blocks come in order, so the first one starting below the viewport ends the scan.
            if (G.top() >= Height)
                break;
            const QTextLayout* L = B.layout();
            // Hidden blocks and blocks not yet laid out give no lines.
            if (!B.isVisible() || !L)
                continue;
            for (int i = 0; i < L->lineCount(); ++i) {
                const QTextLine Line = L->lineAt(i);
                const int Top = static_cast<int>(G.top() + Line.y());
                // The lines of a wrapped block are tested one by one; lines that are only partly
                // visible are kept.
                if (Top + Line.height() <= 0 || Top >= Height)
                    continue;
                // The position is the document position of the line's first character: a block at
                // 40 whose line starts at offset 12 gives 52. It counts a line break as one
                // character, unlike SelStart.
                Lines.push_back({B.position() + Line.textStart(), B.text().mid(Line.textStart(), Line.textLength()),
                                 Top, static_cast<int>(Line.height())});
            }
        }
        return Lines;
    }

private:
    // Qt wraps a word wider than the line in time growing with the square of its length. A text holding a run
    // longer than this (a pasted key, a line of one character) wraps anywhere instead: the run itself breaks as it
    // would anyway, only the words around it may break inside.
    static constexpr int MaxWrappedRun = 1000;
    bool FLongRuns = false;

    static bool HasLongRun(QTextBlock B, int End)
    {
        // Whole blocks are scanned, from B through the last block starting at or before End, so a
        // run is counted from its block's start even when the change began inside it.
        for (; B.isValid() && B.position() <= End; B = B.next()) {
            int Run = 0;
            for (const QChar C : B.text()) {
                // Whitespace resets the count, and each block starts at 0, so runs never span a
                // line break. The 1001st non-space character in a row returns true.
                Run = C.isSpace() ? 0 : Run + 1;
                if (Run > MaxWrappedRun)
                    return true;
            }
        }
        return false;
    }

    // Added text may bring a long run; removed text may take the last one away. An emptied text keeps its wrapping:
    // the text put in next decides it before it is laid out, so that a long line replaced by another is never laid
    // out by words in between.
    void FollowLongRuns(int Pos, int Removed, int Added)
    {
        // Without long runs, only added text can create one; with them, only removed text can end
        // them. Any other change keeps the current state.
        if (FLongRuns ? Removed == 0 : Added == 0)
            return;
        // A removal may have taken the last run from anywhere, so the whole text is rescanned. An
        // addition needs only the blocks from Pos to Pos + Added.
        FLongRuns = FLongRuns ? HasLongRun(document()->begin(), INT_MAX)
                              : HasLongRun(document()->findBlock(Pos), Pos + Added);
        const QTextOption::WrapMode Mode = FLongRuns ? QTextOption::WrapAnywhere
                                                     : QTextOption::WrapAtWordBoundaryOrAnywhere;
        // Pasting a 5000-character key into words switches to WrapAnywhere. Deleting the key
        // rescans, finds no run, and goes back to word wrapping unless the text is now empty.
        if (!document()->isEmpty() && wordWrapMode() != Mode)
            setWordWrapMode(Mode);
    }

protected:
    // Another size shows other lines.
    void resizeEvent(QResizeEvent* Event) override
    {
        // The base runs first, so the viewport already has its new size when the control is told.
        QPlainTextEdit::resizeEvent(Event);
        if (auto* M = static_cast<TMemo*>(Control()))
            M->TextAreaUpdated();
    }
    void paintEvent(QPaintEvent* Event) override
    {
        // The control paints after Qt, so its drawing lies over the text.
        QPlainTextEdit::paintEvent(Event);
        if (auto* M = static_cast<TMemo*>(Control()))
            M->TextPainted();
    }
    // A right click on the text opens the control's own menu, when it has one.
    void contextMenuEvent(QContextMenuEvent* Event) override
    {
        auto* M = static_cast<TMemo*>(Control());
        if (!M || !M->PopupMenu()) {
            QPlainTextEdit::contextMenuEvent(Event);
            return;
        }
        // The popup records the memo it opened for, so its handlers can tell which control it
        // serves.
        M->PopupMenu()->SetPopupComponent(M);
        M->PopupMenu()->Popup(Event->globalPos().x(), Event->globalPos().y());
    }
};

} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new TMemoWidget(this);
    FLines = std::make_unique<TMemoStrings>(W);
    SetWidget(W);
    // A QPlainTextEdit gets its mouse events on its viewport, so the viewport is hooked as well.
    HookMouseOf(W->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    // The memo starts with no scroll bars.
    SetScrollBars(ssNone);
    // Tab moves the focus by default, so WantTabs starts false.
    W->setTabChangesFocus(true);
    QObject::connect(W, &QPlainTextEdit::textChanged, this, [this] { Guard([this] { Change(); }); });
}

QString TMemo::GetText() const
{
    // Qt's plain text breaks lines with "\n"; callers get CR LF.
    return CrLf(static_cast<QPlainTextEdit*>(Widget())->toPlainText());
}

void TMemo::TextChanged()
{
    FLines->SetText(TControl::GetText());
}

QStringList TMemo::LinesList() const
{
    return FLines->ToStringList();
}

void TMemo::SetLinesList(const QStringList& V)
{
    FLines->SetStringList(V);
}

bool TMemo::ReadOnly() const
{
    return static_cast<QPlainTextEdit*>(Widget())->isReadOnly();
}

void TMemo::SetReadOnly(bool V)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    E->setReadOnly(V);
    // A read-only memo still moves its caret and selects by keys.
    if (V)
        E->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetWordWrap(bool V)
{
    FWordWrap = V;
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(V ? QPlainTextEdit::WidgetWidth
                                                              : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle V)
{
    FScrollBars = V;
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    // Each bar is either always shown or always hidden; there is no as-needed state.
    E->setVerticalScrollBarPolicy(V == ssVertical || V == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    E->setHorizontalScrollBarPolicy(V == ssHorizontal || V == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
}

bool TMemo::WantTabs() const
{
    return !static_cast<QPlainTextEdit*>(Widget())->tabChangesFocus();
}

void TMemo::SetWantTabs(bool V)
{
    static_cast<QPlainTextEdit*>(Widget())->setTabChangesFocus(!V);
}

void TMemo::KeyPress(QChar& Key)
{
    // The base handling runs first and still sees the Enter; the key is cleared only afterwards,
    // when WantReturns is off.
    TWinControl::KeyPress(Key);
    if (Key == QLatin1Char('\r') && !FWantReturns)
        Key = QChar();
}

namespace {

// Positions count a line break as two characters (CR LF), as the class library's memo does.
int ToCrLfPos(const QPlainTextEdit* E, int Pos)
{
    // Adds one for each "\n" before Pos: in "ab\ncd", plain position 4 (at 'd') becomes 5.
    return Pos + static_cast<int>(E->toPlainText().left(Pos).count(QLatin1Char('\n')));
}

int FromCrLfPos(const QPlainTextEdit* E, int Pos)
{
    const QString T = E->toPlainText();
    int Plain = 0;
    // Walks the plain text and counts two for each "\n". In "ab\ncd", 5 maps back to 4, and 3 or 4
    // (inside or just after the break) map to 3, the start of "cd". A Pos past the end gives the
    // text's length.
    for (int Counted = 0; Plain < T.size() && Counted < Pos; ++Plain)
        Counted += T.at(Plain) == QLatin1Char('\n') ? 2 : 1;
    return Plain;
}

} // namespace

int TMemo::SelStart() const
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    // selectionStart equals the caret when nothing is selected.
    return ToCrLfPos(E, E->textCursor().selectionStart());
}

void TMemo::SetSelStart(int V)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    QTextCursor C = E->textCursor();
    // Setting the position without KeepAnchor drops the selection.
    C.setPosition(FromCrLfPos(E, V));
    E->setTextCursor(C);
}

int TMemo::SelLength() const
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    const QTextCursor C = E->textCursor();
    // Both ends are converted, so a selected line break counts as 2.
    return ToCrLfPos(E, C.selectionEnd()) - ToCrLfPos(E, C.selectionStart());
}

void TMemo::SetSelLength(int V)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    QTextCursor C = E->textCursor();
    const int Start = C.selectionStart();
    // The cursor collapses to the start, then extends by V CR LF characters while the anchor stays
    // there.
    C.setPosition(Start);
    C.setPosition(FromCrLfPos(E, ToCrLfPos(E, Start) + V), QTextCursor::KeepAnchor);
    E->setTextCursor(C);
}

void TMemo::SelectAll()
{
    static_cast<QPlainTextEdit*>(Widget())->selectAll();
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

bool TMemo::CanUndo() const
{
    return static_cast<QPlainTextEdit*>(Widget())->document()->isUndoAvailable();
}

void TMemo::Undo()
{
    static_cast<QPlainTextEdit*>(Widget())->undo();
}

void TMemo::CutToClipboard()
{
    static_cast<QPlainTextEdit*>(Widget())->cut();
}

void TMemo::CopyToClipboard()
{
    static_cast<QPlainTextEdit*>(Widget())->copy();
}

void TMemo::PasteFromClipboard()
{
    static_cast<QPlainTextEdit*>(Widget())->paste();
}

void TMemo::ClearSelection()
{
    static_cast<QPlainTextEdit*>(Widget())->textCursor().removeSelectedText();
}

std::vector<TMemo::TDisplayLine> TMemo::VisibleLines() const
{
    return static_cast<const TMemoWidget*>(Widget())->VisibleLines();
}

void TMemo::SetTextHighlights(const std::vector<TTextHighlight>& Highlights)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    QList<QTextEdit::ExtraSelection> Selections;
    for (const TTextHighlight& H : Highlights) {
        QTextEdit::ExtraSelection S;
        S.cursor = QTextCursor(E->document());
        // Start and Length are plain document positions with one character per line break,
        // matching VisibleLines rather than SelStart.
        S.cursor.setPosition(H.Start);
        S.cursor.setPosition(H.Start + H.Length, QTextCursor::KeepAnchor);
        // clNone leaves that part of the format as the text has it.
        if (H.FontColor != clNone)
            S.format.setForeground(ColorToQColor(H.FontColor));
        if (H.BrushColor != clNone)
            S.format.setBackground(ColorToQColor(H.BrushColor));
        Selections << S;
    }
    // Replaces every earlier highlight; an empty vector clears them.
    E->setExtraSelections(Selections);
}

TRect TMemo::TextAreaRect() const
{
    const QWidget* V = static_cast<QPlainTextEdit*>(Widget())->viewport();
    // Viewport coordinates, the same space as the tops VisibleLines reports.
    return Rect(0, 0, V->width(), V->height());
}

void TMemo::TextPainted()
{
    // The canvas is bound to the viewport only for the length of this paint.
    Canvas()->BeginPaint(static_cast<QPlainTextEdit*>(Widget())->viewport());
    Canvas()->SetFont(Font());
    Guard([this] { PaintOverText(); });
    Canvas()->EndPaint();
}

// ---- TButton

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QPushButton>(this);
    // Otherwise Qt makes a push button in a dialog the default button when it gets the focus, and
    // Enter would press it.
    W->setAutoDefault(false);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    QObject::connect(W, &QPushButton::clicked, this, [this] { Guard([this] { Click(); }); });
    FImageMargins = std::make_unique<TImageMargins>();
    // A margin change moves the image and caption, so the button repaints.
    FImageMargins->OnChange = [this] { Invalidate(); };
}

TButton::~TButton()
{
    // The image-list connection is cut first, so a Change from a list that outlives the button
    // reaches nothing.
    QObject::disconnect(FImagesChange);
}

void TButton::SetImages(TCustomImageList* V)
{
    // Only one image list is followed at a time; a null list just repaints without an image.
    QObject::disconnect(FImagesChange);
    FImages = V;
    if (V)
        FImagesChange = QObject::connect(V, &TCustomImageList::Change, this, [this] { Invalidate(); });
    Invalidate();
}

void TButton::SetImageIndex(int V)
{
    FImageIndex = V;
    Invalidate();
}

void TButton::SetWordWrap(bool V)
{
    FWordWrap = V;
    Invalidate();
}

bool TButton::HasImage() const
{
    // The index must lie inside the list; -1 or Count or beyond shows no image.
    return FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
}

// The style's button face, then the image and the (wrapped) caption over it.
void TButton::Paint()
{
    auto* B = static_cast<QPushButton*>(Widget());
    QPainter* P = Canvas()->Painter();
    // No painter means no paint is in progress, so nothing is drawn.
    if (!P)
        return;
    QStyleOptionButton Opt;
    Opt.initFrom(B);
    // The bevel is drawn sunken while the button is held down.
    Opt.state |= B->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (B->isDefault())
        Opt.features |= QStyleOptionButton::DefaultButton;
    QStyle* Style = B->style();
    Style->drawControl(QStyle::CE_PushButtonBevel, &Opt, P, B);
    QRect Content = Style->subElementRect(QStyle::SE_PushButtonContents, &Opt, B);
    if (HasImage()) {
        const int X = Opt.rect.left() + FImageMargins->Left();
        // The image sits FImageMargins->Left pixels in from the left and is centred vertically: a
        // 25-high button and a 16-high image give Y 4.
        const int Y = Opt.rect.top() + (Opt.rect.height() - FImages->Height()) / 2;
        // The image is drawn enabled when the button is enabled or when greying disabled images is
        // off.
        FImages->Draw(Canvas(), X, Y, FImageIndex, Enabled() || !GreysDisabledImage());
        // The caption starts right of the image and its right margin. With the rect at 0, a left
        // margin of 4, image width 16 and right margin 4, it starts at 24 or at the style's
        // content left, whichever is larger.
        Content.setLeft(std::max(Content.left(), X + FImages->Width() + FImageMargins->Right()));
    }
    const QPalette::ColorGroup Group = B->isEnabled() ? QPalette::Active : QPalette::Disabled;
    P->setPen(B->palette().color(Group, QPalette::ButtonText));
    P->setFont(B->font());
    // TextShowMnemonic underlines the character after '&' instead of drawing the '&'.
    const int Flags = Qt::AlignCenter | Qt::TextShowMnemonic | (FWordWrap ? Qt::TextWordWrap : 0);
    P->drawText(Content, Flags, TControl::GetText());
    if (B->hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(B);
        Focus.rect = Style->subElementRect(QStyle::SE_PushButtonFocusRect, &Opt, B);
        Style->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, P, B);
    }
}

void TButton::TextChanged()
{
    static_cast<QPushButton*>(Widget())->setText(TControl::GetText());
}

void TButton::SetDefault(bool V)
{
    FDefault = V;
    static_cast<QPushButton*>(Widget())->setDefault(V);
}

// A button with a ModalResult closes its modal form with that result.
void TButton::Click()
{
    // mrNone leaves the form alone. Otherwise the result is set on the form before the base Click
    // runs; a top parent that is not a TForm is ignored.
    if (FModalResult != mrNone)
        if (auto* F = qobject_cast<TForm*>(TopParent(this)))
            F->SetModalResult(FModalResult);
    TWinControl::Click();
}

// ---- TCheckBox

namespace {

// The user's toggles go through the control's Toggle.
class TCheckBoxWidget : public THookedWidget<QCheckBox> {
public:
    using THookedWidget::THookedWidget;

protected:
    void nextCheckState() override
    {
        // User clicks go through Toggle, so the control picks the next state; a widget without its
        // control falls back to Qt's cycle.
        if (auto* C = dynamic_cast<TCheckBox*>(Control()))
            C->Toggle();
        else
            QCheckBox::nextCheckState();
    }
};

} // namespace

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new TCheckBoxWidget(this);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    // stateChanged fires for SetState from the program too, so program changes also run Click.
    QObject::connect(W, &QCheckBox::stateChanged, this, [this] { Guard([this] { Click(); }); });
}

TCheckBoxState TCheckBox::State() const
{
    switch (static_cast<QCheckBox*>(Widget())->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState V)
{
    static_cast<QCheckBox*>(Widget())->setCheckState(V == cbChecked ? Qt::Checked
                                                     : V == cbGrayed ? Qt::PartiallyChecked
                                                                     : Qt::Unchecked);
}

bool TCheckBox::AllowGrayed() const
{
    return static_cast<QCheckBox*>(Widget())->isTristate();
}

void TCheckBox::SetAllowGrayed(bool V)
{
    static_cast<QCheckBox*>(Widget())->setTristate(V);
}

void TCheckBox::Toggle()
{
    switch (State()) {
    // Unchecked goes to grayed only with AllowGrayed, so the cycle is unchecked, grayed, checked
    // and back to unchecked.
    case cbUnchecked: SetState(AllowGrayed() ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCheckBox::TextChanged()
{
    static_cast<QCheckBox*>(Widget())->setText(TControl::GetText());
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QRadioButton>(this);
    SetWidget(W);
    SetBounds(0, 0, 113, 17);
    // toggled fires both for the button turned on and for the one Qt's exclusivity turned off;
    // only the one turned on clicks.
    QObject::connect(W, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            Guard([this] { Click(); });
    });
}

bool TRadioButton::Checked() const
{
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void TRadioButton::SetChecked(bool V)
{
    static_cast<QRadioButton*>(Widget())->setChecked(V);
}

void TRadioButton::TextChanged()
{
    static_cast<QRadioButton*>(Widget())->setText(TControl::GetText());
}

// ---- TComboBox

namespace {

// The combo box's widget: tells the control when its list opens and closes.
class TComboBoxWidget : public THookedWidget<QComboBox> {
public:
    explicit TComboBoxWidget(TComboBox* Combo) : THookedWidget<QComboBox>(Combo) {}

    void showPopup() override
    {
        // ListOpening runs before the list opens, so DropDown handlers can change the items first;
        // ListOpened runs after Qt has placed the list.
        if (auto* C = static_cast<TComboBox*>(Control()))
            C->ListOpening();
        QComboBox::showPopup();
        if (auto* C = static_cast<TComboBox*>(Control()))
            C->ListOpened();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (auto* C = static_cast<TComboBox*>(Control()))
            C->ListClosed();
    }
};

// Draws the list's items through the control while it draws them itself, else as the style does.
class TComboItemDelegate : public QAbstractItemDelegate {
public:
    TComboItemDelegate(TComboBox* Combo, QAbstractItemDelegate* StyleDelegate, QObject* Parent)
        : QAbstractItemDelegate(Parent), FCombo(Combo), FStyleDelegate(StyleDelegate)
    {
    }
    void paint(QPainter* P, const QStyleOptionViewItem& Opt, const QModelIndex& Index) const override
    {
        // Without owner drawing, the combo's original delegate paints the item.
        if (!FCombo->IsOwnerDrawn()) {
            FStyleDelegate->paint(P, Opt, Index);
            return;
        }
        // Qt's item state maps to the owner-draw flags: selected, focused, and disabled when the
        // item is not enabled.
        TOwnerDrawState State = 0;
        if (Opt.state & QStyle::State_Selected)
            State |= odSelected;
        if (Opt.state & QStyle::State_HasFocus)
            State |= odFocused;
        if (!(Opt.state & QStyle::State_Enabled))
            State |= odDisabled;
        FCombo->PaintListItem(P, Index.row(), FromQRect(Opt.rect), State);
    }
    QSize sizeHint(const QStyleOptionViewItem& Opt, const QModelIndex& Index) const override
    {
        QSize S = FStyleDelegate->sizeHint(Opt, Index);
        // An owner-drawn list makes every row ItemHeight high; the width stays the style's.
        if (FCombo->IsOwnerDrawn())
            S.setHeight(FCombo->ItemHeight());
        return S;
    }

private:
    TComboBox* FCombo;
    QPointer<QAbstractItemDelegate> FStyleDelegate;
};

} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new TComboBoxWidget(this);
    FItems = std::make_unique<TComboBoxStrings>(W);
    SetWidget(W);
    SetTabStop(true);
    // Enter adds nothing to the items; the program does that when it wants to.
    W->setInsertPolicy(QComboBox::NoInsert);
    // The current delegate is read before it is replaced, so the new one can fall back on it.
    W->setItemDelegate(new TComboItemDelegate(this, W->itemDelegate(), W));
    // csDropDown makes the box editable, which also connects its line edit.
    SetStyle(csDropDown);
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    // activated fires only when the user picks an item, not for program changes of the index; each
    // pick gives OnSelect, then OnChange.
    QObject::connect(W, &QComboBox::activated, this, [this] {
        Guard([this] {
            // A pick from the list: the list closes before the change is told.
            if (FDroppedDown) {
                FDroppedDown = false;
                CloseUp();
            }
            if (OnSelect)
                OnSelect(this);
            Change();
        });
    });
}

void TComboBox::SetItemHeight(int V)
{
    // Heights below 1 become 1. The view lays out its items again, so the delegate's sizeHint is
    // read with the new height.
    FItemHeight = std::max(1, V);
    static_cast<QComboBox*>(Widget())->view()->doItemsLayout();
}

int TComboBox::SelStart() const
{
    const QLineEdit* E = static_cast<QComboBox*>(Widget())->lineEdit();
    // A csDropDownList box has no line edit, so the selection reads as 0 and the setters do
    // nothing.
    if (!E)
        return 0;
    return E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
}

void TComboBox::SetSelStart(int V)
{
    if (QLineEdit* E = static_cast<QComboBox*>(Widget())->lineEdit())
        E->setCursorPosition(V);
}

int TComboBox::SelLength() const
{
    const QLineEdit* E = static_cast<QComboBox*>(Widget())->lineEdit();
    return E ? static_cast<int>(E->selectedText().size()) : 0;
}

void TComboBox::SetSelLength(int V)
{
    if (QLineEdit* E = static_cast<QComboBox*>(Widget())->lineEdit())
        E->setSelection(SelStart(), V);
}

void TComboBox::SetDroppedDown(bool V)
{
    auto* C = static_cast<QComboBox*>(Widget());
    // showPopup and hidePopup are the widget's overrides, so DropDown and CloseUp fire as they do
    // for the user.
    if (V)
        C->showPopup();
    else
        C->hidePopup();
}

TRect TComboBox::ListBounds() const
{
    const QWidget* List = static_cast<QComboBox*>(Widget())->view()->window();
    // An empty rect while the list is closed.
    return FDroppedDown && List->isVisible() ? FromQRect(List->geometry()) : TRect();
}

void TComboBox::ListOpening()
{
    // The flag is set before DropDown runs, so ListBounds and ListClosed see the list as open.
    FDroppedDown = true;
    Guard([this] { DropDown(); });
}

void TComboBox::ListOpened()
{
    QWidget* List = static_cast<QComboBox*>(Widget())->view()->window();
    TRect B = FromQRect(List->geometry());
    // The list keeps its left edge and widens to the largest of its own width, DroppedWidth and
    // the box's width: 120, 200 and 145 give 200.
    B.Right = B.Left + std::max({B.Width(), FDroppedWidth, Width()});
    // ListPlaced may change B through its reference before B is applied, so the lambda captures B
    // by reference.
    Guard([&] { ListPlaced(B); });
    List->setGeometry(ToQRect(B));
}

void TComboBox::ListClosed()
{
    // Whichever of the pick handler and hidePopup runs first clears FDroppedDown, so CloseUp fires
    // once per opening.
    if (!FDroppedDown)
        return;
    FDroppedDown = false;
    Guard([this] { CloseUp(); });
}

void TComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

// Does nothing by default, so the rect stays as computed.
void TComboBox::ListPlaced(TRect&)
{
}

void TComboBox::PaintListItem(QPainter* Painter, int Index, const TRect& Rect, TOwnerDrawState State)
{
    // The canvas changes the view's painter, so the painter's state is saved and restored around
    // the item.
    Painter->save();
    TCanvas* C = Canvas();
    C->BeginPaint(Painter);
    C->SetFont(Font());
    C->Pen()->SetColor(clBlack);
    // These are the defaults DrawItem paints with: the highlight brush and text colour for a
    // selected item, else the box's own colour.
    C->Brush()->SetColor(State & odSelected ? clHighlight : Color());
    if (State & odSelected)
        C->Font()->SetColor(clHighlightText);
    Guard([&] { DrawItem(Index, Rect, State); });
    C->EndPaint();
    Painter->restore();
}

void TComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState)
{
    Canvas()->FillRect(Rect);
    // An index outside the items gets only the filled background.
    if (Index >= 0 && Index < FItems->Count())
        Canvas()->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

QStringList TComboBox::ItemsList() const
{
    return FItems->ToStringList();
}

void TComboBox::SetItemsList(const QStringList& V)
{
    // FSetting marks the program's own changes; while it is set, the textEdited handler fires no
    // Change.
    FSetting = true;
    FItems->SetStringList(V);
    FSetting = false;
}

int TComboBox::ItemIndex() const
{
    return static_cast<QComboBox*>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int V)
{
    FSetting = true;
    static_cast<QComboBox*>(Widget())->setCurrentIndex(V);
    FSetting = false;
}

void TComboBox::SetStyle(TComboBoxStyle V)
{
    FStyle = V;
    auto* C = static_cast<QComboBox*>(Widget());
    // Only csDropDownList is not editable; making the box editable gives it a line edit.
    C->setEditable(V != csDropDownList);
    // Typing changes the text; a pick, which sets the text too, is told once, through activated.
    QLineEdit* E = C->lineEdit();
    // A line edit seen before is not connected again, so repeated SetStyle calls don't add
    // handlers.
    if (E && E != FEdit) {
        FEdit = E;
        QObject::connect(E, &QLineEdit::textEdited, this, [this] {
            if (!FSetting)
                Guard([this] { Change(); });
        });
    }
}

int TComboBox::DropDownCount() const
{
    return static_cast<QComboBox*>(Widget())->maxVisibleItems();
}

void TComboBox::SetDropDownCount(int V)
{
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(V);
}

QString TComboBox::GetText() const
{
    return static_cast<QComboBox*>(Widget())->currentText();
}

void TComboBox::TextChanged()
{
    auto* C = static_cast<QComboBox*>(Widget());
    const QString T = TControl::GetText();
    FSetting = true;
    // A list-only box selects the item whose text matches, ignoring case; with no match, findText
    // gives -1 and no item is selected.
    if (FStyle == csDropDownList)
        C->setCurrentIndex(C->findText(T, Qt::MatchFixedString));
    else
        C->setEditText(T);
    FSetting = false;
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- TListBox

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QListWidget>(this);
    FItems = std::make_unique<TListBoxStrings>(W);
    SetWidget(W);
    HookMouseOf(W->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

QStringList TListBox::ItemsList() const
{
    return FItems->ToStringList();
}

void TListBox::SetItemsList(const QStringList& V)
{
    FItems->SetStringList(V);
}

int TListBox::ItemIndex() const
{
    // -1 when no row is current.
    return static_cast<QListWidget*>(Widget())->currentRow();
}

void TListBox::SetItemIndex(int V)
{
    static_cast<QListWidget*>(Widget())->setCurrentRow(V);
}

int TListBox::Count() const
{
    return static_cast<QListWidget*>(Widget())->count();
}

bool TListBox::MultiSelect() const
{
    // Multi-select means extended selection with Shift and Ctrl ranges; otherwise one item is
    // selected at a time.
    return static_cast<QListWidget*>(Widget())->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TListBox::SetMultiSelect(bool V)
{
    static_cast<QListWidget*>(Widget())->setSelectionMode(V ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int Index) const
{
    const QListWidgetItem* Item = static_cast<QListWidget*>(Widget())->item(Index);
    // An index outside the list raises EListError, for example "List index out of bounds (5)".
    if (!Item)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Item->isSelected();
}

void TListBox::SetSelected(int Index, bool V)
{
    QListWidgetItem* Item = static_cast<QListWidget*>(Widget())->item(Index);
    if (!Item)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    Item->setSelected(V);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::Paint()
{
    Canvas()->SetFont(Font());
    const int H = Canvas()->TextHeight(QStringLiteral("0"));
    // The frame's top is half a text line down, so the caption sits across it: with text 16 high,
    // the frame starts at 7.
    TRect R = Rect(0, H / 2 - 1, Width(), Height());
    Canvas()->Brush()->SetStyle(bsSolid);
    // A highlight frame one pixel right and down, then a shadow frame in place, gives the etched
    // line.
    ++R.Left;
    ++R.Top;
    Canvas()->Brush()->SetColor(clBtnHighlight);
    Canvas()->FrameRect(R);
    OffsetRect(R, -1, -1);
    Canvas()->Brush()->SetColor(clBtnShadow);
    Canvas()->FrameRect(R);
    if (Caption().isEmpty())
        return;
    // The caption is measured from x 8, then drawn over the frame with the solid brush set to the
    // box's colour.
    TRect T = Rect(8, 0, 0, H);
    Canvas()->DrawText(Caption(), T, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Font()->SetColor(ShownFontColor());
    Canvas()->DrawText(Caption(), T, DT_LEFT | DT_SINGLELINE);
}

void TGroupBox::AdjustClientRect(TRect& R)
{
    TCustomControl::AdjustClientRect(R);
    Canvas()->SetFont(Font());
    // Children start below the caption line and 2 pixels inside the frame: if the base leaves
    // 0,0,185,105 and the text is 16 high, the client becomes 2,18,183,103.
    R.Top += Canvas()->TextHeight(QStringLiteral("0"));
    // The frame, twice for its 3D look.
    InflateRect(R, -2, -2);
}
