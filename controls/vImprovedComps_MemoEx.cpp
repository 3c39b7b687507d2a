/*
 * Highlights and edits text memos. HighlightPieces is a pure function: from the lines and a
 * THighlightRules value it returns pieces with 0-based line numbers and 1-based positions, matched
 * without regard to case. TvMemoHighlighting holds the rule settings and recomputes the pieces for
 * the memo's visible lines on every change; it also draws page-break guide lines. TvMemoCommands
 * owns the memo's popup menu and asks its BeginChange callback before any command that alters the
 * text. TvMemoEx joins both to a TMemo and gates the changing commands on ReadOnly.
 */
#include "controls/vImprovedComps_MemoEx.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vDialogsEx.h"
#include "base/vdlg.h"
#include "base/vpictool.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/Classes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// ---- highlighting

namespace {

// Text folded for matching without regard to case, one character for one, so that positions stay valid.
QString Folded(const QString& S)
{
    // toUpper works one QChar at a time, so the folded text keeps the original length.
    QString R = S;
    for (QChar& C : R)
        C = C.toUpper();
    return R;
}

bool IsWordDelimiter(QChar C)
{
    // The underscore and hyphen count as delimiters, so with whole words on, "FOO" matches inside
    // "A_FOO-B".
    static const QString Delimiters = QStringLiteral("\t\n\v\f\r ()-,./;=\\_");
    return Delimiters.contains(C);
}

struct TColors {
    TColor Font, Brush;
};

// The colour fields at At and At + 1 of a highlight rule line.
TColors ColorsOf(const QStringList& Fields, int At, const THighlightRules& R)
{
    // An empty field keeps the rule's default colour. "-" means the memo's own font colour for the
    // text, or clNone (no background) for the brush. Other fields go through NameToColor.
    TColors C {R.FontColor, R.BrushColor};
    const QString Font = Fields.value(At), Brush = Fields.value(At + 1);
    if (Font == QLatin1String("-"))
        C.Font = R.MemoFontColor;
    else if (!Font.isEmpty())
        C.Font = NameToColor(Font);
    if (Brush == QLatin1String("-"))
        C.Brush = clNone;
    else if (!Brush.isEmpty())
        C.Brush = NameToColor(Brush);
    return C;
}

QString Marker(const QString& S)
{
    // Rule fields are tab-separated, so a tab marker is written as "#9".
    return S == QLatin1String("#9") ? QStringLiteral("\t") : S;
}

// One line's part of a range from F to T; InRange says the line begins inside one. Returns whether the next line
// does. An end marker counts from the line's start when the line begins inside the range, and a new range may
// begin right after an end marker.
bool HighlightRange(const QString& Line, int LineNo, const QString& F, const QString& T, bool EolMarker,
                    bool InRange, const TColors& C, std::vector<THighlightPiece>& Out)
{
    // With EolMarker on, an end marker "#EOL#" closes each range at its line's end, so the range
    // never carries to the next line.
    const bool ToLineEnd = EolMarker && T == QLatin1String("#EOL#");
    const QString FF = Folded(F), FT = Folded(T);
    // Line is already folded by the caller; only the markers are folded here.
    const auto Len = Line.size();
    // F and T must not be empty; the Ranges lambda in HighlightPieces skips such rules.
    qsizetype From = 0; // where the next start marker is looked for (0-based)
    for (;;) {
        qsizetype S = 0, EndFrom = 0;
        if (InRange) {
            InRange = false;
        } else {
            S = Line.indexOf(FF, From);
            if (S < 0)
                return false;
            EndFrom = S + FF.size();
        }
        const qsizetype E = ToLineEnd ? -1 : Line.indexOf(FT, EndFrom);
        if (E < 0) {
            if (Len > S)
                Out.push_back({LineNo, int(S + 1), int(Len - S), C.Font, C.Brush});
            return !ToLineEnd;
        }
        const qsizetype End = E + FT.size();
        Out.push_back({LineNo, int(S + 1), int(End - S), C.Font, C.Brush});
        From = End;
    }
}

void HighlightWord(const QString& Line, int LineNo, const QString& W, bool WholeWords, const TColors& C,
                   std::vector<THighlightPiece>& Out)
{
    const QString FW = Folded(W);
    // Searching again from P + 1 finds overlapping hits: the word "AA" in "AAA" matches at offsets
    // 0 and 1.
    for (qsizetype P = Line.indexOf(FW); P >= 0; P = Line.indexOf(FW, P + 1)) {
        const qsizetype Last = P + FW.size();
        if (WholeWords && !((P == 0 || IsWordDelimiter(Line.at(P - 1)))
                            && (Last == Line.size() || IsWordDelimiter(Line.at(Last)))))
            continue;
        Out.push_back({LineNo, int(P + 1), int(FW.size()), C.Font, C.Brush});
    }
}

} // namespace

