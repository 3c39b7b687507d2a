#pragma once
// The rows a dataset holds in memory, kept column by column in typed arrays: integers and floats as they
// are, texts as UTF-8 in blocks that are filled one after the other; nothing is moved as rows are added. A row is addressed by its
// physical index, which never changes while the dataset is open; removed rows are only marked.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TStorage : std::uint8_t { Int, Float, Text, Bytes };

// Values by row in blocks of a fixed number of rows: growing never moves what is there, and memory grows by
// one block at a time. The first block starts small and doubles up to its full size, so that a store of a few
// rows takes little.
template <typename T, std::uint32_t Bits = 12>
class TRowArray {
public:
    static constexpr std::uint32_t kBits = Bits;
    static constexpr std::uint32_t kRows = std::uint32_t(1) << kBits;

    T operator[](std::uint32_t R) const { return FBlocks[R >> kBits][R & (kRows - 1)]; }
    // The blocks, for a walk that looks the array up once: At(Blocks(), R) is the value of row R.
    const std::unique_ptr<T[]>* Blocks() const { return FBlocks.data(); }
    static T At(const std::unique_ptr<T[]>* Blocks, std::uint32_t R) { return Blocks[R >> kBits][R & (kRows - 1)]; }
    T& operator[](std::uint32_t R) { return FBlocks[R >> kBits][R & (kRows - 1)]; }
    // Makes room for Rows rows; a new value is unset until it is written.
    void Grow(std::uint32_t Rows) { GrowTo(Rows, nullptr); }
    // Makes room for Rows rows, each new value set to Fill.
    void Grow(std::uint32_t Rows, T Fill) { GrowTo(Rows, &Fill); }
    void Clear()
    {
        FBlocks.clear();
        FCapacity = 0;
    }

private:
    void GrowTo(std::uint32_t Rows, const T* Fill)
    {
        if (Rows <= FCapacity)
            return;
        if (FCapacity < kRows) {
            const std::uint32_t size = std::min(kRows, std::max(std::min(kRows, 64u), std::bit_ceil(Rows)));
            auto block = std::make_unique_for_overwrite<T[]>(size);
            if (FCapacity > 0)
                std::copy_n(FBlocks[0].get(), FCapacity, block.get());
            if (Fill)
                std::fill(block.get() + FCapacity, block.get() + size, *Fill);
            if (FBlocks.empty())
                FBlocks.push_back(std::move(block));
            else
                FBlocks[0] = std::move(block);
            FCapacity = size;
        }
        while (FCapacity < Rows) {
            FBlocks.push_back(std::make_unique_for_overwrite<T[]>(kRows));
            if (Fill)
                std::fill_n(FBlocks.back().get(), kRows, *Fill);
            FCapacity += kRows;
        }
    }

    std::vector<std::unique_ptr<T[]>> FBlocks;
    std::uint32_t FCapacity = 0;
};

// One flag by row, 64 to a word.
class TRowBits {
public:
    bool operator[](std::uint32_t R) const { return (FWords[R >> 6] >> (R & 63)) & 1; }
    const std::unique_ptr<std::uint64_t[]>* Blocks() const { return FWords.Blocks(); }
    // The flags of the 64 rows from R (a multiple of 64) on, row R in the lowest bit.
    std::uint64_t Word(std::uint32_t R) const { return FWords[R >> 6]; }
    static bool At(const std::unique_ptr<std::uint64_t[]>* Blocks, std::uint32_t R)
    {
        return (TRowArray<std::uint64_t, 6>::At(Blocks, R >> 6) >> (R & 63)) & 1;
    }
    void Set(std::uint32_t R, bool Value)
    {
        std::uint64_t& word = FWords[R >> 6];
        const std::uint64_t mask = std::uint64_t(1) << (R & 63);
        word = Value ? word | mask : word & ~mask;
    }
    void Grow(std::uint32_t Rows, bool Fill) { FWords.Grow((Rows + 63) / 64, Fill ? ~std::uint64_t(0) : 0); }
    void Clear() { FWords.Clear(); }

private:
    TRowArray<std::uint64_t, 6> FWords;  // blocks of 64 words: as many rows as a block of values
};

