#pragma once
// A field whose value is never shown: a fixed text stands in its place, wherever the cell's text goes.

#include "grid/CellPresenter.h"

class TPasswordCellPresenter : public TCellPresenter {
public:
    explicit TPasswordCellPresenter(const QString& Text) : FText(Text) {}
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    bool TextOf(const TField* F, QString& Text) const override;
    // Its width is the fixed text's.
    std::optional<bool> SizedByText() const override { return true; }
    bool Hides() const override { return true; }
    std::optional<TCellEditor> Editor() const override { return TCellEditor::Masked; }
    // Chosen by FieldsAsPassword before every other presentation; it shows the field alone.
    static const TCellPresentationKind Kind;
    // The fixed text of a field whose line has ListValue: the value, else "***".
    static QString MaskOf(const QString& ListValue);

private:
    QString FText;
};
