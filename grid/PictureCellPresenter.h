#pragma once
// A picture field shown as a glyph that tells whether it is empty, or as the picture shrunk to the cell; its hint
// tells the picture's kind and size.

#include "grid/CellPresenter.h"

class TPictureCellPresenter : public TCellPresenter {
public:
    explicit TPictureCellPresenter(bool ShowContent) : FShowContent(ShowContent) {}
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    bool HintOf(const TField* F, QString& Hint) const override;
    bool HintAlways() const override { return true; }
    bool Editable() const override { return false; }
    // "(empty)", "(corrupted)", or the picture's kind and size ("PNG: 16 x 16"), then "<<HINTIMG>>" when the
    // configuration names a picture for hints, which then holds it.
    static QString Hint(const TField* F);
    // Chosen by FieldsAsGraphics, and for a picture field, while the grid shows pictures; alone.
    static const TCellPresentationKind Kind;
    // F shows as a picture: a graphic field, or one with a line in the list, while the options show pictures.
    static bool Shows(const TField* F, const TPresentationOptions& Options, bool Listed);
    // Opened in the picture dialog.
    std::optional<TCellEditor> Editor() const override { return TCellEditor::PictureDialog; }

private:
    bool FShowContent;
};
