/*
 * Holds the table of presentation kinds and, for each kind, the per-field list that chooses it.
 * Resolve asks each kind, in table order, for a presenter for a column's field and gathers the
 * answers into a TColumnPresentation, stopping at a kind that shows the field alone. The column
 * presentation answers the grid's questions by combining its presenters: some questions take the
 * first presenter that answers, others any or all of them. Keep caches resolved presentations by
 * column index, and Find gives one back only while the column, its field, the generation and the
 * options still match.
 */
#include "grid/CellPresenters.h"

#include "controls/vdbtool.h"
#include "grid/BooleanCellPresenter.h"
#include "grid/CollapsedGroupCellPresenter.h"
#include "grid/ColorCellPresenter.h"
#include "grid/DataBarCellPresenter.h"
#include "grid/LinkCellPresenter.h"
#include "grid/LongTextCellPresenter.h"
#include "grid/MemoCellPresenter.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/PictureCellPresenter.h"
#include "grid/StatusBarCellPresenter.h"

#include <algorithm>

namespace {

// The presentations in the order they are chosen and drawn; one that shows a field alone ends the choice. A
// password comes first: nothing else shows, opens or hands out the value it hides.
const TCellPresentationKind* const Kinds[] = {
    &TPasswordCellPresenter::Kind,
    &TLinkCellPresenter::Kind,
    &TBooleanCellPresenter::Kind,
    &TPictureCellPresenter::Kind,
    &TMemoCellPresenter::Kind,
    &TCollapsedGroupCellPresenter::Kind,
    &TColorCellPresenter::Kind,
    &TDataBarCellPresenter::Kind,
    &TStatusBarCellPresenter::Kind,
    &TLongTextCellPresenter::Kind,
};

} // namespace

// ---- one column

void TColumnPresentation::Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const
{
    // Every presenter draws, in order; each may shrink Content or clear DefaultText for those
    // after it.
    for (const auto& P : FPresenters)
        P->Draw(Cell, Content, DefaultText);
}

bool TColumnPresentation::StyleText(const TCellPaintContext& Cell) const
{
    bool Own = false;
    // StyleText is called first in the expression, so every presenter styles the font even after
    // an earlier one has claimed the colour.
    for (const auto& P : FPresenters)
        Own = P->StyleText(Cell) || Own;
    return Own;
}

bool TColumnPresentation::OwnText(const TField* F, QString& Text) const
{
    for (const auto& P : FPresenters)
        if (P->TextOf(F, Text))
            return true;
    return false;
}

QString TColumnPresentation::DefaultText(const TField* F) const
{
    QString Text;
    if (OwnText(F, Text))
        return Text;
    // Any field without an own text shows its DisplayText; no field gives an empty text.
    return F ? F->DisplayText() : QString();
}

QString TColumnPresentation::Text(const TField* F) const
{
    QString Text;
    // Unlike DefaultText, no presenter is asked when there is no field, and a memo field gives its
    // whole string rather than its display text.
    if (!F || OwnText(F, Text))
        return Text;
    return IsMemoField(F) ? F->AsString() : F->DisplayText();
}

QString TColumnPresentation::Hint(const TField* F) const
{
    QString Hint;
    for (const auto& P : FPresenters)
        if (P->HintOf(F, Hint))
            return Hint;
    // Without a presenter's own hint, the hint is the cell's text.
    return Text(F);
}

bool TColumnPresentation::HintAlways() const
{
    return std::any_of(FPresenters.begin(), FPresenters.end(), [](const auto& P) { return P->HintAlways(); });
}

QString TColumnPresentation::MeasuredText(const TField* F) const
{
    // The first presenter that answers decides: true measures Text, false measures an empty text.
    // For example, a picture-like presenter answering false keeps its field's text out of the
    // width rules.
    for (const auto& P : FPresenters)
        if (const std::optional<bool> Sized = P->SizedByText())
            return *Sized ? Text(F) : QString();
    return IsSimpleField(F) ? Text(F) : QString();
}

bool TColumnPresentation::Clicks(TCellClick What) const
{
    return std::any_of(FPresenters.begin(), FPresenters.end(), [What](const auto& P) { return P->Click() == What; });
}

std::optional<QVariant> TColumnPresentation::Toggled(const TField* F, bool Clear) const
{
    return FirstAnswer(&TCellPresenter::Toggled, F, Clear);
}

std::optional<TCellLink> TColumnPresentation::LinkOf(const TField* F) const
{
    return FirstAnswer(&TCellPresenter::LinkOf, F);
}

