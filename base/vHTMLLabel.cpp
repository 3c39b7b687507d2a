/*
 * These are two labels: one renders its caption with a small tag markup, and one opens a command
 * when clicked. For the markup label, PrepareText turns the caption into source lines split by
 * "\r", with variables expanded. DoDrawText then lays out each visual line twice: a measuring pass
 * fixes its width, height and next indent, and a drawing pass (with an optional shadow copy first)
 * paints it. DrawLine alternates between DrawPiece for text and ProcessTag for tags; the tags
 * change the canvas font and brush and record links in FAnchors. FAnchors is rebuilt on every
 * paint and is then read by MouseMove for hit testing and by Click.
 */
#include "base/vHTMLLabel.h"

#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QWidget>
#include <algorithm>

namespace {

// The tags the layout knows, in the order their indexes are used.
enum TTag {
    // Each value is the index of its literal in TagTable; tgNone, at 0, is the empty entry.
    tgNone, tgB, tgEndB, tgI, tgEndI, tgU, tgEndU, tgBig, tgEndBig, tgSmall, tgEndSmall, tgA, tgEndA,
    tgColor, tgEndColor, tgFontColor, tgEndFont, tgBgColor, tgEndBgColor, tgTab, tgIndent
};
const char* const TagTable[] = {"", "<B>", "</B>", "<I>", "</I>", "<U>", "</U>", "<BIG>", "</BIG>", "<SMALL>",
                                "</SMALL>", "<A", "</A>", "<COLOR=", "</COLOR>", "<FONT COLOR=", "</FONT>",
                                "<BGCOLOR=", "</BGCOLOR>", "<TAB>", "<INDENT>"};
// The highest tag index. The searches run from 1 up to it, so the empty literal at 0 is never
// matched.
constexpr int TagCount = 20;

bool HasAnyTag(const QString& Text)
{
    for (int i = 1; i <= TagCount; ++i)
        if (Text.contains(QLatin1String(TagTable[i]), Qt::CaseInsensitive))
            return true;
    return false;
}

// Drops every trailing character at or below a space, so a final line break of the caption strings
// adds no empty source line.
QString TrimRightControls(const QString& S)
{
    int n = S.length();
    while (n > 0 && S.at(n - 1) <= u' ')
        --n;
    return S.left(n);
}

constexpr int EllipsisFlags = DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
// Characters after which a run that is too wide may be cut; the break character stays on the
// current line.
const QString BreakChars = QStringLiteral(" ._-/\\@#$&|");

} // namespace

// Where the current visual line is being laid out.
struct TvHTMLLabel::TLineState {
    int X = 0;          // the pen position
    int Y = 0;
    int Indent = 0;     // where the continuation lines of the source line start
    int IndentPos = 0;  // the position of an <INDENT> met on this line, 0 when none
    int Width = 0;      // the line's width so far
    int Height = 0;     // the line's height so far
    // Set on the pass that only measures: nothing is painted and no link is recorded, but an
    // <INDENT> is noted.
    bool Measure = false;
    // Only the measuring pass cuts runs; the shadow and drawn copies repeat the part that was
    // already measured to fit.
    bool Wrap = false;
    bool Shadow = false; // the shadow or disabled copy, whose links are not recorded
};

TvHTMLLabel::TvHTMLLabel(TComponent* AOwner)
    : TLabel(AOwner)
    , FCaptionStrings(std::make_unique<TStringList>())
{
    // Any change to the strings resizes the label and repaints it.
    FCaptionStrings->OnChange = [this](TObject*) { Changed(); };
    // 1101 is gevComponentCreated, announced through the configuration's general event.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, 1101);
}

TvHTMLLabel::~TvHTMLLabel()
{
    // Detached first, so that destroying the list cannot call back into a label that is being torn
    // down.
    FCaptionStrings->OnChange = nullptr;
    ClearAnchors();
}

void TvHTMLLabel::Changed()
{
    AdjustBounds();
    Invalidate();
}

void TvHTMLLabel::SetCaptionStrings(const TStrings* V)
{
    FCaptionStrings->Assign(V);
    // PrepareText falls back to the caption only while the strings are empty.
    SetCaption(QString());
}

QStringList TvHTMLLabel::CaptionStringsList() const
{
    return FCaptionStrings->ToStringList();
}

