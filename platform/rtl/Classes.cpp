#include "platform/rtl/Classes.h"

#include <QFile>
#include <algorithm>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Name=Value separator position, -1 when the line has none.
qsizetype SeparatorPos(const QString& S)
{
    return S.indexOf(u'=');
}

// Strings without a blank, the quote or the delimiter go out as they are; others are quoted.
bool NeedsQuotes(const QString& S, QChar Delimiter, QChar Quote, bool Strict)
{
    return std::any_of(S.begin(), S.end(), [&](QChar C) {
        return C == Delimiter || C == Quote || C.unicode() == 0 || (!Strict && C.unicode() <= u' ');
    });
}

} // namespace

// ---- TStrings ------------------------------------------------------------------------------------------------

void TStrings::SetStrings(int Index, const QString& S)
{
    TObject* Obj = Objects(Index);
    Delete(Index);
    InsertObject(Index, S, Obj);
}

TObject* TStrings::Objects(int) const
{
    return nullptr;
}

void TStrings::SetObjects(int, TObject*)
{
}

void TStrings::InsertObject(int Index, const QString& S, TObject* Obj)
{
    Insert(Index, S);
    SetObjects(Index, Obj);
}

int TStrings::Add(const QString& S)
{
    const int Result = Count();
    Insert(Result, S);
    return Result;
}

int TStrings::AddObject(const QString& S, TObject* Obj)
{
    const int Result = Add(S);
    SetObjects(Result, Obj);
    return Result;
}

void TStrings::AddStrings(const TStrings* Strings)
{
    BeginUpdate();
    for (int I = 0; I < Strings->Count(); ++I)
        AddObject(Strings->Strings(I), Strings->Objects(I));
    EndUpdate();
}

QStringList TStrings::ToStringList() const
{
    QStringList Lines;
    for (int I = 0; I < Count(); ++I)
        Lines << Strings(I);
    return Lines;
}

void TStrings::SetStringList(const QStringList& Lines)
{
    BeginUpdate();
    Clear();
    for (const QString& Line : Lines)
        Add(Line);
    EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2)
{
    BeginUpdate();
    const QString S1 = Strings(Index1);
    TObject* Obj1 = Objects(Index1);
    SetStrings(Index1, Strings(Index2));
    SetObjects(Index1, Objects(Index2));
    SetStrings(Index2, S1);
    SetObjects(Index2, Obj1);
    EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    BeginUpdate();
    const QString S = Strings(CurIndex);
    TObject* Obj = Objects(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, S, Obj);
    EndUpdate();
}

int TStrings::IndexOf(const QString& S) const
{
    for (int I = 0; I < Count(); ++I) {
        if (CompareStrings(Strings(I), S) == 0)
            return I;
    }
    return -1;
}

int TStrings::IndexOfName(const QString& Name) const
{
    for (int I = 0; I < Count(); ++I) {
        const QString S = Strings(I);
        const qsizetype P = SeparatorPos(S);
        if (P >= 0 && CompareStrings(S.left(P), Name) == 0)
            return I;
    }
    return -1;
}

QString TStrings::Names(int Index) const
{
    const QString S = Strings(Index);
    const qsizetype P = SeparatorPos(S);
    return P >= 0 ? S.left(P) : QString();
}

QString TStrings::ValueFromIndex(int Index) const
{
    if (Index < 0)
        return {};
    const QString S = Strings(Index);
    const qsizetype P = SeparatorPos(S);
    return P >= 0 ? S.mid(P + 1) : QString();
}

QString TStrings::Values(const QString& Name) const
{
    return ValueFromIndex(IndexOfName(Name));
}

void TStrings::SetValues(const QString& Name, const QString& Value)
{
    const int I = IndexOfName(Name);
    if (Value.isEmpty()) {
        if (I >= 0)
            Delete(I);
    } else if (I < 0) {
        Add(Name + u'=' + Value);
    } else {
        SetStrings(I, Name + u'=' + Value);
    }
}

QString TStrings::Text() const
{
    QString Result;
    for (int I = 0; I < Count(); ++I)
        Result += Strings(I) + LineBreak;
    return Result;
}

void TStrings::SetText(const QString& Value)
{
    BeginUpdate();
    Clear();
    qsizetype Start = 0;
    const qsizetype N = Value.size();
    while (Start < N) {
        qsizetype End = Start;
        while (End < N && Value[End] != u'\r' && Value[End] != u'\n')
            ++End;
        Add(Value.mid(Start, End - Start));
        if (End < N && Value[End] == u'\r' && End + 1 < N && Value[End + 1] == u'\n')
            ++End;
        if (End < N)
            ++End;
        Start = End;
    }
    EndUpdate();
}

QString TStrings::CommaText() const
{
    if (Count() == 1 && Strings(0).isEmpty())
        return QStringLiteral("\"\"");
    QStringList Parts;
    for (int I = 0; I < Count(); ++I) {
        const QString S = Strings(I);
        Parts << (NeedsQuotes(S, u',', u'"', false) ? AnsiQuotedStr(S, u'"') : S);
    }
    return Parts.join(u',');
}

void TStrings::SetCommaText(const QString& Value)
{
    const QChar OldDelimiter = FDelimiter;
    const QChar OldQuote = FQuoteChar;
    const bool OldStrict = FStrictDelimiter;
    FDelimiter = u',';
    FQuoteChar = u'"';
    FStrictDelimiter = false;
    try {
        SetDelimitedText(Value);
    } catch (...) {
        FDelimiter = OldDelimiter;
        FQuoteChar = OldQuote;
        FStrictDelimiter = OldStrict;
        throw;
    }
    FDelimiter = OldDelimiter;
    FQuoteChar = OldQuote;
    FStrictDelimiter = OldStrict;
}

