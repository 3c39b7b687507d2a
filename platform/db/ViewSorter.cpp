// The rows are sorted by radix, least significant digit first, which keeps equal rows in the order they come:
// the stored order. Each value of the first column has a key of 16 bytes and a rank (TRowStore::SortKeys); the
// values that each byte and the rank take among the rows are numbered in their order, and the numbers make a code
// as short as the values allow. Where the code fits into one word with the row, the words are sorted by the code's
// bits alone; else codes are sorted beside the rows, and rows whose codes tie by comparing their keys. Rows whose
// keys tie are sorted further: texts by their next 16 bytes, then whole, and by the other columns.
#include "platform/db/ViewSorter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Texts equal in their first kMaxKeyDepth keys are compared whole.
constexpr int kMaxKeyDepth = 2;
// Keys are made this many rows at a time, so that they are still at hand when they are looked over.
constexpr std::size_t kKeyChunk = 2048;
// Fewer rows are sorted by comparing their entries.
constexpr std::size_t kFewRows = 256;
// The digits of a key from the least significant: the rank, then the bytes of the low and of the high word from
// their lowest.
constexpr std::array<int, 17> kDigitOrder = {16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kRankDigit = 16;

// The bytes of High and of Low, each from its lowest: digit b of a key is byte b.
std::array<std::uint8_t, 16> BytesOf(std::uint64_t High, std::uint64_t Low)
{
    std::array<std::uint8_t, 16> bytes;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes.data(), &High, 8);
        std::memcpy(bytes.data() + 8, &Low, 8);
    } else {
        for (int b = 0; b < 8; ++b) {
            bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(High >> (8 * b));
            bytes[static_cast<std::size_t>(8 + b)] = static_cast<std::uint8_t>(Low >> (8 * b));
        }
    }
    return bytes;
}

}  // namespace

void TViewSorter::TPasses::Plan(int FromBit, int CodeBits, std::size_t Rows)
{
    // About 16 rows or more to a digit value, so that counting them costs little beside moving them.
    const int widest = std::clamp(static_cast<int>(std::bit_width(Rows)) - 4, 8, kPassBits);
    Count = (CodeBits + widest - 1) / widest;
    Shift = FromBit;
    Bits = Count > 0 ? (CodeBits + Count - 1) / Count : 0;
    Places.assign(std::size_t(Count) << Bits, 0);
}

template <class T, class TCodeOf>
T* TViewSorter::TPasses::Sort(T* From, T* To, std::size_t Size, TCodeOf CodeOf)
{
    const std::uint64_t mask = (std::uint64_t(1) << Bits) - 1;
    const std::size_t values = std::size_t(1) << Bits;
    for (int p = 0; p < Count; ++p) {
        std::uint32_t* place = Places.data() + (std::size_t(p) << Bits);
        std::uint32_t at = 0;
        for (std::size_t v = 0; v < values; ++v)
            at += std::exchange(place[v], at);
        const int shift = Shift + p * Bits;
        for (std::size_t i = 0; i < Size; ++i)
            To[place[(CodeOf(From[i]) >> shift) & mask]++] = From[i];
        std::swap(From, To);
    }
    return From;
}

void TViewSorter::Sort(const TRowStore& Store, const std::vector<TDataSet::TSortKey>& Keys, std::vector<Row>& Rows)
{
    if (Rows.size() < 2 || Keys.empty())
        return;
    FStore = &Store;
    FSortKeys = &Keys;
    FColumn = Keys.front().Column;
    FDescending = Keys.front().Descending;
    // Equal rows keep the order they come in, and keys are read walking the store's memory from start to end.
    if (!std::is_sorted(Rows.begin(), Rows.end()))
        std::sort(Rows.begin(), Rows.end());
    FRuns.resize(kMaxKeyDepth);
    SortRows(Rows.data(), Rows.size(), 0);
}

void TViewSorter::SortRows(Row* Rows, std::size_t Count, int Depth)
{
    if (Count < 2)
        return;
    std::vector<TRun>& runs = FRuns[static_cast<std::size_t>(Depth)];
    runs.clear();
    FillKeys(Rows, Count, Depth);
    const int rowBits = std::bit_width(Rows[Count - 1]);  // the rows ascend
    if (Count < kFewRows) {
        FEntries.Grow(Count);
        for (std::size_t i = 0; i < Count; ++i)
            FEntries[i] = EntryOf(i, Rows[i]);
        SortEntries(Rows, Count, 0, runs);
    } else {
        MakeCodes(rowBits, 64 - rowBits);
        if (FCodes.Complete) {
            SortPacked(Rows, Count, rowBits, runs);
        } else {
            MakeCodes(0, 64);
            SortCoded(Rows, Count, runs);
        }
    }
    for (const TRun& run : runs) {
        Row* rows = Rows + run.Begin;
        if (!run.Deeper)
            SortWhole(rows, run.Count, 1);
        else if (Depth + 1 < kMaxKeyDepth)
            SortRows(rows, run.Count, Depth + 1);
        else
            SortWhole(rows, run.Count, 0);
    }
}

