/*
 * Checks that a new form font reaches each nested control that still takes its parent's font,
 * while a control given a font of its own keeps it, and so do the controls under it.
 */
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

TEST(ParentFont, ANewFormFontReachesEveryLevelThatKeepsItsParentsFont)
{
    TForm F;
    auto* Outer = new TPanel(&F);
    Outer->SetParent(&F);
    auto* Inner = new TPanel(&F);
    Inner->SetParent(Outer);
    auto* Deep = new TButton(&F);
    Deep->SetParent(Inner);
    auto* Own = new TPanel(&F);
    Own->SetParent(Outer);
    // Giving the panel its own height makes it stop following its parent's font.
    Own->Font()->SetHeight(-20);
    auto* UnderOwn = new TButton(&F);
    UnderOwn->SetParent(Own);

    F.Font()->SetName(QStringLiteral("Verdana"));
    F.Font()->SetHeight(-16);
    EXPECT_EQ(Inner->Font()->Height(), -16);
    EXPECT_EQ(Deep->Font()->Height(), -16);
    EXPECT_EQ(Deep->Font()->Name(), QStringLiteral("Verdana"));
    // A height of -16 sets a character size of 16 pixels on the widget.
    EXPECT_EQ(Deep->Widget()->font().pixelSize(), 16);
    // A control with a font of its own keeps it, and so do the controls that follow it.
    EXPECT_EQ(Own->Font()->Height(), -20);
    EXPECT_EQ(UnderOwn->Font()->Height(), -20);
}
