#include "platform/dao/DaoSchemaCodec.h"

#include <QDataStream>
#include <QIODevice>

namespace DAO {

namespace {

// A stream of plain values: the large files carry some fourteen thousand fields, and a keyed format costs
// more to write than libmdb takes to read them.
constexpr quint32 Magic = 0x4E44414F;  // "NDAO"
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

void Write(QDataStream& S, const Field& F)
{
    S << F.Name << qint32(F.Type) << qint32(F.Size) << qint32(F.Attributes) << F.Required << F.AllowZeroLength
      << F.DefaultValue.toString() << F.ValidationRule << F.ValidationText << qint32(F.OrdinalPosition)
      << F.ForeignName;
}

void Read(QDataStream& S, Field& F)
{
    qint32 Type = 0, Size = 0, Attributes = 0, Ordinal = 0;
    QString Default;
    S >> F.Name >> Type >> Size >> Attributes >> F.Required >> F.AllowZeroLength >> Default >> F.ValidationRule
        >> F.ValidationText >> Ordinal >> F.ForeignName;
    F.Type = Type;
    F.Size = Size;
    F.Attributes = Attributes;
    F.DefaultValue = Default;
    F.OrdinalPosition = Ordinal;
}

void Write(QDataStream& S, const Index& I)
{
    S << I.Name << I.Fields << I.Primary << I.Unique << I.Required << I.IgnoreNulls << I.Foreign;
}

void Read(QDataStream& S, Index& I)
{
    S >> I.Name >> I.Fields >> I.Primary >> I.Unique >> I.Required >> I.IgnoreNulls >> I.Foreign;
}

void Write(QDataStream& S, const TableDef& T);
void Read(QDataStream& S, TableDef& T);
void Write(QDataStream& S, const Relation& R);
void Read(QDataStream& S, Relation& R);

template <typename T>
void WriteAll(QDataStream& S, const Collection<T>& Items)
{
    S << quint32(Items.Count());
    for (const T& Each : Items.Items())
        Write(S, Each);
}

template <typename T>
void ReadAll(QDataStream& S, Collection<T>& Items)
{
    quint32 Count = 0;
    S >> Count;
    // Each member takes several bytes: a count beyond what is left is damage, not a reason to allocate.
    if (S.status() != QDataStream::Ok || Count > quint32(S.device()->bytesAvailable()))
        throw EDAOError(QStringLiteral("The structure read from the database is incomplete."));
    for (quint32 N = 0; N < Count && S.status() == QDataStream::Ok; ++N) {
        T Each;
        Read(S, Each);
        Items.Add(std::move(Each));
    }
}

void Write(QDataStream& S, const TableDef& T)
{
    S << T.Name << qint32(T.Attributes);
    WriteAll(S, T.Fields);
    WriteAll(S, T.Indexes);
}

void Read(QDataStream& S, TableDef& T)
{
    qint32 Attributes = 0;
    S >> T.Name >> Attributes;
    T.Attributes = Attributes;
    ReadAll(S, T.Fields);
    ReadAll(S, T.Indexes);
}

void Write(QDataStream& S, const Relation& R)
{
    S << R.Name << R.Table << R.ForeignTable << qint32(R.Attributes);
    WriteAll(S, R.Fields);
}

void Read(QDataStream& S, Relation& R)
{
    qint32 Attributes = 0;
    S >> R.Name >> R.Table >> R.ForeignTable >> Attributes;
    R.Attributes = Attributes;
    ReadAll(S, R.Fields);
}

} // namespace

QByteArray EncodeSchema(const Schema& Source)
{
    QByteArray Bytes;
    QDataStream S(&Bytes, QIODevice::WriteOnly);
    S.setVersion(StreamVersion);
    S << Magic;
    WriteAll(S, Source.TableDefs);
    WriteAll(S, Source.Relations);
    return Bytes;
}

Schema DecodeSchema(const QByteArray& Bytes)
{
    QDataStream S(Bytes);
    S.setVersion(StreamVersion);
    quint32 Head = 0;
    S >> Head;
    Schema Result;
    if (Head == Magic) {
        ReadAll(S, Result.TableDefs);
        ReadAll(S, Result.Relations);
    }
    if (Head != Magic || S.status() != QDataStream::Ok || !S.atEnd())
        throw EDAOError(QStringLiteral("The structure read from the database is incomplete."));
    return Result;
}

} // namespace DAO