class TRowStore {
public:
    using Row = std::uint32_t;

    void Reset(const std::vector<TStorage>& Kinds);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TStorage Kind(int Col) const { return FColumns[Col].Kind; }
    Row RowCount() const { return FRows; }

    // A new row with every column null.
    Row AddRow(qint64 Identity);
    qint64 Identity(Row R) const { return FIdentity[R]; }
    // Identities that grow with the rows (rowids read in order, ordinals) are found by halving, with no index.
    bool IdentitiesAscending() const { return FAscending; }
    // The row of an identity while IdentitiesAscending; false when there is none.
    bool FindAscendingIdentity(qint64 Identity, Row& R) const;
    bool Deleted(Row R) const { return FDeleted[R]; }
    void SetDeleted(Row R)
    {
        FDeletedCount += !FDeleted[R];
        FDeleted.Set(R, true);
    }
    // The rows that are not deleted.
    Row LiveCount() const { return FRows - FDeletedCount; }

    bool IsNull(Row R, int Col) const { return FColumns[Col].Nulls[R]; }
    qint64 Int(Row R, int Col) const { return static_cast<qint64>(FColumns[Col].Words[R]); }
    double Float(Row R, int Col) const { return std::bit_cast<double>(FColumns[Col].Words[R]); }
    // Text or bytes of a Text/Bytes column, valid until the next change of the store.
    std::string_view Text(Row R, int Col) const { return TextOf(FColumns[Col].Words[R]); }

    void SetNull(Row R, int Col);
    void SetInt(Row R, int Col, qint64 V);
    void SetFloat(Row R, int Col, double V);
    void SetText(Row R, int Col, std::string_view V);

    // The value as a variant of the column's storage type (qint64, double, QString, QByteArray); Null when null.
    QVariant Value(Row R, int Col) const;
    // Stores V converted to the column's storage type; the caller has converted it through the field already.
    void SetValue(Row R, int Col, const QVariant& V);

    // Runs Value(double) for the value of number column Col (Int or Float) in each of Rows, in their order, and
    // Null() for each null; the column is looked up once.
    template <class TValueFn, class TNullFn>
    void ForEachNumber(int Col, const std::vector<Row>& Rows, TValueFn&& Value, TNullFn&& Null) const
    {
        const Column& c = FColumns[Col];
        const auto* words = c.Words.Blocks();
        const auto* nulls = c.Nulls.Blocks();
        const bool isInt = c.Kind == TStorage::Int;
        for (const Row R : Rows) {
            if (TRowBits::At(nulls, R)) {
                Null();
                continue;
            }
            const std::uint64_t w = TRowArray<std::uint64_t>::At(words, R);
            Value(isInt ? static_cast<double>(static_cast<qint64>(w)) : std::bit_cast<double>(w));
        }
    }

    // Runs Value(double) for the value of number column Col (Int or Float) in each row that is not deleted, in
    // stored order, and Null() for each null; the arrays are walked 64 rows at a time, with no lookup per row.
    template <class TValueFn, class TNullFn>
    void ForEachLiveNumber(int Col, TValueFn&& Value, TNullFn&& Null) const
    {
        const Column& c = FColumns[Col];
        if (c.Kind == TStorage::Int)
            WalkLive(c, [&Value](std::uint64_t W) { Value(static_cast<double>(static_cast<qint64>(W))); }, Null);
        else
            WalkLive(c, [&Value](std::uint64_t W) { Value(std::bit_cast<double>(W)); }, Null);
    }

