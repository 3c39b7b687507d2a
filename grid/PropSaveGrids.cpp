// The savers of grids and datasets. Every value read has the current one as default, so a key missing from an
// older or damaged store leaves its setting as it is; stored columns whose fields are gone are skipped.
#include "grid/PropSaveGrids.h"

#include "base/VelmoCompGlobalCfg.h"
#include "controls/vDBRecView.h"
#include "grid/vDBGrid.h"
#include "grid/vDBGrid_CellCond.h"
#include "platform/core/FormRegistry.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBGrids.h"

#include <algorithm>

namespace {

// While the configuration sets grids to a global setting, the look values (lines, gradient
// colours, drawing style, fonts, look style, row colours) are neither written nor read.
bool UseGlobalLook()
{
    return VelmoCompConfig.PropSaveCfg.Grids_UseGlobalSetting;
}

// A field named in the configuration's list keeps its new display width and format.
bool UsesNewWidth(const QString& FieldName)
{
    // The list is separated by ';', each name compared trimmed and without regard to case.
    const QStringList Names = VelmoCompConfig.PropSaveCfg.FieldList_UseNewWidth.split(u';');
    for (const QString& N : Names) {
        // A blank entry ends the scan: with "A;;B" only A is matched.
        if (N.trimmed().isEmpty())
            break;
        if (N.trimmed().compare(FieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Numeric and date-time fields carry a display format; any other field gives an empty one.
QString DisplayFormatOf(const TField* F)
{
    if (const auto* N = dynamic_cast<const TNumericField*>(F))
        return N->DisplayFormat();
    if (const auto* D = dynamic_cast<const TDateTimeField*>(F))
        return D->DisplayFormat();
    return QString();
}

bool HasDisplayFormat(const TField* F)
{
    return dynamic_cast<const TNumericField*>(F) || dynamic_cast<const TDateTimeField*>(F);
}

// Fields of any other kind are left unchanged.
void SetDisplayFormat(TField* F, const QString& Format)
{
    if (auto* N = dynamic_cast<TNumericField*>(F))
        N->SetDisplayFormat(Format);
    else if (auto* D = dynamic_cast<TDateTimeField*>(F))
        D->SetDisplayFormat(Format);
}

// A display width in characters: one that no screen could show is damaged and keeps the field's own.
int ReadDisplayWidth(TPropSaveFile* PS, const QString& S, const TField* F)
{
    return PS->ReadInteger(S, QStringLiteral("FieldWidth"), F->DisplayWidth(), 0, MaxScreenExtent);
}

// An alignment read back: only 0, 1 and 2 are alignments.
bool ReadAlignment(TPropSaveFile* PS, const QString& S, const QString& Ident, TAlignment& A)
{
    // The default of -1 makes a missing key fail the test, so A is left untouched; a stored 3
    // fails it too.
    const int V = PS->ReadInteger(S, Ident, -1);
    if (V < 0 || V > 2)
        return false;
    A = static_cast<TAlignment>(V);
    return true;
}

void SetOption(TDBGrid* G, TDBGridOption O, bool On)
{
    // Sets or clears the one flag O and keeps every other option as it is.
    G->SetOptions(On ? G->Options() | O : G->Options() & ~TDBGridOptions(O));
}

} // namespace

// FSavedDBColumnFieldList holds the field names of the stored columns, in stored order, filled by
// ReadDBColumnList.
TDBGridsPropSave::TDBGridsPropSave(TComponent* AOwner)
    : TCustomPropSave(AOwner), FSavedDBColumnFieldList(std::make_unique<TStringList>())
{
}

TDBGridsPropSave::~TDBGridsPropSave() = default;

// For Key "Form1.Grid" and Idx 2 this gives "Form1.Grid.Column2".
QString TDBGridsPropSave::GetColumnKey(const QString& Key, int Idx)
{
    return Key + QStringLiteral(".Column") + QString::number(Idx);
}

// For Key "Form1.Query" and Idx 2 this gives "Form1.Query.Field2".
QString TDBGridsPropSave::GetFieldKey(const QString& Key, int Idx)
{
    return Key + QStringLiteral(".Field") + QString::number(Idx);
}

// The condition list's own naming, so that keys written here and by the list itself agree.
QString TDBGridsPropSave::GetCellParamKey(const QString& Key, int Idx)
{
    return TCellParamsCondList::CellParamKey(Key, Idx);
}

bool TDBGridsPropSave::CanSave(TComponent* Comp)
{
    return dynamic_cast<TDBGrid*>(Comp) || dynamic_cast<TDataSet*>(Comp);
}

// Dispatches by component type, then by action; an action that is neither read nor save deletes.
void TDBGridsPropSave::DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key,
                                  TComponent* Comp)
{
    if (auto* G = dynamic_cast<TDBGrid*>(Comp)) {
        if (psAction == psaRead)
            ReadGrid(PSFile, Key, G);
        else if (psAction == psaSave)
            SaveGrid(PSFile, Key, G);
        else
            DeleteGrid(PSFile, Key, G);
    }
    else if (auto* DS = dynamic_cast<TDataSet*>(Comp)) {
        if (psAction == psaRead)
            ReadDataSet(PSFile, Key, DS);
        else if (psAction == psaSave)
            SaveDataSet(PSFile, Key, DS);
        else
            DeleteDataSet(PSFile, Key, DS);
    }
}

// ---- grids

void TDBGridsPropSave::SaveGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G)
{
    // Look values are written only when the grid does not follow the global setting.
    if (!UseGlobalLook()) {
        PSFile->WriteBool(Key, QStringLiteral("RowLines"), G->Options() & dgRowLines);
        PSFile->WriteBool(Key, QStringLiteral("ColLines"), G->Options() & dgColLines);
        PSFile->WriteInteger(Key, QStringLiteral("ColorStartGradient"), G->GradientStartColor());
        PSFile->WriteInteger(Key, QStringLiteral("ColorEndGradient"), G->GradientEndColor());
        PSFile->WriteInteger(Key, QStringLiteral("DrawingStyle"), G->DrawingStyle());
        // A grid that follows its parent's font has its stored fonts removed, so a later read,
        // which reads a font only where FontName is stored, keeps the parent's.
        if (G->ParentFont()) {
            PSFile->DeleteFont(Key);
            PSFile->DeleteFont(Key + QStringLiteral(".Title"));
        }
        else {
            // ScaleRatio holds the value the derived saver set from the grid before this ran, so
            // fonts are stored in unscaled terms.
            PSFile->WriteFont(Key, G->Font(), ScaleRatio);
            PSFile->WriteFont(Key + QStringLiteral(".Title"), G->TitleFont(), ScaleRatio);
        }
    }
    if (!FStoreColumns)
        return;
    const int N = G->Columns()->Count();
    // ColCount tells ReadDBColumnList how many column sections to read.
    PSFile->WriteInteger(Key, QStringLiteral("ColCount"), N);
    // With customized columns, only the values each column sets itself are stored; with default
    // columns every value is.
    const bool Customized = G->Columns()->State() == csCustomized;
    for (int I = 0; I < N; ++I)
        SaveDBColumn(PSFile, Key, G->Columns()->Items(I), I, Customized);
}

void TDBGridsPropSave::SaveDBColumn(TPropSaveFile* PSFile, const QString& Key, TColumn* C, int Idx, bool IsCustomized)
{
    const QString S = GetColumnKey(Key, Idx);
    PSFile->WriteString(S, QStringLiteral("FieldName"), C->FieldName());
    // A hidden column's width is not written, so its section keeps the width stored while it was
    // visible, if any.
    if (C->Visible())
        PSFile->WriteInteger(S, QStringLiteral("ColWidth"), C->Width());
    PSFile->WriteBool(S, QStringLiteral("ColVisible"), C->Visible());
    if (FStoreColumnsProp) {
        const TColumnValues Own = C->AssignedValues();
        // Keep is true for every flag on default columns; on customized ones only for flags in the
        // column's assigned values.
        auto Keep = [&](TColumnValue Flag) { return !IsCustomized || (Own & Flag); };
        // On customized columns a colour equal to the default is removed too, so reading leaves
        // the column's default colour.
        if (Keep(cvColor) && (!IsCustomized || C->Color() != C->DefaultColor()))
            PSFile->WriteInteger(S, QStringLiteral("ColColor"), C->Color());
        else
            PSFile->DeleteKey(S, QStringLiteral("ColColor"));
        if (Keep(cvFont))
            PSFile->WriteFont(S, C->Font(), ScaleRatio);
        else
            PSFile->DeleteFont(S);
        if (Keep(cvAlignment))
            PSFile->WriteInteger(S, QStringLiteral("ColAlign"), C->Alignment());
        else
            PSFile->DeleteKey(S, QStringLiteral("ColAlign"));
        if (Keep(cvTitleColor) && (!IsCustomized || C->Title()->Color() != C->Title()->DefaultColor()))
            PSFile->WriteInteger(S, QStringLiteral("ColTitleColor"), C->Title()->Color());
        else
            PSFile->DeleteKey(S, QStringLiteral("ColTitleColor"));
        if (Keep(cvTitleAlignment))
            PSFile->WriteInteger(S, QStringLiteral("ColTitleAlign"), C->Title()->Alignment());
        else
            PSFile->DeleteKey(S, QStringLiteral("ColTitleAlign"));
        if (Keep(cvTitleCaption))
            PSFile->WriteString(S, QStringLiteral("ColTitle"), C->Title()->Caption());
        else
            PSFile->DeleteKey(S, QStringLiteral("ColTitle"));
    }
    // A column bound to a field also stores that field's display width and format in the column's
    // section.
    if (const TField* F = C->Field()) {
        PSFile->WriteInteger(S, QStringLiteral("FieldWidth"), F->DisplayWidth());
        // An empty format removes the key, so reading keeps the field's own format.
        if (HasDisplayFormat(F) && !DisplayFormatOf(F).isEmpty())
            PSFile->WriteString(S, QStringLiteral("FieldFormat"), DisplayFormatOf(F));
        else
            PSFile->DeleteKey(S, QStringLiteral("FieldFormat"));
    }
}

void TDBGridsPropSave::ReadGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G)
{
    if (!UseGlobalLook()) {
        // Each value read defaults to the grid's current one, so a missing key leaves it
        // unchanged.
        SetOption(G, dgRowLines, PSFile->ReadBool(Key, QStringLiteral("RowLines"), G->Options() & dgRowLines));
        SetOption(G, dgColLines, PSFile->ReadBool(Key, QStringLiteral("ColLines"), G->Options() & dgColLines));
        G->SetGradientStartColor(PSFile->ReadInteger(Key, QStringLiteral("ColorStartGradient"),
                                                     G->GradientStartColor()));
        G->SetGradientEndColor(PSFile->ReadInteger(Key, QStringLiteral("ColorEndGradient"), G->GradientEndColor()));
        const int Style = PSFile->ReadInteger(Key, QStringLiteral("DrawingStyle"), G->DrawingStyle());
        // A stored style outside the style enumeration (gdsClassic to gdsGradient) is ignored.
        if (Style >= gdsClassic && Style <= gdsGradient)
            G->SetDrawingStyle(static_cast<TGridDrawingStyle>(Style));
        // A font is read only where FontName is stored, that is where SaveGrid wrote one rather
        // than deleting it.
        if (PSFile->ValueExists(Key, QStringLiteral("FontName")))
            PSFile->ReadFont(Key, G->Font(), ScaleRatio);
        if (PSFile->ValueExists(Key + QStringLiteral(".Title"), QStringLiteral("FontName")))
            PSFile->ReadFont(Key + QStringLiteral(".Title"), G->TitleFont(), ScaleRatio);
    }
    if (FStoreColumns)
        ReadColumns(PSFile, Key, G);
}

int TDBGridsPropSave::ReadDBColumnList(TPropSaveFile* PSFile, const QString& Key)
{
    FSavedDBColumnFieldList->Clear();
    // With no stored count this returns -1, which tells ReadColumns that no columns were stored.
    const int N = PSFile->ReadInteger(Key, QStringLiteral("ColCount"), -1, 0, MaxStoredColumns);
    for (int I = 0; I < N; ++I)
        FSavedDBColumnFieldList->Add(PSFile->ReadString(GetColumnKey(Key, I), QStringLiteral("FieldName"), QString()));
    return N;
}

// Stored columns come back in their stored order; columns that were not stored keep their places among them. Field
// names match without regard to case, as everywhere else.
void TDBGridsPropSave::ReadColumns(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G)
{
    const int N = ReadDBColumnList(PSFile, Key);
    // Nothing stored: the columns stay as they are.
    if (N < 0)
        return;
    TDBGridColumns* Cols = G->Columns();
    const int M = Cols->Count();
    std::vector<bool> New(static_cast<size_t>(M));
    for (int J = 0; J < M; ++J)
        New[static_cast<size_t>(J)] = FSavedDBColumnFieldList->IndexOf(Cols->Items(J)->FieldName()) < 0;
    for (int I = 0; I < N; ++I) {
        const QString Name = FSavedDBColumnFieldList->Strings(I);
        const QString S = GetColumnKey(Key, I);
        int J = -1;
        // The last column whose field name matches wins.
        for (int K = 0; K < Cols->Count(); ++K)
            if (Cols->Items(K)->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
                J = K;
        // A stored field with no column (or a grid with no columns) is skipped, and its section
        // erased when FEraseUnusedSection is set.
        if (J < 0 || M == 0) {
            if (FEraseUnusedSection)
                PSFile->EraseSection(S);
            continue;
        }
        // Target is the stored index shifted past new columns before it and past a run of new
        // columns at it. With columns A, B, X, C (X new) and stored A, B, C: for C, I = 2, P = 2,
        // New[0] and New[1] add 0, New[2] adds 1 and New[3] stops the run, so Target = 3 and X
        // stays at 2.
        const int P = std::min(I, M - 1);
        int Target = I;
        for (int K = 0; K < P; ++K)
            Target += New[static_cast<size_t>(K)] ? 1 : 0;
        for (int K = P; K < M && New[static_cast<size_t>(K)]; ++K)
            ++Target;
        // Keeps Target within the columns that exist.
        Target = std::min(Target, M - 1);
        Cols->Items(J)->SetIndex(Target);
        // Moving the column of a field may remake the default columns: find it again.
        TColumn* C = nullptr;
        for (int K = 0; K < Cols->Count() && !C; ++K)
            if (Cols->Items(K)->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
                C = Cols->Items(K);
        // The column's values come from the section of its stored index I, not of its new place.
        if (C)
            ReadDBColumn(PSFile, Key, C, I);
        // A section whose index lies past the columns now shown is erased once read, when
        // FEraseUnusedSection is set.
        if (FEraseUnusedSection && I >= Cols->Count())
            PSFile->EraseSection(S);
    }
}

void TDBGridsPropSave::ReadDBColumn(TPropSaveFile* PSFile, const QString& Key, TColumn* C, int Idx)
{
    const QString S = GetColumnKey(Key, Idx);
    // The width is bounded by 0 and MaxScreenExtent and defaults to the current one.
    C->SetWidth(PSFile->ReadInteger(S, QStringLiteral("ColWidth"), C->Width(), 0, MaxScreenExtent));
    C->SetVisible(PSFile->ReadBool(S, QStringLiteral("ColVisible"), C->Visible()));
    if (FStoreColumnsProp) {
        // -1 stands for no stored colour, so the column keeps its own.
        if (const int Color = PSFile->ReadInteger(S, QStringLiteral("ColColor"), -1); Color != -1)
            C->SetColor(Color);
        if (PSFile->ValueExists(S, QStringLiteral("FontName")))
            PSFile->ReadFont(S, C->Font(), ScaleRatio);
        // A keeps taLeftJustify only as a placeholder; it is applied only when ReadAlignment
        // accepts the stored value.
        TAlignment A = taLeftJustify;
        if (ReadAlignment(PSFile, S, QStringLiteral("ColAlign"), A))
            C->SetAlignment(A);
        if (const int Color = PSFile->ReadInteger(S, QStringLiteral("ColTitleColor"), -1); Color != -1)
            C->Title()->SetColor(Color);
        if (ReadAlignment(PSFile, S, QStringLiteral("ColTitleAlign"), A))
            C->Title()->SetAlignment(A);
        // An empty stored title keeps the current caption.
        if (const QString Title = PSFile->ReadString(S, QStringLiteral("ColTitle"), QString()); !Title.isEmpty())
            C->Title()->SetCaption(Title);
    }
    TField* F = C->Field();
    if (!F)
        return;
    // The column's alignment and caption are copied to the field, so the field's own display
    // agrees with the column.
    if (FStoreColumnsProp) {
        F->SetAlignment(C->Alignment());
        F->SetDisplayLabel(C->Title()->Caption());
    }
    // A field in the new-width list keeps both its display width and its format: the return skips
    // both reads.
    if (UsesNewWidth(F->FieldName()))
        return;
    F->SetDisplayWidth(ReadDisplayWidth(PSFile, S, F));
    if (HasDisplayFormat(F))
        SetDisplayFormat(F, PSFile->ReadString(S, QStringLiteral("FieldFormat"), DisplayFormatOf(F)));
}

// Removes the grid's fonts and one column section per current column index; the grid's other keys
// under Key stay.
void TDBGridsPropSave::DeleteGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G)
{
    PSFile->DeleteFont(Key);
    PSFile->DeleteFont(Key + QStringLiteral(".Title"));
    for (int I = 0; I < G->Columns()->Count(); ++I)
        PSFile->EraseSection(GetColumnKey(Key, I));
}

// ---- datasets

void TDBGridsPropSave::SaveDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS)
{
    // Fields are stored by their index in the dataset, each with its name so a read can find it
    // again.
    PSFile->WriteInteger(Key, QStringLiteral("FieldCount"), DS->FieldCount());
    for (int I = 0; I < DS->FieldCount(); ++I) {
        const TField* F = DS->Fields(I);
        const QString S = GetFieldKey(Key, I);
        PSFile->WriteString(S, QStringLiteral("FieldName"), F->FieldName());
        PSFile->WriteInteger(S, QStringLiteral("FieldWidth"), F->DisplayWidth());
        PSFile->WriteBool(S, QStringLiteral("FieldVisible"), F->Visible());
        if (FStoreColumnsProp) {
            PSFile->WriteInteger(S, QStringLiteral("ColAlign"), F->Alignment());
            PSFile->WriteString(S, QStringLiteral("ColTitle"), F->DisplayLabel());
            // Unlike a grid column, a dataset field's format is written even when empty.
            if (HasDisplayFormat(F))
                PSFile->WriteString(S, QStringLiteral("FieldFormat"), DisplayFormatOf(F));
        }
    }
}

void TDBGridsPropSave::ReadDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS)
{
    // No stored count: nothing applies.
    const int N = PSFile->ReadInteger(Key, QStringLiteral("FieldCount"), -1);
    if (N < 0)
        return;
    if (N != DS->FieldCount()) {
        // Written for other fields: nothing of it applies.
        for (int I = 0; I <= 1000 && PSFile->SectionExists(GetFieldKey(Key, I)); ++I)
            PSFile->EraseSection(GetFieldKey(Key, I));
        return;
    }
    for (int I = 0; I < N; ++I) {
        const QString S = GetFieldKey(Key, I);
        const QString Name = PSFile->ReadString(S, QStringLiteral("FieldName"), QString());
        for (int K = 0; K < DS->FieldCount(); ++K)
            if (DS->Fields(K)->FieldName().compare(Name, Qt::CaseInsensitive) == 0) {
                DS->Fields(K)->SetIndex(I);
                break;
            }
        TField* F = DS->Fields(I);
        // The new-width list skips only the width here; visibility and, with column properties
        // stored, the format are still read.
        if (!UsesNewWidth(Name))
            F->SetDisplayWidth(ReadDisplayWidth(PSFile, S, F));
        F->SetVisible(PSFile->ReadBool(S, QStringLiteral("FieldVisible"), F->Visible()));
        // Alignment, title and format are read only when column properties are stored, as
        // SaveDataSet writes them.
        if (!FStoreColumnsProp)
            continue;
        TAlignment A = taLeftJustify;
        if (ReadAlignment(PSFile, S, QStringLiteral("ColAlign"), A))
            F->SetAlignment(A);
        F->SetDisplayLabel(PSFile->ReadString(S, QStringLiteral("ColTitle"), F->DisplayLabel()));
        if (HasDisplayFormat(F))
            SetDisplayFormat(F, PSFile->ReadString(S, QStringLiteral("FieldFormat"), DisplayFormatOf(F)));
    }
}

