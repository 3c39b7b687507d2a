#pragma once
// TPicture: holds one graphic of any kind and chooses the kind by a file's extension.

#include "platform/vcl/Bitmap.h"

#include <memory>

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    // A picture copies the other's graphic; a graphic is copied into a new graphic of its own kind; nil empties.
    void Assign(const TPersistent* Source) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(const TGraphic* Value) { Assign(Value); }
    // The graphic as a bitmap; a graphic of another kind is replaced by an empty bitmap, as in the class library.
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // .bmp, .jpg/.jpeg/.jpe, .png and .gif, in any case; other extensions raise EInvalidGraphic.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

    TNotifyEvent OnChange;

private:
    void Take(std::unique_ptr<TGraphic> Graphic);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};

// A new, empty graphic of the same kind as Graphic.
std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic& Graphic);
