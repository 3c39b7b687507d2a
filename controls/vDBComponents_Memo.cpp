/*
 * Implements the data-aware memo and the text function behind its format commands. TvDBMemo keeps
 * a second data link whose notifications both run UpdateState. UpdateState re-binds the caption
 * label, gives the memo its own colour only while the record is edited and writable, and shows or
 * hides it from the field. ColorChanged tells these state paints apart from colours set from
 * outside by the FApplyingStateColor flag. FormatMemoText works on a copy of the text and returns
 * the new text and caret without touching any memo, so the caller decides when to apply it.
 */
#include "controls/vDBComponents_Memo.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/FormLoader.h"

#include <algorithm>

// ---- TvDBMemo ------------------------------------------------------------------------------------------------------

TvDBMemo::TvDBMemo(TComponent* AOwner)
    : TDBMemo(AOwner)
{
    // Whatever colour the memo has at creation is the editing colour until ColorChanged records
    // another.
    FOldColor = Color();
    SetScrollBars(ssVertical);
    const TNotifyEvent Update = [this](TObject* Sender) { UpdateState(Sender); };
    // The same handler serves both notifications the link is given, so any change it reports
    // repaints the memo and re-binds the label.
    FStateLink = std::make_unique<TvDataLink>(Update, Update, nullptr);
    FDBEditLabel = new TDBBoundLabel(this);
    FDBEditLabel->StoreVisible();
    // Commands that change the text put the record into edit state first, as typing does.
    FCommands = std::make_unique<TvMemoCommands>(
        this, [this] { return !ReadOnlyNow() && FieldLinkEdit(*DataLink()); }, [this] { return !ReadOnlyNow(); });
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBMemo::~TvDBMemo()
{
    // Released here, before the remaining members go, so its notifications can no longer reach
    // UpdateState while the rest of the memo is torn down.
    FStateLink.reset();
}

void TvDBMemo::Loaded()
{
    TDBMemo::Loaded();
    // The binding is applied again once every property is read, so the state link, colour and
    // label match the final source and field whatever order the loader set them in.
    SetDataSource(DataSource(), DataField());
    if (FDBEditLabel)
        FDBEditLabel->StoreVisible();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvDBMemo::SetDataSource(TDataSource* ADataSource, const QString& ADataField)
{
    // Each half is passed on only when it differs, so an unchanged binding does not rebind the
    // base memo.
    if (ADataSource != DataSource())
        TDBMemo::SetDataSource(ADataSource);
    if (ADataField != DataField())
        SetDataField(ADataField);
    // The state link always follows the same source, and the colour is repainted even when nothing
    // changed.
    FStateLink->SetDataSource(ADataSource);
    UpdateState(nullptr);
}

void TvDBMemo::SetDataSource(TDataSource* Value)
{
    // Keeps the current field, so a source set on its own also moves the state link.
    SetDataSource(Value, DataField());
}

void TvDBMemo::SetDataField(const QString& Value)
{
    TDBMemo::SetDataField(Value);
    RenameByDefaultPrefix(this, FDefaultPrefix, Value);
    // Another field may be read-only where the last one was not: the colour and the buttons follow at once.
    UpdateState(nullptr);
}

void TvDBMemo::SetDefaultPrefix(const QString& Value)
{
    FDefaultPrefix = Value;
    RenameByDefaultPrefix(this, FDefaultPrefix, DataField());
}

void TvDBMemo::SetReadOnly(bool V)
{
    TDBMemo::SetReadOnly(V);
    UpdateState(nullptr);
}

bool TvDBMemo::ReadOnlyNow() const
{
    // Without a field, only the memo's own flag counts.
    return ReadOnly() || (Field() && !Field()->CanModify());
}

void TvDBMemo::UpdateState(TObject* Sender)
{
    (void)Sender;
    if (FDBEditLabel)
        FDBEditLabel->SetField(DataSource(), DataField());
    // At design time only the label follows; colour and visibility stay as the designer set them.
    if (ComponentState() & csDesigning)
        return;
    // The flag keeps ColorChanged from taking the state colour as the editing colour. For example,
    // a memo set to yellow is painted clBtnFace outside edit state, FOldColor stays yellow, and
    // yellow returns on the next edit.
    FApplyingStateColor = true;
    SetColor(FStateLink->Editing() && !ReadOnlyNow() ? FOldColor : FReadOnlyColor);
    FApplyingStateColor = false;
    SetVisibilityFromField(this, DataSource(), DataField());
}

void TvDBMemo::ColorChanged()
{
    // The colour the memo shows while the record is edited is the last one set from outside.
    if (!FApplyingStateColor)
        FOldColor = Color();
    TDBMemo::ColorChanged();
}

void TvDBMemo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TDBMemo::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FDBEditLabel)
        FDBEditLabel->UpdatePosition(false);
}

