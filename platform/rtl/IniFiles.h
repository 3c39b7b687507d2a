#pragma once
// TMemIniFile: an INI file held in memory. Sections and keys keep the order in which they were first written and
// are found without regard to case; the file is read on creation and written only by UpdateFile.

#include "platform/rtl/Classes.h"

#include <QHash>
#include <memory>
#include <vector>

// A string list whose IndexOf and IndexOfName look up a hash (built on first use after a change) instead of
// walking the lines.
class THashedStringList : public TStringList {
public:
    int IndexOf(const QString& S) const override;
    int IndexOfName(const QString& Name) const override;

protected:
    void Changed() override;

private:
    QString Key(const QString& S) const;

    mutable QHash<QString, int> FValueHash;
    mutable QHash<QString, int> FNameHash;
    mutable bool FValueHashValid = false;
    mutable bool FNameHashValid = false;
    mutable bool FValueHashCase = false;
    mutable bool FNameHashCase = false;
};

// A section or key name as a hash key: names are equal and hashed without regard to case, one character folded
// for one, so that a lookup makes no upper-cased copy.
struct TIniName {
    QString Text;
    friend bool operator==(const TIniName& A, const TIniName& B) { return AnsiSameText(A.Text, B.Text); }
    friend size_t qHash(const TIniName& Name, size_t Seed) { return AnsiTextHash(Name.Text, Seed); }
};

class TMemIniFile : public TObject {
public:
    // An empty FileName gives a store without a file; Encoding null finds it by the byte order mark.
    explicit TMemIniFile(const QString& FileName = QString(), const TEncoding* Encoding = nullptr);
    ~TMemIniFile() override;

    const QString& FileName() const { return FFileName; }
    const TEncoding* Encoding() const { return FEncoding; }
    void SetEncoding(const TEncoding* Value) { FEncoding = Value; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // Floats and dates are written and read in the global FormatSettings; unreadable text gives Default.
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    void WriteFloat(const QString& Section, const QString& Ident, double Value);
    TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const;
    void WriteDate(const QString& Section, const QString& Ident, TDateTime Value);
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const;
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);

    // The names of a section's keys / the names of all sections / a section's Name=Value lines.
    void ReadSection(const QString& Section, TStrings* Strings) const;
    void ReadSections(TStrings* Strings) const;
    void ReadSectionValues(const QString& Section, TStrings* Strings) const;
    // True when the section holds at least one key.
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);
    void Clear();

    // The whole content as INI lines ("[Section]", "Name=Value", a blank line after each section) and back.
    // Reading drops blank lines and ";" comments and trims names and values.
    void GetStrings(TStrings* List) const;
    void SetStrings(const TStrings* List);

    // Writes the content to FileName in the encoding (EFCreateError when it cannot).
    virtual void UpdateFile();
    // Takes a new file name; with Reload the content is read from it (or cleared when there is no such file).
    void Rename(const QString& FileName, bool Reload);

private:
    struct TSection;

    TSection* FindSection(const QString& Section) const;
    TSection* AddSection(const QString& Section);
    void LoadValues();

    QString FFileName;
    const TEncoding* FEncoding;
    std::vector<std::unique_ptr<TSection>> FSections;
    // The sections by their names, so that a lookup does not walk the file.
    QHash<TIniName, TSection*> FSectionIndex;
};
