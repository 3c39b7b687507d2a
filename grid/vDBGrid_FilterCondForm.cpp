/*
 * Builds one filter comparison for a grid column in a modal dialog with a number, a text and a
 * date page. InitCond resets the result and picks the page from the field's type. FormShow, the
 * sign lists and the value edits keep the second-value controls and the Ok button matched to the
 * chosen sign. btOkClick turns the active page into Condition and FilterString. Period menu items,
 * wired in FormCreate, fill both date pickers through the static PeriodRange.
 */
#include "grid/vDBGrid_FilterCondForm.h"

#include "base/PropSaveMain.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_EditNum.h"
#include "controls/vdbtool.h"
#include "grid/GridTypedText.h"
#include "grid/vDBGrid.h"
#include "platform/db/Fields.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cmath>

// Created through CreateFormOnce and freed through FreeFormOnce by the column filter list when it
// opens this dialog.
TvDBGridFilterCondForm* vDBGridFilterCondForm = nullptr;

namespace {

// Index of the between sign in the number list, after the six NumOperators at indices 0 to 5;
// DatePeriod likewise follows the three DateOperators.
enum { NumBetween = 6 };
enum { DatePeriod = 3 };

const char* const NumOperators[] = {"=", "<>", ">", ">=", "<", "<="};
const char* const DateOperators[] = {"=", "<", ">"};

// 23:59:59.999, the time the last day of a period carries in the picker.
constexpr double EndOfDay = (24.0 * 3600 * 1000 - 1) / (24.0 * 3600 * 1000);

TFilterTerm::TCompare CompareOf(const char* Op)
{
    TFilterTerm::TCompare C = TFilterTerm::fcEq;
    TFilterTerm::CompareOf(QLatin1String(Op), C);
    return C;
}

// From <= the field <= To.
TGridCondition RangeCondition(const TField* F, const QVariant& From, const QVariant& To)
{
    // Both bounds are inclusive and must hold together. The values are not swapped, so From has to
    // be the lower one for any record to match.
    return TGridCondition::Of(TFilterTerm::All({TFilterTerm::Compare(F->FieldName(), TFilterTerm::fcGe, From),
                                                TFilterTerm::Compare(F->FieldName(), TFilterTerm::fcLe, To)}),
                              F->DataSet());
}

TGridCondition CompareCondition(const TField* F, const char* Op, const QVariant& Value)
{
    return TGridCondition::Of(TFilterTerm::Compare(F->FieldName(), CompareOf(Op), Value), F->DataSet());
}

// Counts months from year zero so that months outside 1..12 roll into the next or previous year:
// Year 10 with Month 13 gives Total 132, so 1 January of year 11; Month 0 gives Total 119, so 1
// December of year 9.
TDateTime MonthStart(int Year, int Month)
{
    const int Total = Year * 12 + (Month - 1);
    return EncodeDate(Total / 12, Total % 12 + 1, 1);
}

// The last day of the month Months after the month of From.
TDateTime MonthEnd(TDateTime From, int Months)
{
    int Y = 0, M = 0, D = 0;
    DecodeDate(From, Y, M, D);
    // The day before the first of the following month, at 23:59:59.999: a From in February of a
    // leap year with Months 0 gives MonthStart(Y, 3) - 1, so 29 February at the end of the day.
    return MonthStart(Y, M + Months + 1) - 1 + EndOfDay;
}

// The first month of the span of Length months (3 a quarter, 6 a half-year, 12 a year) that holds Month.
int SpanStart(int Month, int Length)
{
    // Integer division rounds down to the start of the span: Month 8 gives July with Length 3 or
    // 6, and January with Length 12.
    return (Month - 1) / Length * Length + 1;
}

} // namespace

