#include "editor/vdbtool_MDB.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>

// Each row pairs a locale ID with a name to show and the connect text that the compact receives
// for that locale.
const TLocaleRec LocaleTable[20] = {
    {0x0409, "General (English, French, German ...)", ";LANGID=0x0409;CP=1252;COUNTRY=0"},
    {0x0401, "Arabic", ";LANGID=0x0401;CP=1256;COUNTRY=0"},
    {0x0405, "Czech", ";LANGID=0x0405;CP=1250;COUNTRY=0"},
    {0x0413, "Dutch", ";LANGID=0x0413;CP=1252;COUNTRY=0"},
    {0x0408, "Greek", ";LANGID=0x0408;CP=1253;COUNTRY=0"},
    {0x040D, "Hebrew", ";LANGID=0x040D;CP=1255;COUNTRY=0"},
    {0x040E, "Hungarian", ";LANGID=0x040E;CP=1250;COUNTRY=0"},
    {0x040F, "Icelandic", ";LANGID=0x040F;CP=1252;COUNTRY=0"},
    {0x0411, "Japanese", ";LANGID=0x0411;CP=932;COUNTRY=0"},
    {0x0412, "Korean", ";LANGID=0x0412;CP=949;COUNTRY=0"},
    {0x0406, "Norwegian and Danish", ";LANGID=0x0406;CP=1252;COUNTRY=0"},
    {0x0415, "Polish", ";LANGID=0x0415;CP=1250;COUNTRY=0"},
    {0x0419, "Russian", ";LANGID=0x0419;CP=1251;COUNTRY=0"},
    {0x0804, "Simplified Chinese", ";LANGID=0x0804;CP=936;COUNTRY=0"},
    {0x0424, "Slovenian", ";LANGID=0x0424;CP=1250;COUNTRY=0"},
    {0x040A, "Spanish", ";LANGID=0x040A;CP=1252;COUNTRY=0"},
    {0x041D, "Swedish and Finnish", ";LANGID=0x041D;CP=1252;COUNTRY=0"},
    {0x041E, "Thai", ";LANGID=0x041E;CP=874;COUNTRY=0"},
    {0x0404, "Traditional Chinese", ";LANGID=0x0404;CP=950;COUNTRY=0"},
    {0x041F, "Turkish", ";LANGID=0x041F;CP=1254;COUNTRY=0"},
};

namespace {

// An empty password adds nothing to the connect text. Any other password gives ";pwd=" followed by
// it.
QString PasswordPart(const QString& Password)
{
    return Password.isEmpty() ? QString() : QStringLiteral(";pwd=") + Password;
}

// The DAO index fields text without the ascending marks: only the sign in front of each field goes, so a "+"
// inside a field name stays and "+A+B" does not read as "+AB".
QString WithoutAscendingMarks(const QString& Fields)
{
    // For example, "+A;-B;+C" becomes "A;-B;C": descending marks stay.
    QStringList Parts = Fields.split(u';');
    for (QString& Part : Parts)
        if (Part.startsWith(u'+'))
            Part.remove(0, 1);
    return Parts.join(u';');
}

void ClearList(TStrings* List)
{
    if (List)
        List->Clear();
}

void AddToList(TStrings* List, const QString& S)
{
    if (List)
        List->Add(S);
}

// Undoes every waiting cursor: the screen shows the default cursor again.
void RestoreDefaultCursor()
{
    // Pops every override cursor, however many waiting cursors are stacked.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

QString LocaleConnectString(int LCID)
{
    // An ID that is not in the table gives an empty text, so no locale part is added.
    for (const TLocaleRec& Row : LocaleTable)
        if (Row.ID == LCID)
            return QString::fromLatin1(Row.Locale);
    return QString();
}

DAO::DatabasePtr OpenMDB(const QString& FileName, const QString& Password, bool Exclusive)
{
    return DAO::DBEngine().OpenDatabase(FileName, Exclusive, false, PasswordPart(Password));
}

void CompactMDB(const QString& SrcName, const QString& DstName, const QString& SrcPassword,
                const QString& DstPassword, int SrcLCID, int DstLCID, int Options)
{
    // A destination password of a single NUL character gives ";pwd=" with nothing after it. An
    // empty one gives no password part at all.
    const QString DstPart = DstPassword == QString(QChar(0)) ? QStringLiteral(";pwd=") : PasswordPart(DstPassword);
    DAO::DBEngine().CompactDatabase(SrcName, DstName, LocaleConnectString(DstLCID) + DstPart, Options,
                                    LocaleConnectString(SrcLCID) + PasswordPart(SrcPassword));
}

void DeleteFileChecked(const QString& FileName)
{
    // A file that does not exist counts as deleted. Only a removal that fails throws.
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName))
        throw Exception(QStringLiteral("Cannot delete file: ") + FileName);
}

