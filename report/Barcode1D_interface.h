#pragma once
// The barcode types and text positions, the table of type names, and the two routines the report calls.

#include <QObject>
#include <QString>

class TCanvas;
class TFont;
struct TRect;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace Barcode1DTypes {
Q_NAMESPACE

enum TBarcodeType {
    bcCode_2_5_interleaved,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C,
    bcTypeUndefined
};
Q_ENUM_NS(TBarcodeType)

enum TShowTextPosition { stpTopLeft, stpTopRight, stpTopCenter, stpBottomLeft, stpBottomRight, stpBottomCenter };
Q_ENUM_NS(TShowTextPosition)

} // namespace Barcode1DTypes

using Barcode1DTypes::TBarcodeType;
using Barcode1DTypes::TShowTextPosition;
using enum Barcode1DTypes::TBarcodeType;
using enum Barcode1DTypes::TShowTextPosition;

struct TBarcodeTypeInfo {
    const char* Name;
    bool DigitsOnly;
};

// One row per TBarcodeType, in its order.
const TBarcodeTypeInfo& BarcodeTypeInfo(TBarcodeType Type);

// The type whose name equals Name ignoring case; bcTypeUndefined when none does.
TBarcodeType StrToBarcodeType(const QString& Name);

// Draws Text with a temporary TBarcode1D into Rect, whose right edge becomes the symbol's. A ModuleWidth other
// than 0 is the module width to start from; Rect's width then chooses the module width, which ModuleWidth receives.
void DrawBarcodeInRect(const QString& Text, TBarcodeType Type, TCanvas* Canvas, TRect& Rect, int& ModuleWidth,
                       const TFont* Font, bool AutoFontSize, bool ShowText, TShowTextPosition TextPosition,
                       bool UseCheckSum);
