#pragma once
// A data grid that names the fields it shows in a way of their own: as links and as Boolean check boxes, and the
// fields whose values it hides. A record view tied to such a grid takes the lists over, whatever the grid's class,
// and hides what the grid hides.

#include <QString>
#include <optional>

class TField;
class TStrings;

class IFieldListsHolder {
public:
    virtual ~IFieldListsHolder() = default;
    // "FieldName=prefix" lines: the fields shown as links, each opened with the prefix put before its value.
    virtual TStrings* FieldsAsLink() const = 0;
    // "FieldName=Checked;Unchecked" lines: the fields shown as Boolean, with the values that stand for each state.
    virtual TStrings* FieldsAsBoolean() const = 0;
    // The text standing for Field's value where the grid hides it; nullopt where the value shows.
    virtual std::optional<QString> ValueMask(const TField* Field) const = 0;
};
