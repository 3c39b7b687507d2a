#pragma once
// The presenters of the library grid's columns, resolved once per layout and kept until what they follow changes.

#include "grid/CellPresenter.h"
#include "grid/DataImageCellPresenter.h"
#include "grid/vDBGridOptions.h"

#include <memory>
#include <vector>

// How the cells of one column show their field: its presenters in the order they draw, and whether its field has
// data-image settings (a data image, chosen per value, comes before them all).
class TColumnPresentation {
public:
    void Add(std::unique_ptr<TCellPresenter> Presenter) { FPresenters.push_back(std::move(Presenter)); }
    bool DataImages = false;

    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const;
    // True when a presenter coloured the text itself.
    bool StyleText(const TCellPaintContext& Cell) const;
    // The text written for F when the default text is written.
    QString DefaultText(const TField* F) const;

private:
    std::vector<std::unique_ptr<TCellPresenter>> FPresenters;
};

// The options the choice of presenters follows; they change without a new layout.
struct TPresentationOptions {
    bool BoolGlyphs = false;
    TOptionsBlobType Memo = obtNone;
    TOptionsBlobType Graphic = obtNone;
    int TextAsMemoSize = 0;
    bool GroupsActive = false;
    bool operator==(const TPresentationOptions&) const = default;
};

class TCellPresenters {
public:
    TCellPresenters(const TMemIniFile& DataImages, const TComponentRef<TImageList>& DataImageList)
        : FDataImage(DataImages, DataImageList)
    {
    }
    // Something the choice follows changed (the per-field lists, the columns, the fields): every column is
    // resolved anew when it is painted next.
    void Changed() { ++FGeneration; }
    // Column's presentation as resolved for its present field and for Options; nullptr when it must be resolved.
    const TColumnPresentation* Find(const TColumn* Column, const TPresentationOptions& Options) const;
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

    // By the column's index.
    std::vector<TEntry> FEntries;
    TEntry FLoose;
    unsigned FGeneration = 1;
    TDataImageCellPresenter FDataImage;
};