QString CompactCopyName()
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique.
    return QStringLiteral("_compact_XXXXXX.tmp");
}

bool CompactMDBFile(const QString& FileName, const QString& Password, const QString& NewPassword, int LCID,
                    int Options, const QString& Afterword, const TFileWords& Words)
{
    bool Result = false;
    QString Copy;
    try {
        // A name no other run uses, beside the file: the rename that puts the copy in place cannot cross
        // file systems, and it replaces the file in one step.
        QTemporaryFile Temp(QFileInfo(FileName).absolutePath() + u'/' + CompactCopyName());
        // Opening creates the file and so reserves the name. It is closed again before the compact
        // writes to it.
        if (!Temp.open())
            throw Exception(QStringLiteral("Cannot make a copy beside \"%1\": %2").arg(FileName, Temp.errorString()));
        Temp.close();
        Copy = Temp.fileName();
        // Source locale 0 adds no locale part. An empty NewPassword keeps the current password on
        // the copy.
        CompactMDB(FileName, Copy, Password, NewPassword.isEmpty() ? Password : NewPassword, 0, LCID, Options);
        // The copy takes the original's permissions before it replaces it.
        QFile::setPermissions(Copy, QFile::permissions(FileName));
        if (!RenameName(QFile::encodeName(Copy), QFile::encodeName(FileName)))
            throw Exception(QStringLiteral("Cannot put the compacted copy in place of \"%1\": %2")
                                .arg(FileName, SystemErrorText(LastSystemError())));
        // After the rename the copy is the file itself, so Temp must not remove it. On any failure
        // before this point, Temp removes the copy when the try block ends.
        Temp.setAutoRemove(false);
        Result = true;
    } catch (const std::exception& E) {
        // The copy is the program's own, gone with the failure: the message names the file it was made of.
        QString Text = QString::fromUtf8(E.what());
        // For example, a message quoting the copy's path in double quotes reads "a copy beside it"
        // instead, since that path no longer exists.
        if (!Copy.isEmpty())
            Text.replace(u'"' + Copy + u'"', QStringLiteral("a copy beside it"));
        ShowExceptionDlg(LoadResString(TResText::CannotCompressData), Exception(Words ? Words(Text) : Text), Afterword);
    }
    // Runs on success and on failure alike, so no waiting cursor remains after the dialog.
    RestoreDefaultCursor();
    return Result;
}

void GetTableNames(DAO::Database& Database, TStrings* List)
{
    ClearList(List);
    const DAO::Collection<DAO::TableDef>& Tables = Database.TableDefs();
    for (int I = 0; I < Tables.Count(); ++I) {
        const DAO::TableDef& Table = Tables.Item(I);
        // The catalog marks the engine's own tables, also those it keeps for multi-valued and attachment fields,
        // whose names do not begin with "MSys".
        if (PosStr(QStringLiteral("MSYS"), Table.Name, 1, false) != 1 && !(Table.Attributes & DAO::dbSystemObject))
            AddToList(List, Table.Name);
    }
}

