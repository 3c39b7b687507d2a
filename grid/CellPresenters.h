#pragma once
// The presenters of the library grid's columns: the table of presentations with the per-field lists that choose
// them, and each column's presenters, resolved once per layout and kept until what they follow changes.

#include "grid/CellPresenter.h"
#include "grid/DataImageCellPresenter.h"
#include "grid/vDBGridOptions.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// How the cells of one column show their field and what they are for every other use: its presenters in the order
// they draw, and whether its field has data-image settings (a data image, chosen per value, comes before them all).
class TColumnPresentation {
public:
    void Add(std::unique_ptr<TCellPresenter> Presenter) { FPresenters.push_back(std::move(Presenter)); }
    bool DataImages = false;

    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const;
    // True when a presenter coloured the text itself.
    bool StyleText(const TCellPaintContext& Cell) const;
    // The text written for F when the default text is written: a presenter's, else F's display text.
    QString DefaultText(const TField* F) const;
    // The text the cell of F stands for, for copies, hints, widths and the typed search: a presenter's, else the
    // whole text of a memo and the display text of any other field.
    QString Text(const TField* F) const;
    QString Hint(const TField* F) const;
    bool HintAlways() const;
    // The text the width rules measure for F; empty when the cell's width does not follow a text.
    QString MeasuredText(const TField* F) const;
    // True when a click on the cell does What.
    bool Clicks(TCellClick What) const;
    // The first presenter's answers of what a toggle of F writes and what a click on its link opens.
    std::optional<QVariant> Toggled(const TField* F, bool Clear) const;
    std::optional<TCellLink> LinkOf(const TField* F) const;
    bool Editable() const;
    TCellEditor Editor() const;
    // True when a presenter hides the field's value; Mask is then the text standing for it (nullopt otherwise).
    bool Hides() const;
    std::optional<QString> Mask() const;

private:
    // The first presenter's text; false when none has one.
    bool OwnText(const TField* F, QString& Text) const;
    // The first presenter's answer to Ask; nullopt when none has one.
    template <class T, class... TArgs>
    std::optional<T> FirstAnswer(std::optional<T> (TCellPresenter::*Ask)(TArgs...) const, TArgs... Args) const
    {
        for (const auto& P : FPresenters)
            if (std::optional<T> A = (P.get()->*Ask)(Args...))
                return A;
        return std::nullopt;
    }

    std::vector<std::unique_ptr<TCellPresenter>> FPresenters;
};

class TCellPresenters {
public:
    // Makes the per-field list of each presentation that has one.
    TCellPresenters(const TMemIniFile& DataImages, const TComponentRef<TImageList>& DataImageList);
    // Something the choice follows changed (the per-field lists, the columns, the fields): every column is
    // resolved anew when it is painted next.
    void Changed() { ++FGeneration; }
    // The per-field list of Kind; nullptr for none.
    TStrings* Fields(const TCellPresentationKind& Kind) const;
    // Every per-field list takes the lines of Source's list of the same presentation.
    void AssignFields(const TCellPresenters& Source);
    // Column's presenters as the table chooses them for its field, the lists, Options and the group template;
    // Mask stands for the fields whose values are hidden.
    TColumnPresentation Resolve(TColumn* Column, const TPresentationOptions& Options, const QString& GroupTemplate,
                                const TFieldValueMask& Mask) const;
    // Column's presentation as resolved for its present field and for Options; nullptr when it must be resolved.
    const TColumnPresentation* Find(const TColumn* Column, const TPresentationOptions& Options) const;
    // Keeps Presentation for Column. A kept presentation stays where it is until its column's is kept anew.
    const TColumnPresentation& Keep(const TColumn* Column, const TPresentationOptions& Options,
                                    TColumnPresentation Presentation);
    const TDataImageCellPresenter& DataImage() const { return FDataImage; }

private:
    struct TEntry {
        const TColumn* Column = nullptr;
        const TField* Field = nullptr;
        unsigned Generation = 0;
        TPresentationOptions Options;
        TColumnPresentation Presentation;
    };
    TEntry& Slot(size_t Index);

    // One per presentation of the table, in its order; nullptr for a presentation without a list.
    std::vector<std::unique_ptr<TStringList>> FFields;
    // By the column's index.
    std::deque<TEntry> FEntries;
    TEntry FLoose;
    unsigned FGeneration = 1;
    TDataImageCellPresenter FDataImage;
};
