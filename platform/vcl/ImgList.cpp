/*
 * Keeps pictures as ARGB32 tiles of FWidth by FHeight. Add, AddMasked and AddImage each turn their
 * input into an ARGB32 image with transparency, and AddPieces cuts it into tiles. Every change
 * goes through Changed, which emits Change at once or, inside a BeginUpdate/EndUpdate bracket,
 * once when the outermost bracket ends. SetSize empties the list because the stored tiles no
 * longer fit.
 */
#include "platform/vcl/ImgList.h"

#include <QPainter>

TCustomImageList::TCustomImageList(TComponent* AOwner)
    : TComponent(AOwner)
{
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    // Both sizes are at least 1, which also keeps the division in AddPieces from dividing by zero.
    FWidth = std::max(1, AWidth);
    FHeight = std::max(1, AHeight);
    FImages.clear();
    Changed();
}

int TCustomImageList::AddPieces(const QImage& Argb)
{
    if (Argb.isNull())
        return -1;
    const int first = Count();
    // Example: an image 48 wide with FWidth 16 gives 3 pieces, and one 10 wide gives 1 piece
    // padded with transparency. One 40 wide gives 2 pieces, and its last 8 columns are dropped.
    // Only the top FHeight rows are taken.
    const int pieces = std::max(1, Argb.width() / FWidth);
    for (int i = 0; i < pieces; ++i) {
        QImage piece(FWidth, FHeight, QImage::Format_ARGB32);
        piece.fill(Qt::transparent);
        QPainter p(&piece);
        // Source mode copies each pixel's alpha as it is instead of blending it onto the
        // transparent fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, Argb, i * FWidth, 0, FWidth, FHeight);
        p.end();
        FImages.push_back(piece);
    }
    Changed();
    return first;
}

int TCustomImageList::Add(const TBitmap* Image, const TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    QImage argb = Image->ToImage().convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
        const QImage mask = Mask->ToImage();
        // Only the area both images cover is masked. A mask pixel of grey level 128 or more clears
        // the image pixel.
        for (int y = 0; y < std::min(argb.height(), mask.height()); ++y)
            for (int x = 0; x < std::min(argb.width(), mask.width()); ++x)
                if (qGray(mask.pixel(x, y)) >= 128)
                    argb.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return AddPieces(argb);
}

int TCustomImageList::AddMasked(const TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    const QImage source = Image->ToImage();
    // clDefault takes the bitmap's own transparent colour. The comparison ignores alpha, and a
    // matching pixel becomes fully transparent black.
    const QRgb key = ColorToQColor(MaskColor == clDefault ? Image->TransparentColor() : MaskColor).rgb();
    QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                row[x] = 0;
    }
    return AddPieces(argb);
}

int TCustomImageList::AddImage(const QImage& Image)
{
    // An image made for a scaled screen holds more pixels than it shows; the list's pieces are counted in the
    // pixels it shows, else one icon would be cut into several.
    QImage Shown = Image;
    // Example: a 64 by 64 image with a device pixel ratio of 2 is scaled down to 32 by 32.
    if (Image.devicePixelRatio() != 1.0) {
        Shown = Image.scaled(Image.deviceIndependentSize().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Shown.setDevicePixelRatio(1.0);
    }
    return AddPieces(Shown.convertToFormat(QImage::Format_ARGB32));
}

void TCustomImageList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FImages.erase(FImages.begin() + Index);
    Changed();
}

void TCustomImageList::Clear()
{
    if (FImages.empty())
        return;
    FImages.clear();
    Changed();
}

QImage TCustomImageList::Image(int Index) const
{
    return Index >= 0 && Index < Count() ? FImages[static_cast<size_t>(Index)] : QImage();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (!Canvas)
        return;
    Canvas->Record(QStringLiteral("ImageList.Draw"), Bounds(X, Y, FWidth, FHeight), clNone, {}, Index);
    QImage image = Image(Index);
    if (image.isNull())
        return;
    if (!Enabled) {
        // Grey, lightened halfway to white, keeping the transparency.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Grey 0 becomes 128 and grey 255 becomes 255 (128 + 127), so every disabled pixel
                // lies in the upper half.
                const int g = 128 + qGray(row[x]) / 2;
                row[x] = qRgba(g, g, g, qAlpha(row[x]));
            }
        }
    }
    Canvas->DrawImage(Bounds(X, Y, FWidth, FHeight), image, Bounds(0, 0, FWidth, FHeight));
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) const
{
    const QImage image = this->Image(Index);
    if (!Image || image.isNull())
        return;
    // Transparent pixels are painted over white, since RGB32 has no alpha.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    Image->SetImage(flat);
}

void TCustomImageList::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. Change is emitted only at the
    // outermost end, and only if something changed inside the bracket.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Q_EMIT Change();
    }
}

void TCustomImageList::Changed()
{
    if (FUpdateCount > 0)
        FChangedInUpdate = true;
    else
        Q_EMIT Change();
}
