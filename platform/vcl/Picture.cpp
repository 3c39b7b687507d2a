/*
 * Holds one graphic in a TPicture, picks the graphic's kind from a file's extension when loading,
 * and copies graphics into new objects of the same kind. Every replacement goes through Take,
 * which links the new graphic's OnChange to the picture's Changed and then fires the picture's
 * OnChange once.
 */
#include "platform/vcl/Picture.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"

#include <QFileInfo>

namespace {

std::unique_ptr<TGraphic> GraphicForExtension(const QString& FileName)
{
    // suffix() is the text after the last dot, so "Photo.JPG" gives "jpg", while "a.tar.gz" gives
    // "gz", which is rejected.
    const QString ext = QFileInfo(FileName).suffix().toLower();
    if (ext == u"bmp")
        return std::make_unique<TBitmap>();
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe")
        return std::make_unique<TJPEGImage>();
    if (ext == u"png")
        return std::make_unique<TPngImage>();
    if (ext == u"gif")
        return std::make_unique<TGIFImage>();
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(QFileInfo(FileName).suffix()));
}

} // namespace

std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic& Graphic)
{
    if (dynamic_cast<const TJPEGImage*>(&Graphic))
        return std::make_unique<TJPEGImage>();
    if (dynamic_cast<const TPngImage*>(&Graphic))
        return std::make_unique<TPngImage>();
    if (dynamic_cast<const TGIFImage*>(&Graphic))
        return std::make_unique<TGIFImage>();
    // Any kind not listed, TBitmap included, gets a plain TBitmap.
    return std::make_unique<TBitmap>();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> Graphic)
{
    FGraphic = std::move(Graphic);
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) { Changed(); };
    // Fires even when the picture was emptied.
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    const TGraphic* g = nullptr;
    if (const auto* p = dynamic_cast<const TPicture*>(Source))
        g = p->Graphic();
    else if (Source && !(g = dynamic_cast<const TGraphic*>(Source))) {
        TPersistent::Assign(Source);
        return;
    }
    // A null Source, or a picture without a graphic, empties this picture.
    if (!g) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = NewGraphicLike(*g);
    copy->Assign(g);
    Take(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get()))
        return b;
    // A graphic of another kind is discarded here, and OnChange fires.
    Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const QString& FileName)
{
    std::unique_ptr<TGraphic> g = GraphicForExtension(FileName);
    // Loading happens before Take, so a file that fails to load leaves the current graphic in
    // place.
    g->LoadFromFile(FileName);
    Take(std::move(g));
}

void TPicture::SaveToFile(const QString& FileName) const
{
    // An empty picture writes no file.
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}
