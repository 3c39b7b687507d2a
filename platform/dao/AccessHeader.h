#pragma once
// What the first page of an Access file says about its protection: the database password that the engine checks
// on opening, and whether the other pages are encrypted. Part of that page is scrambled with RC4 under a key that
// every file shares.

#include <QByteArray>
#include <QString>

namespace DAO {

struct AccessHeader {
    int Version = 0;            // 0 Jet 3 (Access 97), 1 Jet 4 (2000 to 2003), 2 and later ACE (2007 on)
    quint32 EncodingKey = 0;    // not 0: the pages are encrypted
    QString Password;           // empty: the file has none

    bool IsAce() const { return Version >= 2; }
};

// Raises EDAOError naming FileName when the page is too short to hold the header.
AccessHeader DecodeAccessHeader(const QByteArray& FirstPage, const QString& FileName);
AccessHeader ReadAccessHeader(const QString& FileName);

} // namespace DAO