void TDBGridsPropSave::DeleteDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS)
{
    for (int I = 0; I < DS->FieldCount(); ++I)
        PSFile->EraseSection(GetFieldKey(Key, I));
}

// ---- the library grid

bool TvDBGridsPropSave::CanSave(TComponent* Comp)
{
    // Adds the library grid and the record view to the grids and datasets the base saver takes.
    return TDBGridsPropSave::CanSave(Comp) || dynamic_cast<TvDBGrid*>(Comp) || dynamic_cast<TvDBRecView*>(Comp);
}

void TvDBGridsPropSave::DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key,
                                   TComponent* Comp)
{
    // The record view is handled on its own; the base saver is not called for it.
    if (auto* V = dynamic_cast<TvDBRecView*>(Comp)) {
        ProcRecView(psAction, PSFile, Key, V);
        return;
    }
    auto* G = dynamic_cast<TvDBGrid*>(Comp);
    if (G) {
        // Set before the base saver runs, so its font writes and reads use this grid's scale.
        ScaleRatio = G->ScaleRatio();
        // The look style's own colours and fonts first; the stored values then override them.
        if (psAction == psaRead && !UseGlobalLook()) {
            const int Style = PSFile->ReadInteger(Key, QStringLiteral("LookStyle"), G->GridLookStyle());
            // A stored style outside grs_Default to grsKhaki is ignored.
            if (Style >= grs_Default && Style <= grsKhaki)
                G->SetGridLookStyle(static_cast<TGridLookStyles>(Style));
        }
    }
    // The base saver then handles whatever of Comp it recognises: lines, fonts and columns.
    TDBGridsPropSave::DoProcComp(psAction, PSFile, Key, Comp);
    if (!G)
        return;
    // Extras come after the columns; deleting erases only the cell condition list here.
    if (psAction == psaRead)
        ReadExtras(PSFile, Key, G);
    else if (psAction == psaSave)
        SaveExtras(PSFile, Key, G);
    else
        G->CellParamsCondList()->EraseFrom(PSFile, Key);
    // The handler runs last, for every action, once all values are read, written or erased.
    if (OnReadSaveProps)
        OnReadSaveProps(G, psAction, PSFile);
}

