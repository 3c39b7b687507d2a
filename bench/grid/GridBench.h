#pragma once
// What the grid's measurements share: the table they open, the shown form, and the two sides run in fresh
// processes in alternating rounds.

#include <QString>

struct sqlite3;
class TComponent;
class TDataSource;
class TForm;
class TvDBGrid;

// The table Table of File, opened, with a data source owned by Owner.
TDataSource* OpenBenchTable(TComponent* Owner, const QString& File, const QString& Table = QStringLiteral("T"));
// A grid over Source filling Form, at the size every grid measurement uses.
TvDBGrid* NewBenchGrid(TForm& Form, TDataSource* Source);
// Shows Form and waits until the desktop has it on screen, so that repaints really paint.
void ShowBenchForm(TForm& Form);
// File opened read-only by SQLite with room for the whole table in its page cache, as the dataset holds it in
// memory.
sqlite3* OpenBenchSqlite(const QString& File);

// What one side measured: its first step, all steps, and a text that shows it did the same work.
struct TBenchTimes {
    double First = 0;
    double Total = 0;
    QString Check;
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
// Runs the program again with SideFlag, Side and File for each side ("grid", "sqlite") in Rounds alternating
// rounds; the best round of each side counts.
void RunBenchRounds(const QString& SideFlag, const QString& File, int Rounds, TBenchTimes& Grid, TBenchTimes& Sql);
