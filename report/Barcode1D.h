#pragma once
// TBarcode1D: draws a one-dimensional barcode of 23 symbologies, optionally with its human-readable text.

#include "platform/core/Component.h"
#include "platform/vcl/Graphics.h"
#include "report/Barcode1D_interface.h"

#include <QString>
#include <array>
#include <memory>

// What an encoder makes of a text: the text as shown (with check and padding digits where the symbology adds
// them) and the module string, one character per element: "0" to "3" spaces of width class 1 to 4, "5" to "8"
// full-height bars, "A" to "D" bars of the lower half.
struct TBarcodeEncoding {
    QString Text;
    QString Modules;
};

// Raises the messages of the component; ClassName goes into those that name it.
TBarcodeEncoding EncodeBarcode(TBarcodeType Type, const QString& BarCode, bool UseCheckSum, const QString& ClassName);

class TBarcode1D : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString BarCode READ BarCode WRITE SetBarCode)
    Q_PROPERTY(Barcode1DTypes::TBarcodeType BarCodeType READ BarCodeType WRITE SetBarCodeType)
    Q_PROPERTY(bool UseCheckSum READ UseCheckSum WRITE SetUseCheckSum)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(int Modul READ Modul WRITE SetModul)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(TFont* ShowTextFont READ ShowTextFont WRITE SetShowTextFont)
    Q_PROPERTY(Barcode1DTypes::TShowTextPosition ShowTextPosition READ ShowTextPosition WRITE SetShowTextPosition)
    Q_PROPERTY(bool AutoFontSize READ AutoFontSize WRITE SetAutoFontSize)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int ColorBar READ ColorBar WRITE SetColorBar)
public:
    explicit TBarcode1D(TComponent* AOwner = nullptr);
    ~TBarcode1D() override;

    void Assign(const TPersistent* Source) override;
    // Draws the symbol; nothing is drawn when the text cannot be encoded (the failure is raised).
    void DrawBarcode(TCanvas* Canvas);

    QString BarCode() const { return FBarCode; }
    void SetBarCode(const QString& Value) { FBarCode = Value; }
    TBarcodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TBarcodeType Value) { FBarCodeType = Value; }
    bool UseCheckSum() const { return FUseCheckSum; }
    void SetUseCheckSum(bool Value) { FUseCheckSum = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    // The symbol's width in pixels; setting it chooses the largest module width whose symbol is narrower.
    int Width() const { return WidthAt(FModul); }
    void SetWidth(int Value);
    int Modul() const { return FModul; }
    void SetModul(int Value);
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value) { FShowText = Value; }
    TFont* ShowTextFont() const { return FShowTextFont.get(); }
    void SetShowTextFont(TFont* Value) { FShowTextFont->Assign(Value); }
    TShowTextPosition ShowTextPosition() const { return FShowTextPosition; }
    void SetShowTextPosition(TShowTextPosition Value) { FShowTextPosition = Value; }
    bool AutoFontSize() const { return FAutoFontSize; }
    void SetAutoFontSize(bool Value) { FAutoFontSize = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColor ColorBar() const { return FColorBar; }
    void SetColorBar(TColor Value) { FColorBar = Value; }

private:
    using TModuleWidths = std::array<int, 4>;

    TBarcodeEncoding Encode() const;
    TModuleWidths ModuleWidths(int AModul) const;
    int ModuleWidth(QChar Module, const TModuleWidths& Widths) const;
    int WidthAt(int AModul) const;
    // The width of the first Count module characters, plus the text margin of EAN and UPC symbols.
    int PartialWidth(int Count) const;
    // EAN-8, EAN-13, UPC-A and UPC-E: their digits stand in groups under the bars.
    bool IsEanUpc() const;
    bool TextAtTop() const;
    bool IsGuardModule(int Index) const;
    void FitFontSize(TCanvas* Canvas);
    void DrawText(TCanvas* Canvas);
    void DrawBars(TCanvas* Canvas);

    QString FBarCode;
    TBarcodeType FBarCodeType = bcCodeEAN13;
    bool FUseCheckSum = true;
    int FTop = 0;
    int FLeft = 0;
    int FHeight = 0;
    int FModul = 1;
    double FRatio = 2.0;
    bool FShowText = true;
    std::unique_ptr<TFont> FShowTextFont;
    TShowTextPosition FShowTextPosition = stpTopLeft;
    bool FAutoFontSize = false;
    TColor FColor = clWhite;
    TColor FColorBar = clBlack;

    // State of one drawing: the text encoded and shown, the module string, the class widths, the size of "8".
    QString FBCText;
    QString FModuleString;
    TModuleWidths Fmodules{};
    int FShowTextW1 = 0;
    int FShowTextH1 = 0;
};
