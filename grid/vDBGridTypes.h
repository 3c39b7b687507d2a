#pragma once
// The library grid's enumerations that its settings and its cell painting share.

#include <QObject>

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace vDBGridTypes {
Q_NAMESPACE
enum TColumnWidth {
    cwNone, cwDefaultWidth, cwSameWidth, cwAutoWidth, cwDataWidth, cwLabelWidth, cwDataLabelWidth, cwHideEmptyCol
};
Q_ENUM_NS(TColumnWidth)
enum TLookupCondition { lcNever, lcBrowse, lcNotEdit };
Q_ENUM_NS(TLookupCondition)
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
Q_ENUM_NS(TVerticalAlignment)
} // namespace vDBGridTypes
using vDBGridTypes::TColumnWidth;
using enum vDBGridTypes::TColumnWidth;
using vDBGridTypes::TLookupCondition;
using enum vDBGridTypes::TLookupCondition;
using vDBGridTypes::TVerticalAlignment;
using enum vDBGridTypes::TVerticalAlignment;
