/*
 * Picks the picture presentation while the grid shows pictures, for a graphic field or one listed
 * in FieldsAsGraphics. Drawing either loads the field into a bitmap and draws it, or draws a glyph
 * chosen by whether the field is null. The hint loads the field into a picture and names its kind
 * and size, or says it is empty or corrupted.
 */
#include "grid/PictureCellPresenter.h"

#include "base/vpictool.h"
#include "base/vstring.h"
#include "controls/vdbtool.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    if (!TPictureCellPresenter::Shows(C.Field, C.Options, C.Listed()))
        return nullptr;
    return std::make_unique<TPictureCellPresenter>(C.Options.Graphic == obtContent);
}

} // namespace

const TCellPresentationKind TPictureCellPresenter::Kind {"FieldsAsGraphics", Choose, true};

bool TPictureCellPresenter::Shows(const TField* F, const TPresentationOptions& Options, bool Listed)
{
    return F && Options.Graphic != obtNone && (IsGraphicField(F) || Listed);
}

void TPictureCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    const TField* F = Cell.Field;
    if (FShowContent) {
        TBitmap Bmp;
        Bmp.SetTransparent(false);
        // Only data that loads as a picture type is drawn; anything else leaves the cell without a
        // picture.
        if (IsPictureType(LoadBitmapFromField(F, &Bmp)))
            Cell.DrawCellBitmap(Cell.Rect, &Bmp, true, QString());
        return;
    }
    bool Empty = false;
    // A field whose null test throws counts as not empty and gets the glyph of a filled picture.
    try {
        Empty = F->IsNull();
    } catch (...) {
    }
    Cell.DrawCellGlyph(Cell.Rect, GlobalGlyphs.PictureIndex(Empty, Cell.GlyphLookStyle));
}

bool TPictureCellPresenter::HintOf(const TField* F, QString& Hint) const
{
    Hint = TPictureCellPresenter::Hint(F);
    return true;
}

QString TPictureCellPresenter::Hint(const TField* F)
{
    TPicture Picture;
    const TvGraphicType T = LoadPictureFromField(F, &Picture);
    if (T == gtNone)
        return LoadResString(TResText::PictureEmpty);
    if (T == gtError)
        return LoadResString(TResText::PictureCorrupted);
    // The extension's first character is dropped and the rest upper-cased; an extension ".png" and
    // a 16 by 16 picture give "PNG: 16 x 16".
    QString Text = GraphicTypeExt(T).mid(1).toUpper() + QStringLiteral(": ")
        + QStringLiteral("%1 x %2").arg(Picture.Width()).arg(Picture.Height());
    // The configured hint picture gets the loaded picture by Assign, and the marker added to the
    // text goes with it.
    if (TPicture* Hint = VelmoCompConfig.Global_HTMLHintPicture) {
        Hint->Assign(&Picture);
        Text += QStringLiteral("<<HINTIMG>>");
    }
    return Text;
}
