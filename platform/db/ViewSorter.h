#pragma once
// Orders the visible rows of a dataset by its sort keys. It keeps the arrays it works in from one sort to the next,
// so that sorting the same rows again (another column, the other direction) finds its memory in place.

#include "platform/db/DB.h"

#include <cstdint>
#include <memory>
#include <vector>

class TViewSorter {
public:
    using Row = TRowStore::Row;

    // Sorts Rows, which come in stored order, by Keys over Store: nulls first, texts without regard to case;
    // rows equal by every key keep their stored order.
    void Sort(const TRowStore& Store, const std::vector<TDataSet::TSortKey>& Keys, std::vector<Row>& Rows);

private:
    // The digits of a key: the bytes of its high word from the lowest (0 to 7), those of its low word (8 to 15),
    // its rank (16).
    static constexpr int kDigits = 17;
    // The widest digit of a radix pass over codes.
    static constexpr int kPassBits = 13;

    // An array kept between sorts and grown as needed. What it held goes when it grows, and new room is not
    // cleared: each sort writes every element it reads.
    template <class T>
    class TScratch {
    public:
        void Grow(std::size_t Count)
        {
            if (FSize >= Count)
                return;
            FData = std::make_unique_for_overwrite<T[]>(Count);
            FSize = Count;
        }
        T* data() const { return FData.get(); }
        T& operator[](std::size_t Index) const { return FData[Index]; }

    private:
        std::unique_ptr<T[]> FData;
        std::size_t FSize = 0;
    };

    // Rows that the key of one depth leaves equal, to be ordered further.
    struct TRun {
        std::size_t Begin;
        std::size_t Count;
        bool Deeper;  // by the first column's next key (its texts go on); else by the other columns
    };
    // A row with its keys and rank: comparing High, Low, then Tail orders the rows by them and equal ones in stored
    // order.
    struct TEntry {
        std::uint64_t High;
        std::uint64_t Low;
        std::uint64_t Tail;  // the rank in bits 32 to 39, the row below

        Row RowOf() const { return static_cast<Row>(Tail); }
        std::uint8_t Rank() const { return static_cast<std::uint8_t>(Tail >> 32); }
        bool operator<(const TEntry& B) const
        {
            return High != B.High ? High < B.High : Low != B.Low ? Low < B.Low : Tail < B.Tail;
        }
        bool SameKey(const TEntry& B) const { return High == B.High && Low == B.Low && Rank() == B.Rank(); }
    };
    // A row with the code of its key and its place among the rows being sorted.
    struct TCoded {
        std::uint64_t Code;
        std::uint32_t Index;
        Row RowOf;
    };
    // The values of each digit numbered in their order and shifted to the digit's place in a code; a code holds
    // the most significant digits that fit, and a left-out digit's numbers are 0.
    struct TCodes {
        std::uint64_t Table[kDigits][256];
        bool Complete;  // every digit is in the code: rows with equal codes have equal keys
        int RankShift;  // with Complete, where the rank's number lies, and its bits
        int RankBits;
        std::uint8_t RankOf[256];  // with Complete, the rank each of the rank's numbers stands for
        int Bits;  // of all the digits in the code
    };
    // Radix passes over the bits of a code, least significant first, with digits of up to kPassBits bits and
    // fewer for fewer rows; the count of each pass's digit values is taken as the codes are made.
    struct TPasses {
        int Count = 0;
        int Shift = 0;  // of the first pass
        int Bits = 0;  // of each pass
        std::vector<std::uint32_t> Places;  // the counts of each pass's digit values, one pass after the other

        void Plan(int FromBit, int CodeBits, std::size_t Rows);
        void Tally(std::uint64_t Code)
        {
            const std::uint64_t mask = (std::uint64_t(1) << Bits) - 1;
            for (int p = 0; p < Count; ++p)
                ++Places[(std::size_t(p) << Bits) + ((Code >> (Shift + p * Bits)) & mask)];
        }
        // Sorts From by the code CodeOf gives of each; the sorted elements end in From or To, which is returned.
        template <class T, class TCodeOf>
        T* Sort(T* From, T* To, std::size_t Size, TCodeOf CodeOf);
    };

    // Sorts Rows[0, Count), in stored order, by the first column's key of Depth and what follows it.
    void SortRows(Row* Rows, std::size_t Count, int Depth);
    // Fills FHighs, FLows and FRanks for Rows at Depth, turned for a descending sort; marks the values met in FSeen.
    void FillKeys(const Row* Rows, std::size_t Count, int Depth);
    // Fills FCodes with the most significant digits that fit into Budget bits, from bit Base on.
    void MakeCodes(int Base, int Budget);
    // The code of the keys at Index, with Extra in the bits below the digits.
    std::uint64_t CodeOf(std::size_t Index, std::uint64_t Extra) const;
    // Sorts by complete codes packed above the row, RowBits wide, into one word each.
    void SortPacked(Row* Rows, std::size_t Count, int RowBits, std::vector<TRun>& Runs);
    // Sorts by codes beside the rows; rows whose codes tie are sorted by their whole keys when the codes leave
    // digits out.
    void SortCoded(Row* Rows, std::size_t Count, std::vector<TRun>& Runs);
    // Sorts FEntries[0, Count), writes their rows into Rows and notes their runs, counted from Begin.
    void SortEntries(Row* Rows, std::size_t Count, std::size_t Begin, std::vector<TRun>& Runs);
    TEntry EntryOf(std::size_t Index, Row R) const;
    // Notes a run of Count rows equal in their key from Begin on, with the rank Rank.
    void AddRun(std::vector<TRun>& Runs, std::size_t Begin, std::size_t Count, std::uint8_t Rank) const;
    // Sorts by comparing the values of the sort columns from First on.
    void SortWhole(Row* Rows, std::size_t Count, std::size_t First) const;

    const TRowStore* FStore = nullptr;
    const std::vector<TDataSet::TSortKey>* FSortKeys = nullptr;
    int FColumn = 0;
    bool FDescending = false;
    // Kept between sorts, grown as needed.
    TScratch<std::uint64_t> FHighs;
    TScratch<std::uint64_t> FLows;
    TScratch<std::uint8_t> FRanks;
    TScratch<std::uint64_t> FPacked;
    TScratch<TCoded> FCoded;
    TScratch<TCoded> FCodedSpare;
    TScratch<TEntry> FEntries;
    std::vector<std::vector<TRun>> FRuns;  // one list for each depth
    std::uint8_t FSeen[kDigits][256] = {};  // the values met of each digit
    TCodes FCodes;
    TPasses FPasses;
};