std::vector<THighlightPiece> HighlightPieces(const QStringList& Lines, const THighlightRules& Rules)
{
    std::vector<THighlightPiece> Out;
    // Every line is folded once here, then used by all the rules.
    QStringList Upper;
    for (const QString& L : Lines)
        Upper << Folded(L);
    // A rule with an empty word or marker matches nothing.
    auto Ranges = [&](const QString& F, const QString& T, const TColors& C) {
        if (F.isEmpty() || T.isEmpty())
            return;
        // Each range rule tracks, on its own, whether a line begins inside its range.
        bool InRange = false;
        for (int i = 0; i < Upper.size(); ++i)
            InRange = HighlightRange(Upper.at(i), i, F, T, Rules.EolMarker, InRange, C, Out);
    };
    Ranges(Rules.FromStr, Rules.ToStr, {Rules.FontColor, Rules.BrushColor});
    for (const QString& Rule : Rules.FromToEx) {
        // A FromToEx line reads from, tab, to, tab, font colour, tab, brush colour. A Words line
        // reads word, tab, font colour, tab, brush colour.
        const QStringList Fields = Rule.split(u'\t');
        Ranges(Marker(Fields.value(0)), Marker(Fields.value(1)), ColorsOf(Fields, 2, Rules));
    }
    for (const QString& Rule : Rules.Words) {
        const QStringList Fields = Rule.split(u'\t');
        if (Fields.value(0).isEmpty())
            continue;
        const TColors C = ColorsOf(Fields, 1, Rules);
        for (int i = 0; i < Upper.size(); ++i)
            HighlightWord(Upper.at(i), i, Fields.value(0), Rules.WholeWords, C, Out);
    }
    return Out;
}

// ---- TvMemoHighlighting

TvMemoHighlighting::TvMemoHighlighting(TMemo* Memo, bool EolMarker)
    : FMemo(Memo), FEolMarker(EolMarker), FWords(std::make_unique<TStringList>()),
      FFontColor(Memo->Font()->Color()), FFromToEx(std::make_unique<TStringList>())
{
    // Any edit of either list recomputes the highlights at once.
    FWords->OnChange = [this](TObject*) { UpdateHighlights(); };
    FFromToEx->OnChange = [this](TObject*) { UpdateHighlights(); };
}

TvMemoHighlighting::~TvMemoHighlighting() = default;

TStrings* TvMemoHighlighting::HighlightWords() const
{
    return FWords.get();
}

QStringList TvMemoHighlighting::HighlightWordsList() const
{
    return FWords->ToStringList();
}

void TvMemoHighlighting::SetHighlightWordsList(const QStringList& V)
{
    FWords->SetStringList(V);
}

TStrings* TvMemoHighlighting::HighlightFromToEx() const
{
    return FFromToEx.get();
}

QStringList TvMemoHighlighting::HighlightFromToExList() const
{
    return FFromToEx->ToStringList();
}

void TvMemoHighlighting::SetHighlightFromToExList(const QStringList& V)
{
    FFromToEx->SetStringList(V);
}

void TvMemoHighlighting::SetHighlightWholeWords(bool V)
{
    FWholeWords = V;
    UpdateHighlights();
}

void TvMemoHighlighting::SetHighlightFromStr(const QString& V)
{
    FFromStr = V;
    UpdateHighlights();
}

void TvMemoHighlighting::SetHighlightToStr(const QString& V)
{
    FToStr = V;
    UpdateHighlights();
}

void TvMemoHighlighting::SetHighlightedFontColor(TColor V)
{
    FFontColor = V;
    UpdateHighlights();
}

void TvMemoHighlighting::SetHighlightedBrushColor(TColor V)
{
    FBrushColor = V;
    UpdateHighlights();
}

void TvMemoHighlighting::SetPageBreaksCharNumber(const QString& V)
{
    FPageBreaksCharNumber = V;
    // Page breaks only need a repaint; the highlights do not depend on them.
    FMemo->Invalidate();
}

THighlightRules TvMemoHighlighting::Rules() const
{
    THighlightRules R;
    R.Words = FWords->ToStringList();
    R.WholeWords = FWholeWords;
    R.FromStr = FFromStr;
    R.ToStr = FToStr;
    R.FromToEx = FFromToEx->ToStringList();
    R.FontColor = FFontColor;
    R.BrushColor = FBrushColor;
    // Read at each call, so a "-" colour follows the memo's current font colour.
    R.MemoFontColor = FMemo->Font()->Color();
    R.EolMarker = FEolMarker;
    return R;
}

