#pragma once
// How the library grid measures text.

#include "platform/vcl/Canvas.h"

// Every width rule, label width, row height and cut text of the grid asks this one object, so that a test can
// measure with fixed widths instead of the fonts the machine has.
class TvGridTextMeasurer {
public:
    virtual ~TvGridTextMeasurer() = default;
    virtual int TextWidth(TCanvas* Canvas, const QString& Text) const { return Canvas->TextWidth(Text); }
    virtual int TextHeight(TCanvas* Canvas, const QString& Text) const { return Canvas->TextHeight(Text); }
};