void TvHTMLLabel::SetCaptionStringsList(const QStringList& V)
{
    TStringList L;
    L.SetStringList(V);
    SetCaptionStrings(&L);
}

void TvHTMLLabel::SetCaptionSkipEnter(bool V) { FCaptionSkipEnter = V; Invalidate(); }
void TvHTMLLabel::SetCaptionSimpleText(bool V) { FCaptionSimpleText = V; Invalidate(); }
void TvHTMLLabel::SetFontColor(TColor V) { FFontColor = V; Invalidate(); }
void TvHTMLLabel::SetAnchorColor(TColor V) { FAnchorColor = V; Invalidate(); }
void TvHTMLLabel::SetShowText3D(bool V) { FShowText3D = V; Invalidate(); }
void TvHTMLLabel::SetShadowColor(TColor V) { FShadowColor = V; Invalidate(); }
void TvHTMLLabel::SetShadowSize(int V) { FShadowSize = V; Invalidate(); }
void TvHTMLLabel::SetShowBeveled(bool V) { FShowBeveled = V; Invalidate(); }

void TvHTMLLabel::SetInnerSpace(int V)
{
    // Clamped to 0..255; it insets the text on every side and shrinks the width available for
    // wrapping by twice its value.
    FInnerSpace = std::clamp(V, 0, 255);
    Changed();
}

void TvHTMLLabel::SetTabGridWidth(int V)
{
    // At least 1, because the <TAB> step divides by it.
    FTabGridWidth = std::clamp(V, 1, 255);
    Changed();
}

void TvHTMLLabel::Loaded()
{
    TLabel::Loaded();
    // Only a label loaded without a hint may later show its own text as its hint.
    FCaptionAsHint = Hint().isEmpty();
    // 1102 is gevComponentLoaded.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, 1102);
}

void TvHTMLLabel::ClearAnchors()
{
    FAnchors.clear();
    FActAnchorInfo = nullptr;
    FIsAnchorDraw = false;
    FLastAnchorText.clear();
}

QString TvHTMLLabel::GetLabelText() const
{
    // Preparing may switch word wrap off (<NOWORDWRAP>), which is a change of the label itself.
    return const_cast<TvHTMLLabel*>(this)->PrepareText();
}

QString TvHTMLLabel::PrepareText()
{
    QString S = TrimRightControls(FCaptionStrings->Text());
    if (S.isEmpty())
        S = Caption();
    // Simple text recognises no tag at all: "<BR>", "<VAR>" and tabs stay as written.
    if (FCaptionSimpleText)
        return S;

    // Each <VAR>name</VAR> is replaced by its value. At design time "Hi <VAR>user</VAR>" becomes
    // "Hi [user]"; at run time it becomes whatever OnGetParameter writes, or nothing when there is
    // no handler.
    const QString VarOpen = QStringLiteral("<VAR>");
    const QString VarClose = QStringLiteral("</VAR>");
    for (;;) {
        const int Open = S.indexOf(VarOpen, 0, Qt::CaseInsensitive);
        if (Open < 0)
            break;
        const int Close = S.indexOf(VarClose, Open + VarOpen.length(), Qt::CaseInsensitive);
        // An unclosed <VAR> ends the expansion and stays as written.
        if (Close < 0)
            break;
        const QString Name = S.mid(Open + VarOpen.length(), Close - Open - VarOpen.length());
        QString Value;
        if (ComponentState() & csDesigning) {
            Value = u'[' + Name + u']';
        } else if (OnGetParameter) {
            Value = Name;
            OnGetParameter(this, Value);
        }
        // Tags are stripped from the value, so a value that names another variable cannot make the
        // loop run for ever.
        Value.remove(VarOpen, Qt::CaseInsensitive);
        Value.remove(VarClose, Qt::CaseInsensitive);
        S.replace(Open, Close + VarClose.length() - Open, Value);
    }

    const QString NoWrap = QStringLiteral("<NOWORDWRAP>");
    if (S.contains(NoWrap, Qt::CaseInsensitive)) {
        S.remove(NoWrap, Qt::CaseInsensitive);
        if (WordWrap())
            SetWordWrap(false);
    }
    // Tabs become <TAB> tags and "\n" is dropped, so only "\r" (from line ends or <BR>) separates
    // source lines.
    S.replace(u'\t', QStringLiteral("<TAB>"));
    S.remove(u'\n');
    const QString Br = QStringLiteral("<BR>");
    // With CaptionSkipEnter, a <BR> at the end of a text line yields a single break, and every
    // other line end becomes a space.
    if (FCaptionSkipEnter) {
        S.replace(QStringLiteral("<BR>\r"), Br, Qt::CaseInsensitive);
        S.replace(u'\r', u' ');
    }
    S.replace(Br, QStringLiteral("\r"), Qt::CaseInsensitive);
    if (S.startsWith(u'\r'))
        S.prepend(u' ');
    // No source line may be empty, because DoDrawText stops at the first empty one: "a\r\rb"
    // becomes "a\r \rb".
    while (S.contains(QStringLiteral("\r\r")))
        S.replace(QStringLiteral("\r\r"), QStringLiteral("\r \r"));
    return S;
}

