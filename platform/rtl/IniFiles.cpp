/*
 * Keeps an INI file in memory as an ordered list of sections, each owning its own Name=Value
 * lines, with hashes from section names and key names to their entries so lookups do not walk the
 * lines. Reads and writes go through FindSection and TSection::IndexOfName or TSection::Write, and
 * the typed Read/Write methods convert to and from the string form. The constructor and Rename
 * with Reload parse the file through SetStrings, and UpdateFile rewrites the whole file from
 * GetStrings. THashedStringList applies the same idea to a plain string list, rebuilding its
 * hashes lazily after each change.
 */
#include "platform/rtl/IniFiles.h"

// ---- THashedStringList --------------------------------------------------------------------------------------

QString THashedStringList::Key(const QString& S) const
{
    return CaseSensitive() ? S : AnsiUpperCase(S);
}

int THashedStringList::IndexOf(const QString& S) const
{
    // A hash built under the other case setting would fold keys differently, so it is rebuilt and
    // not reused.
    if (!FValueHashValid || FValueHashCase != CaseSensitive()) {
        FValueHash.clear();
        for (int I = Count() - 1; I >= 0; --I)
            FValueHash.insert(Key(Strings(I)), I); // the first of equal lines wins
        FValueHashValid = true;
        FValueHashCase = CaseSensitive();
    }
    return FValueHash.value(Key(S), -1);
}

int THashedStringList::IndexOfName(const QString& Name) const
{
    if (!FNameHashValid || FNameHashCase != CaseSensitive()) {
        FNameHash.clear();
        for (int I = Count() - 1; I >= 0; --I) {
            const QString S = Strings(I);
            const qsizetype P = S.indexOf(u'=');
            if (P >= 0)
                FNameHash.insert(Key(S.left(P)), I);
        }
        FNameHashValid = true;
        FNameHashCase = CaseSensitive();
    }
    return FNameHash.value(Key(Name), -1);
}

void THashedStringList::Changed()
{
    // Any edit can shift line positions, so both hashes are dropped here and rebuilt on the next
    // lookup.
    FValueHashValid = false;
    FNameHashValid = false;
    TStringList::Changed();
}

// ---- TMemIniFile ---------------------------------------------------------------------------------------------

// A section's Name=Value lines with a hash of their names (the first of equal names wins), built on the first
// lookup, extended by appended lines and dropped when a line goes.
struct TMemIniFile::TSection {
    QString Name;
    TStringList Lines;

    int IndexOfName(const QString& Ident) const
    {
        Indexed();
        // The index stores position plus one, so a missing name reads the default 0 and comes back
        // as -1.
        return Index.value(TIniName{Ident}, 0) - 1;
    }
    // Sets the line of Ident to Line (Ident=Value), or adds it.
    void Write(const QString& Ident, const QString& Line)
    {
        // The index must be complete before Index[] below, or an existing line of this name would
        // be missed and appended a second time.
        Indexed();
        const qsizetype P = Ident.indexOf(u'=');
        if (P >= 0) {
            // The line's name ends at its first "=": no later write finds it by the whole name.
            Add(Line, P);
            return;
        }
        // Index[] inserts 0 for a new name, so this one reference both finds the line and records
        // where a new one goes.
        int& Kept = Index[TIniName{Ident}];
        if (Kept > 0) {
            Lines.SetStrings(Kept - 1, Line);
            return;
        }
        Lines.Add(Line);
        // With two lines already present, the new line lands at position 2 and is recorded as 3.
        Kept = Lines.Count();
    }
    // Line's name is its first NameLength characters; a line without "=" has none (-1).
    void Add(const QString& Line, qsizetype NameLength)
    {
        Lines.Add(Line);
        // When the index is not built yet, the line is picked up later by Indexed, so nothing is
        // recorded now.
        if (IndexValid && NameLength >= 0)
            IndexLine(Line.left(NameLength), Lines.Count() - 1);
    }
    void Delete(int I)
    {
        Lines.Delete(I);
        IndexValid = false;
    }

private:
    void Indexed() const
    {
        if (IndexValid)
            return;
        Index.clear();
        Index.reserve(Lines.Count());
        for (int I = 0; I < Lines.Count(); ++I) {
            const QString S = Lines.Strings(I);
            const qsizetype P = S.indexOf(u'=');
            if (P >= 0)
                IndexLine(S.left(P), I);
        }
        IndexValid = true;
    }
    void IndexLine(const QString& Ident, int I) const
    {
        // Kept one up, so that a name not there yet reads 0: an earlier line of the same name wins.
        int& Kept = Index[TIniName{Ident}];
        if (Kept == 0)
            Kept = I + 1;
    }

    mutable QHash<TIniName, int> Index;
    mutable bool IndexValid = false;
};

TMemIniFile::TMemIniFile(const QString& FileName, const TEncoding* Encoding)
    : FFileName(FileName), FEncoding(Encoding)
{
    LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section) const
{
    // Returns null when no section of that name exists, in any case.
    return FSectionIndex.value(TIniName{Section}, nullptr);
}

TMemIniFile::TSection* TMemIniFile::AddSection(const QString& Section)
{
    // The hash holds raw pointers to sections that the vector owns through unique_ptr, so those
    // pointers stay valid when the vector grows. Callers look the name up first, because this
    // method adds a section without checking for one of the same name.
    FSections.push_back(std::make_unique<TSection>());
    FSections.back()->Name = Section;
    FSectionIndex.insert(TIniName{Section}, FSections.back().get());
    return FSections.back().get();
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    if (const TSection* S = FindSection(Section)) {
        const int I = S->IndexOfName(Ident);
        if (I >= 0)
            return S->Lines.ValueFromIndex(I);
    }
    return Default;
}

void TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    TSection* S = FindSection(Section);
    if (!S)
        S = AddSection(Section);
    QString Line;
    Line.reserve(Ident.size() + 1 + Value.size());
    Line += Ident;
    Line += u'=';
    Line += Value;
    S->Write(Ident, Line);
}

int TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    // A missing key reads as an empty string, which StrToIntDef turns into Default.
    return StrToIntDef(ReadString(Section, Ident, QString()), Default);
}

void TMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TMemIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    // Any integer other than 0 reads as true, so "2" gives true, while text that is not a number
    // gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    return StrToFloatDef(ReadString(Section, Ident, QString()), Default);
}

void TMemIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TMemIniFile::ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return StrToDateDef(ReadString(Section, Ident, QString()), Default);
}

void TMemIniFile::WriteDate(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TMemIniFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return StrToDateTimeDef(ReadString(Section, Ident, QString()), Default);
}

void TMemIniFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateTimeToStr(Value));
}

void TMemIniFile::ReadSection(const QString& Section, TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    if (const TSection* S = FindSection(Section)) {
        for (int I = 0; I < S->Lines.Count(); ++I)
            Strings->Add(S->Lines.Names(I));
    }
    Strings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    for (const auto& S : FSections)
        Strings->Add(S->Name);
    Strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const QString& Section, TStrings* Strings) const
{
    Strings->BeginUpdate();
    Strings->Clear();
    if (const TSection* S = FindSection(Section))
        Strings->AddStrings(&S->Lines);
    Strings->EndUpdate();
}

bool TMemIniFile::SectionExists(const QString& Section) const
{
    const TSection* S = FindSection(Section);
    // A section that exists but holds no lines reports false here, though ReadSections still lists
    // it.
    return S && S->Lines.Count() > 0;
}

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const TSection* S = FindSection(Section);
    return S && S->IndexOfName(Ident) >= 0;
}

void TMemIniFile::EraseSection(const QString& Section)
{
    const TSection* S = FindSection(Section);
    if (!S)
        return;
    // The hash entry is removed before erase_if destroys the section, and S must not be used after
    // that.
    FSectionIndex.remove(TIniName{Section});
    std::erase_if(FSections, [S](const auto& P) { return P.get() == S; });
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (TSection* S = FindSection(Section)) {
        const int I = S->IndexOfName(Ident);
        if (I >= 0)
            S->Delete(I);
    }
}

void TMemIniFile::Clear()
{
    // The index is cleared together with the sections, so it never keeps pointers to destroyed
    // sections.
    FSectionIndex.clear();
    FSections.clear();
}

void TMemIniFile::GetStrings(TStrings* List) const
{
    // Lines are appended to whatever List already holds, and List is not cleared first.
    List->BeginUpdate();
    for (const auto& S : FSections) {
        List->Add(u'[' + S->Name + u']');
        for (int I = 0; I < S->Lines.Count(); ++I)
            List->Add(S->Lines.Strings(I));
        List->Add(QString());
    }
    List->EndUpdate();
}

void TMemIniFile::SetStrings(const TStrings* List)
{
    Clear();
    TSection* Current = nullptr;
    for (int I = 0; I < List->Count(); ++I) {
        const QString S = Trim(List->Strings(I));
        // Blank lines and ";" comments are dropped, so UpdateFile does not write them back.
        if (S.isEmpty() || S.startsWith(u';'))
            continue;
        // Text "[]" gives a section with an empty name.
        if (S.startsWith(u'[') && S.endsWith(u']') && S.size() >= 2) {
            // A section written twice in the file continues where it first appeared rather than hiding keys.
            const QString Name = Trim(S.mid(1, S.size() - 2));
            Current = FindSection(Name);
            if (!Current)
                Current = AddSection(Name);
        } else if (Current) {
            const qsizetype J = S.indexOf(u'=');
            if (J < 0) {
                // A line without "=" is kept, but it has no name, so no lookup finds it.
                Current->Add(S, -1);
                continue;
            }
            const QStringView Ident = TrimmedView(QStringView(S).first(J));
            const QStringView Value = TrimmedView(QStringView(S).sliced(J + 1));
            // A line without blanks around its "=" is kept as it was read.
            if (Ident.size() == J && Value.size() == S.size() - J - 1) {
                Current->Add(S, J);
                continue;
            }
            QString Line;
            Line.reserve(Ident.size() + 1 + Value.size());
            Line += Ident;
            Line += u'=';
            Line += Value;
            Current->Add(Line, Ident.size());
        }
    }
}

void TMemIniFile::LoadValues()
{
    // With no file name or no such file, the content is cleared, so Rename with Reload onto a new
    // path leaves the store empty.
    if (FFileName.isEmpty() || !FileExists(FFileName)) {
        Clear();
        return;
    }
    TStringList List;
    List.LoadFromFile(FFileName, FEncoding);
    SetStrings(&List);
}

void TMemIniFile::UpdateFile()
{
    TStringList List;
    GetStrings(&List);
    // The whole file is rewritten from memory, and any comments it held before are lost.
    List.SaveToFile(FFileName, FEncoding);
}

void TMemIniFile::Rename(const QString& FileName, bool Reload)
{
    // Without Reload the content stays as it is, and the next UpdateFile writes it under the new
    // name.
    FFileName = FileName;
    if (Reload)
        LoadValues();
}