// Binds members and handlers by name before BuildForm loads the form, so these names must match
// the ones in the form resource.
TvDBGridFilterCondForm::TvDBGridFilterCondForm(TComponent* AOwner)
    : TvDlgBaseForm(AOwner, TInheritedBuild {})
{
    TFormBindings B = BaseBindings();
    B.Field(QStringLiteral("pc"), pc);
    B.Field(QStringLiteral("tsNum"), tsNum);
    B.Field(QStringLiteral("tsText"), tsText);
    B.Field(QStringLiteral("tsDate"), tsDate);
    B.Field(QStringLiteral("lbSignNum_nostore"), lbSignNum_nostore);
    B.Field(QStringLiteral("lbSignText_nostore"), lbSignText_nostore);
    B.Field(QStringLiteral("lbSignDate_nostore"), lbSignDate_nostore);
    B.Field(QStringLiteral("lblValNum1"), lblValNum1);
    B.Field(QStringLiteral("lblValNum2"), lblValNum2);
    B.Field(QStringLiteral("eValNum1"), eValNum1);
    B.Field(QStringLiteral("eValNum2"), eValNum2);
    B.Field(QStringLiteral("cbValText1_nostore"), cbValText1_nostore);
    B.Field(QStringLiteral("lblValDate1"), lblValDate1);
    B.Field(QStringLiteral("lblValDate2"), lblValDate2);
    B.Field(QStringLiteral("eValDate1"), eValDate1);
    B.Field(QStringLiteral("eValDate2"), eValDate2);
    B.Field(QStringLiteral("btPeriod"), btPeriod);
    B.Field(QStringLiteral("pmPeriod"), pmPeriod);
    B.Handler(QStringLiteral("FormCreate"), this, &TvDBGridFilterCondForm::FormCreate);
    B.Handler(QStringLiteral("FormShow"), this, &TvDBGridFilterCondForm::FormShow);
    B.Handler(QStringLiteral("btOkClick"), this, &TvDBGridFilterCondForm::btOkClick);
    B.Handler(QStringLiteral("lbSignNum_nostoreClick"), this, &TvDBGridFilterCondForm::lbSignNum_nostoreClick);
    B.Handler(QStringLiteral("lbSignDate_nostoreClick"), this, &TvDBGridFilterCondForm::lbSignDate_nostoreClick);
    B.Handler(QStringLiteral("cbValText1_nostoreChange"), this, &TvDBGridFilterCondForm::cbValText1_nostoreChange);
    B.Handler(QStringLiteral("eValNum1Change"), this, &TvDBGridFilterCondForm::eValNum1Change);
    BuildForm(QStringLiteral(":/forms/vDBGrid_FilterCondForm.form"), B);
}

// Walks the menu two levels deep and gives each second-level item the period handler. Year items
// show the current year plus their tag, so a tag of -1 shows last year's number. Month items with
// a tag from 1 to 12 show that month's long local name.
void TvDBGridFilterCondForm::FormCreate(TObject* Sender)
{
    TvDlgBaseForm::FormCreate(Sender);
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(Date(), Year, Month, Day);
    TMenuItem* Root = pmPeriod->Items();
    for (int i = 0; i < Root->Count(); ++i) {
        TMenuItem* Group = Root->Items(i);
        for (int j = 0; j < Group->Count(); ++j) {
            TMenuItem* It = Group->Items(j);
            It->OnClick = [this](TObject* S) { mnPeriodClick(S); };
            if (It->Name().startsWith(QLatin1String("aYear")))
                It->SetCaption(QString::number(Year + It->Tag()));
            else if (It->Name().startsWith(QLatin1String("aMonth")) && It->Tag() >= 1 && It->Tag() <= 12)
                It->SetCaption(FormatSettings.LongMonthNames[It->Tag() - 1]);
        }
    }
}

// Must run before the remembered entries are read, because it sets their key to the field name.
// The result is cleared so that closing without Ok hands back nothing. All tabs are hidden, so
// only the page chosen here can be used: numeric fields get numbers, date-time fields get dates
// and every other field gets text.
void TvDBGridFilterCondForm::InitCond(TvDBGrid* DBGrid, TField* DisplayField)
{
    Gr = DBGrid;
    Fld = DisplayField;
    SetCaption(Fld ? Fld->DisplayLabel() : QString());
    DlgPropSave->SetFormKey(Fld ? Fld->FieldName() : QString());
    Condition = {};
    FilterString.clear();
    for (TListBox* L : {lbSignNum_nostore, lbSignText_nostore, lbSignDate_nostore})
        L->SetItemIndex(0);
    for (TTabSheet* T : {tsNum, tsText, tsDate})
        T->SetTabVisible(false);
    if (dynamic_cast<const TNumericField*>(Fld))
        pc->SetActivePage(tsNum);
    else if (IsDateTimeField(Fld))
        pc->SetActivePage(tsDate);
    else
        pc->SetActivePage(tsText);
}

