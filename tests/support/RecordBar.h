#pragma once
// The vertical scroll bar of a data grid stands for its window of records among all of them: the thumb is as long
// as the share of the records that shows and sits where the window's first record lies.

#include <QScrollBar>
#include <gtest/gtest.h>

// Checks the bar over Records records, Fit of which fit in the window, the window starting at record First
// (1-based). KeptInView: the grid keeps the bar in view, disabled, when every record fits.
inline void ExpectRecordBar(const QScrollBar* Bar, int Records, int Fit, int First, bool KeptInView)
{
    const bool Scrolls = Records > Fit;
    SCOPED_TRACE(testing::Message() << Records << " records, " << Fit << " fit, from record " << First);
    EXPECT_EQ(Bar->isVisible(), Scrolls || KeptInView);
    if (!Bar->isVisible())
        return;
    EXPECT_EQ(Bar->isEnabled(), Scrolls);
    EXPECT_EQ(Bar->minimum(), 0);
    EXPECT_EQ(Bar->maximum(), Scrolls ? Records - Fit : 0);
    if (Scrolls) {
        EXPECT_EQ(Bar->pageStep(), Fit);
        EXPECT_EQ(Bar->value(), First - 1);
    }
}
