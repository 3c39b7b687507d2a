#pragma once
// Running one side of a benchmark in a fresh process of its own, and saying why when that process fails: a
// failure seen once must be explainable from the bench's output alone.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Why Child, run to its end or given up after TimeoutMs (-1: no limit), failed; empty when it exited with 0.
inline QString BenchChildFailure(QProcess& Child, int TimeoutMs)
{
    if (!Child.waitForFinished(TimeoutMs)) {
        if (Child.error() == QProcess::FailedToStart)
            return QStringLiteral("could not start %1: %2").arg(Child.program(), Child.errorString());
        Child.kill();
        Child.waitForFinished(-1);
        return QStringLiteral("did not finish within %1 s and was killed").arg(TimeoutMs / 1000);
    }
    // A crashed child's exit code is the signal that ended it.
    if (Child.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed with signal %1 (%2)")
            .arg(Child.exitCode())
            .arg(QString::fromLocal8Bit(strsignal(Child.exitCode())));
    if (Child.exitCode() != 0)
        return QStringLiteral("exited with code %1").arg(Child.exitCode());
    return {};
}

// Runs this program again with Args and returns what it printed. When it fails, prints "<What> failed", the
// reason and the child's error output, and ends the benchmark.
inline QByteArray RunBenchChild(const QString& What, const QStringList& Args, int TimeoutMs = -1)
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), Args);
    const QString Why = BenchChildFailure(Child, TimeoutMs);
    if (Why.isEmpty())
        return Child.readAllStandardOutput();
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(What), qPrintable(Why));
    const QByteArray Errors = Child.readAllStandardError();
    if (!Errors.isEmpty())
        std::fprintf(stderr, "its error output:\n%s%s", Errors.constData(), Errors.endsWith('\n') ? "" : "\n");
    std::exit(1);
}
