/*
 * Implements the object model's class names and copying, and the integer rounding helpers the
 * run-time builds on.
 */
#include "platform/rtl/System.h"
#include "platform/rtl/SysUtils.h"

#include <typeinfo>
#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <memory>

QString TObject::ClassName() const
{
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangler returns a buffer allocated with malloc, hence std::free; when demangling
    // fails, the raw mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    // With no Source, AssignTo(this) raises, naming "nil" as the source.
    AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2.")
                            .arg(this == Dest ? QStringLiteral("nil") : ClassName(), Dest->ClassName()));
}

int64_t Round(double X)
{
    return static_cast<int64_t>(std::nearbyint(X));
}

int64_t Trunc(double X)
{
    return static_cast<int64_t>(std::trunc(X));
}

int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return -1;
    const int64_t Product = int64_t(Number) * Numerator;
    int64_t Quotient = Product / Denominator;
    const int64_t Remainder = Product % Denominator;
    // Rounds halves away from zero: 7*1/2 truncates to 3 with remainder 1, and 2*1 >= 2 gives 4;
    // -7*1/2 gives -4.
    if (2 * std::abs(Remainder) >= std::abs(int64_t(Denominator)))
        Quotient += ((Product < 0) == (Denominator < 0)) ? 1 : -1;
    if (Quotient < INT32_MIN || Quotient > INT32_MAX)
        return -1;
    return static_cast<int>(Quotient);
}