// The record view keeps its two fonts and its three lists; deleting its section does nothing.
void TvDBGridsPropSave::ProcRecView(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key,
                                    TvDBRecView* V)
{
    if (psAction == psaDelete)
        return;
    // Fonts are stored in terms of the view's own scale, not a grid's.
    const double Scale = V->ScaleRatio();
    const QString ColFont = Key + QStringLiteral(".ColFont"), SpecFont = Key + QStringLiteral(".SpecFont");
    const QString Fields = Key + QStringLiteral(".Fields"), SpecFields = Key + QStringLiteral(".SpecFields");
    const QString PickList = Key + QStringLiteral(".PickList");
    if (psAction == psaSave) {
        PSFile->WriteFont(ColFont, V->Font(), Scale);
        PSFile->WriteFont(SpecFont, V->SpecFont(), Scale);
        PSFile->WriteStrings(Fields, V->Fields());
        PSFile->WriteStrings(SpecFields, V->SpecFields());
        PSFile->WriteStrings(PickList, V->PickLists());
        return;
    }
    // Unlike grid fonts, both fonts are read without first checking that a font was stored.
    PSFile->ReadFont(ColFont, V->Font(), Scale);
    PSFile->ReadFont(SpecFont, V->SpecFont(), Scale);
    // Read into copies: the view's setters take effect on the rows only through them.
    const auto ReadList = [&](const QString& K, TStrings* Current, auto Set) {
        TStringList L;
        // L starts as a copy of the current list before the stored lines are read into it.
        L.Assign(Current);
        // The read takes MaxStoredColumns as its limit.
        PSFile->ReadStrings(K, &L, MaxStoredColumns);
        (V->*Set)(&L);
    };
    ReadList(Fields, V->Fields(), &TvDBRecView::SetFields);
    ReadList(SpecFields, V->SpecFields(), &TvDBRecView::SetSpecFields);
    ReadList(PickList, V->PickLists(), &TvDBRecView::SetPickLists);
    // The rows are rebuilt once, after all three lists are in place, then the view is repainted.
    V->SetRows();
    V->Invalidate();
}