// The highlights follow the visible lines: the memo calls this after every edit, scroll and resize.
void TvMemoHighlighting::UpdateHighlights()
{
    const std::vector<TMemo::TDisplayLine> Lines = FMemo->VisibleLines();
    QStringList Texts;
    for (const TMemo::TDisplayLine& L : Lines)
        Texts << L.Text;
    // Ranges are followed over every line in sight, but only the lines seen whole show highlights.
    const int Height = FMemo->TextAreaRect().Height();
    std::vector<TMemo::TTextHighlight> Shown;
    for (const THighlightPiece& P : HighlightPieces(Texts, Rules())) {
        // P.Line indexes Lines directly, since Texts was built from Lines in the same order.
        const TMemo::TDisplayLine& L = Lines[size_t(P.Line)];
        if (L.Top >= 0 && L.Top + L.Height <= Height)
            Shown.push_back({L.Start + P.Pos - 1, P.Length, P.FontColor, P.BrushColor});
    }
    // Setting the same highlights again would ask for another update, and so on.
    if (Shown == FShown)
        return;
    FShown = Shown;
    FMemo->SetTextHighlights(Shown);
}

void TvMemoHighlighting::PaintPageBreaks()
{
    if (FPageBreaksCharNumber.isEmpty())
        return;
    TCanvas* Cv = FMemo->Canvas();
    const TRect R = FMemo->TextAreaRect();
    Cv->Pen()->SetStyle(psSolid);
    Cv->Pen()->SetMode(pmCopy);
    Cv->Brush()->SetStyle(bsSolid);
    // The setting is a ';'-separated list of column counts, such as "80;132". Tokens that are not
    // positive integers are skipped.
    for (const QString& Token : FPageBreaksCharNumber.split(u';')) {
        int N = 0;
        if (!TryStrToInt(Token.trimmed(), N) || N <= 0 || N > R.Width())
            continue;
        // The column's x position is the width of N 'o' characters in the canvas font.
        const int X = Cv->TextWidth(QString(N, u'o'));
        if (X >= R.Width())
            continue;
        Cv->Pen()->SetColor(clBtnShadow);
        // A shadow line with a highlight line one pixel to its right gives an etched rule.
        Cv->MoveTo(X, 2);
        Cv->LineTo(X, R.Height());
        Cv->Pen()->SetColor(clBtnHighlight);
        Cv->MoveTo(X + 1, 2);
        Cv->LineTo(X + 1, R.Height());
    }
}

// ---- TvMemoCommands

namespace {

// MenuItem and MenuClick find the popup items by these Tag values.
enum TMenuTag {
    tagUndo = 1, tagCut = 2, tagCopy = 3, tagPaste = 4, tagDelete = 5, tagSelectAll = 10, tagFind = 11,
    tagFindNext = 12, tagFont = 13, tagWordWrap = 20, tagLoad = 21, tagSave = 22
};

} // namespace

// BeginChange is asked just before a command alters the text. CanChange only decides whether Load
// is enabled.
TvMemoCommands::TvMemoCommands(TMemo* Memo, std::function<bool()> BeginChange, std::function<bool()> CanChange)
    : FMemo(Memo), FBeginChange(std::move(BeginChange)), FCanChange(std::move(CanChange))
{
    FMenu = new TPopupMenu(Memo);
    FMenu->SetName(QStringLiteral("pmSearch"));
    AddMemoPopupItems(FMenu, [this](TObject* Sender) { MenuClick(Sender); });
    FMenu->OnPopup = [this](TObject*) { MenuPopup(); };
    Memo->SetPopupMenu(FMenu);
}

bool TvMemoCommands::SearchText(const QString& Search, bool FromStart, bool IgnoreCase)
{
    FSearchText = Search;
    FSearchIgnoreCase = IgnoreCase;
    // An empty search text opens a prompt; cancelling it returns false and searches nothing.
    if (FSearchText.isEmpty()
        && !InputString(LoadResString(TResText::Input), LoadResString(TResText::MenuFind), FSearchText))
        return false;
    if (IgnoreCase)
        FSearchText = Folded(FSearchText);
    // The start is 1-based. From SelStart 10 with SelLength 3, the search begins at 14, just after
    // the selection.
    const int Start = FromStart ? 1 : FMemo->SelStart() + FMemo->SelLength() + 1;
    const int P = FSearchText.isEmpty() ? 0 : PosStr(FSearchText, FMemo->Text(), Start, !IgnoreCase);
    // No wrap-around: a miss past the start point reports not found.
    if (P == 0) {
        const TvDlgTopic Topic(LoadResString(TResText::MenuFind));
        ShowInfo(AsSentences(LoadResString(TResText::NotFound)));
        return false;
    }
    // P is 1-based, so the selection starts at P − 1.
    FMemo->SetSelStart(P - 1);
    FMemo->SetSelLength(static_cast<int>(FSearchText.size()));
    if (FMemo->CanFocus())
        FMemo->SetFocus();
    return true;
}

