#pragma once
// A field whose text is a link: underlined, in the grid's link colour unless the cell is highlighted; a click opens
// it as a web or mail address, or hands it to the program.

#include "base/VelmoCompGlobalCfg.h"
#include "grid/CellPresenter.h"

class TLinkCellPresenter : public TCellPresenter {
public:
    // Kind: the value of the field's line, the scheme put before a text that has none ("http://", "mailto:"), any
    // other one the program's own kind.
    explicit TLinkCellPresenter(const QString& Kind) : FPrefix(Kind.trimmed()), FType(TypeOf(Kind)) {}
    // The text is the field's own.
    void Draw(const TCellPaintContext&, TRect&, bool&) const override {}
    bool StyleText(const TCellPaintContext& Cell) const override;
    TCellClick Click() const override { return TCellClick::Link; }
    // Only ever a web or mail address, so that nothing taken from the data runs as a program.
    std::optional<TCellLink> LinkOf(const TField* F) const override;
    // Chosen by FieldsAsLink.
    static const TCellPresentationKind Kind;
    // The link type of a FieldsAsLink value: none for a blank one.
    static TvLinkType TypeOf(const QString& Value);

private:
    QString FPrefix;
    TvLinkType FType;
};
