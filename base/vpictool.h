#pragma once
// Colour names, small drawing routines, bitmap processing and pictures kept in streams and files.

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Picture.h"

#include <QString>

class TStream;
class TStrings;
class TControl;
class TField;
class QIcon;

enum TvGraphicType { gtNone, gtError, gtBMP, gtJPG, gtPNG, gtEMF, gtOther };

// The colour table: rows 0-15 basic colours, 16-19 extended, 20 the custom entry (clNone).
constexpr int ColorTableCount = 21;
int FillColorList(TStrings* Items, bool AddExtended, bool AddCustom, bool DisplayNames);
TColor ColorByIndex(int Index);
QString ColorNameByIndex(int Index, bool DisplayName);
int IndexOfColor(TColor Color);
int IndexOfColorName(const QString& Name);
// A table name, else "$" and eight hexadecimal digits of the colour's RGB value.
QString ColorToName(TColor Color, bool DisplayName = false);
// A table name, else a class library colour identifier ("clRed"), else the text read as an integer ("$"
// hexadecimal accepted), else clNone.
TColor NameToColor(const QString& Name);

// Text drawn with Font runs at Angle tenths of a degree, counter-clockwise.
void SetFontEscapement(TFont* Font, int Angle);
// Swaps Left and Right of Rect when the canvas draws right to left.
void AdjustRectToOrientation(TCanvas* Canvas, TRect& Rect);
void DrawFrame(TCanvas* Canvas, const TRect& Rect, TColor Color);
void DrawFocusFrame(TCanvas* Canvas, const TRect& Rect);
void DrawGradient(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor, bool Vertical);
void DrawGradientHorz(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor);
void CenterSquareRect(TRect& Rect);
// Draws the part of Value between MinValue and MaxValue as a bar; returns that part (0 to 1).
double DrawDataBar(TCanvas* Canvas, const TRect& Rect, TColor BarColor, double Value, double MinValue,
                   double MaxValue, TColor BarEndColor);
void DrawStatusBar(TCanvas* Canvas, const TRect& Rect, int Value, int MaxValue, TvStatusBarType BarType,
                   TColor InactiveColor, TColor ActiveColor);
// Moves Control to NewBounds in ten steps of 10 ms.
void AnimateBounds(TControl* Control, const TRect& NewBounds);

void PictureToBitmap(TBitmap* Bitmap, const TPicture* Picture);
void DrawBitmapEx(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap, bool Stretch);
void DrawBitmap(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap);
void DrawPicture(TCanvas* Canvas, const TRect& Rect, const TPicture* Picture, bool Stretch, bool Transparent);
// The whole bitmap centred on Rect, not clipped to it; with Transparent its bottom-left pixel's colour is left out.
void DrawBitmapToDC(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap, bool Transparent);
// An icon Size pixels square: Bitmap centred (and clipped) on the button face, which is left transparent.
void BitmapToIcon(const TBitmap* Bitmap, QIcon& Icon, int Size);
void TileBitmap(TCanvas* Canvas, const TRect& Rect, const TBitmap* Bitmap);
void DrawPictureTiled(TCanvas* Canvas, const TRect& Rect, const TPicture* Picture, bool Transparent);

// A limit of 0 or less means none in that direction; Enlarge lets a small picture grow to the limit.
void ResizeBitmap(TBitmap* Bitmap, int MaxWidth, int MaxHeight, bool Enlarge);
// The size ResizeBitmap gives a Width x Height bitmap for these limits.
TSize ResizedBitmapSize(int Width, int Height, int MaxWidth, int MaxHeight, bool Enlarge);
void StretchBitmapBilinear(TBitmap* Src, TBitmap* Dest);
void ResizePicture(TPicture* Picture, int MaxWidth, int MaxHeight, bool Enlarge);
// Turns the bitmap clockwise by Angle degrees; the corners outside the turned picture become white.
void RotateBitmap(TBitmap* Bitmap, double Angle);
void RotatePicture(TPicture* Picture, double Angle);

constexpr bool JPEGSupported = true;
constexpr bool PNGSupported = true;
bool IsPictureType(TvGraphicType T);
QString GraphicTypeExt(TvGraphicType T);
TvGraphicType GraphicTypeFromFileName(const QString& FileName);
QString PictureFileFilter(bool ForOpen);

// A null field gives gtNone; data that no picture class reads gives gtError; the picture then keeps what it had.
TvGraphicType LoadPictureFromField(const TField* Field, TPicture* Picture);
TvGraphicType LoadBitmapFromField(const TField* Field, TBitmap* Bitmap);
// Stores the picture in the given format (gtNone clears the field); failures are shown and give false.
bool SavePictureToFieldEx(TField* Field, const TPicture* Picture, TvGraphicType GraphicType, int JPEGQuality);
bool SavePictureToField(TField* Field, const TPicture* Picture, TvGraphicType GraphicType);

// Writes the picture in the given format; failures are shown and give gtNone.
TvGraphicType SavePictureToStreamEx(const TPicture* Picture, TStream* Stream, TvGraphicType GraphicType,
                                    int JPEGQuality);
TvGraphicType SavePictureToStream(const TPicture* Picture, TStream* Stream, TvGraphicType GraphicType);
// The new file replaces an existing one only once it is completely written; a failed save leaves the old
// file as it was.
TvGraphicType SavePictureToFile(const TPicture* Picture, const QString& FileName, TvGraphicType GraphicType);
TvGraphicType LoadPictureFromFile(TPicture* Picture, const QString& FileName, bool ShowError);
TvGraphicType LoadPictureDlg(TPicture* Picture, const QString& InitialDir, TvGraphicType GraphicType);
TvGraphicType SavePictureDlg(TPicture* Picture, const QString& InitialDir, TvGraphicType GraphicType);
