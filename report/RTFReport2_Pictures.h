#pragma once
// The picture and barcode tags of the report engine.

#include "report/RTFReport2.h"

// "picture(V:options)": the picture file named by the variable V; empty when V is not found.
TTagValue PictureTag(TRTFReport2& Report, const QString& T);
// "barcode(value):options": the value drawn as a barcode and output as a picture.
TTagValue BarcodeTag(TRTFReport2& Report, const QString& T);
