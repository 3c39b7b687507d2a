#pragma once
// The reversible scrambling of stored passwords: it keeps them from being read at a glance, it is no encryption.
// Each of the first (length mod 256) characters is shifted by the key entry of its position modulo 10.

#include <QString>

// The stored form of a typed password.
QString CodeStr(const QString& S);
// The typed password back from its stored form.
QString DecodeStr(const QString& S);
