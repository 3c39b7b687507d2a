#pragma once
// Running one side of a benchmark in a fresh process of its own, and saying why when that process fails: a
// failure seen once must be explainable from the bench's output alone.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

// Why Child, run to its end or given up after TimeoutMs (-1: no limit), failed; empty when it exited with 0.
QString BenchChildFailure(QProcess& Child, int TimeoutMs);

// Runs this program again with Args and returns what it printed. When it fails, prints the child's error output
// and raises an Exception saying that What failed and why.
QByteArray RunBenchChild(const QString& What, const QStringList& Args, int TimeoutMs = -1);

// Answer split at blanks into exactly Count fields; an Exception naming What when it holds another number.
QList<QByteArray> BenchFields(const QString& What, const QByteArray& Answer, int Count);