void TvDBGridFilterCondForm::SetTextValues(const QStringList& Values)
{
    cbValText1_nostore->Items()->SetStringList(Values);
}

// Runs after the remembered entries are restored, so visibility and the Ok button follow the
// restored sign and values. The date page always enables Ok.
void TvDBGridFilterCondForm::FormShow(TObject* Sender)
{
    TvDlgBaseForm::FormShow(Sender);
    UpdateValueControls();
    if (pc->ActivePage() == tsNum) {
        eValNum1Change(this);
        eValNum1->SetFocus();
    } else if (pc->ActivePage() == tsText) {
        cbValText1_nostoreChange(this);
        cbValText1_nostore->SetFocus();
    } else {
        btOk->SetEnabled(true);
        eValDate1->SetFocus();
    }
}

void TvDBGridFilterCondForm::UpdateValueControls()
{
    const bool Between = lbSignNum_nostore->ItemIndex() == NumBetween;
    lblValNum2->SetVisible(Between);
    eValNum2->SetVisible(Between);
    const bool Period = lbSignDate_nostore->ItemIndex() == DatePeriod;
    lblValDate2->SetVisible(Period);
    eValDate2->SetVisible(Period);
    btPeriod->SetVisible(Period);
}

void TvDBGridFilterCondForm::lbSignNum_nostoreClick(TObject*)
{
    UpdateValueControls();
    eValNum1Change(this);
}

void TvDBGridFilterCondForm::lbSignDate_nostoreClick(TObject*)
{
    UpdateValueControls();
}

void TvDBGridFilterCondForm::cbValText1_nostoreChange(TObject*)
{
    const int Sign = lbSignText_nostore->ItemIndex();
    // Only the begins and contains signs need text; equality with an empty text stays allowed.
    const bool Pattern = Sign == TGridTypedText::tcBegins || Sign == TGridTypedText::tcContains;
    btOk->SetEnabled(!(Pattern && cbValText1_nostore->Text().isEmpty()));
}

void TvDBGridFilterCondForm::eValNum1Change(TObject*)
{
    btOk->SetEnabled(!eValNum1->Text().isEmpty() && (!eValNum2->Visible() || !eValNum2->Text().isEmpty()));
}

TGridCondition TvDBGridFilterCondForm::NumberCondition() const
{
    const int Sign = lbSignNum_nostore->ItemIndex();
    const double V1 = eValNum1->Value();
    if (Sign == NumBetween)
        return RangeCondition(Fld, V1, eValNum2->Value());
    // An index outside 0..5, such as -1 when nothing is selected, is clamped to an operator, so -1
    // becomes "=".
    return CompareCondition(Fld, NumOperators[std::clamp(Sign, 0, 5)], V1);
}

// The typed text is a value: its wildcards, brackets and quotes stand for themselves.
TGridCondition TvDBGridFilterCondForm::TextCondition() const
{
    // Without a grid, the typed-text rules come from an empty filter set.
    const TGridTypedText Rules = Gr ? TGridTypedText::Of(*Gr->OptionsEx2()->Filters()) : TGridTypedText({});
    const int Sign = std::clamp(lbSignText_nostore->ItemIndex(), 0, int(TGridTypedText::tcContains));
    return Rules.TextCondition(Fld, TGridTypedText::TTextComparison(Sign), cbValText1_nostore->Text());
}

TGridCondition TvDBGridFilterCondForm::DateCondition() const
{
    const int Sign = lbSignDate_nostore->ItemIndex();
    // The text names the day only, and so does the term.
    const TDateTime D1 = std::floor(eValDate1->Date());
    if (Sign == DatePeriod)
        return RangeCondition(Fld, D1, std::floor(eValDate2->Date()));
    return CompareCondition(Fld, DateOperators[std::clamp(Sign, 0, 2)], D1);
}