void TvDBGridsPropSave::SaveCellParamsCondList(TPropSaveFile* PSFile, const QString& Key,
                                               const TCellParamsCondList* CondList)
{
    // The condition list writes its own keys under the grid's key.
    CondList->WriteTo(PSFile, Key);
}

void TvDBGridsPropSave::ReadCellParamsCondList(TPropSaveFile* PSFile, const QString& Key,
                                               TCellParamsCondList* CondList)
{
    // The condition list reads its own keys back under the grid's key.
    CondList->ReadFrom(PSFile, Key);
}

void TvDBGridsPropSave::SaveExtras(TPropSaveFile* PS, const QString& K, TvDBGrid* G)
{
    TOptionsEx2* O = G->OptionsEx2();
    TFixedColText* Fixed = G->FixedColText();
    if (!UseGlobalLook())
        PS->WriteInteger(K, QStringLiteral("LookStyle"), G->GridLookStyle());
    PS->WriteString(K, QStringLiteral("SortField"), G->SortFieldName());
    PS->WriteBool(K, QStringLiteral("SortDesc"), G->SortDesc());
    PS->WriteString(K, QStringLiteral("SortDirections"), G->SortDirections());
    PS->WriteInteger(K, QStringLiteral("ColumnWidth"), G->ColumnWidth());
    PS->WriteInteger(K, QStringLiteral("RowDataLines"), G->RowLines());
    PS->WriteInteger(K, QStringLiteral("TitleLines"), G->TitleLines());
    PS->WriteBool(K, QStringLiteral("FilterButtons"), O->Filters()->FunnelBtn());
    PS->WriteBool(K, QStringLiteral("FilterBar"), O->Filters()->TextBar());
    PS->WriteInteger(K, QStringLiteral("RowDataLineColor"), O->Appearance()->DataRowLineColor());
    PS->WriteInteger(K, QStringLiteral("RowDataDotLine"), O->Appearance()->DataRowLineStyle());
    PS->WriteInteger(K, QStringLiteral("FixedColumnsCount"), O->FixedCell()->FixedCols());
    PS->WriteInteger(K, QStringLiteral("FixedColumnsColor"), O->FixedCell()->FixedColColor());
    // The fixed column's text settings are stored only when its width differs from the base
    // indicator width; ReadExtras makes the same test after reading the width.
    if (Fixed->FixedColWidth() != TFixedColText::BaseIndicatorWidth) {
        PS->WriteBool(K, QStringLiteral("FixedColParentFont"), Fixed->ParentFont());
        PS->WriteInteger(K, QStringLiteral("FixedColWidth"), Fixed->FixedColWidth());
        PS->WriteString(K, QStringLiteral("FixedColTitleText"), Fixed->TitleText());
        PS->WriteString(K, QStringLiteral("FixedColTextMask"), Fixed->TextMask());
        PS->WriteInteger(K, QStringLiteral("FixedColTextAlign"), Fixed->TextAlign());
        // Its font is written only when the fixed column does not follow the grid's font.
        if (!Fixed->ParentFont())
            PS->WriteFont(K + QStringLiteral(".FixedCol"), Fixed->Font(), ScaleRatio);
    }
    SaveCellParamsCondList(PS, K, G->CellParamsCondList());
    PS->WriteBool(K, QStringLiteral("UseCellParamsConditions"), O->CellCondition()->Active());
    if (FStoreFieldsGroup) {
        PS->WriteBool(K, QStringLiteral("FieldGroups"), O->Groups()->Active());
        // Groups are stored only when FStoreFieldsGroup is set, the list under a section of its
        // own.
        PS->WriteStrings(K + QStringLiteral(".FieldsGroup"), G->FieldsGroups());
    }
    if (FStoreFooterRow) {
        TFooterRow* F = G->FooterRow();
        PS->WriteBool(K, QStringLiteral("FooterBoldText"), F->BoldText());
        PS->WriteInteger(K, QStringLiteral("FooterCellLinesColor"), F->CellLinesColor());
        PS->WriteInteger(K, QStringLiteral("FooterColor"), F->Color());
        PS->WriteString(K, QStringLiteral("FooterFixedColText"), F->FixedColText());
        PS->WriteInteger(K, QStringLiteral("FooterFooterHeight"), F->FooterHeight());
        PS->WriteBool(K, QStringLiteral("FooterFooterVisible"), F->FooterVisible());
        PS->WriteBool(K, QStringLiteral("FooterParentFont"), F->ParentFont());
        PS->WriteBool(K, QStringLiteral("FooterShowCellLines"), F->ShowCellLines());
        PS->WriteString(K, QStringLiteral("FooterSimpleText"), F->SimpleText());
        PS->WriteInteger(K, QStringLiteral("FooterSimpleTextAlign"), F->SimpleTextAlign());
        // The footer's definitions and font are stored under K with the name appended directly,
        // with no dot between.
        PS->WriteStrings(K + QStringLiteral("FooterFieldFooterDefs"), F->FieldFooterDefs());
        PS->WriteFont(K + QStringLiteral("FooterFont"), F->Font(), ScaleRatio);
    }
    // The per-field lists are stored only when FStoreDesignSetting is set.
    if (FStoreDesignSetting)
        SaveLists(PS, K, G, true);
    if (!UseGlobalLook()) {
        PS->WriteBool(K, QStringLiteral("DrawColored"), O->Appearance()->DrawColoredRow());
        PS->WriteInteger(K, QStringLiteral("ColorOddRow"), G->ColorOddRow());
        PS->WriteInteger(K, QStringLiteral("ColorActiveRow"), G->ColorActiveRow());
        PS->WriteInteger(K, QStringLiteral("FontColorFiltered"), G->FontColorFiltered());
    }
}