void TvDBMemo::SetParent(TWinControl* AParent)
{
    TDBMemo::SetParent(AParent);
    if (FDBEditLabel) {
        FDBEditLabel->SetParent(AParent);
        FDBEditLabel->UpdatePosition(false);
    }
}

void TvDBMemo::ChangeScale(int M, int D)
{
    TDBMemo::ChangeScale(M, D);
    // A zero divisor leaves the ratio as it is. For example, rescales of 3/2 and then 4/3 give 1.5
    // and then 2.0.
    if (D != 0)
        FScaleRatio = FScaleRatio * M / D;
}

void TvDBMemo::EnabledChanged()
{
    TDBMemo::EnabledChanged();
    if (FDBEditLabel)
        FDBEditLabel->SetEnabled(Enabled());
}

void TvDBMemo::VisibleChanged()
{
    TDBMemo::VisibleChanged();
    if (FDBEditLabel)
        FDBEditLabel->ChangeVisible(Visible());
}

void TvDBMemo::KeyDown(Word& Key, TShiftState Shift)
{
    // A record that cannot be changed is no error of the key: it does nothing.
    if (Key == VK_DELETE && (!DataLink()->CanModify() || !FStateLink->Edit()))
        Key = 0;
    TDBMemo::KeyDown(Key, Shift);
}

void TvDBMemo::DoExit()
{
    // The typed text reaches the field first, so that the check sees what the user left.
    WriteOnExit();
    VelmoCompConfig.vDBComponentsCfg.DoExitControl(this, Field());
    TMemo::DoExit();
}

// ---- format marks --------------------------------------------------------------------------------------------------

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString LinkTemplate = QStringLiteral("<A href=...>text</A>");

// One format's opening and closing mark. FormatMemoText indexes the tables by FormatID minus 1, or
// minus 11 for the list kinds.
struct TMarks {
    const char* Open;
    const char* Close;
};
// Bold, italic and underline.
constexpr TMarks RtfMarks[] = {{"\\b ", "\\b0 "}, {"\\i ", "\\i0 "}, {"\\ul ", "\\ul0 "}};
// Same order as RtfMarks, so one index picks the same format in both.
constexpr TMarks HtmlMarks[] = {{"<B>", "</B>"}, {"<I>", "</I>"}, {"<U>", "</U>"}};
// Unnumbered list, numbered list, item.
constexpr TMarks HtmlListMarks[] = {{"<UL>", "</UL>"}, {"<OL>", "</OL>"}, {"<LI>", "</LI>"}};

// The lines of S as a string list takes them: a break at the very end starts no further line.
QStringList TextLines(const QString& S)
{
    // CR LF becomes LF before the split. For example, "a\r\nb\r\n" gives "a", "b" and a last empty
    // entry that is dropped; an empty S gives no lines.
    QStringList L = QString(S).replace(CrLf, QStringLiteral("\n")).split(u'\n');
    if (L.last().isEmpty())
        L.removeLast();
    return L;
}

QString ListOf(const QString& Selection, int ListKind)
{
    const QString Item = QLatin1String(HtmlListMarks[2].Open), ItemEnd = QLatin1String(HtmlListMarks[2].Close);
    // A selection without a line break becomes one item with no list marks around it.
    if (!Selection.contains(u'\n') && !Selection.contains(u'\r'))
        return Item + Selection + ItemEnd;
    // For example, "x\r\ny" with ListKind 1 gives "<OL>", "<LI>x</LI>", "<LI>y</LI>" and "</OL>",
    // each followed by CR LF.
    QString R = QLatin1String(HtmlListMarks[ListKind].Open) + CrLf;
    for (const QString& Line : TextLines(Selection))
        R += Item + Line + ItemEnd + CrLf;
    return R + QLatin1String(HtmlListMarks[ListKind].Close) + CrLf;
}

