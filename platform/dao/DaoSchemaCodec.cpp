#include "platform/dao/DaoSchemaCodec.h"

#include "platform/dao/DaoSchemaWire.h"

#include <QStringList>
#include <map>

namespace DAO {

namespace {

[[noreturn]] void RaiseIncomplete()
{
    throw EDAOError(QStringLiteral("The structure read from the database is incomplete."));
}

// Reads the values in order; every length and count is checked against what is left.
class Reader {
public:
    explicit Reader(const QByteArray& Bytes) : FNext(Bytes.constData()), FEnd(Bytes.constData() + Bytes.size()) {}

    bool AtEnd() const { return FNext == FEnd; }
    bool U8() { return Take(1)[0] != 0; }
    quint32 U32()
    {
        const auto* B = reinterpret_cast<const uchar*>(Take(4));
        return quint32(B[0]) | quint32(B[1]) << 8 | quint32(B[2]) << 16 | quint32(B[3]) << 24;
    }
    int I32() { return int(U32()); }
    QString Text()
    {
        const quint32 Size = U32();
        return Size ? QString::fromUtf8(Take(Size), qsizetype(Size)) : QString();
    }
    // A count of members that take MinSize bytes each: one beyond what is left is damage, not a reason to allocate.
    quint32 Count(quint32 MinSize)
    {
        const quint32 N = U32();
        if (quint64(N) * MinSize > quint64(FEnd - FNext))
            RaiseIncomplete();
        return N;
    }

private:
    const char* Take(quint32 Size)
    {
        if (Size > quint64(FEnd - FNext))
            RaiseIncomplete();
        const char* Result = FNext;
        FNext += Size;
        return Result;
    }

    const char* FNext;
    const char* FEnd;
};

Field ReadField(Reader& R, int Position)
{
    Field F;
    F.Name = R.Text();
    F.Type = R.I32();
    F.Size = R.I32();
    F.Attributes = R.I32();
    F.Required = R.U8();
    F.AllowZeroLength = R.U8();
    F.DefaultValue = R.Text();
    F.ValidationRule = R.Text();
    F.ValidationText = R.Text();
    F.OrdinalPosition = Position;
    return F;
}

Index ReadIndex(Reader& R)
{
    Index I;
    I.Name = R.Text();
    I.Fields = R.Text();
    I.Primary = R.U8();
    I.Unique = R.U8();
    I.Required = R.U8();
    I.IgnoreNulls = R.U8();
    I.Foreign = R.U8();
    return I;
}

TableDef ReadTable(Reader& R)
{
    TableDef T;
    T.Name = R.Text();
    if (R.U8())
        T.Attributes = dbSystemObject;
    const quint32 Fields = R.Count(30);
    T.Fields.Items().reserve(Fields);
    for (quint32 N = 0; N < Fields; ++N)
        T.Fields.Add(ReadField(R, int(N)));
    const quint32 Indexes = R.Count(13);
    T.Indexes.Items().reserve(Indexes);
    for (quint32 N = 0; N < Indexes; ++N)
        T.Indexes.Add(ReadIndex(R));
    return T;
}

// One row of MSysRelationships per field pair: the rows of a relation are gathered, its fields put in the
// order of their column number.
void ReadRelations(Reader& R, Schema& Result)
{
    std::map<int, std::map<int, Field>> FieldsByRelation;  // relation position -> icolumn -> field pair
    const quint32 Rows = R.Count(28);
    for (quint32 N = 0; N < Rows; ++N) {
        const QString Name = R.Text();
        const int Attributes = R.Text().toInt();
        const int Column = R.Text().toInt();
        const QString ForeignTable = R.Text();
        Field F;
        F.ForeignName = R.Text();
        const QString Table = R.Text();
        F.Name = R.Text();
        const Relation* Known = Result.Relations.Find(Name);
        const int Position = Known ? int(Known - Result.Relations.Items().data()) : Result.Relations.Count();
        if (!Known) {
            Relation Rel;
            Rel.Name = Name;
            Rel.Attributes = Attributes;
            Rel.ForeignTable = ForeignTable;
            Rel.Table = Table;
            Result.Relations.Add(std::move(Rel));
        }
        FieldsByRelation[Position][Column] = F;
    }
    for (auto& [Position, Fields] : FieldsByRelation) {
        Relation& Rel = Result.Relations.Items()[size_t(Position)];
        for (auto& [Column, F] : Fields) {
            F.OrdinalPosition = Rel.Fields.Count();
            Rel.Fields.Add(std::move(F));
        }
    }
}

QString KeyText(const Relation& R, bool ForeignSide)
{
    QStringList Parts;
    for (const Field& F : R.Fields.Items())
        Parts << QStringLiteral("+") + (ForeignSide ? F.ForeignName : F.Name);
    return Parts.join(u';');
}

// The key that every relation to Table refers to; empty when there is none or they differ.
QString ReferencedKey(const Schema& Result, const QString& Table)
{
    QString Key;
    for (const Relation& R : Result.Relations.Items()) {
        if (!SameName(R.Table, Table))
            continue;
        const QString Each = KeyText(R, false);
        if (!Key.isEmpty() && Key != Each)
            return QString();
        Key = Each;
    }
    return Key;
}

// libmdb gives the indexes Jet keeps for enforced relations by name only. The foreign side is named after its
// relation; the primary side (".rB", ".rC" ...) shares the physical index that holds the same key.
void CompleteForeignIndexes(Schema& Result)
{
    for (TableDef& T : Result.TableDefs.Items()) {
        for (Index& I : T.Indexes.Items()) {
            if (!I.Foreign || !I.Fields.isEmpty())
                continue;
            const Relation* Own = Result.Relations.Find(I.Name);
            if (Own && SameName(Own->ForeignTable, T.Name)) {
                I.Fields = KeyText(*Own, true);
                continue;
            }
            const QString Key = ReferencedKey(Result, T.Name);
            const Index* Physical = nullptr;
            for (const Index& Other : T.Indexes.Items())
                if (!Other.Foreign && Other.Fields == Key && (!Physical || Other.Primary))
                    Physical = &Other;
            if (Key.isEmpty() || !Physical)
                continue;
            I.Fields = Key;
            I.Unique = Physical->Unique;
            I.Required = Physical->Required;
            I.IgnoreNulls = Physical->IgnoreNulls;
        }
    }
}

} // namespace

Schema DecodeSchema(const QByteArray& Bytes)
{
    Reader R(Bytes);
    if (Bytes.size() < 4 || R.U32() != SchemaWireMagic)
        RaiseIncomplete();
    Schema Result;
    const quint32 Tables = R.Count(13);
    Result.TableDefs.Items().reserve(Tables);
    for (quint32 N = 0; N < Tables; ++N)
        Result.TableDefs.Add(ReadTable(R));
    ReadRelations(R, Result);
    if (!R.AtEnd())
        RaiseIncomplete();
    CompleteForeignIndexes(Result);
    return Result;
}

} // namespace DAO
