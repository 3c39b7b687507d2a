#include "platform/db/RowStore.h"

#include "platform/rtl/SysUtils.h"

#include <QChar>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Decodes one character at P as Qt reads UTF-8 (a byte that starts no well-formed sequence is U+FFFD); advances P.
char32_t NextCodePoint(const unsigned char*& P, const unsigned char* End)
{
    const int n = Utf8SequenceLength(P, End);
    if (n == 0) {
        ++P;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? *P : *P & (0x7F >> n);
    for (int i = 1; i < n; ++i)
        cp = (cp << 6) | (P[i] & 0x3F);
    P += n;
    return cp;
}

// Reads one character at P, folded to upper case, into Bytes as UTF-8; the number of bytes. Advances P.
int FoldedUtf8(const unsigned char*& P, const unsigned char* End, unsigned char (&Bytes)[4])
{
    if (*P < 0x80) {
        unsigned char b = *P++;
        Bytes[0] = (b >= 'a' && b <= 'z') ? b - 32 : b;
        return 1;
    }
    char32_t c = FoldToUpper(NextCodePoint(P, End));
    if (c < 0x80) {
        Bytes[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        Bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        Bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        Bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        Bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        Bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    Bytes[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    Bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    Bytes[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    Bytes[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// Bytes [From, From + N) of T folded to upper case, counted from the start of T as a folded character may take other
// bytes than its own, into Key (which keeps its bytes past them); the folded bytes from From on, N + 1 for more.
std::size_t FoldedBytes(std::string_view T, std::size_t From, unsigned char* Key, std::size_t N)
{
    auto p = reinterpret_cast<const unsigned char*>(T.data());
    const auto end = p + T.size();
    SkipByteOrderMark(p, end);
    std::size_t folded = 0;
    unsigned char bytes[4];
    while (p < end && folded < From + N + 1) {
        const int count = FoldedUtf8(p, end, bytes);
        for (int i = 0; i < count; ++i, ++folded)
            if (folded >= From && folded < From + N)
                Key[folded - From] = bytes[i];
    }
    if (p < end)
        return N + 1;
    return folded > From ? std::min(folded - From, N + 1) : 0;
}

bool IsAscii(std::string_view T)
{
    for (const char C : T)
        if (static_cast<unsigned char>(C) >= 0x80)
            return false;
    return true;
}

// Doubles in the order of their values as unsigned integers; -0 as 0, and NaN after everything.
std::uint64_t FloatKey(double V)
{
    if (V != V)
        return ~std::uint64_t(0);
    if (V == 0)
        V = 0;
    std::uint64_t bits = std::bit_cast<std::uint64_t>(V);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
}

// Folds the ASCII letters among the eight bytes of X to upper case; X holds no byte above 0x7F.
std::uint64_t FoldAscii8(std::uint64_t X)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t fromA = X + 0x1F * ones;  // the high bit set in each byte from 'a' on
    const std::uint64_t pastZ = X + 0x05 * ones;  // and in each byte past 'z'
    return X ^ (((fromA & ~pastZ) & (0x80 * ones)) >> 2);
}

// The eight bytes at P, the first one in the lowest bits.
std::uint64_t LoadLow(const char* P)
{
    std::uint64_t x = 0;
    std::memcpy(&x, P, 8);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    return x;
}

// The lowest Count bytes of X (Count up to 8), the others 0; without a branch, as the lengths of texts vary.
std::uint64_t LowBytes(std::uint64_t X, std::size_t Count)
{
    static constexpr std::uint64_t masks[9] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF,
                                               0xFFFFFFFFFFFFFF, ~std::uint64_t(0)};
    return X & masks[Count];
}

}  // namespace

int Utf8SequenceLength(const unsigned char* P, const unsigned char* End)
{
    const unsigned char c = *P;
    if (c < 0x80)
        return 1;
    // The bounds of the second byte keep out overlong forms, surrogates and code points beyond U+10FFFF.
    int n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (End - P < n || P[1] < low || P[1] > high)
        return 0;
    for (int i = 2; i < n; ++i)
        if ((P[i] & 0xC0) != 0x80)
            return 0;
    return n;
}

char32_t FoldToUpper(char32_t C)
{
    if (C < 0x80)
        return (C >= 'a' && C <= 'z') ? C - 32 : C;
    return QChar::toUpper(C);
}

char32_t NextFoldedWide(const unsigned char*& P, const unsigned char* End)
{
    return FoldToUpper(NextCodePoint(P, End));
}

namespace {

// Compares the texts at Pa and Pb character by character, each folded to upper case, until they differ or either
// ends; both are left where it stopped. 0 when one ended first.
int CompareFolded(const unsigned char*& Pa, const unsigned char* Ea, const unsigned char*& Pb, const unsigned char* Eb)
{
    SkipByteOrderMark(Pa, Ea);
    SkipByteOrderMark(Pb, Eb);
    // ASCII needs no decoding: fold and compare byte by byte until either text leaves it.
    while (Pa < Ea && Pb < Eb && *Pa < 0x80 && *Pb < 0x80) {
        unsigned char ca = (*Pa >= 'a' && *Pa <= 'z') ? *Pa - 32 : *Pa;
        unsigned char cb = (*Pb >= 'a' && *Pb <= 'z') ? *Pb - 32 : *Pb;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++Pa;
        ++Pb;
    }
    while (Pa < Ea && Pb < Eb) {
        char32_t ca = FoldToUpper(NextCodePoint(Pa, Ea));
        char32_t cb = FoldToUpper(NextCodePoint(Pb, Eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

const unsigned char* Bytes(std::string_view S)
{
    return reinterpret_cast<const unsigned char*>(S.data());
}

}  // namespace

int CompareUtf8(std::string_view A, std::string_view B, bool CaseInsensitive)
{
    if (!CaseInsensitive) {
        // Byte order; an empty text may have no bytes at all, which compare never reads.
        const int c = A.compare(B);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const unsigned char *pa = Bytes(A), *pb = Bytes(B);
    if (const int c = CompareFolded(pa, pa + A.size(), pb, pb + B.size()))
        return c;
    return pa < Bytes(A) + A.size() ? 1 : pb < Bytes(B) + B.size() ? -1 : 0;
}

int CompareUtf8Start(std::string_view A, std::string_view B, bool CaseInsensitive)
{
    if (!CaseInsensitive)
        return CompareUtf8(A.substr(0, B.size()), B, false);
    // Folded characters may differ in their number of bytes (ı and I), so A is not cut by B's length.
    const unsigned char *pa = Bytes(A), *pb = Bytes(B);
    if (const int c = CompareFolded(pa, pa + A.size(), pb, pb + B.size()))
        return c;
    return pb < Bytes(B) + B.size() ? -1 : 0;
}

void TRowStore::Reset(const std::vector<TStorage>& Kinds)
{
    FColumns.clear();
    FColumns.resize(Kinds.size());
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        FColumns[i].Kind = Kinds[i];
    FRows = 0;
    FCapacity = 0;
    FIdentity.Clear();
    FDeleted.Clear();
    FDeletedCount = 0;
    FAscending = true;
    FBlocks.clear();
    FTextEnd = 0;
    FTextLimit = 0;
    FLong.clear();
}

TRowStore::Row TRowStore::AddRow(qint64 Identity)
{
    const Row r = FRows;
    if (r > 0 && Identity <= FIdentity[r - 1])
        FAscending = false;
    if (r >= FCapacity) {
        // Doubling while the first block fills, then a block at a time.
        constexpr Row block = TRowArray<qint64>::kRows;
        FCapacity = r < block ? std::max<Row>(64, std::bit_ceil(r + 1)) : (r / block + 1) * block;
        Grow(FCapacity);
    }
    FRows = r + 1;
    FIdentity[r] = Identity;
    return r;
}

void TRowStore::Grow(Row Rows)
{
    FIdentity.Grow(Rows);
    FDeleted.Grow(Rows, false);
    for (Column& c : FColumns) {
        c.Nulls.Grow(Rows, true);
        c.Words.Grow(Rows);
    }
}

bool TRowStore::FindAscendingIdentity(qint64 Identity, Row& R) const
{
    Row lo = 0;
    Row hi = RowCount();
    while (lo < hi) {
        Row mid = lo + (hi - lo) / 2;
        if (FIdentity[mid] < Identity)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == RowCount() || FIdentity[lo] != Identity)
        return false;
    R = lo;
    return true;
}

std::uint64_t TRowStore::PlaceText(std::size_t Size)
{
    if (FTextEnd + Size > FTextLimit) {
        if (FBlocks.size() <= 1 && FTextEnd + Size <= kBlockSize) {
            // The first block doubles up to its full size, keeping the offsets of the texts in it.
            const std::uint64_t size = std::max<std::uint64_t>(256, std::bit_ceil(FTextEnd + Size));
            auto block = std::make_unique<char[]>(size);
            if (FTextEnd > 0)
                std::memcpy(block.get(), FBlocks[0].get(), FTextEnd);
            if (FBlocks.empty())
                FBlocks.push_back(std::move(block));
            else
                FBlocks[0] = std::move(block);
            FTextLimit = size;
        } else {
            // A text never straddles two blocks: one that does not fit starts the next.
            FTextEnd = FBlocks.size() * kBlockSize;
            FBlocks.push_back(std::make_unique<char[]>(kBlockSize));
            FTextLimit = FTextEnd + kBlockSize;
        }
    }
    std::uint64_t off = FTextEnd;
    FTextEnd += Size;
    return off;
}

void TRowStore::SetNull(Row R, int Col)
{
    FColumns[Col].Nulls.Set(R, true);
}

void TRowStore::SetInt(Row R, int Col, qint64 V)
{
    Column& c = FColumns[Col];
    c.Words[R] = c.Kind == TStorage::Float ? std::bit_cast<std::uint64_t>(static_cast<double>(V))
                                           : static_cast<std::uint64_t>(V);
    c.Nulls.Set(R, false);
}

void TRowStore::SetFloat(Row R, int Col, double V)
{
    Column& c = FColumns[Col];
    c.Words[R] = c.Kind == TStorage::Int ? static_cast<std::uint64_t>(static_cast<qint64>(V))
                                         : std::bit_cast<std::uint64_t>(V);
    c.Nulls.Set(R, false);
}

void TRowStore::SetText(Row R, int Col, std::string_view V)
{
    Column& c = FColumns[Col];
    if (V.size() > kLongText) {
        FLong.emplace_back(V);
        c.Words[R] = (std::uint64_t(FLong.size() - 1) << kLenBits) | kLongMark;
    } else {
        std::uint64_t off = V.empty() ? 0 : PlaceText(V.size());
        if (!V.empty())
            std::memcpy(FBlocks[off >> kBlockBits].get() + (off & (kBlockSize - 1)), V.data(), V.size());
        c.Words[R] = (off << kLenBits) | V.size();
    }
    c.Nulls.Set(R, false);
}

QVariant TRowStore::Value(Row R, int Col) const
{
    const Column& c = FColumns[Col];
    if (c.Nulls[R])
        return QVariant();
    switch (c.Kind) {
    case TStorage::Int: return QVariant(Int(R, Col));
    case TStorage::Float: return QVariant(Float(R, Col));
    case TStorage::Text: {
        std::string_view t = Text(R, Col);
        return QVariant(Utf8ToText(t.data(), static_cast<qsizetype>(t.size())));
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
    case TStorage::Int: {
        qint64 a = Int(A, Col);
        qint64 b = Int(B, Col);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    case TStorage::Float: {
        double a = Float(A, Col);
        double b = Float(B, Col);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    case TStorage::Text: return CompareUtf8(Text(A, Col), Text(B, Col), CaseInsensitive);
    case TStorage::Bytes: return CompareUtf8(Text(A, Col), Text(B, Col), false);
    }
    return 0;
}

std::uint64_t TRowStore::SortKey(Row R, int Col, bool CaseInsensitive, int Depth, std::uint8_t& Rest) const
{
    const Column& c = FColumns[Col];
    Rest = 0;
    if (c.Kind == TStorage::Int)
        return c.Words[R] ^ (std::uint64_t(1) << 63);
    if (c.Kind == TStorage::Float)
        return FloatKey(Float(R, Col));
    std::string_view t = Text(R, Col);
    const std::size_t from = std::size_t(8) * static_cast<std::size_t>(Depth);
    unsigned char key[8] = {};
    std::size_t n = 0;  // bytes from `from` on
    if (!CaseInsensitive || c.Kind == TStorage::Bytes) {
        n = t.size() > from ? t.size() - from : 0;
        if (n > 0)  // an empty text may have no bytes at all
            std::memcpy(key, t.data() + from, std::min<std::size_t>(n, 8));
    } else if (IsAscii(t.substr(0, from + 9))) {
        // ASCII folds byte for byte: a folded byte stands where its own byte stands.
        n = t.size() > from ? t.size() - from : 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(n, 8); ++i) {
            const unsigned char b = static_cast<unsigned char>(t[from + i]);
            key[i] = (b >= 'a' && b <= 'z') ? b - 32 : b;
        }
    } else {
        n = FoldedBytes(t, from, key, 8);
    }
    Rest = static_cast<std::uint8_t>(std::min<std::size_t>(n, 9));
    std::uint64_t k = 0;
    for (unsigned char b : key)
        k = (k << 8) | b;
    return k;
}

void TRowStore::SortKeys(int Col, bool CaseInsensitive, int Depth, const Row* Rows, std::size_t Count,
                         std::uint64_t* Highs, std::uint64_t* Lows, std::uint8_t* Ranks) const
{
    const Column& c = FColumns[Col];
    const auto* words = c.Words.Blocks();
    const auto* nulls = c.Nulls.Blocks();
    // Runs Key(i, word) for each row that is not null; a null takes key 0 and rank 0.
    auto each = [&](auto Key) {
        for (std::size_t i = 0; i < Count; ++i) {
            const Row r = Rows[i];
            if (TRowBits::At(nulls, r)) {
                Highs[i] = Lows[i] = 0;
                Ranks[i] = 0;
            } else {
                Key(i, TRowArray<std::uint64_t>::At(words, r));
            }
        }
    };
    switch (c.Kind) {
    case TStorage::Int:
        return each([&](std::size_t i, std::uint64_t w) {
            Highs[i] = w ^ (std::uint64_t(1) << 63);
            Lows[i] = 0;
            Ranks[i] = 1;
        });
    case TStorage::Float:
        return each([&](std::size_t i, std::uint64_t w) {
            Highs[i] = FloatKey(std::bit_cast<double>(w));
            Lows[i] = 0;
            Ranks[i] = 1;
        });
    case TStorage::Text:
    case TStorage::Bytes: break;
    }
    const bool fold = CaseInsensitive && c.Kind == TStorage::Text;
    const std::size_t from = std::size_t(16) * static_cast<std::size_t>(Depth);
    each([&](std::size_t i, std::uint64_t w) {
        const std::string_view t = TextOf(w);
        const std::size_t n = t.size() > from ? t.size() - from : 0;
        // Sixteen bytes are read at once where the text's block holds them (a block is zeroed when it is made);
        // the bytes past the text are dropped.
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        const std::uint64_t off = w >> kLenBits;
        if ((w & kLenMask) != kLongMark && n > 0
            && off + from + 16 <= std::min(FTextLimit, (off | (kBlockSize - 1)) + 1)) {
            high = LowBytes(LoadLow(t.data() + from), std::min<std::size_t>(n, 8));
            low = LowBytes(LoadLow(t.data() + from + 8), std::min<std::size_t>(std::max<std::size_t>(n, 8) - 8, 8));
        } else {
            char bytes[16] = {};
            if (n > 0)
                std::memcpy(bytes, t.data() + from, std::min<std::size_t>(n, 16));
            high = LoadLow(bytes);
            low = LoadLow(bytes + 8);
        }
        if (fold) {
            // Beyond ASCII a folded character may take other bytes than its own: they are counted from the start.
            if (((high | low) & 0x8080808080808080ULL) != 0 || (from > 0 && !IsAscii(t.substr(0, from)))) {
                unsigned char key[16] = {};
                Ranks[i] = static_cast<std::uint8_t>(FoldedBytes(t, from, key, 16) + 1);
                Highs[i] = __builtin_bswap64(LoadLow(reinterpret_cast<const char*>(key)));
                Lows[i] = __builtin_bswap64(LoadLow(reinterpret_cast<const char*>(key + 8)));
                return;
            }
            high = FoldAscii8(high);
            low = FoldAscii8(low);
        }
        Highs[i] = __builtin_bswap64(high);
        Lows[i] = __builtin_bswap64(low);
        Ranks[i] = static_cast<std::uint8_t>(std::min<std::size_t>(n, 17) + 1);
    });
}
