#pragma once
// TBarcode1D: draws a one-dimensional barcode of 23 symbologies, optionally with its human-readable text.

#include "report/Barcode1D_interface.h"

#include <QString>

// What an encoder makes of a text: the text as shown (with check and padding digits where the symbology adds
// them) and the module string, one character per element: "0" to "3" spaces of width class 1 to 4, "5" to "8"
// full-height bars, "A" to "D" bars of the lower half.
struct TBarcodeEncoding {
    QString Text;
    QString Modules;
};

// Raises the messages of the component; ClassName goes into those that name it.
TBarcodeEncoding EncodeBarcode(TBarcodeType Type, const QString& BarCode, bool UseCheckSum, const QString& ClassName);