// The per-field lists, each under the grid's key and the list's name.
void TvDBGridsPropSave::SaveLists(TPropSaveFile* PS, const QString& K, TvDBGrid* G, bool Save)
{
    // Each entry pairs a stored name with the grid's list and the setter that applies a read list;
    // thirteen lists in all.
    const struct {
        const char* Name;
        TStrings* List;
        void (TvDBGrid::*Set)(const TStrings*);
    } Lists[] = {
        {"FieldsAsBoolean", G->FieldsAsBoolean(), &TvDBGrid::SetFieldsAsBoolean},
        {"FieldsAsColor", G->FieldsAsColor(), &TvDBGrid::SetFieldsAsColor},
        {"FieldsAsDate", G->FieldsAsDate(), &TvDBGrid::SetFieldsAsDate},
        {"FieldsAsGraphics", G->FieldsAsGraphics(), &TvDBGrid::SetFieldsAsGraphics},
        {"FieldsFieldsAsLink", G->FieldsAsLink(), &TvDBGrid::SetFieldsAsLink},
        {"FieldsAsPassword", G->FieldsAsPassword(), &TvDBGrid::SetFieldsAsPassword},
        {"FieldsAutoPickList", G->FieldsAutoPickList(), &TvDBGrid::SetFieldsAutoPickList},
        {"FieldsDrawDropDown", G->FieldsDrawDropDown(), &TvDBGrid::SetFieldsDrawDropDown},
        {"FieldsFilterButton", G->FieldsFilterButton(), &TvDBGrid::SetFieldsFilterButton},
        {"TitleHints", G->TitleHints(), &TvDBGrid::SetTitleHints},
        {"TitleImages", G->TitleImages(), &TvDBGrid::SetTitleImages},
        {"TitlePopupItems", G->TitlePopupItems(), &TvDBGrid::SetTitlePopupItems},
        {"DataImages", G->DataImages(), &TvDBGrid::SetDataImages},
    };
    for (const auto& L : Lists) {
        // The name is appended with no dot: K "Form1.Grid" gives "Form1.GridFieldsAsBoolean".
        const QString Section = K + QString::fromLatin1(L.Name);
        if (Save)
            PS->WriteStrings(Section, L.List);
        else if (PS->SectionExists(Section)) {
            TStringList Read;
            PS->ReadStrings(Section, &Read, MaxStoredColumns);
            (G->*L.Set)(&Read);
        }
    }
}

