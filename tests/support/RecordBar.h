#pragma once
// The vertical scroll bar of a data grid stands for its window of records among all of them: the thumb is as long
// as the share of the records that shows and sits where the window's first record lies.

#include "platform/db/DB.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <functional>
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

// Takes a shown grid over Table (Id, Name; Records records) through what moves its bar: scrolled to the end and
// back, a record appended and deleted again, a filter that keeps two records and dropped again. Expect(N) checks
// the bar over N records.
inline void WalkRecordBar(TDataSet* Table, int Records, const std::function<void(int)>& Expect)
{
    Expect(Records);
    if (Records == 0)
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    Expect(Records);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    Expect(Records);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    Expect(Records);
    Table->Append();
    Table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Item new"));
    Table->Post();
    Expect(Records + 1);
    Table->Last();
    Table->Delete();
    Expect(Records);
    Table->SetFilter(QStringLiteral("Id <= 2"));
    Table->SetFiltered(true);
    Expect(std::min(Records, 2));
    Table->SetFiltered(false);
    Expect(Records);
}