void TvDBGridFilterCondForm::btOkClick(TObject*)
{
    if (!Fld)
        return;
    if (pc->ActivePage() == tsNum)
        Condition = NumberCondition();
    else if (pc->ActivePage() == tsText)
        Condition = TextCondition();
    else
        Condition = DateCondition();
    FilterString = Condition.Text();
}

// Today is truncated to midnight. Names starting with r count the tag in steps back or forward
// from today. Names starting with a take the tag as a number within the current year or month,
// except aYear, which adds the tag to the year as its caption does. Any other name leaves From and
// To as they were passed. Examples: rDay with tag -1 gives yesterday at both ends; rQuarter with
// tag -1 on 15 August gives 1 April to 30 June at the end of the day.
void TvDBGridFilterCondForm::PeriodRange(const QString& ItemName, int T, TDateTime Today, TDateTime& From,
                                         TDateTime& To)
{
    const TDateTime D = Trunc(Today);
    int Y = 0, M = 0, Day = 0;
    DecodeDate(D, Y, M, Day);
    auto Is = [&](const char* Prefix) { return ItemName.startsWith(QLatin1String(Prefix)); };
    if (Is("rDay")) {
        From = To = D + T;
    } else if (Is("aDay")) {
        From = To = T == 1 ? MonthStart(Y, M) : Trunc(MonthEnd(D, 0));
    } else if (Is("rWeek")) {
        // With DayOfWeek counting Sunday as 1, (DayOfWeek + 5) % 7 gives the days since Monday: a
        // Monday (2) gives 0 and a Sunday (1) gives 6. From is therefore that week's Monday moved
        // by T weeks, and To is the following Sunday at the end of the day.
        From = D - (DayOfWeek(D) + 5) % 7 + 7 * T;
        To = From + 6 + EndOfDay;
    } else if (Is("rMonth") || Is("aMonth")) {
        From = Is("rMonth") ? MonthStart(Y, M + T) : MonthStart(Y, T);
        To = MonthEnd(From, 0);
    } else if (Is("rQuarter") || Is("aQuarter")) {
        From = Is("rQuarter") ? MonthStart(Y, SpanStart(M, 3) + 3 * T) : MonthStart(Y, 3 * (T - 1) + 1);
        To = MonthEnd(From, 2);
    } else if (Is("rHalf") || Is("aHalf")) {
        From = Is("rHalf") ? MonthStart(Y, SpanStart(M, 6) + 6 * T) : MonthStart(Y, 6 * (T - 1) + 1);
        To = MonthEnd(From, 5);
    } else if (Is("rYear") || Is("aYear")) {
        From = Is("rYear") ? MonthStart(Y, 1 + 12 * T) : MonthStart(Y + T, 1);
        To = MonthEnd(From, 11);
    } else if (Is("rOther")) {
        // The size of the tag, 1 to 4, picks a month, quarter, half-year or year, and its sign
        // picks the side of today. On 15 August, tag -2 gives 1 July to 15 August and tag +2 gives
        // 15 August to 30 September at the end of the day.
        const int Length[] = {1, 3, 6, 12};
        const int L = Length[std::clamp(std::abs(T), 1, 4) - 1];
        if (T < 0) {
            From = MonthStart(Y, SpanStart(M, L));
            To = D;
        } else {
            From = D;
            To = MonthEnd(MonthStart(Y, SpanStart(M, L)), L - 1);
        }
    }
}

void TvDBGridFilterCondForm::mnPeriodClick(TObject* Sender)
{
    auto* It = dynamic_cast<TMenuItem*>(Sender);
    if (!It)
        return;
    // The pickers' current values go in as From and To, so an item name that PeriodRange does not
    // recognise leaves both pickers unchanged.
    TDateTime From = eValDate1->DateTime(), To = eValDate2->DateTime();
    PeriodRange(It->Name(), It->Tag(), Date(), From, To);
    eValDate1->SetDateTime(From);
    eValDate2->SetDateTime(To);
}