    // Appends to Out, in stored order, every row that is not deleted and whose value in number column Col is not
    // null and passes Pass, which takes the value as T (qint64 only for an Int column); the arrays are looked up
    // once for the walk.
    template <class T, class TPass>
    void SelectNumbers(int Col, TPass&& Pass, std::vector<Row>& Out) const
    {
        const Column& c = FColumns[Col];
        const auto* words = c.Words.Blocks();
        const auto* nulls = c.Nulls.Blocks();
        const auto* deleted = FDeleted.Blocks();
        const bool isInt = c.Kind == TStorage::Int;
        for (Row r = 0; r < FRows; ++r) {
            if (TRowBits::At(deleted, r) || TRowBits::At(nulls, r))
                continue;
            const std::uint64_t w = TRowArray<std::uint64_t>::At(words, r);
            const T v = isInt ? static_cast<T>(static_cast<qint64>(w)) : static_cast<T>(std::bit_cast<double>(w));
            if (Pass(v))
                Out.push_back(r);
        }
    }

    // Appends to Out, in stored order, every row that is not deleted and whose value in text column Col is not
    // null and passes Pass, which takes it as a std::string_view; the arrays are looked up once for the walk.
    template <class TPass>
    void SelectTexts(int Col, TPass&& Pass, std::vector<Row>& Out) const
    {
        const Column& c = FColumns[Col];
        const auto* words = c.Words.Blocks();
        // 64 rows at a time: the rows to pass over are the bits of a deleted word and a null word.
        for (Row first = 0; first < FRows; first += 64) {
            std::uint64_t take = ~(FDeleted.Word(first) | c.Nulls.Word(first));
            if (FRows - first < 64)
                take &= (std::uint64_t(1) << (FRows - first)) - 1;
            for (; take; take &= take - 1) {
                const Row r = first + static_cast<Row>(std::countr_zero(take));
                if (Pass(TextOf(TRowArray<std::uint64_t>::At(words, r))))
                    Out.push_back(r);
            }
        }
    }

    // Orders two rows by one column: nulls first; texts without regard to case when asked.
    int Compare(Row A, Row B, int Col, bool CaseInsensitive) const;
    // A key that orders the non-null values of a column as Compare does, as far as it goes. A number's key is
    // exact (Rest 0). A text's holds 8 bytes of it, folded when asked, from byte 8 * Depth on, and Rest the
    // bytes from there to its end, 9 for more than 8: texts equal up to this key are equal when their Rests
    // are equal and at most 8, and the one with the smaller Rest comes first.
    std::uint64_t SortKey(Row R, int Col, bool CaseInsensitive, int Depth, std::uint8_t& Rest) const;
    // Keys of 16 bytes that order the values of column Col as Compare does, as far as they go, for each of
    // Rows[0, Count): into Highs and Lows the keys SortKey gives at depths 2 * Depth and 2 * Depth + 1, into Ranks
    // 0 for a null (its keys 0), else 1 and the bytes of the text from byte 16 * Depth on, 17 for more than 16
    // (1 for a number). Texts equal up to such keys are equal when their ranks are equal and at most 17. The
    // column is looked up once; an ASCII text is folded in place, without a call.
    void SortKeys(int Col, bool CaseInsensitive, int Depth, const Row* Rows, std::size_t Count, std::uint64_t* Highs,
                  std::uint64_t* Lows, std::uint8_t* Ranks) const;

private:
    // Texts lie in blocks of this many bytes; longer texts are kept apart, so that a block wastes at most
    // kLongText bytes at its end.
    static constexpr std::uint64_t kBlockBits = 16;
    static constexpr std::uint64_t kBlockSize = std::uint64_t(1) << kBlockBits;
    static constexpr std::size_t kLongText = kBlockSize / 16;
    static constexpr std::uint64_t kLenBits = 24;
    static constexpr std::uint64_t kLenMask = (std::uint64_t(1) << kLenBits) - 1;
    static constexpr std::uint64_t kLongMark = kLenMask;  // length field of a text kept in FLong

    struct Column {
        TStorage Kind;
        TRowBits Nulls;
        // An integer or a double as its bits; for a text, its offset in the blocks in the high 40 bits and its
        // length in the low 24 (a longer text goes to FLong).
        TRowArray<std::uint64_t> Words;
    };

