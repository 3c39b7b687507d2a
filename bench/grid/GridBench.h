#pragma once
// What the grid's measurements share: the table they open, the shown form, and the two sides run in fresh
// processes in alternating rounds.

#include <QString>

class TComponent;
class TDataSource;
class TForm;

// The table T of File, opened, with a data source owned by Owner.
TDataSource* OpenBenchTable(TComponent* Owner, const QString& File);
// Shows Form and waits until the desktop has it on screen, so that repaints really paint.
void ShowBenchForm(TForm& Form);

// What one side measured: its first step, all steps, and a text that shows it did the same work.
struct TBenchTimes {
    double First = 0;
    double Total = 0;
    QString Check;
};
// Prints T as the side's one line of output.
void PrintBenchTimes(const TBenchTimes& T);
// Runs the program again with SideFlag, Side and File for each side ("grid", "sqlite") in Rounds alternating
// rounds; the best round of each side counts.
void RunBenchRounds(const QString& SideFlag, const QString& File, int Rounds, TBenchTimes& Grid, TBenchTimes& Sql);
