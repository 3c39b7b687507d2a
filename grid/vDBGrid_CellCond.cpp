// Conditional cell formatting: the rules are visited in order for every painted cell; a rule's own result is kept
// for the row of the grid's record window it was computed for, so the other cells of that row reuse it, and every
// repaint request of the grid drops the kept results.
#include "grid/vDBGrid_CellCond.h"

#include "base/PropSaveFile.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QTimer>

namespace {

// Date-time fields count as numbers here, so Evaluate compares them through AsFloat against a date
// turned into a double.
bool IsNumberOrDate(const TField* F)
{
    return dynamic_cast<const TNumericField*>(F) || IsDateTimeField(F);
}

// "1", or "Yes" or any beginning of it, in any case.
bool IsYes(const QString& Text)
{
    // Text is matched against the resource word's first Text.size() characters: "ye" is compared
    // with the word's first two letters, while a Text longer than the word is compared with the
    // whole word and so fails.
    const QString Yes = LoadResString(TResText::ConditionYes);
    return Text.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0
        || Yes.left(static_cast<int>(Text.size())).compare(Text, Qt::CaseInsensitive) == 0;
}

// Turns a three-way comparison into the operator's truth, e.g. C = -3 with cpoLessOrEq gives true;
// the start, contain and always operators give false here.
bool CompareResult(TCellParamsCondOperators Op, int C)
{
    switch (Op) {
    case cpoEqual: return C == 0;
    case cpoLess: return C < 0;
    case cpoLessOrEq: return C <= 0;
    case cpoGreater: return C > 0;
    case cpoGreaterOrEq: return C >= 0;
    case cpoNotEqual: return C != 0;
    default: return false;
    }
}

} // namespace

// Clearing DS makes DataSet() follow the grid from now on, so only one of the two links is in use.
void TCellParamsCondList::LinkGrid(TvDBGrid* Grid)
{
    Gr = Grid;
    DS = nullptr;
}

// With no grid, GetFieldCond skips the grid's option and the per-row cache, and AggregateValue has
// no summaries to read.
void TCellParamsCondList::LinkDataset(TDataSet* DataSet)
{
    Gr = nullptr;
    DS = DataSet;
}

// Sets every rule back to -1, the header's "none" mark, so each rule is evaluated afresh on its
// next cell.
void TCellParamsCondList::ResetCond()
{
    for (auto& C : FItems)
        C->LastRecNo = -1;
}

// Each rule is heap-owned by the list, so the returned pointer stays valid while the vector grows,
// until Delete or Clear removes it.
TCellParamsCond* TCellParamsCondList::Add()
{
    FItems.push_back(std::make_unique<TCellParamsCond>());
    return FItems.back().get();
}