QString WithLineEnds(const QString& Text)
{
    const QString Br = QStringLiteral("<br>");
    QString R;
    for (QString Line : TextLines(Text)) {
        // The check ignores trailing blanks and case, so "b<BR> " is left alone. Every line, the
        // last included, ends with CR LF in the result.
        if (!Line.trimmed().endsWith(Br, Qt::CaseInsensitive))
            Line += Br;
        R += Line + CrLf;
    }
    return R;
}

QString WithoutMarks(QString Text, TFormatType Kind)
{
    QStringList Marks;
    for (const TMarks& M : Kind == ftHTML ? HtmlMarks : RtfMarks)
        Marks << QLatin1String(M.Open) << QLatin1String(M.Close);
    if (Kind == ftHTML) {
        for (const TMarks& M : HtmlListMarks)
            Marks << QLatin1String(M.Open) << QLatin1String(M.Close);
        Marks << QStringLiteral("<br>") << QStringLiteral("<hr>") << LinkTemplate;
    } else {
        Marks << QStringLiteral("\\page ");
    }
    // Each mark is removed everywhere, regardless of case. The link template goes only in its
    // unchanged form, so a link edited after insertion stays.
    for (const QString& M : Marks)
        Text.remove(M, Qt::CaseInsensitive);
    return Text;
}

} // namespace

std::optional<TMemoFormatEdit> FormatMemoText(const QString& Text, int SelStart, int SelLength, TFormatType Kind,
                                              int FormatID)
{
    const int Size = static_cast<int>(Text.size());
    // The selection is forced inside the text. With 10 characters, SelStart 12 gives S 10 and L 0;
    // SelStart 4 with SelLength 20 gives L 6.
    const int S = std::clamp(SelStart, 0, Size);
    int L = std::clamp(SelLength, 0, Size - S);
    // The selection is replaced by By, and the caret lands just after the inserted text.
    auto Replaced = [&](const QString& By) {
        return TMemoFormatEdit {Text.left(S) + By + Text.mid(S + L), S + static_cast<int>(By.size())};
    };
    switch (FormatID) {
    case 1:
    case 2:
    case 3: {
        // A blank at the selection's end stays outside the marks.
        if (L > 0 && Text.at(S + L - 1) == u' ')
            --L;
        const TMarks& M = (Kind == ftHTML ? HtmlMarks : RtfMarks)[FormatID - 1];
        return Replaced(QLatin1String(M.Open) + Text.mid(S, L) + QLatin1String(M.Close));
    }
    case 11:
    // FormatID minus 11 picks the unnumbered (0) or numbered (1) list.
    case 12: return Replaced(ListOf(Text.mid(S, L), FormatID - 11));
    case 21:
    case 22:
    case 24:
    case 31: {
        // The selection is dropped to zero length, so the selected text stays, the mark goes
        // before it and the caret follows the mark.
        L = 0;
        const QString Mark = FormatID == 21   ? QStringLiteral("\\page ")
                             : FormatID == 22 ? QStringLiteral("<br>")
                             : FormatID == 24 ? QStringLiteral("<hr>")
                                              : LinkTemplate;
        return Replaced(Mark);
    }
    case 23: {
        // The whole text is rewritten whatever the selection; the caret keeps S, cut to the new
        // length.
        const QString R = WithLineEnds(Text);
        return TMemoFormatEdit {R, std::min(S, static_cast<int>(R.size()))};
    }
    case 99: {
        const QString R = WithoutMarks(Text, Kind);
        return TMemoFormatEdit {R, std::min(S, static_cast<int>(R.size()))};
    }
    // No change at all, not even of the caret.
    default: return std::nullopt;
    }
}

void RegisterDBMemoClasses()
{
    RegisterComponentClass<TvDBMemo>(QStringLiteral("TvDBMemo"));
    RegisterComponentClass<TvDBMemoEx>(QStringLiteral("TvDBMemoEx"));
}
