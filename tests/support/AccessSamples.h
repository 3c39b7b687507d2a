#pragma once
// Copies of the sample Access files with a protected header, written as Access writes it: the password masked
// with the creation date's whole days (from Jet 4 on), then the header scrambled with RC4 under the key every
// file shares.

#include "support/TestFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <nettle/arcfour.h>

// The bytes of a fixture file, Relative to the fixtures folder; empty when it cannot be read.
inline QByteArray FixtureBytes(const QString& Relative)
{
    QFile F(FixturePath(Relative));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The bytes of one of the sample Access files.
inline QByteArray AccessSample(const char* Name)
{
    return FixtureBytes(QStringLiteral("access/samples/") + QLatin1String(Name));
}

// Runs RC4 over the scrambled part of the header: the same step scrambles and unscrambles.
inline void ScrambleAccessHeader(QByteArray& File)
{
    static const uint8_t Key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    const int Size = File[0x14] == 0 ? 126 : 128;
    arcfour_ctx Rc4;
    arcfour_set_key(&Rc4, sizeof Key, Key);
    auto* Part = reinterpret_cast<uint8_t*>(File.data() + 0x18);
    arcfour_crypt(&Rc4, size_t(Size), Part, Part);
}

inline QByteArray WithAccessPassword(QByteArray File, const QString& Password)
{
    ScrambleAccessHeader(File);
    if (File[0x14] == 0) {
        const QByteArray Text = Password.toLatin1().leftJustified(20, '\0', true);
        std::memcpy(File.data() + 0x42, Text.constData(), 20);
    } else {
        char Mask[4];
        qToLittleEndian(qint32(qFromLittleEndian<double>(File.constData() + 0x72)), Mask);
        for (int I = 0; I < 40; ++I) {
            const char16_t C = I / 2 < Password.size() ? Password[I / 2].unicode() : 0;
            File[0x42 + I] = char((I % 2 ? C >> 8 : C & 0xFF) ^ Mask[I % 4]);
        }
    }
    ScrambleAccessHeader(File);
    return File;
}

// The header says the pages are encrypted under Key.
inline QByteArray WithAccessEncodingKey(QByteArray File, quint32 Key)
{
    ScrambleAccessHeader(File);
    qToLittleEndian(Key, File.data() + 0x3E);
    ScrambleAccessHeader(File);
    return File;
}

// Writes Bytes to Name in Dir; the file's path.
inline QString WriteTestFile(const QDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString Path = Dir.filePath(Name);
    QFile F(Path);
    if (F.open(QIODevice::WriteOnly))
        F.write(Bytes);
    return Path;
}
