#include "platform/db/RowStore.h"

#include <QChar>
#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kLenBits = 24;
constexpr std::uint64_t kLenMask = (std::uint64_t(1) << kLenBits) - 1;
constexpr std::uint64_t kLongMark = kLenMask;  // length field of a text kept in FLong

// Decodes one UTF-8 sequence at P (valid input assumed, as Qt and SQLite hand it over); advances P.
char32_t NextCodePoint(const unsigned char*& P, const unsigned char* End)
{
    unsigned char c = *P++;
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra && P < End; ++i)
        cp = (cp << 6) | (*P++ & 0x3F);
    return cp;
}

char32_t FoldUpper(char32_t C)
{
    if (C < 0x80)
        return (C >= 'a' && C <= 'z') ? C - 32 : C;
    return QChar::toUpper(C);
}

}  // namespace

int CompareUtf8(std::string_view A, std::string_view B, bool CaseInsensitive)
{
    if (!CaseInsensitive) {
        int c = std::memcmp(A.data(), B.data(), std::min(A.size(), B.size()));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
    }
    auto pa = reinterpret_cast<const unsigned char*>(A.data());
    auto pb = reinterpret_cast<const unsigned char*>(B.data());
    const auto ea = pa + A.size();
    const auto eb = pb + B.size();
    // ASCII needs no decoding: fold and compare byte by byte until either text leaves it.
    while (pa < ea && pb < eb && *pa < 0x80 && *pb < 0x80) {
        unsigned char ca = (*pa >= 'a' && *pa <= 'z') ? *pa - 32 : *pa;
        unsigned char cb = (*pb >= 'a' && *pb <= 'z') ? *pb - 32 : *pb;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++pa;
        ++pb;
    }
    while (pa < ea && pb < eb) {
        char32_t ca = FoldUpper(NextCodePoint(pa, ea));
        char32_t cb = FoldUpper(NextCodePoint(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return pa < ea ? 1 : pb < eb ? -1 : 0;
}

void TRowStore::Reset(const std::vector<TStorage>& Kinds)
{
    FColumns.clear();
    FColumns.resize(Kinds.size());
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        FColumns[i].Kind = Kinds[i];
    FIdentity.clear();
    FDeleted.clear();
    FText.clear();
    FLong.clear();
}

void TRowStore::Reserve(std::size_t Rows)
{
    FIdentity.reserve(Rows);
    FDeleted.reserve(Rows);
    for (Column& c : FColumns) {
        c.Nulls.reserve(Rows);
        switch (c.Kind) {
        case TStorage::Int: c.Ints.reserve(Rows); break;
        case TStorage::Float: c.Floats.reserve(Rows); break;
        default: c.Texts.reserve(Rows); break;
        }
    }
}

TRowStore::Row TRowStore::AddRow(qint64 Identity)
{
    FIdentity.push_back(Identity);
    FDeleted.push_back(false);
    for (Column& c : FColumns) {
        c.Nulls.push_back(true);
        switch (c.Kind) {
        case TStorage::Int: c.Ints.push_back(0); break;
        case TStorage::Float: c.Floats.push_back(0); break;
        default: c.Texts.push_back(0); break;
        }
    }
    return static_cast<Row>(FIdentity.size() - 1);
}

std::string_view TRowStore::Text(Row R, int Col) const
{
    std::uint64_t packed = FColumns[Col].Texts[R];
    std::uint64_t len = packed & kLenMask;
    std::uint64_t off = packed >> kLenBits;
    if (len == kLongMark)
        return FLong[off];
    return std::string_view(FText.data() + off, len);
}

void TRowStore::SetNull(Row R, int Col)
{
    FColumns[Col].Nulls[R] = true;
}

void TRowStore::SetInt(Row R, int Col, qint64 V)
{
    Column& c = FColumns[Col];
    if (c.Kind == TStorage::Float)
        c.Floats[R] = static_cast<double>(V);
    else
        c.Ints[R] = V;
    c.Nulls[R] = false;
}

void TRowStore::SetFloat(Row R, int Col, double V)
{
    Column& c = FColumns[Col];
    if (c.Kind == TStorage::Int)
        c.Ints[R] = static_cast<qint64>(V);
    else
        c.Floats[R] = V;
    c.Nulls[R] = false;
}

void TRowStore::SetText(Row R, int Col, std::string_view V)
{
    Column& c = FColumns[Col];
    if (V.size() >= kLongMark) {
        FLong.emplace_back(V);
        c.Texts[R] = (std::uint64_t(FLong.size() - 1) << kLenBits) | kLongMark;
    } else {
        std::uint64_t off = FText.size();
        FText.append(V);
        c.Texts[R] = (off << kLenBits) | V.size();
    }
    c.Nulls[R] = false;
}

QVariant TRowStore::Value(Row R, int Col) const
{
    const Column& c = FColumns[Col];
    if (c.Nulls[R])
        return QVariant();
    switch (c.Kind) {
    case TStorage::Int: return QVariant(c.Ints[R]);
    case TStorage::Float: return QVariant(c.Floats[R]);
    case TStorage::Text: {
        std::string_view t = Text(R, Col);
        return QVariant(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    }
    case TStorage::Bytes: {
        std::string_view t = Text(R, Col);
        return QVariant(QByteArray(t.data(), static_cast<qsizetype>(t.size())));
    }
    }
    return QVariant();
}

void TRowStore::SetValue(Row R, int Col, const QVariant& V)
{
    if (!V.isValid() || V.isNull()) {
        SetNull(R, Col);
        return;
    }
    switch (FColumns[Col].Kind) {
    case TStorage::Int: SetInt(R, Col, V.toLongLong()); break;
    case TStorage::Float: SetFloat(R, Col, V.toDouble()); break;
    case TStorage::Text: {
        QByteArray b = V.toString().toUtf8();
        SetText(R, Col, std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
        break;
    }
    case TStorage::Bytes: {
        QByteArray b = V.toByteArray();
        SetText(R, Col, std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
        break;
    }
    }
}

int TRowStore::Compare(Row A, Row B, int Col, bool CaseInsensitive) const
{
    const Column& c = FColumns[Col];
    bool na = c.Nulls[A];
    bool nb = c.Nulls[B];
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (c.Kind) {
    case TStorage::Int: return c.Ints[A] < c.Ints[B] ? -1 : c.Ints[A] > c.Ints[B] ? 1 : 0;
    case TStorage::Float: return c.Floats[A] < c.Floats[B] ? -1 : c.Floats[A] > c.Floats[B] ? 1 : 0;
    case TStorage::Text: return CompareUtf8(Text(A, Col), Text(B, Col), CaseInsensitive);
    case TStorage::Bytes: return CompareUtf8(Text(A, Col), Text(B, Col), false);
    }
    return 0;
}
