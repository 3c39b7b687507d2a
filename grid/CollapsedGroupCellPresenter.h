#pragma once
// The master column of a collapsed group shows its template filled from the record in place of its own text.

#include "grid/CellPresenter.h"

class TCollapsedGroupCellPresenter : public TCellPresenter {
public:
    // Template: text with field tags "<<Name>>"; a field whose value is hidden writes what Mask stands for it.
    TCollapsedGroupCellPresenter(const QString& Template, TFieldValueMask Mask)
        : FTemplate(Template), FMask(std::move(Mask))
    {
    }
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    // The template filled from F's record; empty while its dataset has no records.
    bool TextOf(const TField* F, QString& Text) const override;
    // Chosen by the grid's column groups while they are active.
    static const TCellPresentationKind Kind;

private:
    QString FTemplate;
    TFieldValueMask FMask;
};