bool TColumnPresentation::Editable() const
{
    // A single presenter that cannot be edited makes the whole column read-only; a column with no
    // presenters is editable.
    return std::all_of(FPresenters.begin(), FPresenters.end(), [](const auto& P) { return P->Editable(); });
}

TCellEditor TColumnPresentation::Editor() const
{
    // With no presenter naming an editor, the cell is edited over its text.
    return FirstAnswer(&TCellPresenter::Editor).value_or(TCellEditor::Text);
}

bool TColumnPresentation::Hides() const
{
    return std::any_of(FPresenters.begin(), FPresenters.end(), [](const auto& P) { return P->Hides(); });
}

std::optional<QString> TColumnPresentation::Mask() const
{
    for (const auto& P : FPresenters) {
        QString Text;
        // The mask is what the first hiding presenter gives from TextOf when asked with no field;
        // nullopt when none hides or the hiding one gives no text for nullptr.
        if (P->Hides() && P->TextOf(nullptr, Text))
            return Text;
    }
    return std::nullopt;
}

// ---- the table and the columns

TCellPresenters::TCellPresenters(const TMemIniFile& DataImages, const TComponentRef<TImageList>& DataImageList)
    : FDataImage(DataImages, DataImageList)
{
    for (const TCellPresentationKind* K : Kinds) {
        // One slot per kind in table order, so FFields[i] belongs to Kinds[i]; a kind without a
        // list keeps a null slot.
        std::unique_ptr<TStringList>& L = FFields.emplace_back();
        if (!K->ListName)
            continue;
        L = std::make_unique<TStringList>();
        L->OnChange = [this](TObject*) { Changed(); };
    }
}

TStrings* TCellPresenters::Fields(const TCellPresentationKind& Kind) const
{
    // Kinds are matched by address, so a kind outside the table gives nullptr, as does a listed
    // kind without a list.
    for (size_t i = 0; i < std::size(Kinds); ++i)
        if (Kinds[i] == &Kind)
            return FFields[i].get();
    return nullptr;
}

void TCellPresenters::AssignFields(const TCellPresenters& Source)
{
    // Only existing lists are copied. Both objects are built from the same table, so slot i means
    // the same kind in each.
    for (size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i])
            FFields[i]->Assign(Source.FFields[i].get());
}

TColumnPresentation TCellPresenters::Resolve(TColumn* Column, const TPresentationOptions& Options,
                                             const QString& GroupTemplate, const TFieldValueMask& Mask) const
{
    TColumnPresentation P;
    TField* F = Column->Field();
    // A column with no field gets no presenters, so every question falls to its default: editable,
    // edited as text, nothing hidden.
    if (!F)
        return P;
    for (size_t i = 0; i < std::size(Kinds); ++i) {
        // Kinds without a list receive nullptr as their List.
        std::unique_ptr<TCellPresenter> Chosen = Kinds[i]->Choose({F, FFields[i].get(), Options, GroupTemplate, Mask});
        if (!Chosen)
            continue;
        P.Add(std::move(Chosen));
        // The Boolean kind is Alone, so once it picks a field, the kinds after it in the table are
        // never asked.
        if (Kinds[i]->Alone)
            break;
    }
    // An image chosen by the value would tell the value.
    P.DataImages = !P.Hides() && FDataImage.HasSettings(Column->FieldName());
    return P;
}

const TColumnPresentation* TCellPresenters::Find(const TColumn* Column, const TPresentationOptions& Options) const
{
    const int I = Column->Index();
    // An index beyond the cache means nothing has been kept for it yet.
    if (I >= static_cast<int>(FEntries.size()))
        return nullptr;
    const TEntry& E = I < 0 ? FLoose : FEntries[static_cast<size_t>(I)];
    // An entry is stale when its slot now holds another column, the column's field has changed,
    // the generation has moved on, or the options differ.
    const bool Valid = E.Column == Column && E.Field == Column->Field() && E.Generation == FGeneration
        && E.Options == Options;
    return Valid ? &E.Presentation : nullptr;
}

const TColumnPresentation& TCellPresenters::Keep(const TColumn* Column, const TPresentationOptions& Options,
                                                 TColumnPresentation Presentation)
{
    // A column outside a grid's columns (no index) is kept in a place of its own.
    TEntry& E = Column->Index() < 0 ? FLoose : Slot(static_cast<size_t>(Column->Index()));
    // Overwrites whatever the slot held and stamps it with the current generation.
    E = {Column, Column->Field(), FGeneration, Options, std::move(Presentation)};
    return E.Presentation;
}

TCellPresenters::TEntry& TCellPresenters::Slot(size_t Index)
{
    if (Index >= FEntries.size())
        FEntries.resize(Index + 1);
    return FEntries[Index];
}