int TvHTMLLabel::FindFirstTag(const QString& Text, int& TagIndex) const
{
    TagIndex = tgNone;
    if (FCaptionSimpleText)
        return -1;
    // The earliest occurrence wins; when two tags start at the same place, the lower index wins.
    int Best = -1;
    for (int i = 1; i <= TagCount; ++i) {
        const int P = Text.indexOf(QLatin1String(TagTable[i]), 0, Qt::CaseInsensitive);
        if (P >= 0 && (Best < 0 || P < Best)) {
            Best = P;
            TagIndex = i;
        }
    }
    return Best;
}

void TvHTMLLabel::ApplyColorParam(const QString& Param, bool Brush)
{
    if (!FColorEnabled)
        return;
    TColor C = clNone;
    if (Param.startsWith(u'#')) {
        // A value that is no hexadecimal number changes nothing, as an unknown name does: raising it out of
        // the paint would report an error on every repaint.
        bool Ok = false;
        // "#FF8000" gives V = 0xFF8000 and RGB(255, 128, 0). A name such as "Red" is looked up as
        // "clRed".
        const int V = Param.mid(1, 6).toInt(&Ok, 16);
        if (!Ok)
            return;
        C = RGB((V >> 16) & 0xFF, (V >> 8) & 0xFF, V & 0xFF);
    } else if (!IdentToColor(QStringLiteral("cl") + Param.trimmed(), C)) {
        return;
    }
    if (Brush) {
        Canvas()->Brush()->SetColor(C);
        Canvas()->Brush()->SetStyle(bsSolid);
    } else {
        Canvas()->Font()->SetColor(C);
    }
}

void TvHTMLLabel::OpenAnchor(const QString& Tag, TLineState& S)
{
    // A new <A> while another is still open closes the first one, restoring its saved font.
    if (!FLastAnchorText.isEmpty())
        CloseAnchor(S);
    FLastAnchorText = Tag;
    FBeforeAnchorFont = std::make_unique<TFont>();
    FBeforeAnchorFont->Assign(Canvas()->Font());
    Canvas()->Font()->SetStyle(Canvas()->Font()->Style() | fsUnderline);
    const int Index = static_cast<int>(FAnchors.size());
    if (FColorEnabled) {
        // The link under the mouse (FActAnchorItem, set by MouseMove) is drawn hot, unless
        // AnchorColor overrides both colours.
        TColor C = Index == FActAnchorItem ? clHotLight : clHighlight;
        if (FAnchorColor != clNone)
            C = FAnchorColor;
        Canvas()->Font()->SetColor(C);
    }
    // Each link is recorded once, by the drawing in place: a record of the shadow copy would take the index
    // the mouse finds, and the link would never turn hot.
    if (S.Measure || S.Shadow)
        return;
    FIsAnchorDraw = true;
    QString Param = Tag.mid(2);
    if (Param.endsWith(u'>'))
        Param.chop(1);
    Param = Param.trimmed();
    auto Info = std::make_unique<TAnchorInfo>();
    const int Eq = Param.indexOf(u'=');
    if (Eq >= 0) {
        Info->LinkType = Param.left(Eq).trimmed().toUpper();
        Info->LinkName = Param.mid(Eq + 1).trimmed();
    } else {
        Info->LinkName = Param;
    }
    // Starts empty at the pen; DrawPiece widens it to each run the link draws.
    Info->Rect = TRect {S.X, S.Y, S.X, S.Y};
    FActAnchorInfo = Info.get();
    FAnchors.push_back(std::move(Info));
}