void TViewSorter::FillKeys(const Row* Rows, std::size_t Count, int Depth)
{
    FHighs.Grow(Count);
    FLows.Grow(Count);
    FRanks.Grow(Count);
    std::uint64_t* highs = FHighs.data();
    std::uint64_t* lows = FLows.data();
    std::uint8_t* ranks = FRanks.data();
    std::memset(FSeen, 0, sizeof FSeen);
    // Descending, the keys and ranks are turned over, so that the sort itself always ascends.
    const std::uint64_t flipKey = FDescending ? ~std::uint64_t(0) : 0;
    const std::uint8_t flipRank = FDescending ? 0xFF : 0;
    for (std::size_t first = 0; first < Count; first += kKeyChunk) {
        const std::size_t end = std::min(Count, first + kKeyChunk);
        FStore->SortKeys(FColumn, true, Depth, Rows + first, end - first, highs + first, lows + first, ranks + first);
        for (std::size_t i = first; i < end; ++i) {
            const std::uint64_t high = highs[i] ^ flipKey;
            const std::uint64_t low = lows[i] ^ flipKey;
            const std::uint8_t rank = ranks[i] ^ flipRank;
            highs[i] = high;
            lows[i] = low;
            ranks[i] = rank;
            const std::array<std::uint8_t, 16> bytes = BytesOf(high, low);
            for (int b = 0; b < 16; ++b)
                FSeen[b][bytes[static_cast<std::size_t>(b)]] = 1;
            FSeen[kRankDigit][rank] = 1;
        }
    }
}

void TViewSorter::MakeCodes(int Base, int Budget)
{
    int bits[kDigits];
    for (int d = 0; d < kDigits; ++d) {
        const auto used = static_cast<std::uint64_t>(std::count(std::begin(FSeen[d]), std::end(FSeen[d]), 1));
        bits[d] = used > 1 ? std::bit_width(used - 1) : 0;
    }
    // The most significant digits that fit, down to the first that does not.
    std::size_t first = kDigitOrder.size();
    int total = 0;
    while (first > 0 && total + bits[kDigitOrder[first - 1]] <= Budget)
        total += bits[kDigitOrder[--first]];
    FCodes.Complete = first == 0;
    FCodes.Bits = total;
    int shift = Base;
    for (std::size_t k = 0; k < kDigitOrder.size(); ++k) {
        const int d = kDigitOrder[k];
        std::uint64_t* table = FCodes.Table[d];
        if (k < first || bits[d] == 0) {
            std::fill_n(table, 256, 0);
            continue;
        }
        std::uint64_t number = 0;
        for (int b = 0; b < 256; ++b) {
            table[b] = number << shift;
            number += FSeen[d][b];
        }
        if (d == kRankDigit) {
            FCodes.RankShift = shift;
            FCodes.RankBits = bits[d];
        }
        shift += bits[d];
    }
    if (!FCodes.Complete)
        return;
    if (bits[kRankDigit] == 0)
        FCodes.RankShift = FCodes.RankBits = 0;
    for (int b = 0; b < 256; ++b)
        if (FSeen[kRankDigit][b])
            FCodes.RankOf[FCodes.Table[kRankDigit][b] >> FCodes.RankShift] = static_cast<std::uint8_t>(b);
}

std::uint64_t TViewSorter::CodeOf(std::size_t Index, std::uint64_t Extra) const
{
    const std::uint64_t high = FHighs[Index];
    const std::uint64_t low = FLows[Index];
    std::uint64_t code = FCodes.Table[kRankDigit][FRanks[Index]] | Extra;
    for (int b = 0; b < 8; ++b)
        code |= FCodes.Table[b][(high >> (8 * b)) & 0xFF] | FCodes.Table[8 + b][(low >> (8 * b)) & 0xFF];
    return code;
}

