#pragma once
// String lists of the run-time: TStrings (the abstract list every control's lines and items derive from) and
// TStringList (the list that holds its own strings, optionally sorted); the streams come with it.

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <QString>
#include <functional>
#include <vector>

class TStrings : public TPersistent {
public:
    // The primitives a descendant provides.
    virtual int Count() const = 0;
    virtual QString Strings(int Index) const = 0;
    virtual void SetStrings(int Index, const QString& S);
    virtual TObject* Objects(int Index) const;
    virtual void SetObjects(int Index, TObject* Obj);
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void InsertObject(int Index, const QString& S, TObject* Obj);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    virtual int Add(const QString& S);
    virtual int AddObject(const QString& S, TObject* Obj);
    void AddStrings(const TStrings* Strings);
    // The lines as Qt's list (for published list properties) and back, replacing every line in one update.
    QStringList ToStringList() const;
    void SetStringList(const QStringList& Lines);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const QString& S) const;

    // Lines of the form Name=Value; names match without regard to case unless the list says otherwise.
    virtual int IndexOfName(const QString& Name) const;
    QString Names(int Index) const;
    QString ValueFromIndex(int Index) const;
    QString Values(const QString& Name) const;
    // A non-empty Value replaces or adds the line; an empty one deletes it.
    void SetValues(const QString& Name, const QString& Value);

    // Every line followed by CR LF; setting splits on CR LF, LF or CR (a trailing break adds no empty line).
    virtual QString Text() const;
    virtual void SetText(const QString& Value);

    QString CommaText() const;
    void SetCommaText(const QString& Value);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    QString DelimitedText() const;
    void SetDelimitedText(const QString& Value);

    // Changes between BeginUpdate and the matching EndUpdate notify once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies the strings and the objects of another string list (the objects stay owned by their owner).
    void Assign(const TPersistent* Source) override;

    // Reads the file (a byte order mark decides the encoding, else Encoding, else the default one).
    void LoadFromFile(const QString& FileName, const TEncoding* Encoding = nullptr);
    void SaveToFile(const QString& FileName, const TEncoding* Encoding = nullptr) const;

protected:
    virtual void SetUpdateState(bool Updating);
    virtual int CompareStrings(const QString& S1, const QString& S2) const;
    [[noreturn]] static void ListIndexError(int Index);

private:
    int FUpdateCount = 0;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FStrictDelimiter = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;

    int Count() const override { return int(FList.size()); }
    QString Strings(int Index) const override;
    void SetStrings(int Index, const QString& S) override;
    TObject* Objects(int Index) const override;
    void SetObjects(int Index, TObject* Obj) override;
    void Insert(int Index, const QString& S) override;
    void InsertObject(int Index, const QString& S, TObject* Obj) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const QString& S) override;
    int AddObject(const QString& S, TObject* Obj) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const QString& S) const override;

    // Binary search of a sorted list: true when found; Index is the match (the first one when duplicates are
    // accepted) or where S would be inserted.
    bool Find(const QString& S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();
    int CompareStrings(const QString& S1, const QString& S2) const override;

private:
    struct TItem {
        QString S;
        TObject* Obj = nullptr;
    };

    void CheckIndex(int Index) const;
    void InsertItem(int Index, const QString& S, TObject* Obj);

    std::vector<TItem> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
};

// The reader Name##List and writer Set##Name##List of a published string-list property, for a class that keeps
// its lines behind Name() and Set##Name(const TStrings*):
//     Q_PROPERTY(QStringList Name READ Name##List WRITE Set##Name##List)
#define STRINGS_LIST_PROPERTY(Name)                                                                                    \
    QStringList Name##List() const { return Name()->ToStringList(); }                                                  \
    void Set##Name##List(const QStringList& Value)                                                                     \
    {                                                                                                                  \
        TStringList L;                                                                                                 \
        L.SetStringList(Value);                                                                                        \
        Set##Name(&L);                                                                                                 \
    }