void TvHTMLLabel::CloseAnchor(TLineState& S)
{
    FLastAnchorText.clear();
    if (FBeforeAnchorFont) {
        Canvas()->SetFont(FBeforeAnchorFont.get());
        FBeforeAnchorFont.reset();
    }
    // The measuring pass leaves the drawing flag as the drawing pass set it.
    if (!S.Measure)
        FIsAnchorDraw = false;
}

int TvHTMLLabel::ProcessTag(QString& Text, TLineState& S)
{
    int Index = tgNone;
    // Text starts with the tag, and the longest literal, "<FONT COLOR=", has 12 characters, so 16
    // are enough to identify it.
    FindFirstTag(Text.left(16), Index);
    // The tag with its parameter runs to the first ">".
    int End = Text.indexOf(u'>');
    End = End < 0 ? Text.length() : End + 1;
    const QString Tag = Text.left(End);
    // The parameter lies between the literal and the closing ">": "<COLOR=red>" gives "red".
    const QString Param = Tag.mid(static_cast<int>(qstrlen(TagTable[Index])), Tag.length() - static_cast<int>(qstrlen(TagTable[Index])) - 1);
    Text.remove(0, End);
    TFont* F = Canvas()->Font();
    auto AddStyle = [F](TFontStyle St) { F->SetStyle(F->Style() | St); };
    auto DropStyle = [F](TFontStyle St) { F->SetStyle(F->Style() & ~TFontStyles(St)); };
    switch (Index) {
    case tgB: AddStyle(fsBold); break;
    case tgEndB: DropStyle(fsBold); break;
    case tgI: AddStyle(fsItalic); break;
    case tgEndI: DropStyle(fsItalic); break;
    case tgU: AddStyle(fsUnderline); break;
    case tgEndU: DropStyle(fsUnderline); break;
    case tgBig: F->SetSize(F->Size() + 2); break;
    case tgSmall: F->SetSize(F->Size() - 2); break;
    case tgEndBig:
    // Both end tags go back to the control's own size, not one step back: "<BIG><BIG>x</BIG>"
    // returns to the base size.
    case tgEndSmall: F->SetSize(Font()->Size()); break;
    case tgColor:
    case tgFontColor: ApplyColorParam(Param, false); break;
    case tgEndColor:
    case tgEndFont:
        if (FColorEnabled)
            F->SetColor(FFontColor != clNone ? FFontColor : Font()->Color());
        break;
    case tgBgColor: ApplyColorParam(Param, true); break;
    case tgEndBgColor:
        // Goes back to the brush saved at the start of DoDrawText.
        if (FOriginalBrush)
            Canvas()->SetBrush(FOriginalBrush.get());
        break;
    case tgA: OpenAnchor(Tag, S); break;
    case tgEndA: CloseAnchor(S); break;
    default: break;
    }
    return Index;
}

QString TvHTMLLabel::DrawPiece(TLineState& S, const QString& Run)
{
    // An empty run still takes the height and width of one space.
    QString Part = Run.isEmpty() ? QStringLiteral(" ") : Run;
    QString Rest;
    // The room left on the line: with Width 200, X 50 and InnerSpace 4, Avail is 200 - 50 - 2 - 8
    // = 140.
    const int Avail = Width() - S.X - 2 - 2 * FInnerSpace;
    TCanvas* C = Canvas();
    if (S.Wrap && C->TextWidth(Part) > Avail) {
        // Finds the first character that overflows (i) and the last break character at or before
        // it.
        int LastBreak = -1;
        int i = 0;
        for (; i < Part.length(); ++i) {
            if (BreakChars.contains(Part.at(i)))
                LastBreak = i;
            if (C->TextWidth(Part.left(i + 1)) > Avail)
                break;
        }
        // True while the pen has not moved past the start of the line.
        const bool LineEmpty = S.X <= S.Indent + FInnerSpace + 1;
        if (i == 0 && LineEmpty) {
            // Not even one character fits: the run is drawn whole.
        } else if (LastBreak >= 0) {
            // The cut falls after the last break character: "Hello world" with only "Hello wo"
            // fitting gives "Hello" here and "world" as the rest.
            Rest = Part.mid(LastBreak + 1);
            Part = Part.left(LastBreak + 1).trimmed();
        } else if (!LineEmpty) {
            // Nothing is drawn; the whole run goes to the next visual line.
            return Part;
        } else {
            // With no break character on an empty line, the run is cut at the first character that
            // does not fit.
            Rest = Part.mid(i);
            Part = Part.left(i);
        }
    }
    const int W = C->TextWidth(Part);
    const int H = C->TextHeight(Part.isEmpty() ? QStringLiteral(" ") : Part);
    if (!S.Measure)
        C->TextOut(S.X, S.Y, Part);
    if (FIsAnchorDraw && FActAnchorInfo && !S.Measure) {
        // The link's rectangle is its latest run on this visual line.
        FActAnchorInfo->Rect = TRect {S.X, S.Y, S.X + W, S.Y + H};
    }
    S.X += W;
    S.Width += W;
    S.Height = std::max(S.Height, H);
    return Rest;
}