void GetTableFields(DAO::Database& Database, const QString& TableName, TStrings* List, TFieldRecArray& Fields)
{
    Fields.clear();
    ClearList(List);
    const DAO::TableDef& Table = Database.TableDefs().Item(TableName);
    // An unreadable table fails here, after the outputs were cleared, so a failure leaves both of
    // them empty.
    Table.CheckReadable();
    for (int I = 0; I < Table.Fields.Count(); ++I) {
        const DAO::Field& F = Table.Fields.Item(I);
        TFieldRec Rec;
        Rec.FieldName = F.Name;
        Rec.FieldType = F.Type;
        Rec.FieldSize = F.Size;
        Rec.Attributes = F.Attributes;
        Rec.Required = F.Required;
        Rec.AllowZeroLength = F.AllowZeroLength;
        Rec.DefaultValue = F.DefaultValue;
        Rec.ValidationText = F.ValidationText;
        Rec.ValidationRule = F.ValidationRule;
        Fields.push_back(std::move(Rec));
        AddToList(List, F.Name);
    }
}

void GetTableIndexes(DAO::Database& Database, const QString& TableName, bool SkipRelationIndexes, TStrings* List,
                     TIndexRecArray& Indexes)
{
    Indexes.clear();
    ClearList(List);
    const DAO::TableDef& Table = Database.TableDefs().Item(TableName);
    Table.CheckReadable();
    const DAO::Collection<DAO::Relation>& Relations = Database.Relations();
    const auto IsRelationName = [&](const QString& Name) { return Relations.Find(Name) != nullptr; };
    for (int I = 0; I < Table.Indexes.Count(); ++I) {
        const DAO::Index& Idx = Table.Indexes.Item(I);
        // An index whose name is also a relation's name is taken as that relation's index.
        const bool Relation = IsRelationName(Idx.Name);
        if (SkipRelationIndexes && Relation)
            continue;
        TIndexRec Rec;
        Rec.FieldNames = WithoutAscendingMarks(Idx.Fields);
        Rec.IndexName = Idx.Name;
        Rec.Primary = Idx.Primary;
        Rec.Unique = Idx.Unique;
        Rec.Required = Idx.Required;
        Rec.Relation = Relation;
        Indexes.push_back(std::move(Rec));
        AddToList(List, Idx.Name);
    }
}

void GetRelations(DAO::Database& Database, TStrings* List, bool SkipSystem, TRelationRecArray& Relations)
{
    ClearList(List);
    Relations.clear();
    const DAO::Collection<DAO::Relation>& All = Database.Relations();
    for (int I = 0; I < All.Count(); ++I) {
        const DAO::Relation& R = All.Item(I);
        if (SkipSystem && PosStr(QStringLiteral("MSYS"), R.Name, 1, false) == 1)
            continue;
        TRelationRec Rec;
        Rec.Name = R.Name;
        Rec.Table = R.Table;
        Rec.ForeignTable = R.ForeignTable;
        Rec.Attributes = R.Attributes;
        for (int J = 0; J < R.Fields.Count(); ++J) {
            TFieldRec F;
            F.FieldName = R.Fields.Item(J).Name;
            F.ForeignName = R.Fields.Item(J).ForeignName;
            // Both name lists get each pair in the same order, separated by ";", so the Nth field
            // name matches the Nth foreign name.
            AppendItem(Rec.FieldNames, F.FieldName);
            AppendItem(Rec.ForeignFieldNames, F.ForeignName);
            Rec.Fields.push_back(std::move(F));
        }
        Relations.push_back(std::move(Rec));
        AddToList(List, R.Name);
    }
}

void AppendItem(QString& S, const QString& Item)
{
    // For example, "" with "A" gives "A", and then "A" with "B" gives "A;B". No separator ever
    // leads.
    S = S.isEmpty() ? Item : S + u';' + Item;
}
