#pragma once
// What a SQLite file must be to be taken for a project: its four tables are tables of its own, found by the name
// rules of the engine (ASCII letters without regard to case, every other character only itself), whose rows have
// their own key that no column hides, and that hold no expression of the file's: no generated column, no CHECK
// constraint, no default but a number, no index over an expression or over a part of the rows. The template
// never has them, and each of them would run the file's own code, at the file's own cost, whenever a row is read or
// written.

class TSQLiteConnection;

// Raises the reason when the file open on Db does not hold the four project tables as the program makes them.
void CheckProjectTables(const TSQLiteConnection& Db);
