#pragma once
// The aggregates of a grid's columns over the records of its dataset's view: sum, extremes, average and counts,
// over all records and over the picked ones, and the most frequent texts; and the tags by which a text mask shows
// them. Widget-free: it reads a dataset, and the picked records through a test it is given.

#include <QString>
#include <functional>
#include <vector>

class TDataSet;
class TField;
class THashedStringList;

struct TDistinctValues {
    QString Value;
    int Count = 0;
};

struct TSummaryResults {
    THashedStringList* HList = nullptr; // not used: a calculation counts its distinct texts in a hash of its own
    TField* Field = nullptr;
    double Sum = 0, Min = 0, Max = 0, Avg = 0;
    int CountValues = 0, CountEmpty = 0;
    double SelSum = 0, SelMin = 0, SelMax = 0, SelAvg = 0;
    int SelCountValues = 0, SelCountEmpty = 0;
    int DistinctValueCount = 0;
    std::vector<TDistinctValues> DistinctValues;
};

// V rounded to six significant digits, to at most 15 decimals and to none at or above 100000; halves go to the
// even neighbour. The averages of the aggregates are rounded so.
double RoundSignificant(double V);

class TGridAggregates {
public:
    // Whether the record the dataset reads now is picked.
    using TPickedTest = std::function<bool()>;
    // May change Text, the text of Tag ("%SUM" ...) for Field.
    using TTagTextHook =
        std::function<void(TField* Field, const TSummaryResults& SR, const QString& Tag, QString& Text)>;

    // One result per entry of Fields (nullptr for a column without a field: a cleared record) over the records
    // of DataSet's view; none for a null or closed DataSet. Picked, when given, is asked with each record
    // current; without it no record is picked. With Distinct the fields' display texts are counted too. The
    // dataset's cursor stays and no event fires. Raising, it keeps the results it had.
    void Calculate(TDataSet* DataSet, const std::vector<TField*>& Fields, bool Distinct, const TPickedTest& Picked);
    // Results an application supplies instead: Fill gets each entry's cleared record with its field.
    void Supply(const std::vector<TField*>& Fields, const std::function<void(TSummaryResults&)>& Fill);
    // The results of the first entry for Field; a cleared record when there is none.
    TSummaryResults Of(const TField* Field) const;

    // Replaces the tags of Text (without regard to case) by SR's values formatted for Field, each passed through
    // Hook when given; Values gets the inserted texts, joined by "; ".
    static void ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, const TTagTextHook& Hook,
                            QString& Values);
    // Text holds the tag of the count of distinct texts.
    static bool AsksDistinct(const QString& Text);

private:
    std::vector<TSummaryResults> FResults;
};
