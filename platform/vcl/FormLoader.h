#pragma once
// Reads a form description: nested "object Name: TClass ... end" blocks with "Property = value" lines and
// "OnEvent = HandlerName" wiring. Classes come from a registry, properties are set through Q_PROPERTY, handlers
// and fields are bound by name. Any unknown class, property, value or handler is an EFormError naming the
// description and the line.

#include "platform/core/FormRegistry.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>

// A published enumeration or set is known to the loader by its type alone. Declare it in a namespace of its unit
// (one such namespace per header) with Q_NAMESPACE and Q_ENUM_NS; a set with Q_DECLARE_FLAGS and Q_FLAG_NS over
// members that are bits. Bring both into the global scope, so that the code keeps using them unqualified.
// Controls.h does it for TAlign and TAnchors:
//
//     namespace ControlsTypes {
//     Q_NAMESPACE
//     enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
//     Q_ENUM_NS(TAlign)
//     enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
//     Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
//     Q_FLAG_NS(TAnchors)
//     } // namespace ControlsTypes
//     Q_DECLARE_OPERATORS_FOR_FLAGS(ControlsTypes::TAnchors)
//     using ControlsTypes::TAlign;
//     using enum ControlsTypes::TAlign;
//     using ControlsTypes::TAnchorKind;
//     using ControlsTypes::TAnchors;
//     using enum ControlsTypes::TAnchorKind;
//
// "Q_PROPERTY(TAnchors Anchors ...)" then takes "Anchors = [akLeft, akTop]". Inside a Q_OBJECT or Q_GADGET class,
// Q_ENUM and Q_FLAG do the same. An integer type with some values named (cursors, modal results) registers the
// names with RegisterIntegerConsts instead.

class EFormError : public Exception {
    using Exception::Exception;
};

// The handlers and fields of one root (a form or data module), by name, case-insensitive.
class TFormBindings {
public:
    // A method of Self as the handler Name: it fits every event of the same parameter list.
    template <class C, class... A>
    void Handler(const QString& Name, C* Self, void (C::*Method)(A...))
    {
        FHandlers.insert(Name.toUpper(), std::function<void(A...)>([Self, Method](A... Args) {
                             (Self->*Method)(std::forward<A>(Args)...);
                         }));
    }
    // Ref receives the component named Name; a missing component or one of another class is an error.
    template <class T>
    void Field(const QString& Name, T*& Ref)
    {
        FFields.insert(Name.toUpper(), [&Ref](TComponent* C) {
            Ref = dynamic_cast<T*>(C);
            return Ref != nullptr;
        });
    }

    const std::any* FindHandler(const QString& Name) const;
    const QHash<QString, std::function<bool(TComponent*)>>& Fields() const { return FFields; }

private:
    QHash<QString, std::any> FHandlers;
    QHash<QString, std::function<bool(TComponent*)>> FFields;
};

// Roots whose components another description may name as "Root.Component" (a form naming the data sources of
// its data module). A root stays known until it is unregistered or destroyed.
void RegisterGlobalRoot(TComponent* Root);
void UnregisterGlobalRoot(TComponent* Root);
TComponent* FindGlobalComponent(const QString& DottedName);

// Builds Root's components from the description at Path (a file or a ":/..." resource); SourceName names it in
// errors. Forms and data modules then get OnCreate.
void ReadFormDescription(TComponent* Root, const QString& Path, const TFormBindings& Bindings);
void ReadFormText(TComponent* Root, const QString& Text, const QString& SourceName, const TFormBindings& Bindings);
// A form that inherits another's description: the ancestor's description first, then each descendant's, whose
// "inherited Name: TClass" blocks change the components made before and whose "object" blocks add new ones.
// Loaded and OnCreate run once, after the last description.
void ReadInheritedFormDescription(TComponent* Root, const QStringList& Paths, const TFormBindings& Bindings);
void ReadInheritedFormText(TComponent* Root, const QStringList& Texts, const QStringList& SourceNames,
                           const TFormBindings& Bindings);
