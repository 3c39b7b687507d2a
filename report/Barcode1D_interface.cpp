/*
 * Maps each barcode type to its name and flags, turns names back into types, and draws a barcode
 * into a rectangle through a temporary TBarcode1D. TypeTable is indexed by TBarcodeType, so its
 * rows must stay in the enum's order, and its last row answers for any value outside the table.
 * DrawBarcodeInRect copies its arguments onto the component and lets Rect's width choose the
 * module width. It then hands that width and the symbol's right edge back through its reference
 * arguments before drawing.
 */
#include "report/Barcode1D_interface.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Canvas.h"
#include "report/Barcode1D.h"

#include <array>

namespace {

const std::array<TBarcodeTypeInfo, bcTypeUndefined + 1> TypeTable = {{
    {"Code_2_5_interleaved", true},
    {"Code_2_5_industrial", true},
    {"Code_2_5_matrix", true},
    {"Code39", false},
    {"Code39Extended", false},
    {"Code128A", false},
    {"Code128B", false},
    {"Code128C", true},
    {"Code93", false},
    {"Code93Extended", false},
    {"CodeMSI", true},
    {"CodePostNet", true},
    {"CodeCodabar", false},
    {"CodeEAN8", true},
    {"CodeEAN13", true},
    {"CodeUPC_A", true},
    {"CodeUPC_E0", true},
    {"CodeUPC_E1", true},
    {"CodeUPC_Supp2", true},
    {"CodeUPC_Supp5", true},
    {"CodeEAN128A", false},
    {"CodeEAN128B", false},
    {"CodeEAN128C", true},
    {"Undefined", true},
}};

} // namespace

const TBarcodeTypeInfo& BarcodeTypeInfo(TBarcodeType Type)
{
    const auto index = static_cast<size_t>(Type);
    // A value beyond the table, such as an int cast to the enum, falls back to the Undefined row
    // instead of making at() throw.
    return TypeTable.at(index < TypeTable.size() ? index : static_cast<size_t>(bcTypeUndefined));
}

TBarcodeType StrToBarcodeType(const QString& Name)
{
    // i + 1 stops before the last row, so the name "Undefined" itself is never matched and
    // bcTypeUndefined only comes from the fallback below.
    for (size_t i = 0; i + 1 < TypeTable.size(); ++i)
        if (SameText(Name, QString::fromLatin1(TypeTable[i].Name)))
            return static_cast<TBarcodeType>(i);
    return bcTypeUndefined;
}

void DrawBarcodeInRect(const QString& Text, TBarcodeType Type, TCanvas* Canvas, TRect& Rect, int& ModuleWidth,
                       const TFont* Font, bool AutoFontSize, bool ShowText, TShowTextPosition TextPosition,
                       bool UseCheckSum)
{
    TBarcode1D barcode;
    barcode.SetBarCode(Text);
    barcode.SetBarCodeType(Type);
    barcode.SetUseCheckSum(UseCheckSum);
    barcode.SetShowText(ShowText);
    if (Font)
        barcode.ShowTextFont()->Assign(Font);
    barcode.SetAutoFontSize(AutoFontSize);
    barcode.SetShowTextPosition(TextPosition);
    if (ModuleWidth != 0)
        barcode.SetModul(ModuleWidth);
    barcode.SetTop(Rect.Top);
    barcode.SetLeft(Rect.Left);
    barcode.SetHeight(Rect.Height());
    // SetWidth runs after SetModul. A nonzero ModuleWidth is only where the search starts, and the
    // rectangle's width settles the module width that is reported back.
    barcode.SetWidth(Rect.Width());
    ModuleWidth = barcode.Modul();
    // Width() is recomputed from the chosen module width, so Rect shrinks to the symbol actually
    // drawn.
    Rect.Right = Rect.Left + barcode.Width();
    barcode.DrawBarcode(Canvas);
}
