#pragma once
// The barcode types and text positions, the table of type names, and the two routines the report calls.

#include <QString>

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

enum TShowTextPosition { stpTopLeft, stpTopRight, stpTopCenter, stpBottomLeft, stpBottomRight, stpBottomCenter };

struct TBarcodeTypeInfo {
    const char* Name;
    bool DigitsOnly;
};

// One row per TBarcodeType, in its order.
const TBarcodeTypeInfo& BarcodeTypeInfo(TBarcodeType Type);

// The type whose name equals Name ignoring case; bcTypeUndefined when none does.
TBarcodeType StrToBarcodeType(const QString& Name);
