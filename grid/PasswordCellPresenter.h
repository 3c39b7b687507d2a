#pragma once
// A field whose value is never shown: a fixed text stands in its place.

#include "grid/CellPresenter.h"

class TPasswordCellPresenter : public TCellPresenter {
public:
    explicit TPasswordCellPresenter(const QString& Text) : FText(Text) {}
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    bool DefaultTextOf(const TField* F, QString& Text) const override;

private:
    QString FText;
};
