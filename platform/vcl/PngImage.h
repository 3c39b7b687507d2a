#pragma once
// PNG and GIF pictures, read and written by Qt.

#include "platform/vcl/Bitmap.h"

class TPngImage : public TRasterGraphic {
public:
    TPngImage() : TRasterGraphic("PNG") {}
};

class TGIFImage : public TRasterGraphic {
public:
    TGIFImage() : TRasterGraphic("GIF") {}
};