bool TvMemoCommands::SearchNext()
{
    return SearchText(FSearchText, false, FSearchIgnoreCase);
}

TMenuItem* TvMemoCommands::MenuItem(int Tag) const
{
    TMenuItem* Items = FMenu->Items();
    // Separators are skipped, and the first item with the tag wins; nullptr means no such item.
    for (int i = 0; i < Items->Count(); ++i)
        if (Items->Items(i)->Tag() == Tag && !Items->Items(i)->IsLine())
            return Items->Items(i);
    return nullptr;
}

void TvMemoCommands::MenuPopup()
{
    const bool Selected = FMemo->SelLength() > 0;
    const QMimeData* Clip = QGuiApplication::clipboard()->mimeData();
    const struct {
        int Tag;
        bool Enabled;
    } States[] = {
        {tagUndo, FMemo->CanUndo()},
        {tagCut, Selected},
        {tagCopy, Selected},
        {tagDelete, Selected},
        {tagPaste, Clip && Clip->hasText()},
        {tagFindNext, !FSearchText.isEmpty()},
        {tagFont, (FOptions & moAllowSetFont) != 0},
        {tagWordWrap, (FOptions & moAllowWordWrap) != 0},
        // Loading replaces the text, which a read-only memo keeps.
        {tagLoad, (FOptions & moAllowLoadSaveFile) != 0 && FCanChange()},
        {tagSave, (FOptions & moAllowLoadSaveFile) != 0},
        {tagSelectAll, true},
        {tagFind, true},
    };
    // Items missing from the menu are skipped.
    for (const auto& S : States)
        if (TMenuItem* Item = MenuItem(S.Tag))
            Item->SetEnabled(S.Enabled);
    if (TMenuItem* Wrap = MenuItem(tagWordWrap))
        Wrap->SetChecked(FMemo->WordWrap());
}

// Word wrap needs no horizontal scroll bar; without it both come back.
void TvMemoCommands::ToggleWordWrap()
{
    FMemo->SetWordWrap(!FMemo->WordWrap());
    if (FMemo->WordWrap() && FMemo->ScrollBars() == ssBoth)
        FMemo->SetScrollBars(ssVertical);
    else if (!FMemo->WordWrap() && FMemo->ScrollBars() == ssVertical)
        FMemo->SetScrollBars(ssBoth);
}

void TvMemoCommands::LoadFile()
{
    TvOpenDialog D;
    // Permission to change is asked only after a file has been chosen.
    if (D.Execute() && FBeginChange())
        FMemo->Lines()->LoadFromFile(D.FileName());
}

void TvMemoCommands::MenuClick(TObject* Sender)
{
    // The commands that change the text first make sure it may change.
    const int Tag = static_cast<TMenuItem*>(Sender)->Tag();
    const bool Changes = Tag == tagUndo || Tag == tagCut || Tag == tagPaste || Tag == tagDelete;
    if (Changes && !FBeginChange())
        return;
    switch (Tag) {
    case tagUndo: FMemo->Undo(); break;
    case tagCut: FMemo->CutToClipboard(); break;
    case tagCopy: FMemo->CopyToClipboard(); break;
    case tagPaste: FMemo->PasteFromClipboard(); break;
    case tagDelete: FMemo->ClearSelection(); break;
    case tagSelectAll: FMemo->SelectAll(); break;
    // Find always prompts anew, searches from the start and ignores case.
    case tagFind: SearchText(QString(), true, true); break;
    case tagFindNext: SearchNext(); break;
    case tagFont: ExecuteFontDialog(FMemo->Font()); break;
    case tagWordWrap: ToggleWordWrap(); break;
    case tagLoad: LoadFile(); break;
    case tagSave: {
        TvSaveDialog D;
        if (D.Execute())
            FMemo->Lines()->SaveToFile(D.FileName());
        break;
    }
    default: break;
    }
}

// ---- TvMemoEx

TvMemoEx::TvMemoEx(TComponent* AOwner)
    : TMemo(AOwner), TvMemoHighlighting(this, true),
      FCommands(std::make_unique<TvMemoCommands>(
          this, [this] { return !ReadOnly(); }, [this] { return !ReadOnly(); }))
{
    // Both callbacks are !ReadOnly(), so a read-only memo refuses Undo, Cut, Paste, Delete and
    // Load.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvMemoEx::~TvMemoEx() = default;

void TvMemoEx::Loaded()
{
    TMemo::Loaded();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvMemoEx::Change()
{
    TMemo::Change();
    // The highlights follow every text change, after the base handling.
    UpdateHighlights();
}
