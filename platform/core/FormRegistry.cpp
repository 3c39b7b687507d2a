/*
 * Holds one process-wide registry of component factories, named integer constants and event
 * setters, each keyed by the upper-cased name so every lookup ignores case. PublishedEnum finds a
 * meta-enum by matching the type's bare name against the enumerators of the type's meta-object.
 */
#include "platform/core/FormRegistry.h"

#include <QHash>
#include <QStringList>

namespace {

struct TRegistry {
    QHash<QString, TComponentFactory> Classes;
    QHash<QString, int> IntegerConsts;
    QHash<QString, std::vector<TEventSetter>> Events;
};

TRegistry& Registry()
{
    // Built on first use, so registrations made during static initialisation of other files find
    // it ready.
    static TRegistry R;
    return R;
}

} // namespace

void RegisterComponentClass(const QString& ClassName, TComponentFactory Factory)
{
    // A second registration of the same name replaces the first.
    Registry().Classes.insert(ClassName.toUpper(), std::move(Factory));
}

const TComponentFactory* FindComponentClass(const QString& ClassName)
{
    const auto It = Registry().Classes.constFind(ClassName.toUpper());
    return It == Registry().Classes.constEnd() ? nullptr : &*It;
}

QStringList ComponentClassNames()
{
    return Registry().Classes.keys();
}

QMetaEnum PublishedEnum(QMetaType Type)
{
    const QMetaObject* Scope = Type.metaObject();
    if (!(Type.flags() & QMetaType::IsEnumeration) || !Scope)
        return {};
    // "Scope::TAlign" for an enumeration, "QFlags<Scope::TAnchorKind>" for a set of its members.
    QByteArray Name = Type.name();
    const bool IsSet = Name.startsWith("QFlags<");
    if (IsSet)
        Name = Name.mid(7, Name.size() - 8);
    Name = Name.mid(Name.lastIndexOf(':') + 1);
    for (int i = 0; i < Scope->enumeratorCount(); ++i) {
        const QMetaEnum E = Scope->enumerator(i);
        // The flag test keeps a set from matching a plain enumeration of the same name.
        if (E.isFlag() == IsSet && Name == E.enumName())
            return E;
    }
    return {};
}

bool EnumKeyValue(const QMetaEnum& Enum, const QString& Key, int& Value)
{
    for (int i = 0; i < Enum.keyCount(); ++i)
        if (Key.compare(QLatin1String(Enum.key(i)), Qt::CaseInsensitive) == 0) {
            Value = Enum.value(i);
            return true;
        }
    return false;
}

void RegisterIntegerConsts(std::initializer_list<TIdentMapEntry> Map)
{
    for (const TIdentMapEntry& E : Map)
        Registry().IntegerConsts.insert(QString::fromLatin1(E.Name).toUpper(), E.Value);
}

bool FindIntegerConst(const QString& Ident, int& Value)
{
    const auto It = Registry().IntegerConsts.constFind(Ident.toUpper());
    if (It == Registry().IntegerConsts.constEnd())
        return false;
    Value = *It;
    return true;
}

void RegisterEventSetter(const QString& EventName, TEventSetter Setter)
{
    // Appended, not replaced: each class with this event adds its own setter.
    Registry().Events[EventName.toUpper()].push_back(std::move(Setter));
}

const std::vector<TEventSetter>& EventSetters(const QString& EventName)
{
    static const std::vector<TEventSetter> None;
    const auto It = Registry().Events.constFind(EventName.toUpper());
    return It == Registry().Events.constEnd() ? None : *It;
}