QString TvHTMLLabel::DrawLine(TLineState& S, QString& Line)
{
    QString Text = Line;
    QString Rest;
    for (;;) {
        int Tag = tgNone;
        const int P = FindFirstTag(Text, Tag);
        if (P < 0)
            break;
        const QString Before = Text.left(P);
        if (P > 0) {
            const QString PieceRest = DrawPiece(S, Before);
            if (!PieceRest.isEmpty()) {
                // The unfitted text and everything after it, tags included, is carried to the next
                // visual line.
                Rest = PieceRest + Text.mid(P);
                Text.clear();
                break;
            }
        }
        Text.remove(0, P);
        switch (ProcessTag(Text, S)) {
        case tgTab: {
            // Advances to the next multiple of TabGridWidth, always at least one step: with a
            // width of 40, X 55 goes to 80 and X 80 goes to 120.
            const int NewX = (S.X / FTabGridWidth + 1) * FTabGridWidth;
            S.Width += NewX - S.X;
            S.X = NewX;
            break;
        }
        case tgIndent:
            // Recorded only while measuring; DoDrawText uses it as the start of the next visual
            // line.
            if (S.Measure)
                S.IndentPos = S.X - 1;
            break;
        default: break;
        }
    }
    if (!Text.isEmpty())
        Rest = DrawPiece(S, Text);
    if (S.Height == 0)
        S.Height = Canvas()->TextHeight(QStringLiteral(" "));
    // Line keeps only what this visual line consumed, which DoDrawText then draws.
    Line = Line.left(Line.length() - Rest.length());
    // A link still open at the line's end is closed here so that its font is restored, and the
    // rest reopens it on the next visual line.
    if (!FLastAnchorText.isEmpty()) {
        if (!Rest.isEmpty())
            Rest.prepend(FLastAnchorText);
        QString Close = QStringLiteral("</A>");
        ProcessTag(Close, S);
    }
    return Rest;
}