QString TStrings::DelimitedText() const
{
    if (Count() == 1 && Strings(0).isEmpty())
        return QString(2, FQuoteChar);
    QStringList Parts;
    for (int I = 0; I < Count(); ++I) {
        const QString S = Strings(I);
        Parts << (NeedsQuotes(S, FDelimiter, FQuoteChar, FStrictDelimiter) ? AnsiQuotedStr(S, FQuoteChar) : S);
    }
    return Parts.join(FDelimiter);
}

void TStrings::SetDelimitedText(const QString& Value)
{
    const qsizetype N = Value.size();
    qsizetype P = 0;
    auto SkipBlanks = [&]() {
        if (!FStrictDelimiter) {
            while (P < N && Value[P].unicode() >= 1 && Value[P].unicode() <= u' ')
                ++P;
        }
    };
    BeginUpdate();
    Clear();
    SkipBlanks();
    while (P < N) {
        QString S;
        if (Value[P] == FQuoteChar) {
            // A quoted item: doubled quotes stand for one; an unclosed quote runs to the end.
            ++P;
            while (P < N) {
                if (Value[P] == FQuoteChar) {
                    if (P + 1 < N && Value[P + 1] == FQuoteChar) {
                        S += FQuoteChar;
                        P += 2;
                        continue;
                    }
                    ++P;
                    break;
                }
                S += Value[P++];
            }
        } else {
            const qsizetype Start = P;
            while (P < N && (FStrictDelimiter || Value[P].unicode() > u' ') && Value[P] != FDelimiter)
                ++P;
            S = Value.mid(Start, P - Start);
        }
        Add(S);
        SkipBlanks();
        if (P < N && Value[P] == FDelimiter) {
            if (P + 1 == N)
                Add(QString());
            ++P;
            SkipBlanks();
        }
    }
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const
{
    return AnsiCompareText(S1, S2);
}

void TStrings::ListIndexError(int Index)
{
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TStrings::Assign(const TPersistent* Source)
{
    if (const auto* Other = dynamic_cast<const TStrings*>(Source)) {
        if (Other == this)
            return;
        BeginUpdate();
        try {
            Clear();
            AddStrings(Other);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::LoadFromFile(const QString& FileName, const TEncoding* Encoding)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    const QByteArray Bytes = File.readAll();
    const int MarkSize = TEncoding::GetBufferEncoding(Bytes, Encoding);
    SetText(Encoding->GetString(Bytes.mid(MarkSize)));
}

void TStrings::SaveToFile(const QString& FileName, const TEncoding* Encoding) const
{
    if (!Encoding)
        Encoding = TEncoding::Default();
    SaveBytesToFile(FileName, Encoding->GetPreamble() + Encoding->GetBytes(Text()));
}

// ---- TStringList ---------------------------------------------------------------------------------------------

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
}

QString TStringList::Strings(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].S;
}

void TStringList::SetStrings(int Index, const QString& S)
{
    if (FSorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].S = S;
    Changed();
}

TObject* TStringList::Objects(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].Obj;
}

void TStringList::SetObjects(int Index, TObject* Obj)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].Obj = Obj;
    Changed();
}

void TStringList::Insert(int Index, const QString& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const QString& S, TObject* Obj)
{
    if (FSorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    InsertItem(Index, S, Obj);
}

void TStringList::InsertItem(int Index, const QString& S, TObject* Obj)
{
    Changing();
    FList.insert(FList.begin() + Index, TItem{S, Obj});
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

int TStringList::Add(const QString& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const QString& S, TObject* Obj)
{
    int Index = Count();
    if (FSorted && Find(S, Index)) {
        if (FDuplicates == dupIgnore)
            return Index;
        if (FDuplicates == dupError)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
    }
    InsertItem(Index, S, Obj);
    return Index;
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

int TStringList::IndexOf(const QString& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int Index = -1;
    return Find(S, Index) ? Index : -1;
}

bool TStringList::Find(const QString& S, int& Index) const
{
    bool Found = false;
    int L = 0;
    int H = Count() - 1;
    while (L <= H) {
        const int I = (L + H) / 2;
        const int C = CompareStrings(FList[size_t(I)].S, S);
        if (C < 0) {
            L = I + 1;
        } else {
            H = I - 1;
            if (C == 0) {
                Found = true;
                if (FDuplicates != dupAccept)
                    L = I;
            }
        }
    }
    Index = L;
    return Found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList* List, int I1, int I2) {
        return List->CompareStrings(List->FList[size_t(I1)].S, List->FList[size_t(I2)].S);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    if (FSorted || Count() <= 1)
        return;
    Changing();
    // The comparer sees indexes into the list, so sort a permutation and apply it afterwards.
    std::vector<int> Order(FList.size());
    for (size_t I = 0; I < Order.size(); ++I)
        Order[I] = int(I);
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Compare(this, A, B) < 0; });
    std::vector<TItem> Sorted;
    Sorted.reserve(FList.size());
    for (int I : Order)
        Sorted.push_back(std::move(FList[size_t(I)]));
    FList = std::move(Sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted) {
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const
{
    return FCaseSensitive ? CompareStr(S1, S2) : AnsiCompareText(S1, S2);
}
