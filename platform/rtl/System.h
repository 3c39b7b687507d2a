#pragma once
// The root of the run-time's object model: what the class library's TObject and TPersistent give the code above.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual QString ClassName() const;
};

class TPersistent : public TObject {
public:
    // Copies Source into this object; raises EConvertError when neither side knows the other.
    virtual void Assign(const TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest) const;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace SystemTypes {
Q_NAMESPACE
// Horizontal alignment of text, shared by controls and fields.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)
} // namespace SystemTypes
using SystemTypes::TAlignment;
using enum SystemTypes::TAlignment;

// Days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int64_t Round(double X);
// Drops the fraction (toward zero).
int64_t Trunc(double X);
// Number * Numerator / Denominator with a 64-bit intermediate, halves away from zero; -1 when Denominator is 0
// or the result does not fit.
int MulDiv(int Number, int Numerator, int Denominator);