void TvHTMLLabel::DoDrawText(TRect& R, int Flags)
{
    const QString Text = GetLabelText();
    if (Text.isEmpty())
        return;
    FColorEnabled = true;
    // DT_CALCRECT asks only for the size: nothing is painted, and R receives the measured extent.
    const bool Measure = Flags & DT_CALCRECT;
    TCanvas* C = Canvas();
    if (FShowBeveled && !Measure) {
        const TColor OldPen = C->Pen()->Color();
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(0, Height() - 1);
        C->LineTo(0, 0);
        C->LineTo(Width() - 1, 0);
        C->Pen()->SetColor(clBtnHighlight);
        C->LineTo(Width() - 1, Height() - 1);
        C->LineTo(0, Height() - 1);
        C->Pen()->SetColor(OldPen);
    }

    // Without 3D, a font colour or any tag, the base label draws the text, inset by InnerSpace.
    if (!FShowText3D && FFontColor == clNone && (FCaptionSimpleText || !HasAnyTag(Text))) {
        InflateRect(R, -FInnerSpace, -FInnerSpace);
        TLabel::DoDrawText(R, Flags | (FCaptionSimpleText ? DT_NOPREFIX : 0));
        InflateRect(R, FInnerSpace, FInnerSpace);
        // At run time a fixed-size label whose text overflows shows the whole text as its hint;
        // the hint is cleared once the text fits.
        if (!(ComponentState() & csDesigning) && FCaptionAsHint && !AutoSize())
            SetHint(C->TextWidth(Text) > Width() + 3 ? Text : QString());
        return;
    }

    InflateRect(R, -FInnerSpace, -FInnerSpace);
    C->SetFont(Font());
    if (FFontColor != clNone)
        C->Font()->SetColor(FFontColor);
    // Kept for </BGCOLOR> and for the restore below.
    FOriginalBrush = std::make_unique<TBrush>();
    FOriginalBrush->Assign(C->Brush());
    // Links are rebuilt on each paint, in layout order, so the indexes MouseMove finds match
    // OpenAnchor's.
    ClearAnchors();

    // Restores the brush and any font an open link left behind, on every way out of this method.
    struct TRestore {
        TvHTMLLabel* L;
        ~TRestore()
        {
            if (L->FOriginalBrush)
                L->Canvas()->SetBrush(L->FOriginalBrush.get());
            L->FOriginalBrush.reset();
            if (L->FBeforeAnchorFont)
                L->Canvas()->SetFont(L->FBeforeAnchorFont.get());
            L->FBeforeAnchorFont.reset();
        }
    } Restore {this};

    // Every source line is drawn, however many there are.
    const QStringList Lines = Text.split(u'\r');
    int MaxWidth = 0;
    int SumHeight = 0;
    TFont Saved;
    for (const QString& Source : Lines) {
        // Only the element after a trailing "\r" can be empty here; PrepareText removes the
        // others.
        if (Source.isEmpty())
            break;
        QString Rest = Source;
        int Indent = 0;
        while (!Rest.isEmpty()) {
            // The measuring pass for one visual line: it settles the part that fits, its width and
            // height, and the next indent.
            TLineState M;
            M.X = Indent;
            M.Indent = Indent;
            M.Width = Indent;
            M.Measure = true;
            M.Wrap = WordWrap();
            QString Part = Rest;
            // The font is saved so that tags met while measuring do not change the font the
            // drawing pass starts with.
            if (!Measure)
                Saved.Assign(C->Font());
            QString Next = DrawLine(M, Part);
            if (Part.isEmpty()) {
                // Nothing fitted and nothing could be cut: take the rest whole so that drawing ends.
                Part = Next;
                Next.clear();
            }
            if (!Measure)
                C->SetFont(&Saved);
            MaxWidth = std::max(MaxWidth, M.Width);
            if (!Measure) {
                // Left-aligned lines start after the indent. Right-aligned lines end one pixel
                // inside R. Centred lines are never placed left of the indent start.
                int X = R.Left + 1 + Indent;
                if (Alignment() == taRightJustify)
                    X = R.Right - M.Width - 1;
                else if (Alignment() == taCenter)
                    X = std::max(R.Left + (R.Right - R.Left - M.Width) / 2, R.Left + 1 + Indent);
                const int Y = R.Top + SumHeight;
                // A 3D label draws a shadow copy offset by ShadowSize; a disabled one draws a
                // highlight copy, then its text in the button-shadow colour.
                if (FShowText3D || !EnabledWithParents()) {
                    // With colours off, colour tags and link colours are ignored, so the copy
                    // keeps one colour.
                    FColorEnabled = false;
                    Saved.Assign(C->Font());
                    C->Font()->SetColor(EnabledWithParents() ? FShadowColor : clBtnHighlight);
                    TLineState Sh;
                    Sh.X = X + FShadowSize;
                    Sh.Y = Y + FShadowSize;
                    Sh.Indent = Indent;
                    Sh.Shadow = true;
                    QString Copy = Part;
                    DrawLine(Sh, Copy);
                    C->SetFont(&Saved);
                    if (!EnabledWithParents())
                        C->Font()->SetColor(clBtnShadow);
                }
                // A disabled label ignores colour tags, so its text stays grey.
                FColorEnabled = EnabledWithParents();
                TLineState D;
                D.X = X;
                D.Y = Y;
                D.Indent = Indent;
                QString Copy = Part;
                DrawLine(D, Copy);
            }
            // Visual lines stack by their measured heights.
            SumHeight += M.Height;
            // Only left-aligned text follows <INDENT>; each visual line starts at the position
            // measured on the line before it.
            if (Alignment() == taLeftJustify)
                Indent = M.IndentPos;
            Rest = Next;
        }
    }
    // Without word wrap the width follows the widest line: MaxWidth 120 and InnerSpace 4 give
    // R.Right = R.Left + 126.
    if (!WordWrap())
        R.Right = R.Left + MaxWidth + 2 + FInnerSpace;
    R.Bottom = R.Top + SumHeight + 2 + FInnerSpace;
}

