#pragma once
// A field shown as a check glyph, which a click toggles.

#include "grid/CellPresenter.h"

#include <utility>

class TBooleanCellPresenter : public TCellPresenter {
public:
    // The texts a field that is not Boolean holds when checked and when not.
    TBooleanCellPresenter(const QString& TrueText, const QString& FalseText)
        : FTrueText(TrueText), FFalseText(FalseText)
    {
    }
    // A Boolean field's value, else whether F's text is TrueText (without regard to case).
    static bool Checked(const TField* F, const QString& TrueText);
    // The true and false texts of a FieldsAsBoolean value, "1;0" when it gives none.
    static std::pair<QString, QString> Texts(QString Value);
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    TCellClick Click() const override { return TCellClick::Toggle; }
    // A Boolean field takes the other value, any other field the other text; Clear writes false or the false text.
    std::optional<QVariant> Toggled(const TField* F, bool Clear) const override;
    bool Editable() const override { return false; }
    // Chosen by FieldsAsBoolean, and for a Boolean field, while the grid shows check glyphs; alone.
    static const TCellPresentationKind Kind;
    // F shows as a check glyph: a Boolean field, or one with a line in the list, while the options want glyphs.
    static bool Shows(const TField* F, const TPresentationOptions& Options, bool Listed);

private:
    QString FTrueText;
    QString FFalseText;
};