void TViewSorter::SortPacked(Row* Rows, std::size_t Count, int RowBits, std::vector<TRun>& Runs)
{
    FPasses.Plan(RowBits, FCodes.Bits, Count);
    FPacked.Grow(Count);
    std::uint64_t* packed = FPacked.data();
    for (std::size_t i = 0; i < Count; ++i) {
        packed[i] = CodeOf(i, Rows[i]);
        FPasses.Tally(packed[i]);
    }
    // The keys are read: the array of high words takes the words between passes.
    const std::uint64_t* sorted =
        FPasses.Sort(packed, FHighs.data(), Count, [](std::uint64_t Word) { return Word; });
    const std::uint64_t rowMask = (std::uint64_t(1) << RowBits) - 1;
    for (std::size_t i = 0; i < Count; ++i)
        Rows[i] = static_cast<Row>(sorted[i] & rowMask);
    const std::uint64_t rankMask = (std::uint64_t(1) << FCodes.RankBits) - 1;
    for (std::size_t i = 0; i < Count;) {
        const std::uint64_t code = sorted[i] >> RowBits;
        std::size_t next = i + 1;
        while (next < Count && sorted[next] >> RowBits == code)
            ++next;
        if (next - i > 1)
            AddRun(Runs, i, next - i, FCodes.RankOf[(sorted[i] >> FCodes.RankShift) & rankMask]);
        i = next;
    }
}

void TViewSorter::SortCoded(Row* Rows, std::size_t Count, std::vector<TRun>& Runs)
{
    FPasses.Plan(0, FCodes.Bits, Count);
    FCoded.Grow(Count);
    FCodedSpare.Grow(Count);
    TCoded* coded = FCoded.data();
    for (std::size_t i = 0; i < Count; ++i) {
        coded[i] = {CodeOf(i, 0), static_cast<std::uint32_t>(i), Rows[i]};
        FPasses.Tally(coded[i].Code);
    }
    const TCoded* sorted =
        FPasses.Sort(coded, FCodedSpare.data(), Count, [](const TCoded& C) { return C.Code; });
    const std::uint64_t rankMask = (std::uint64_t(1) << FCodes.RankBits) - 1;
    for (std::size_t i = 0; i < Count;) {
        std::size_t next = i + 1;
        while (next < Count && sorted[next].Code == sorted[i].Code)
            ++next;
        if (FCodes.Complete || next - i == 1) {
            for (std::size_t k = i; k < next; ++k)
                Rows[k] = sorted[k].RowOf;
            if (next - i > 1)
                AddRun(Runs, i, next - i, FCodes.RankOf[(sorted[i].Code >> FCodes.RankShift) & rankMask]);
        } else {
            // The digits left out of the code decide.
            FEntries.Grow(next - i);
            for (std::size_t k = i; k < next; ++k)
                FEntries[k - i] = EntryOf(sorted[k].Index, sorted[k].RowOf);
            SortEntries(Rows + i, next - i, i, Runs);
        }
        i = next;
    }
}

void TViewSorter::SortEntries(Row* Rows, std::size_t Count, std::size_t Begin, std::vector<TRun>& Runs)
{
    TEntry* entries = FEntries.data();
    std::sort(entries, entries + Count);
    for (std::size_t i = 0; i < Count; ++i)
        Rows[i] = entries[i].RowOf();
    for (std::size_t i = 0; i < Count;) {
        std::size_t next = i + 1;
        while (next < Count && entries[next].SameKey(entries[i]))
            ++next;
        if (next - i > 1)
            AddRun(Runs, Begin + i, next - i, entries[i].Rank());
        i = next;
    }
}

TViewSorter::TEntry TViewSorter::EntryOf(std::size_t Index, Row R) const
{
    return {FHighs[Index], FLows[Index], (std::uint64_t(FRanks[Index]) << 32) | R};
}

void TViewSorter::AddRun(std::vector<TRun>& Runs, std::size_t Begin, std::size_t Count, std::uint8_t Rank) const
{
    // A text whose key has more than 16 bytes after it goes on past the key.
    const unsigned rank = FDescending ? 0xFFu - Rank : Rank;
    if (rank > 17)
        Runs.push_back({Begin, Count, true});
    else if (FSortKeys->size() > 1)
        Runs.push_back({Begin, Count, false});
}

void TViewSorter::SortWhole(Row* Rows, std::size_t Count, std::size_t First) const
{
    const std::vector<TDataSet::TSortKey>& keys = *FSortKeys;
    std::sort(Rows, Rows + Count, [this, &keys, First](Row A, Row B) {
        for (std::size_t k = First; k < keys.size(); ++k) {
            const int c = FStore->Compare(A, B, keys[k].Column, true);
            if (c != 0)
                return keys[k].Descending ? c > 0 : c < 0;
        }
        return A < B;
    });
}
