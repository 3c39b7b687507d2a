#pragma once
// What the form loader knows by name: the component classes it can make, the events it can wire and the value
// names it accepts. Needs only Qt Core, so that the data layer registers its components without widgets.

#include "platform/core/Component.h"

#include <QMetaEnum>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <initializer_list>
#include <vector>

// A collection property ("Columns = < item ... end >") makes one item per block.
class TLoadableCollection {
public:
    virtual ~TLoadableCollection() = default;
    virtual QObject* AddItem() = 0;
};

using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
void RegisterComponentClass(const QString& ClassName, TComponentFactory Factory);
template <class T>
void RegisterComponentClass(const QString& ClassName)
{
    RegisterComponentClass(ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}
// The factory of a registered class (case-insensitive); nullptr when there is none.
const TComponentFactory* FindComponentClass(const QString& ClassName);
// The names of the registered classes, upper case.
QStringList ComponentClassNames();

// Published enumerations and sets need no registration: the loader reads "Align = alClient" and
// "Anchors = [akLeft, akTop]" through the meta-enum of the property's type (see FormLoader.h for how to declare one).
// The meta-enum of such a type; invalid for a type declared without Q_ENUM_NS / Q_FLAG_NS (or Q_ENUM / Q_FLAG).
QMetaEnum PublishedEnum(QMetaType Type);
// The value of the member Key (case-insensitive) of Enum.
bool EnumKeyValue(const QMetaEnum& Enum, const QString& Key, int& Value);

// Names of integer constants that an integer property accepts ("Cursor = crHandPoint", "ModalResult = mrOk"): such a
// type is a plain integer with some values named, so the names go with their values.
struct TIdentMapEntry {
    int Value;
    const char* Name;
};
void RegisterIntegerConsts(std::initializer_list<TIdentMapEntry> Map);
bool FindIntegerConst(const QString& Ident, int& Value);

enum class TEventAssign { Done, NotThisClass, WrongType };
using TEventSetter = std::function<TEventAssign(TComponent* Component, const std::any& Handler)>;
// An event "OnName" of class C held in the member Event (a std::function).
void RegisterEventSetter(const QString& EventName, TEventSetter Setter);
template <class C, class E>
void RegisterEvent(const QString& EventName, E C::*Event)
{
    RegisterEventSetter(EventName, [Event](TComponent* Component, const std::any& Handler) {
        auto* Target = dynamic_cast<C*>(Component);
        if (!Target)
            return TEventAssign::NotThisClass;
        const E* Fn = std::any_cast<E>(&Handler);
        if (!Fn)
            return TEventAssign::WrongType;
        Target->*Event = *Fn;
        return TEventAssign::Done;
    });
}
// The setters registered for an event name, one per class that has it; empty when the name is no event.
const std::vector<TEventSetter>& EventSetters(const QString& EventName);