void TvDBGridsPropSave::ReadExtras(TPropSaveFile* PS, const QString& K, TvDBGrid* G)
{
    TOptionsEx2* O = G->OptionsEx2();
    TFixedColText* Fixed = G->FixedColText();
    G->SetSortFieldName(PS->ReadString(K, QStringLiteral("SortField"), G->SortFieldName()));
    G->SetSortDesc(PS->ReadBool(K, QStringLiteral("SortDesc"), G->SortDesc()));
    G->SetSortDirections(PS->ReadString(K, QStringLiteral("SortDirections"), G->SortDirections()));
    const int Width = PS->ReadInteger(K, QStringLiteral("ColumnWidth"), G->ColumnWidth());
    // A stored width mode outside cwNone to cwHideEmptyCol is ignored.
    if (Width >= cwNone && Width <= cwHideEmptyCol)
        G->SetColumnWidth(static_cast<TColumnWidth>(Width));
    G->SetRowLines(PS->ReadInteger(K, QStringLiteral("RowDataLines"), G->RowLines()));
    G->SetTitleLines(PS->ReadInteger(K, QStringLiteral("TitleLines"), G->TitleLines()));
    O->Filters()->SetFunnelBtn(PS->ReadBool(K, QStringLiteral("FilterButtons"), O->Filters()->FunnelBtn()));
    O->Filters()->SetTextBar(PS->ReadBool(K, QStringLiteral("FilterBar"), O->Filters()->TextBar()));
    TOptionsAppearance* A = O->Appearance();
    A->SetDataRowLineColor(PS->ReadInteger(K, QStringLiteral("RowDataLineColor"), A->DataRowLineColor()));
    const int Pen = PS->ReadInteger(K, QStringLiteral("RowDataDotLine"), A->DataRowLineStyle());
    // A stored pen style outside psSolid to psInsideFrame is ignored.
    if (Pen >= psSolid && Pen <= psInsideFrame)
        A->SetDataRowLineStyle(static_cast<TPenStyle>(Pen));
    O->FixedCell()->SetFixedCols(
        PS->ReadInteger(K, QStringLiteral("FixedColumnsCount"), O->FixedCell()->FixedCols(), 0, MaxStoredColumns));
    O->FixedCell()->SetFixedColColor(
        PS->ReadInteger(K, QStringLiteral("FixedColumnsColor"), O->FixedCell()->FixedColColor()));
    // The width is read first, so the test below sees the stored width and matches the test
    // SaveExtras made.
    Fixed->SetFixedColWidth(
        PS->ReadInteger(K, QStringLiteral("FixedColWidth"), Fixed->FixedColWidth(), 0, MaxScreenExtent));
    if (Fixed->FixedColWidth() != TFixedColText::BaseIndicatorWidth) {
        Fixed->SetParentFont(PS->ReadBool(K, QStringLiteral("FixedColParentFont"), Fixed->ParentFont()));
        Fixed->SetTitleText(PS->ReadString(K, QStringLiteral("FixedColTitleText"), Fixed->TitleText()));
        Fixed->SetTextMask(PS->ReadString(K, QStringLiteral("FixedColTextMask"), Fixed->TextMask()));
        TAlignment Align = taLeftJustify;
        if (ReadAlignment(PS, K, QStringLiteral("FixedColTextAlign"), Align))
            Fixed->SetTextAlign(Align);
        // An own font is read only when the fixed column does not follow the grid's font and a
        // font was stored.
        if (!Fixed->ParentFont() && PS->ValueExists(K + QStringLiteral(".FixedCol"), QStringLiteral("FontName")))
            PS->ReadFont(K + QStringLiteral(".FixedCol"), Fixed->Font(), ScaleRatio);
    }
    ReadCellParamsCondList(PS, K, G->CellParamsCondList());
    O->CellCondition()->SetActive(
        PS->ReadBool(K, QStringLiteral("UseCellParamsConditions"), O->CellCondition()->Active()));
    if (FStoreFieldsGroup) {
        // The group list is replaced only when its section exists; the active flag is read after
        // it.
        if (PS->SectionExists(K + QStringLiteral(".FieldsGroup"))) {
            TStringList Groups;
            PS->ReadStrings(K + QStringLiteral(".FieldsGroup"), &Groups, MaxStoredColumns);
            G->SetFieldsGroups(&Groups);
        }
        O->Groups()->SetActive(PS->ReadBool(K, QStringLiteral("FieldGroups"), O->Groups()->Active()));
    }
    if (FStoreFooterRow) {
        TFooterRow* F = G->FooterRow();
        F->SetBoldText(PS->ReadBool(K, QStringLiteral("FooterBoldText"), F->BoldText()));
        F->SetCellLinesColor(PS->ReadInteger(K, QStringLiteral("FooterCellLinesColor"), F->CellLinesColor()));
        F->SetColor(PS->ReadInteger(K, QStringLiteral("FooterColor"), F->Color()));
        F->SetFixedColText(PS->ReadString(K, QStringLiteral("FooterFixedColText"), F->FixedColText()));
        F->SetFooterHeight(
            PS->ReadInteger(K, QStringLiteral("FooterFooterHeight"), F->FooterHeight(), 0, MaxScreenExtent));
        F->SetFooterVisible(PS->ReadBool(K, QStringLiteral("FooterFooterVisible"), F->FooterVisible()));
        F->SetShowCellLines(PS->ReadBool(K, QStringLiteral("FooterShowCellLines"), F->ShowCellLines()));
        F->SetSimpleText(PS->ReadString(K, QStringLiteral("FooterSimpleText"), F->SimpleText()));
        TAlignment Align = taLeftJustify;
        if (ReadAlignment(PS, K, QStringLiteral("FooterSimpleTextAlign"), Align))
            F->SetSimpleTextAlign(Align);
        // Definitions are replaced only when their section exists.
        if (PS->SectionExists(K + QStringLiteral("FooterFieldFooterDefs"))) {
            TStringList Defs;
            PS->ReadStrings(K + QStringLiteral("FooterFieldFooterDefs"), &Defs, MaxStoredColumns);
            F->SetFieldFooterDefs(&Defs);
        }
        if (PS->ValueExists(K + QStringLiteral("FooterFont"), QStringLiteral("FontName")))
            PS->ReadFont(K + QStringLiteral("FooterFont"), F->Font(), ScaleRatio);
        // The font read makes the footer's own; the stored flag decides.
        F->SetParentFont(PS->ReadBool(K, QStringLiteral("FooterParentFont"), F->ParentFont()));
    }
    // The per-field lists are read with the same flag and table SaveExtras used to write them.
    if (FStoreDesignSetting)
        SaveLists(PS, K, G, false);
    if (!UseGlobalLook()) {
        A->SetDrawColoredRow(PS->ReadBool(K, QStringLiteral("DrawColored"), A->DrawColoredRow()));
        G->SetColorOddRow(PS->ReadInteger(K, QStringLiteral("ColorOddRow"), G->ColorOddRow()));
        G->SetColorActiveRow(PS->ReadInteger(K, QStringLiteral("ColorActiveRow"), G->ColorActiveRow()));
        G->SetFontColorFiltered(PS->ReadInteger(K, QStringLiteral("FontColorFiltered"), G->FontColorFiltered()));
    }
    // Runs once every value above is in place.
    G->FixedGroupedCol(false, false);
}

void RegisterPropSaveGrids()
{
    // Registers both saver classes under their class names.
    RegisterComponentClass<TDBGridsPropSave>(QStringLiteral("TDBGridsPropSave"));
    RegisterComponentClass<TvDBGridsPropSave>(QStringLiteral("TvDBGridsPropSave"));
}
