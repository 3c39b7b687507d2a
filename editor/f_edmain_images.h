#pragma once
// The main window's pictures, drawn for this program: the button and menu images (enabled and disabled) and the
// banner.

#include <QImage>

class TCustomImageList;
class TPicture;

// Fills both lists so that every image index the window uses holds its picture; the others stay empty.
void FillEditorImages(TCustomImageList* Enabled, TCustomImageList* Disabled);
// The banner shown centred on the window's top band.
void PaintEditorBanner(TPicture* Picture);
