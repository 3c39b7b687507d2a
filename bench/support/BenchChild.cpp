/*
 * Starts a copy of this executable with the given arguments, waits for it, and turns a timeout, a
 * failed start, a crash or a nonzero exit into a one-line reason. RunBenchChild raises that reason
 * after echoing the child's error output. BenchFields checks that an answer holds the expected
 * number of values.
 */
#include "BenchChild.h"

#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <cstring>

QString BenchChildFailure(QProcess& Child, int TimeoutMs)
{
    if (!Child.waitForFinished(TimeoutMs)) {
        if (Child.error() == QProcess::FailedToStart)
            return QStringLiteral("could not start %1: %2").arg(Child.program(), Child.errorString());
        // After a timeout the child is killed and waited for without limit, so it is never left
        // running. The reason gives the limit in whole seconds, so 90000 ms reads as 90 s.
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

QByteArray RunBenchChild(const QString& What, const QStringList& Args, int TimeoutMs)
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), Args);
    const QString Why = BenchChildFailure(Child, TimeoutMs);
    if (Why.isEmpty())
        return Child.readAllStandardOutput();
    const QByteArray Errors = Child.readAllStandardError();
    if (!Errors.isEmpty())
        std::fprintf(stderr, "the error output of %s:\n%s%s", qPrintable(What), Errors.constData(),
                     Errors.endsWith('\n') ? "" : "\n");
    throw Exception(QStringLiteral("%1 failed: %2").arg(What, Why));
}

QList<QByteArray> BenchFields(const QString& What, const QByteArray& Answer, int Count)
{
    // simplified trims and collapses runs of blanks and newlines, so "3  1.5\n" splits into two
    // fields.
    const QList<QByteArray> Fields = Answer.simplified().split(' ');
    if (Fields.size() != Count)
        throw Exception(QStringLiteral("%1 answered \"%2\" instead of %3 values")
                            .arg(What, QString::fromUtf8(Answer.trimmed()))
                            .arg(Count));
    return Fields;
}
