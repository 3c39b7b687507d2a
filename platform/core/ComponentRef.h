#pragma once
// A weak reference to a component (or another object of ours): cleared when the object is freed, as a
// QPointer is. It holds, tests and compares the plain QObject and casts to T only when the object is used.
// A component is told of a removal (Notification(opRemove)) while the removed one is being destroyed and is no
// longer of its derived class; a QPointer<T> would cast it to T merely to compare it.

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <type_traits>

template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    TComponentRef(T* Object)
        : FObject(Object)
    {
    }
    TComponentRef& operator=(T* Object)
    {
        FObject = Object;
        return *this;
    }

    // The typed access: only for an object that is alive and whole.
    T* data() const { return static_cast<T*>(FObject.data()); }
    T* get() const { return data(); }
    operator T*() const { return data(); }
    T* operator->() const { return data(); }
    T& operator*() const { return *data(); }

    bool isNull() const { return FObject.isNull(); }
    explicit operator bool() const { return !isNull(); }
    void clear() { FObject.clear(); }

    // Compared as QObjects, which is safe with an object that is being destroyed. A pointer that is no QObject
    // (an event's TObject* Sender) is compared with the typed one.
    template <class X>
    friend bool operator==(const TComponentRef& Ref, X* Object)
    {
        if constexpr (std::is_convertible_v<X*, const QObject*>)
            return Ref.FObject.data() == static_cast<const QObject*>(Object);
        else
            return Ref.data() == Object;
    }
    friend bool operator==(const TComponentRef& Ref, std::nullptr_t) { return Ref.isNull(); }

private:
    QPointer<QObject> FObject;
};