void TCellParamsCondList::Delete(int Index)
{
    // An index out of range is ignored without an error.
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

TDataSet* TCellParamsCondList::DataSet() const
{
    // The dataset is fetched through the grid on every call, so a grid relinked to another data
    // source is followed; an unlinked grid gives null.
    if (Gr)
        return Gr->IsDatasetLinked() ? Gr->DataSource()->DataSet() : nullptr;
    return DS;
}

// ---- evaluation

void TCellParamsCondList::GetFieldCond(TField* Field, TFont* AFont, TColor& Background, TDataImageDef& DataImageDef,
                                       bool, bool Highlight, bool RefreshCond)
{
    TDataSet* Data = DataSet();
    // Leaves the font, background and image untouched when the grid's option is off or there is no
    // active dataset.
    if ((Gr && !Gr->OptionsEx2()->CellCondition()->Active()) || !Data || !Data->Active())
        return;
    // Starting at cpaSet means the first rule's result is not combined with anything.
    TCellParamsCondActions PrevAction = cpaSet;
    bool PrevResult = true;
    // A rule switched off (or failing now) keeps its place in its chain as a false one and applies nothing: its
    // neighbours never join into one rule.
    const auto Chain = [&](const TCellParamsCond& C, bool R) {
        // A rule's Action says how the next rule joins it. With A (AND) true, B (OR) false and C
        // (Set) true: after B the chain is false, and C gives false || true = true.
        if (PrevAction == cpaAND)
            R = PrevResult && R;
        else if (PrevAction == cpaOR)
            R = PrevResult || R;
        PrevAction = C.Action;
        PrevResult = R;
        return R;
    };
    for (auto& Item : FItems) {
        TCellParamsCond& C = *Item;
        TField* F = nullptr;
        bool R = false;
        if (!C.Deactive) {
            try {
                F = Data->FieldByName(C.FieldName);
                // Set before the operator test, so an always rule is true without any evaluation.
                R = true;
                if (C.CondOperator != cpoAllways) {
                    // The cache is used only with a grid, and only when the grid's active record
                    // is the one the rule last ran for.
                    if (!RefreshCond && Gr && Gr->DataLink()->ActiveRecord() == C.LastRecNo)
                        R = C.LastResult;
                    else {
                        R = Evaluate(C, F);
                        // Without a grid -1 is stored, which matches no cached row, so such rules
                        // are always evaluated.
                        C.LastRecNo = Gr ? Gr->DataLink()->ActiveRecord() : -1;
                        C.LastResult = R;
                    }
                }
            } catch (const std::exception& E) {
                // A missing field or a failing evaluation switches the rule off for good; it still
                // counts as false in its chain.
                Deactivate(C, E);
                R = false;
            }
        }
        // Strictly from left to right: AND binds no tighter than OR.
        R = Chain(C, R);
        // AND and OR rules only feed the chain; a true Set rule is the one that applies its
        // formatting.
        if (C.Deactive || C.Action != cpaSet || !R)
            continue;
        // A whole-row rule formats every cell of the row; any other rule formats only the cell of
        // its own field.
        if (C.WholeRow || F == Field) {
            // On a highlighted cell the colours are kept, but boldness and the image still apply.
            if (!Highlight && C.FontColor != clNone)
                AFont->SetColor(C.FontColor);
            if (!Highlight && C.BkColor != clNone)
                Background = C.BkColor;
            if (C.Bold)
                AFont->SetStyle(AFont->Style() | fsBold);
            // A later true rule overrides the image and colours of an earlier one unless
            // StopIfTrue ends the loop first.
            DataImageDef = C.ImageDef;
        }
        if (C.StopIfTrue)
            break;
    }
}

// The rule is skipped from now on; the user is told once the painting is over, never from inside it.
void TCellParamsCondList::Deactivate(TCellParamsCond& C, const std::exception& E)
{
    // Marked before the dialog is queued, so repaints that happen before the dialog shows already
    // skip the rule.
    C.Deactive = true;
    C.ErrorDesc = QString::fromUtf8(E.what());
    const QString Title = Format(LoadResString(TResText::InvalidCondition), {C.FieldName});
    const Exception Copy(C.ErrorDesc);
    // A zero-delay timer runs the dialog from the event loop after painting; the title and
    // exception are captured by value because the rule may be gone by then.
    QTimer::singleShot(0, [Title, Copy] {
        const TvDlgTopic Topic(QStringLiteral("Cell colours"));
        ShowExceptionDlg(Title, Copy, false);
    });
}

bool TCellParamsCondList::AggregateValue(const QString& Expression, double& NumValue, QString& Text)
{
    // For "AVG(Price)" the field name is "Price"; any expression without a name in parentheses is
    // not an aggregate.
    const QString FieldName = GetTextBetween(QStringLiteral("("), QStringLiteral(")"), Expression, false, true);
    if (FieldName.isEmpty() || !Gr)
        return false;
    TField* F = DataSet()->FieldByName(FieldName);
    TSummaryResults Res = Gr->SummaryResults(F, false);
    // The second form of the summary is asked for only when the first gives no field.
    if (!Res.Field)
        Res = Gr->SummaryResults(F, true);
    if (!Res.Field)
        return false;
    // Trimmed and upper-cased, so " avg (Price)" picks AVG as well.
    const QString Name = GetToken(Expression, QStringLiteral("("), 1, false).trimmed().toUpper();
    const struct {
        const char* Name;
        double Value;
    } Values[] = {{"SUM", Res.Sum},
                  {"MIN", Res.Min},
                  {"MAX", Res.Max},
                  {"AVG", Res.Avg},
                  {"COUNTVAL", static_cast<double>(Res.CountValues)},
                  {"COUNTNULL", static_cast<double>(Res.CountEmpty)},
                  {"COUNTALL", static_cast<double>(Res.CountValues + Res.CountEmpty)}};
    for (const auto& V : Values)
        if (Name == QLatin1String(V.Name)) {
            NumValue = V.Value;
            Text = FloatToStr(V.Value);
            return true;
        }
    // An unknown aggregate name returns false, and Evaluate then reads the expression as a field
    // name.
    return false;
}

bool TCellParamsCondList::Evaluate(const TCellParamsCond& C, TField* F)
{
    double NumValue = 0;
    bool BoolValue = false;
    QString Text = C.Value;
    TDataSet* Data = DataSet();
    if (C.Value.startsWith(u'=')) {
        // At most 254 characters after the "=" are used.
        const QString E = C.Value.mid(1, 254);
        if (E.compare(QLatin1String("$Date"), Qt::CaseInsensitive) == 0) {
            NumValue = static_cast<double>(Date());
            Text = DateToStr(Date());
        }
        else if (!AggregateValue(E, NumValue, Text)) {
            // A value that fails to convert leaves the number at 0 or the boolean false, while the
            // field's text is still taken.
            TField* G = Data->FieldByName(E);
            try {
                if (IsDateTimeField(G))
                    NumValue = static_cast<double>(G->AsDateTime());
                else if (dynamic_cast<const TBooleanField*>(G))
                    BoolValue = G->AsBoolean();
                else if (dynamic_cast<const TNumericField*>(G))
                    NumValue = G->AsFloat();
            } catch (const EConvertError&) {
            }
            Text = G->AsString();
        }
    }
    else {
        // A literal is parsed as a date for date fields and as a number otherwise; text that does
        // not parse counts as 0.
        if (IsDateTimeField(F)) {
            TDateTime D = 0;
            NumValue = TryStrToDate(Text, D) ? static_cast<double>(D) : 0;
        }
        else if (!TryStrToFloat(Text, NumValue))
            NumValue = 0;
        if (dynamic_cast<const TBooleanField*>(F))
            BoolValue = IsYes(Text);
    }
    // With a null field or empty value only equal and not equal can be true: an empty value equals
    // a null field, and "5" is not equal to a null field.
    if (F->IsNull() || Text.isEmpty()) {
        if (C.CondOperator == cpoEqual)
            return Text.isEmpty() && F->IsNull();
        if (C.CondOperator == cpoNotEqual)
            return !Text.isEmpty() || !F->IsNull();
        return false;
    }
    if (IsNumberOrDate(F))
        return CompareResult(C.CondOperator, CompareValue(F->AsFloat(), NumValue, 1E-15));
    if (dynamic_cast<const TBooleanField*>(F))
        return C.CondOperator == cpoEqual ? F->AsBoolean() == BoolValue : F->AsBoolean() != BoolValue;
    const QString S = F->AsString();
    // Equality, start and contain ignore case, but the ordering operators do not: "apple" is
    // greater than "Banana", since 'a' (97) comes after 'B' (66).
    switch (C.CondOperator) {
    case cpoEqual: return S.compare(Text, Qt::CaseInsensitive) == 0;
    case cpoNotEqual: return S.compare(Text, Qt::CaseInsensitive) != 0;
    case cpoStart: return S.startsWith(Text, Qt::CaseInsensitive);
    case cpoNotStart: return !S.startsWith(Text, Qt::CaseInsensitive);
    case cpoContain: return S.toUpper().contains(Text.toUpper());
    case cpoNotContain: return !S.toUpper().contains(Text.toUpper());
    default: return CompareResult(C.CondOperator, S.compare(Text, Qt::CaseSensitive));
    }
}

// ---- settings

QString TCellParamsCondList::CellParamKey(const QString& Key, int Index)
{
    // For example "Form1.Grid1" and 0 give "Form1.Grid1.CellParamsCond0".
    return Key + QStringLiteral(".CellParamsCond") + QString::number(Index);
}

void TCellParamsCondList::ReadFrom(TPropSaveFile* PSFile, const QString& Key)
{
    const int N = PSFile->ReadInteger(Key, QStringLiteral("CellParamsCondCount"), 0, 0, MaxStoredCount);
    // No count, or one read as 0, keeps the current rules instead of clearing them.
    if (N <= 0)
        return;
    // The existing rules are cleared only once a usable count has been read.
    Clear();
    for (int I = 0; I < N; ++I) {
        const QString S = CellParamKey(Key, I);
        // A count above its sections (a damaged or older store) makes no empty rules, and a rule whose operator
        // or action is none of ours is left out rather than guessed.
        const int Op = PSFile->ReadInteger(S, QStringLiteral("Operator"), 0);
        const int Action = PSFile->ReadInteger(S, QStringLiteral("Action"), 0);
        if (!PSFile->SectionExists(S) || Op < cpoEqual || Op > cpoAllways || Action < cpaSet || Action > cpaOR)
            continue;
        TCellParamsCond* C = Add();
        C->FieldName = PSFile->ReadString(S, QStringLiteral("Field"), QString());
        C->CondOperator = static_cast<TCellParamsCondOperators>(Op);
        C->Value = PSFile->ReadString(S, QStringLiteral("Value"), QString());
        C->Action = static_cast<TCellParamsCondActions>(Action);
        C->FontColor = PSFile->ReadInteger(S, QStringLiteral("FontColor"), clNone);
        C->BkColor = PSFile->ReadInteger(S, QStringLiteral("BkColor"), clNone);
        C->Bold = PSFile->ReadBool(S, QStringLiteral("Bold"), false);
        C->WholeRow = PSFile->ReadBool(S, QStringLiteral("WholeRow"), false);
        C->ImageDef.UseDataImage = PSFile->ReadBool(S, QStringLiteral("UseDataImage"), false);
        C->ImageDef.ImageIndex = PSFile->ReadInteger(S, QStringLiteral("ImageIndex"), -1);
        C->ImageDef.ImageAlignment = PSFile->ReadString(S, QStringLiteral("ImageAlignment"), QString());
        C->ImageDef.ShowText = PSFile->ReadString(S, QStringLiteral("ShowText"), QString());
        C->StopIfTrue = PSFile->ReadBool(S, QStringLiteral("StopIfTrue"), false);
        C->Deactive = PSFile->ReadBool(S, QStringLiteral("Deactive"), false);
        C->LastRecNo = 0;
    }
}

void TCellParamsCondList::WriteTo(TPropSaveFile* PSFile, const QString& Key) const
{
    // The count written is always the current list size, and the sections are numbered from 0 up
    // to it.
    PSFile->WriteInteger(Key, QStringLiteral("CellParamsCondCount"), Count());
    for (int I = 0; I < Count(); ++I) {
        const TCellParamsCond& C = *Items(I);
        const QString S = CellParamKey(Key, I);
        PSFile->WriteString(S, QStringLiteral("Field"), C.FieldName);
        PSFile->WriteInteger(S, QStringLiteral("Operator"), C.CondOperator);
        PSFile->WriteString(S, QStringLiteral("Value"), C.Value);
        PSFile->WriteInteger(S, QStringLiteral("Action"), C.Action);
        PSFile->WriteInteger(S, QStringLiteral("FontColor"), C.FontColor);
        PSFile->WriteInteger(S, QStringLiteral("BkColor"), C.BkColor);
        PSFile->WriteBool(S, QStringLiteral("Bold"), C.Bold);
        PSFile->WriteBool(S, QStringLiteral("WholeRow"), C.WholeRow);
        PSFile->WriteBool(S, QStringLiteral("UseDataImage"), C.ImageDef.UseDataImage);
        PSFile->WriteInteger(S, QStringLiteral("ImageIndex"), C.ImageDef.ImageIndex);
        PSFile->WriteString(S, QStringLiteral("ImageAlignment"), C.ImageDef.ImageAlignment);
        PSFile->WriteString(S, QStringLiteral("ShowText"), C.ImageDef.ShowText);
        PSFile->WriteBool(S, QStringLiteral("StopIfTrue"), C.StopIfTrue);
        PSFile->WriteBool(S, QStringLiteral("Deactive"), C.Deactive);
    }
}

void TCellParamsCondList::EraseFrom(TPropSaveFile* PSFile, const QString& Key) const
{
    // Removes one section per rule now in the list, using the names that WriteTo gives them.
    for (int I = 0; I < Count(); ++I)
        PSFile->EraseSection(CellParamKey(Key, I));
}

QString TCellParamsCondList::DefaultKey() const
{
    if (!Gr)
        return QString();
    const TComponent* Owner = Gr->Owner();
    // A grid without an owner gives a key that starts with the dot, such as ".Grid1".
    return (Owner ? Owner->Name() : QString()) + u'.' + Gr->Name();
}

void TCellParamsCondList::LoadFromIniContent(const TStrings* IniContent, const QString& GridKey)
{
    const QString Key = GridKey.isEmpty() ? DefaultKey() : GridKey;
    TPropSaveFile Store;
    Store.SetDisableAll(true);
    Store.SetStrings(IniContent);
    ReadFrom(&Store, Key);
    // Loaded rules switch the grid's option on quietly so that they show on the next paint.
    if (Gr && Count() > 0)
        Gr->OptionsEx2()->CellCondition()->SetActiveQuietly(true);
    if (Gr)
        Gr->Invalidate();
}

void TCellParamsCondList::StoreToIniContent(TStrings* IniContent, const QString& GridKey)
{
    const QString Key = GridKey.isEmpty() ? DefaultKey() : GridKey;
    TPropSaveFile Store;
    Store.SetDisableAll(true);
    Store.SetStrings(IniContent);
    WriteTo(&Store, Key);
    // The store was filled from IniContent, so its other sections are kept when the content is
    // replaced by the store's full text.
    IniContent->Clear();
    Store.GetStrings(IniContent);
    if (Gr)
        Gr->Invalidate();
}
