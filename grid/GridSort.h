#pragma once
// The sort a grid asks of its sorter: its keys, each a field and a direction, and the one direction of the sort
// events that take a single one. Texts ("Name,City" and "D,A") are read and made only for the published
// properties and the stored settings. There the fields and the directions stand apart: they may come in either
// order and in different numbers, and each reads back as it was given.

#include <QString>
#include <vector>

using TSortFieldNames = std::vector<QString>;
using TSortDirections = std::vector<bool>; // True = descending

struct TSortKey {
    QString FieldName;
    bool Desc = false;
};

class TGridSort {
public:
    const std::vector<TSortKey>& Keys() const { return FKeys; }
    bool IsEmpty() const { return FKeys.empty(); }
    // The 1-based place of FieldName among the keys (its last one, without regard to case); 0 when it is no key.
    int Position(const QString& FieldName) const;
    // The direction of a key's field; Desc() for any other field.
    bool Descending(const QString& FieldName) const;
    TSortFieldNames FieldNames() const;
    // The directions as given: fewer than the keys leave the last keys ascending, more are kept for keys to come.
    TSortDirections Directions() const;
    // Sorts by Names, in Directions.
    void SetKeys(const TSortFieldNames& Names, const TSortDirections& Directions);
    // The direction of the events that take one for every field.
    bool Desc() const { return FDesc; }
    void SetDesc(bool Value) { FDesc = Value; }

    // The sort a click on FieldName's title asks for, one direction for each key: a key reverses (with Shift in
    // its place, else alone), another field sorts alone in the first direction given, or with Shift is added
    // as the last key. The field's name is taken in upper case.
    TGridSort Clicked(const QString& FieldName, bool Shift) const;

    // "Name,City": the names trimmed, empty ones dropped.
    QString FieldNamesText() const;
    void SetFieldNamesText(const QString& Text);
    // "D,A": "D" is descending, any other part ascending; empty parts are dropped.
    QString DirectionsText() const;
    void SetDirectionsText(const QString& Text);

private:
    // Every key given its own direction, the directions beyond the keys dropped.
    void FitDirections();

    std::vector<TSortKey> FKeys;
    // How many of the keys were given a direction, and the directions given beyond the last key.
    size_t FStated = 0;
    TSortDirections FSpare;
    bool FDesc = false;
};
