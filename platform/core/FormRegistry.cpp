#include "platform/core/FormRegistry.h"

#include <QHash>

namespace {

struct TRegistry {
    QHash<QString, TComponentFactory> Classes;
    QHash<QString, int> Idents;
    QHash<QString, std::vector<TEventSetter>> Events;
};

TRegistry& Registry()
{
    static TRegistry R;
    return R;
}

} // namespace

void RegisterComponentClass(const QString& ClassName, TComponentFactory Factory)
{
    Registry().Classes.insert(ClassName.toUpper(), std::move(Factory));
}

const TComponentFactory* FindComponentClass(const QString& ClassName)
{
    const auto It = Registry().Classes.constFind(ClassName.toUpper());
    return It == Registry().Classes.constEnd() ? nullptr : &*It;
}

void RegisterIdent(const QString& Ident, int Value)
{
    Registry().Idents.insert(Ident.toUpper(), Value);
}

bool FindIdent(const QString& Ident, int& Value)
{
    const auto It = Registry().Idents.constFind(Ident.toUpper());
    if (It == Registry().Idents.constEnd())
        return false;
    Value = *It;
    return true;
}

void RegisterEventSetter(const QString& EventName, TEventSetter Setter)
{
    Registry().Events[EventName.toUpper()].push_back(std::move(Setter));
}

const std::vector<TEventSetter>& EventSetters(const QString& EventName)
{
    static const std::vector<TEventSetter> None;
    const auto It = Registry().Events.constFind(EventName.toUpper());
    return It == Registry().Events.constEnd() ? None : *It;
}
