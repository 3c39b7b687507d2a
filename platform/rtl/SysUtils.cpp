#include "platform/rtl/SysUtils.h"

Exception::Exception(QString Msg)
    : FMessage(std::move(Msg)), FUtf8(FMessage.toUtf8())
{
}

void Exception::SetMessage(const QString& Msg)
{
    FMessage = Msg;
    FUtf8 = Msg.toUtf8();
}

void Abort()
{
    throw EAbort();
}
