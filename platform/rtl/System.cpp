#include "platform/rtl/System.h"
#include "platform/rtl/SysUtils.h"

#include <typeinfo>
#include <cxxabi.h>
#include <memory>

QString TObject::ClassName() const
{
    int status = 0;
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2.")
                            .arg(this == Dest ? QStringLiteral("nil") : ClassName(), Dest->ClassName()));
}
