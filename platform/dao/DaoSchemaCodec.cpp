#include "platform/dao/DaoSchemaCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace DAO {

namespace {

// Keys are short: the perf-sized files carry some fourteen thousand fields.
QCborMap EncodeField(const Field& F)
{
    QCborMap M;
    M[QLatin1String("n")] = F.Name;
    M[QLatin1String("t")] = F.Type;
    M[QLatin1String("s")] = F.Size;
    M[QLatin1String("a")] = F.Attributes;
    M[QLatin1String("r")] = F.Required;
    M[QLatin1String("z")] = F.AllowZeroLength;
    M[QLatin1String("d")] = F.DefaultValue.toString();
    M[QLatin1String("vr")] = F.ValidationRule;
    M[QLatin1String("vt")] = F.ValidationText;
    M[QLatin1String("o")] = F.OrdinalPosition;
    M[QLatin1String("f")] = F.ForeignName;
    return M;
}

Field DecodeField(const QCborMap& M)
{
    Field F;
    F.Name = M[QLatin1String("n")].toString();
    F.Type = int(M[QLatin1String("t")].toInteger());
    F.Size = int(M[QLatin1String("s")].toInteger());
    F.Attributes = int(M[QLatin1String("a")].toInteger());
    F.Required = M[QLatin1String("r")].toBool();
    F.AllowZeroLength = M[QLatin1String("z")].toBool();
    F.DefaultValue = M[QLatin1String("d")].toString();
    F.ValidationRule = M[QLatin1String("vr")].toString();
    F.ValidationText = M[QLatin1String("vt")].toString();
    F.OrdinalPosition = int(M[QLatin1String("o")].toInteger());
    F.ForeignName = M[QLatin1String("f")].toString();
    return F;
}

QCborMap EncodeIndex(const Index& I)
{
    QCborMap M;
    M[QLatin1String("n")] = I.Name;
    M[QLatin1String("f")] = I.Fields;
    M[QLatin1String("p")] = I.Primary;
    M[QLatin1String("u")] = I.Unique;
    M[QLatin1String("r")] = I.Required;
    M[QLatin1String("i")] = I.IgnoreNulls;
    M[QLatin1String("k")] = I.Foreign;
    return M;
}

Index DecodeIndex(const QCborMap& M)
{
    Index I;
    I.Name = M[QLatin1String("n")].toString();
    I.Fields = M[QLatin1String("f")].toString();
    I.Primary = M[QLatin1String("p")].toBool();
    I.Unique = M[QLatin1String("u")].toBool();
    I.Required = M[QLatin1String("r")].toBool();
    I.IgnoreNulls = M[QLatin1String("i")].toBool();
    I.Foreign = M[QLatin1String("k")].toBool();
    return I;
}

QCborArray EncodeFields(const Collection<Field>& Fields)
{
    QCborArray A;
    for (const Field& F : Fields.Items())
        A.append(EncodeField(F));
    return A;
}

void DecodeFields(const QCborValue& V, Collection<Field>& Fields)
{
    for (const QCborValue& Each : V.toArray())
        Fields.Add(DecodeField(Each.toMap()));
}

} // namespace

QByteArray EncodeSchema(const Schema& Source)
{
    QCborArray Tables;
    for (const TableDef& T : Source.TableDefs.Items()) {
        QCborArray Indexes;
        for (const Index& I : T.Indexes.Items())
            Indexes.append(EncodeIndex(I));
        QCborMap M;
        M[QLatin1String("n")] = T.Name;
        M[QLatin1String("a")] = T.Attributes;
        M[QLatin1String("f")] = EncodeFields(T.Fields);
        M[QLatin1String("i")] = Indexes;
        Tables.append(M);
    }
    QCborArray Relations;
    for (const Relation& R : Source.Relations.Items()) {
        QCborMap M;
        M[QLatin1String("n")] = R.Name;
        M[QLatin1String("t")] = R.Table;
        M[QLatin1String("ft")] = R.ForeignTable;
        M[QLatin1String("a")] = R.Attributes;
        M[QLatin1String("f")] = EncodeFields(R.Fields);
        Relations.append(M);
    }
    QCborMap Root;
    Root[QLatin1String("tables")] = Tables;
    Root[QLatin1String("relations")] = Relations;
    return QCborValue(Root).toCbor();
}

Schema DecodeSchema(const QByteArray& Bytes)
{
    QCborParserError Error;
    const QCborValue Root = QCborValue::fromCbor(Bytes, &Error);
    if (Error.error != QCborError::NoError || !Root.isMap() || !Root[QLatin1String("tables")].isArray())
        throw EDAOError(QStringLiteral("The structure read from the database is incomplete."));
    Schema Result;
    for (const QCborValue& Each : Root[QLatin1String("tables")].toArray()) {
        const QCborMap M = Each.toMap();
        TableDef T;
        T.Name = M[QLatin1String("n")].toString();
        T.Attributes = int(M[QLatin1String("a")].toInteger());
        DecodeFields(M[QLatin1String("f")], T.Fields);
        for (const QCborValue& I : M[QLatin1String("i")].toArray())
            T.Indexes.Add(DecodeIndex(I.toMap()));
        Result.TableDefs.Add(std::move(T));
    }
    for (const QCborValue& Each : Root[QLatin1String("relations")].toArray()) {
        const QCborMap M = Each.toMap();
        Relation R;
        R.Name = M[QLatin1String("n")].toString();
        R.Table = M[QLatin1String("t")].toString();
        R.ForeignTable = M[QLatin1String("ft")].toString();
        R.Attributes = int(M[QLatin1String("a")].toInteger());
        DecodeFields(M[QLatin1String("f")], R.Fields);
        Result.Relations.Add(std::move(R));
    }
    return Result;
}

} // namespace DAO
