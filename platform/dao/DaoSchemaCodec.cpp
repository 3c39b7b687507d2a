#include "platform/dao/DaoSchemaCodec.h"

#include "platform/dao/DaoSchemaWire.h"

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
    bool U8() { return Byte() != 0; }
    quint8 Byte() { return quint8(Take(1)[0]); }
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

// DAO's attributes of a table, from what the catalog says of it.
int TableAttributes(bool System, int CatalogType)
{
    int Result = System ? dbSystemObject : 0;
    if (CatalogType == CatalogOdbcLink)
        Result |= dbAttachedODBC;
    else if (CatalogType == CatalogAccessLink)
        Result |= dbAttachedTable;
    return Result;
}

// DAO gives a link to an Access table the connect text ";DATABASE=" and the file.
QString ConnectText(QString Connect, const QString& Database)
{
    if (!Database.isEmpty())
        Connect += QStringLiteral(";DATABASE=") + Database;
    return Connect;
}

TableDef ReadTable(Reader& R)
{
    TableDef T;
    T.Name = R.Text();
    const bool System = R.U8();
    const int CatalogType = R.Byte();
    T.Attributes = TableAttributes(System, CatalogType);
    const QString Connect = R.Text();
    const QString Database = R.Text();
    T.Connect = ConnectText(Connect, Database);
    T.SourceTableName = R.Text();
    const int Definition = R.Byte();
    if (Definition == DefinitionInSource) {
        // The file named here is not followed: its definition is not guessed either.
        T.Unreadable = QStringLiteral("The structure of the linked table \"%1\" is kept in its source%2, which is not "
                                      "read here.")
                           .arg(T.Name, Database.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(Database));
    }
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
        const int Known = Result.Relations.IndexOf(Name);
        const int Position = Known >= 0 ? Known : Result.Relations.Count();
        if (Known < 0) {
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

} // namespace

Schema DecodeSchema(const QByteArray& Bytes)
{
    Reader R(Bytes);
    if (Bytes.size() < 4 || R.U32() != SchemaWireMagic)
        RaiseIncomplete();
    Schema Result;
    const quint32 Tables = R.Count(27);
    Result.TableDefs.Items().reserve(Tables);
    for (quint32 N = 0; N < Tables; ++N)
        Result.TableDefs.Add(ReadTable(R));
    ReadRelations(R, Result);
    if (!R.AtEnd())
        RaiseIncomplete();
    return Result;
}

} // namespace DAO
