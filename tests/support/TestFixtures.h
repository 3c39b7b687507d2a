#pragma once
// Where the tests find their data and the built program's folder.

#include <QString>

inline QString FixturePath(const QString& Relative)
{
    return QStringLiteral(NORVANE_FIXTURES "/") + Relative;
}

inline QString BinPath(const QString& Relative)
{
    return QStringLiteral(NORVANE_BIN_DIR "/") + Relative;
}
