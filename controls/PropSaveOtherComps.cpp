#include "controls/PropSaveOtherComps.h"

#include "controls/vDBComponents_Memo.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps_GroupBox.h"
#include "controls/vImprovedComps_MemoEx.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/FormLoader.h"

#include <climits>
#include <cstdlib>
#include <optional>

namespace {

// An integer key's value when it is there, readable and within [Min, Max].
std::optional<int> ReadBounded(TPropSaveFile* F, const QString& Key, const QString& Ident, int Min, int Max)
{
    const int V = F->ReadInteger(Key, Ident, INT_MIN);
    if (V == INT_MIN || V < Min || V > Max)
        return std::nullopt;
    return V;
}

bool SameFont(const TFont& A, const TFont& B)
{
    return A.Name() == B.Name() && A.Height() == B.Height() && A.Color() == B.Color() && A.Style() == B.Style()
        && A.Charset() == B.Charset();
}

// The stored font over Font; an empty name or an unusable size keep the font's own. Nothing stored changes
// nothing, so that a memo taking its parent's font goes on taking it.
void ReadMemoFont(TPropSaveFile* F, const QString& Key, TFont* Font)
{
    TFont Stored;
    Stored.Assign(Font);
    F->ReadFont(Key, &Stored);
    if (Stored.Name().trimmed().isEmpty())
        Stored.SetName(Font->Name());
    const int Size = std::abs(Stored.Size());
    if (Size < 1 || Size > TVelmoCompsPropSave::MaxFontSize)
        Stored.SetHeight(Font->Height());
    if (!SameFont(Stored, *Font))
        Font->Assign(&Stored);
}

// The lines WriteStrings wrote. A count that cannot be one leaves the lines as they are; a count beyond the lines
// there ends with the last one there.
void ReadStoredLines(TPropSaveFile* F, const QString& Key, TStrings* Lines)
{
    const auto Count = ReadBounded(F, Key, QStringLiteral("ItemsCount"), 0, INT_MAX);
    if (!Count)
        return;
    TStringList Read;
    for (int I = 0; I < *Count; ++I) {
        const QString Ident = QStringLiteral("Item%1").arg(I);
        if (!F->ValueExists(Key, Ident))
            break;
        Read.Add(F->ReadString(Key, Ident, QString()));
    }
    Lines->Assign(&Read);
}

void ProcGroupBox(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TvGroupBox* G)
{
    const QString Visible = QStringLiteral("Visible"), Minimized = QStringLiteral("Minimized"),
                  OriginSize = QStringLiteral("OriginSize");
    if (A == psaSave) {
        F->WriteBool(Key, Visible, G->Visible());
        F->WriteBool(Key, Minimized, G->Minimized());
        F->WriteInteger(Key, OriginSize, G->OriginSize());
    } else if (A == psaRead) {
        G->SetVisible(F->ReadBool(Key, Visible, G->Visible()));
        G->SetMinimized(F->ReadBool(Key, Minimized, G->Minimized()));
        // The unfolded size comes last: folding has just set it from the box's present size.
        if (const auto Size = ReadBounded(F, Key, OriginSize, 0, TVelmoCompsPropSave::MaxOriginSize))
            G->SetOriginSize(*Size);
    }
}

void ProcImageZoom(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TvImageZoom* Z)
{
    const QString Zoom = QStringLiteral("Zoom"), AutoFit = QStringLiteral("AutoFit");
    if (A == psaSave) {
        F->WriteInteger(Key, Zoom, Z->Zoom());
        F->WriteBool(Key, AutoFit, Z->AutoFit());
    } else if (A == psaRead) {
        if (const auto Percent = ReadBounded(F, Key, Zoom, 1, TVelmoCompsPropSave::MaxZoom))
            Z->SetZoom(*Percent);
        Z->SetAutoFit(F->ReadBool(Key, AutoFit, Z->AutoFit()));
    }
}

void ProcMemo(TPropSaveAction A, TPropSaveFile* F, const QString& Key, TMemo* M)
{
    if (A == psaSave && !M->ParentFont())
        F->WriteFont(Key, M->Font());
    else if (A == psaRead)
        ReadMemoFont(F, Key, M->Font());
    auto* Ex = qobject_cast<TvDBMemoEx*>(M);
    if (!Ex)
        return;
    if (A == psaSave)
        F->WriteStrings(Key, Ex->StoredLines());
    else if (A == psaRead)
        ReadStoredLines(F, Key, Ex->StoredLines());
}

} // namespace

bool TVelmoCompsPropSave::CanSave(TComponent* Comp)
{
    return qobject_cast<TvGroupBox*>(Comp) || qobject_cast<TvImageZoom*>(Comp) || qobject_cast<TvMemoEx*>(Comp)
        || qobject_cast<TvDBMemo*>(Comp);
}

// Deleting adds nothing: the caller has erased the section already.
void TVelmoCompsPropSave::DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key,
                                     TComponent* Comp)
{
    if (auto* G = qobject_cast<TvGroupBox*>(Comp))
        ProcGroupBox(psAction, PSFile, Key, G);
    else if (auto* Z = qobject_cast<TvImageZoom*>(Comp))
        ProcImageZoom(psAction, PSFile, Key, Z);
    else if (qobject_cast<TvMemoEx*>(Comp) || qobject_cast<TvDBMemo*>(Comp))
        ProcMemo(psAction, PSFile, Key, static_cast<TMemo*>(Comp));
}

void RegisterPropSaveOtherComps()
{
    RegisterComponentClass<TVelmoCompsPropSave>(QStringLiteral("TVelmoCompsPropSave"));
}