void TvHTMLLabel::MouseMove(TShiftState Shift, int X, int Y)
{
    int Found = -1;
    // Strict bounds: a point on a link's edge is outside it. The first link that contains the
    // point wins.
    for (size_t i = 0; i < FAnchors.size(); ++i) {
        const TRect& A = FAnchors[i]->Rect;
        if (A.Left < X && X < A.Right && A.Top < Y && Y < A.Bottom) {
            Found = static_cast<int>(i);
            break;
        }
    }
    if (QWidget* W = Widget()) {
        if (Found >= 0)
            W->setCursor(Qt::PointingHandCursor);
        else
            W->setCursor(CursorToQt(Cursor()));
    }
    // A repaint is needed so that OpenAnchor draws the new hot link in its colour.
    if (Found != FActAnchorItem) {
        FActAnchorItem = Found;
        Invalidate();
    }
    TLabel::MouseMove(Shift, X, Y);
}

void TvHTMLLabel::MouseLeave()
{
    if (QWidget* W = Widget())
        W->setCursor(CursorToQt(Cursor()));
    if (FActAnchorItem >= 0) {
        FActAnchorItem = -1;
        Invalidate();
    }
    TLabel::MouseLeave();
}

void TvHTMLLabel::Click()
{
    // The index is checked against the list, which the last paint may have rebuilt.
    if (FActAnchorItem >= 0 && FActAnchorItem < static_cast<int>(FAnchors.size())) {
        if (QWidget* W = Widget())
            W->setCursor(CursorToQt(Cursor()));
        const TAnchorInfo& A = *FAnchors[FActAnchorItem];
        // A link opens only as a web or mail address or a document, never as a program; a failure is reported.
        if (A.LinkType == QLatin1String("HREF"))
            ShellOpenFile(A.LinkName);
        else if (OnAnchorClick)
            OnAnchorClick(this, A.LinkName);
    }
    TLabel::Click();
}

// ---- TvURLLabel

TvURLLabel::TvURLLabel(TComponent* AOwner)
    : TLabel(AOwner)
{
    SetCursor(crHandPoint);
    SetShowAccelChar(false);
}

void TvURLLabel::SetFontColor(TColor V) { FFontColor = V; Invalidate(); }
void TvURLLabel::SetHotColor(TColor V) { FHotColor = V; Invalidate(); }

void TvURLLabel::SetURLCommand(const QString& V)
{
    // A hint that mirrored the old command follows the new one; a hint set separately is kept.
    if (Hint() == FURLCommand)
        SetHint(V);
    FURLCommand = V;
}

void TvURLLabel::Loaded()
{
    TLabel::Loaded();
    // At run time an empty hint shows the command.
    if (!(ComponentState() & csDesigning) && Hint().isEmpty())
        SetHint(FURLCommand);
    SetParentFont(true);
}

void TvURLLabel::MouseEnter()
{
    FMouseOver = true;
    Invalidate();
    TLabel::MouseEnter();
}

void TvURLLabel::MouseLeave()
{
    FMouseOver = false;
    Invalidate();
    TLabel::MouseLeave();
}

void TvURLLabel::DoDrawText(TRect& R, int Flags)
{
    QString T = GetLabelText();
    // When measuring, empty text is measured as one space so the label keeps a line's height.
    if (T.isEmpty() && (Flags & DT_CALCRECT))
        T = QStringLiteral(" ");
    if (!ShowAccelChar())
        Flags |= DT_NOPREFIX;
    TCanvas* C = Canvas();
    C->SetFont(Font());
    C->Font()->SetStyle(C->Font()->Style() | fsUnderline);
    C->Font()->SetColor(FMouseOver ? FHotColor : FFontColor);
    // A disabled label is embossed: a highlight copy one pixel down and right, then the text in
    // the button-shadow colour.
    if (!EnabledWithParents() && !(Flags & DT_CALCRECT)) {
        OffsetRect(R, 1, 1);
        C->Font()->SetColor(clBtnHighlight);
        C->DrawText(T, R, Flags);
        OffsetRect(R, -1, -1);
        C->Font()->SetColor(clBtnShadow);
    }
    C->DrawText(T, R, Flags);
}

void TvURLLabel::Click()
{
    // The base click and its handler run first; the command is opened afterwards.
    TLabel::Click();
    if (!FURLCommand.isEmpty())
        ShellOpenFile(FURLCommand);
}
