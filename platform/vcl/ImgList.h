#pragma once
// TImageList: pictures of one size, kept with their transparency, drawn by index.

#include "platform/vcl/Bitmap.h"
#include "platform/core/Component.h"

#include <QImage>
#include <vector>

class TCustomImageList : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
public:
    explicit TCustomImageList(TComponent* AOwner = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list, as in the class library.
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds Image, cut into pieces Width wide when it is wider; where Mask (same size) is white the pixels are
    // transparent. Returns the index of the first piece.
    int Add(const TBitmap* Image, const TBitmap* Mask);
    // As Add, with the pixels of MaskColor transparent.
    int AddMasked(const TBitmap* Image, TColor MaskColor);
    // Adds an image with its own alpha channel.
    int AddImage(const QImage& Image);
    void Delete(int Index);
    void Clear();

    // Draws the image at (X, Y); a disabled image is drawn greyed. An index out of range draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
    // Copies the image into Image, its transparent pixels white.
    void GetBitmap(int Index, TBitmap* Image) const;
    // The image with its alpha channel (a null image out of range).
    QImage Image(int Index) const;

    // Changes during an update bracket are announced once, at its end.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

Q_SIGNALS:
    void Change();

private:
    int AddPieces(const QImage& Argb);
    void Changed();

    int FWidth = 16;
    int FHeight = 16;
    std::vector<QImage> FImages;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

class TImageList : public TCustomImageList {
    Q_OBJECT
public:
    using TCustomImageList::TCustomImageList;
};
