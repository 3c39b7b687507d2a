#pragma once
// What the grid's measurements share: the table they work on, the grid that shows it, and the sides run in fresh
// processes in alternating rounds.

#include <QAbstractTableModel>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class TComponent;
class TDataSource;
class TForm;
class TvDBGrid;
class QWidget;

// A table T of Rows records in the SQLite file File: Id (1 to Rows, in stored order), Name, Qty, Price, Note.
void GenerateBenchTable(const QString& File, int Rows);
// The table Table of File, opened, with a data source owned by Owner.
TDataSource* OpenBenchTable(TComponent* Owner, const QString& File, const QString& Table = QStringLiteral("T"));
// A grid with its default options over Source filling Form, at the size every grid measurement uses.
TvDBGrid* NewBenchGrid(TForm& Form, TDataSource* Source);
// Shows Window and waits until the desktop has it on screen, so that repaints really paint.
void ShowBenchWindow(QWidget* Window);
// C folded to upper case, as the dataset folds texts it compares without regard to case. Inline: the references
// fold millions of characters.
inline char32_t FoldUpper(char32_t C)
{
    if (C < 0x80)
        return C >= 'a' && C <= 'z' ? C - 32 : C;
    return QChar::toUpper(C);
}
// A table model of the five columns of table T, titled as the grid titles them, for the references' QTableView.
class TBenchTableModel : public QAbstractTableModel {
public:
    int columnCount(const QModelIndex& Parent) const override;
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override;
};
// The texts of column Column of table T in File in stored order, in memory as the dataset holds them (UTF-8).
std::vector<std::string> ReadBenchTexts(const QString& File, const char* Column);

// What one side measured in one process: its first step, all its steps, what a view painted and the memory it
// added (where the measurement counts them), and a text that shows it did the same work as the other sides.
struct TBenchTimes {
    double First = 0;
    double Total = 0;
    long Cells = 0;
    long Extra = 0;
    QString Check;  // no blanks
    // Counts Seconds as step Step (the first one is also kept on its own).
    void Add(int Step, double Seconds)
    {
        Total += Seconds;
        if (Step == 0)
            First = Seconds;
    }
};
// Prints T as the side's one line of output.
void PrintBenchTimes(const TBenchTimes& T);

// One side over all rounds.
struct TBenchSide {
    QString Name;
    std::vector<TBenchTimes> Rounds;
    std::vector<double> Loads;  // the system's load before and after each of its rounds
    double First() const;  // the median of the rounds
    double Total() const;  // the median of the rounds
    // "median s (min to max)" of all steps.
    QString Figure() const;
    // "load least to most" over its rounds.
    QString LoadRange() const;
};
// Why the checks of two sides differ; empty when they agree.
using TCheckDiffer = std::function<QString(const QString& A, const QString& B)>;
// Runs the program again as "--side Mode Side File" for each of Sides in rounds (5 unless NORVANE_BENCH_ROUNDS says
// otherwise), the side that goes first changing from round to round; the system's load is read around each run. Raises an Exception when a side fails or when
// a side's check differs from the first side's (by Differ, else as texts).
std::vector<TBenchSide> RunBenchRounds(const QString& Mode, const QStringList& Sides, const QString& File,
                                       const TCheckDiffer& Differ = {});
// Prints Side's figures on a line of their own, after Label.
void PrintBenchSide(const char* Label, const TBenchSide& Side);
// Prints the ratio of the two sides' median times with the range of the load over their rounds, and the target
// when one is given; then the last line, the ratio alone. Other programs' work slows either side unevenly.
void PrintBenchRatio(const TBenchSide& Ours, const TBenchSide& Reference, double Target = 0);
