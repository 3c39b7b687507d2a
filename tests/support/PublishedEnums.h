#pragma once
// Finds the published properties whose type is an enumeration or set that the form loader cannot read by name
// (declared without Q_ENUM_NS / Q_FLAG_NS), over every registered class and the parts it publishes (Font, Margins).

#include "platform/core/FormRegistry.h"

#include <QMetaProperty>
#include <QSet>
#include <QStringList>

namespace PublishedEnumsDetail {

inline void Collect(QObject* Object, const QString& Path, QSet<QObject*>& Seen, QStringList& Found)
{
    if (!Object || Seen.contains(Object))
        return;
    Seen.insert(Object);
    const QMetaObject* M = Object->metaObject();
    for (int i = 0; i < M->propertyCount(); ++i) {
        const QMetaProperty P = M->property(i);
        const QString Name = Path + u'.' + QLatin1String(P.name());
        if ((P.metaType().flags() & QMetaType::IsEnumeration) && !PublishedEnum(P.metaType()).isValid())
            Found << Name + QStringLiteral(": ") + QLatin1String(P.metaType().name());
        else if ((P.metaType().flags() & QMetaType::PointerToQObject) && !P.isWritable())
            Collect(P.read(Object).value<QObject*>(), Name, Seen, Found);
    }
}

} // namespace PublishedEnumsDetail

inline QStringList UnnamedEnumProperties()
{
    QStringList Found;
    TComponent Owner;
    QSet<QObject*> Seen;
    for (const QString& ClassName : ComponentClassNames())
        PublishedEnumsDetail::Collect((*FindComponentClass(ClassName))(&Owner), ClassName, Seen, Found);
    return Found;
}