    // Runs Word(word) for each row of column C that is not deleted and not null, in stored order, and Null() for
    // each null one.
    template <class TWordFn, class TNullFn>
    void WalkLive(const Column& C, TWordFn&& Word, TNullFn&& Null) const
    {
        using TWords = TRowArray<std::uint64_t>;
        const auto* blocks = C.Words.Blocks();
        for (Row first = 0; first < FRows; first += 64) {
            std::uint64_t live = ~FDeleted.Word(first);
            if (FRows - first < 64)
                live &= (std::uint64_t(1) << (FRows - first)) - 1;
            const std::uint64_t nulls = live & C.Nulls.Word(first);
            for (int n = std::popcount(nulls); n > 0; --n)
                Null();
            // 64 rows lie in one block of values.
            const std::uint64_t* words = blocks[first >> TWords::kBits].get() + (first & (TWords::kRows - 1));
            std::uint64_t take = live & ~nulls;
            if (take == ~std::uint64_t(0)) {
                for (int k = 0; k < 64; ++k)
                    Word(words[k]);
                continue;
            }
            for (; take; take &= take - 1)
                Word(words[std::countr_zero(take)]);
        }
    }

    // The text a column's word points at.
    std::string_view TextOf(std::uint64_t Packed) const
    {
        const std::uint64_t len = Packed & kLenMask;
        const std::uint64_t off = Packed >> kLenBits;
        if (len == kLongMark)
            return FLong[off];
        if (len == 0)
            return std::string_view();
        return std::string_view(FBlocks[off >> kBlockBits].get() + (off & (kBlockSize - 1)), len);
    }

    // Where a text of Size bytes goes: the offset in the blocks, counted from the first.
    std::uint64_t PlaceText(std::size_t Size);

    // Makes room in every array for Rows rows, new ones null and not deleted.
    void Grow(Row Rows);

    std::vector<Column> FColumns;
    Row FRows = 0;
    Row FCapacity = 0;  // rows every array has room for
    TRowArray<qint64> FIdentity;
    TRowBits FDeleted;
    Row FDeletedCount = 0;
    bool FAscending = true;
    std::vector<std::unique_ptr<char[]>> FBlocks;
    std::uint64_t FTextEnd = 0;  // offset of the first free byte
    std::uint64_t FTextLimit = 0;  // offset after the last byte of the last block
    std::vector<std::string> FLong;
};

// Stored texts are UTF-8, compared and matched as they are shown: a byte that starts no well-formed sequence is one
// character, U+FFFD, and a byte order mark at the start, which shows as nothing, is passed over. The value itself keeps
// the mark (Utf8ToText).

// Compares UTF-8 texts: byte by byte; with CaseInsensitive each character folded to upper case, one for one.
int CompareUtf8(std::string_view A, std::string_view B, bool CaseInsensitive);
// Compares the start of A with B as CompareUtf8 does: 0 when A begins with B.
int CompareUtf8Start(std::string_view A, std::string_view B, bool CaseInsensitive);
// The bytes of the well-formed sequence at P (1 to 4); 0 when P starts none, its byte then being U+FFFD.
int Utf8SequenceLength(const unsigned char* P, const unsigned char* End);
// Passes over a byte order mark at P.
inline void SkipByteOrderMark(const unsigned char*& P, const unsigned char* End)
{
    if (End - P >= 3 && P[0] == 0xEF && P[1] == 0xBB && P[2] == 0xBF)
        P += 3;
}
// C in upper case, one character for one.
char32_t FoldToUpper(char32_t C);
// The character of a UTF-8 text at P folded to upper case, as CompareUtf8 folds it; advances P past it.
char32_t NextFoldedWide(const unsigned char*& P, const unsigned char* End);
inline char32_t NextFoldedUtf8(const unsigned char*& P, const unsigned char* End)
{
    if (*P >= 0x80)
        return NextFoldedWide(P, End);
    const unsigned char b = *P++;
    return (b >= 'a' && b <= 'z') ? b - 32 : b;
}
