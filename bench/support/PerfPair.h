#pragma once
// What the benchmarks on the large Access pair share: unpacking the compressed fixtures and running the
// reference reader on one file.

#include <QFile>
#include <QProcess>
#include <QString>
#include <zlib.h>

inline bool Gunzip(const QString& From, const QString& To)
{
    gzFile In = gzopen(QFile::encodeName(From).constData(), "rb");
    if (!In)
        return false;
    QFile Out(To);
    bool Ok = Out.open(QIODevice::WriteOnly);
    char Buffer[1 << 16];
    int N = 0;
    while (Ok && (N = gzread(In, Buffer, sizeof Buffer)) > 0)
        Ok = Out.write(Buffer, N) == N;
    gzclose(In);
    return Ok && N == 0;
}

// `mdb-schema --indexes --relations` on FileName, its output thrown away; false when it fails.
inline bool RunReference(const QString& FileName)
{
    QProcess P;
    P.setStandardOutputFile(QProcess::nullDevice());
    P.setStandardErrorFile(QProcess::nullDevice());
    P.start(QStringLiteral("mdb-schema"), {QStringLiteral("--indexes"), QStringLiteral("--relations"), FileName});
    return P.waitForFinished(60000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}
