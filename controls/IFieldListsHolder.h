#pragma once
// A data grid that names the fields it shows in a way of their own: as links and as Boolean check boxes. A record
// view tied to such a grid takes the lists over, whatever the grid's class.

class TStrings;

class IFieldListsHolder {
public:
    virtual ~IFieldListsHolder() = default;
    // "FieldName=prefix" lines: the fields shown as links, each opened with the prefix put before its value.
    virtual TStrings* FieldsAsLink() const = 0;
    // "FieldName=Checked;Unchecked" lines: the fields shown as Boolean, with the values that stand for each state.
    virtual TStrings* FieldsAsBoolean() const = 0;
};
