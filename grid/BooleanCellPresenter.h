#pragma once
// A field shown as a check glyph.

#include "grid/CellPresenter.h"

class TBooleanCellPresenter : public TCellPresenter {
public:
    // TrueText: the text of a field that is not Boolean which counts as checked.
    explicit TBooleanCellPresenter(const QString& TrueText) : FTrueText(TrueText) {}
    // A Boolean field's value, else whether F's text is TrueText (without regard to case).
    static bool Checked(const TField* F, const QString& TrueText);
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;

private:
    QString FTrueText;
};
