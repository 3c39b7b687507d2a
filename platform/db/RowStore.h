#pragma once
// The rows a dataset holds in memory, kept column by column in typed arrays: integers and floats as they
// are, texts as UTF-8 in one growing buffer. A row is addressed by its physical index, which never changes
// while the dataset is open; removed rows are only marked.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TStorage : std::uint8_t { Int, Float, Text, Bytes };

class TRowStore {
public:
    using Row = std::uint32_t;

    void Reset(const std::vector<TStorage>& Kinds);
    void Reserve(std::size_t Rows);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TStorage Kind(int Col) const { return FColumns[Col].Kind; }
    Row RowCount() const { return static_cast<Row>(FIdentity.size()); }

    // A new row with every column null.
    Row AddRow(qint64 Identity);
    qint64 Identity(Row R) const { return FIdentity[R]; }
    void SetIdentity(Row R, qint64 Value) { FIdentity[R] = Value; }
    bool Deleted(Row R) const { return FDeleted[R]; }
    void SetDeleted(Row R) { FDeleted[R] = true; }

    bool IsNull(Row R, int Col) const { return FColumns[Col].Nulls[R]; }
    qint64 Int(Row R, int Col) const { return FColumns[Col].Ints[R]; }
    double Float(Row R, int Col) const { return FColumns[Col].Floats[R]; }
    // Text or bytes of a Text/Bytes column, valid until the next change of the store.
    std::string_view Text(Row R, int Col) const;

    void SetNull(Row R, int Col);
    void SetInt(Row R, int Col, qint64 V);
    void SetFloat(Row R, int Col, double V);
    void SetText(Row R, int Col, std::string_view V);

    // The value as a variant of the column's storage type (qint64, double, QString, QByteArray); Null when null.
    QVariant Value(Row R, int Col) const;
    // Stores V converted to the column's storage type; the caller has converted it through the field already.
    void SetValue(Row R, int Col, const QVariant& V);

    // Orders two rows by one column: nulls first; texts without regard to case when asked.
    int Compare(Row A, Row B, int Col, bool CaseInsensitive) const;

private:
    struct Column {
        TStorage Kind;
        std::vector<bool> Nulls;
        std::vector<qint64> Ints;
        std::vector<double> Floats;
        // Offset into FText in the high 40 bits and length in the low 24; a longer text goes to FLong.
        std::vector<std::uint64_t> Texts;
    };

    std::vector<Column> FColumns;
    std::vector<qint64> FIdentity;
    std::vector<bool> FDeleted;
    std::string FText;
    std::vector<std::string> FLong;
};

// Compares UTF-8 texts; CaseInsensitive folds each character to upper case, one for one.
int CompareUtf8(std::string_view A, std::string_view B, bool CaseInsensitive);
