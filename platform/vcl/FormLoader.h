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
