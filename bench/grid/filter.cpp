// Filtering 1,000,000 records by text typed into the library grid's filter bar, against a plain scan over the same
// values in memory applying the same condition: three texts typed one after the other into the bar of the Name
// column, each applied with Enter and ending with the grid painted, against three scans that collect the rows whose
// Name holds the text anywhere, both without regard to case (each character folded to upper case). Both sides
// start with their values in memory, and their row counts after each step are compared. Each side runs in a fresh
// process, in alternating rounds; the median of each side counts. The last line is the time ratio (grid / scan).

#include "FilterBench.h"
#include "GridBench.h"

#include "bench/support/BenchData.h"

#include "grid/vDBGrid.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const char* const kTexts[] = {"kalo", "miru", "Be"};
constexpr int kFilters = 3;

void Key(QWidget* Target, int K, const QString& Text)
{
    QKeyEvent Press(QEvent::KeyPress, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Release);
}

// Replaces the bar's text by Text, typed key by key, and applies it with Enter.
void Type(QLineEdit* Edit, const QString& Text)
{
    Edit->selectAll();
    Key(Edit, Qt::Key_Delete, QString());
    for (QChar C : Text)
        Key(Edit, C.unicode() >= 'a' ? Qt::Key_A + (C.toLower().unicode() - 'a') : Qt::Key_Space, QString(C));
    Key(Edit, Qt::Key_Return, QStringLiteral("\r"));
}

TBenchTimes FilterGrid(const QString& File)
{
    TComponent Owner;
    TDataSource* Source = OpenBenchTable(&Owner, File);
    TDataSet* Table = Source->DataSet();
    TForm Form;
    TvDBGrid* Grid = NewBenchGrid(Form, Source);
    Grid->OptionsEx2()->Filters()->SetTextBar(true);
    Grid->OptionsEx2()->Filters()->SetSetFilterDelay(600000);
    ShowBenchWindow(Form.Widget());
    QWidget* View = Grid->Viewport();
    View->repaint();
    TBenchTimes T;
    QStringList Counts;
    QElapsedTimer Clock;
    for (int I = 0; I < kFilters; ++I) {
        Grid->ShowTextFilter(Grid->Columns()->Items(1));
        auto* Edit = Grid->FilterCombo()->Widget()->findChild<QLineEdit*>();
        Clock.start();
        Type(Edit, QString::fromLatin1(kTexts[I]));
        View->repaint();
        T.Add(I, Clock.nsecsElapsed() / 1e9);
        Counts << QString::number(Table->RecordCount());
    }
    T.Check = Counts.join(u',');
    return T;
}

// Whether Text holds Upper (folded to upper case) anywhere, without regard to case.
bool HoldsFolded(std::string_view Text, const std::u32string& Upper)
{
    const auto* Start = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* End = Start + Text.size();
    for (;;) {
        const unsigned char* P = Start;
        std::size_t Matched = 0;
        while (Matched < Upper.size() && P < End && FoldUpper(NextUtf8(P, End)) == Upper[Matched])
            ++Matched;
        if (Matched == Upper.size())
            return true;
        if (Start == End)
            return false;
        NextUtf8(Start, End);
    }
}

TBenchTimes FilterPlain(const QString& File)
{
    const std::vector<std::string> Names = ReadBenchTexts(File, "Name");
    std::vector<std::uint32_t> Kept;
    TBenchTimes T;
    QStringList Counts;
    QElapsedTimer Clock;
    for (int I = 0; I < kFilters; ++I) {
        Clock.start();
        std::u32string Upper;
        for (const char* C = kTexts[I]; *C; ++C)
            Upper.push_back(FoldUpper(static_cast<unsigned char>(*C)));
        Kept.clear();
        for (std::uint32_t Row = 0; Row < Names.size(); ++Row)
            if (HoldsFolded(Names[Row], Upper))
                Kept.push_back(Row);
        T.Add(I, Clock.nsecsElapsed() / 1e9);
        Counts << QString::number(Kept.size());
    }
    T.Check = Counts.join(u',');
    return T;
}

} // namespace

int RunFilterSide(const QString& Side, const QString& File)
{
    PrintBenchTimes(Side == QLatin1String("grid") ? FilterGrid(File) : FilterPlain(File));
    return 0;
}

int RunFilterBench(const QString& File, int Rows)
{
    const std::vector<TBenchSide> Result =
        RunBenchRounds(QStringLiteral("filter"), {QStringLiteral("grid"), QStringLiteral("plain")}, File);
    std::printf("filtering %d records by Name holding \"%s\", \"%s\", \"%s\"; median of %zu rounds (spread); rows left "
                "after each: %s\n",
                Rows, kTexts[0], kTexts[1], kTexts[2], Result[0].Rounds.size(), qPrintable(Result[0].Rounds[0].Check));
    PrintBenchSide("grid filter bar, typed and painted:", Result[0]);
    PrintBenchSide("plain scan of the values in memory:", Result[1]);
    PrintBenchRatio(Result[0], Result[1]);
    return 0;
}
