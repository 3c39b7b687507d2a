/*
 * Tests TvComboBoxEx on a shown form. It covers the owner-drawn multi-column drop-down list and
 * the width it opens at, the delayed OnUpdateTimer that typing starts, and the immediate update
 * when an item is picked. It also covers completion through OnUpdateLoadItems, error reporting
 * when loading throws, trimmed item management, and scaling. TComboForm owns the form and reads
 * what the list drew through the canvas recorder, and Row groups those records by their top edge.
 * Several tests time real key events, so their checks allow for margins around the configured
 * delay.
 */
#include "controls/vImprovedComps_ComboBox.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Forms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TComboForm {
    TForm F;
    TvComboBoxEx* C;

    TComboForm()
    {
        F.SetBounds(50, 50, 400, 200);
        C = new TvComboBoxEx(&F);
        C->SetParent(&F);
        C->SetBounds(10, 10, 150, 24);
        F.Show();
        // Waits until the window is active, because the typing tests need the combo box to receive
        // keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    }
    // Closes the list before the form goes away, so no open popup outlives its control.
    ~TComboForm() { C->SetDroppedDown(false); }
    QComboBox* Box() const { return static_cast<QComboBox*>(C->Widget()); }
    QAbstractItemView* View() const { return Box()->view(); }
    int TextWidth(const QString& S) const
    {
        // Measures with the control's own font, so the widths match the ones the list used for its
        // columns.
        C->Canvas()->SetFont(C->Font());
        return C->Canvas()->TextWidth(S);
    }
    // The texts and lines the open list drew, each with its position.
    std::vector<TCanvasRecord> PaintList() const
    {
        // Old records are dropped so that only this opening of the list is returned.
        C->Canvas()->ClearRecords();
        C->Canvas()->StartRecording();
        C->SetDroppedDown(true);
        // grab makes the viewport paint at once, so the recorder holds the list's drawing before
        // recording stops.
        View()->viewport()->grab();
        C->Canvas()->StopRecording();
        std::vector<TCanvasRecord> Drawn;
        for (const TCanvasRecord& R : C->Canvas()->Records())
            if (R.Op == QLatin1String("TextOut") || R.Op == QLatin1String("LineTo"))
                Drawn.push_back(R);
        return Drawn;
    }
};

// Keeps the records drawn on one row, found by the top of their rectangle.
std::vector<TCanvasRecord> Row(const std::vector<TCanvasRecord>& Drawn, int Top)
{
    std::vector<TCanvasRecord> R;
    for (const TCanvasRecord& D : Drawn)
        if (D.Rect.Top == Top)
            R.push_back(D);
    return R;
}

} // namespace

TEST(TvComboBoxEx, ListShowsItsItemsInAlignedColumns)
{
    TComboForm T;
    T.C->Items()->SetStringList({"Alpha", "B", "C"});
    // A tab splits a displayed line into columns. Item 2 has no displayed line, so it shows its
    // own text "C". No item 3 exists, so the call returns an empty string.
    T.C->DisplayedItems()->SetListItemsList({"1\tfirst", "22\tsecond"});
    EXPECT_TRUE(T.C->IsOwnerDrawn());
    EXPECT_EQ(T.C->DisplayedItems()->ItemText(2), QStringLiteral("C"));
    EXPECT_EQ(T.C->DisplayedItems()->ItemText(3), QString());

    // Each column is as wide as its widest text plus 4: "22" is wider than "1", and "second" is
    // wider than "first".
    const int W0 = T.TextWidth(QStringLiteral("22")) + 4;
    const int W1 = T.TextWidth(QStringLiteral("second")) + 4;
    EXPECT_EQ(T.C->DisplayedItems()->ColumnsWidth(), (std::vector<int> {W0, W1}));
    std::vector<TCanvasRecord> Drawn = T.PaintList();
    const int Top1 = T.View()->visualRect(T.View()->model()->index(1, 0)).top();
    std::vector<TCanvasRecord> Second = Row(Drawn, Top1);
    // The second row draws its first column, a separator line, then its second column.
    ASSERT_EQ(Second.size(), 3u);
    const int X0 = Second[0].Rect.Left;
    EXPECT_EQ(Second[0].Text, QStringLiteral("22"));
    EXPECT_EQ(Second[1].Op, QStringLiteral("LineTo"));
    EXPECT_EQ(Second[1].Rect.Left, X0 + W0);
    EXPECT_EQ(Second[1].Color, 0x808080);
    EXPECT_EQ(Second[2].Text, QStringLiteral("second"));
    // The second column starts 4 pixels after the separator, which itself sits at the first
    // column's width.
    EXPECT_EQ(Second[2].Rect.Left, X0 + W0 + 4);

    T.C->SetDroppedDown(false);
    // The item's own text now becomes the first column and no separator is drawn, so row 0 again
    // yields three text records.
    T.C->DisplayedItems()->SetAddItemAsFirstColumn(true);
    T.C->DisplayedItems()->SetDrawColumnLine(false);
    Drawn = T.PaintList();
    std::vector<TCanvasRecord> First = Row(Drawn, T.View()->visualRect(T.View()->model()->index(0, 0)).top());
    ASSERT_EQ(First.size(), 3u);
    EXPECT_EQ(First[0].Text, QStringLiteral("Alpha"));
    EXPECT_EQ(First[1].Text, QStringLiteral("1"));
    // "1" starts one first-column width plus 8 after "Alpha".
    EXPECT_EQ(First[1].Rect.Left, First[0].Rect.Left + T.TextWidth(QStringLiteral("Alpha")) + 8);
    EXPECT_EQ(First[2].Text, QStringLiteral("first"));
}

TEST(TvComboBoxEx, ListWidensToItsItemsUpToTheLimit)
{
    const QString Long(120, u'W');
    struct TCase {
        const char* Name;
        QStringList Lines;
        int Items;
        int Width;
        bool AutoWidth;
        std::function<int(TComboForm&)> Expected;
    };
    QStringList Ten(9, QStringLiteral("a\tbb"));
    Ten << QStringLiteral("ccc\td");
    const int ScrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The expected widths work out as follows. 120 W characters are capped at 600. "ab" keeps the
    // control's own width of 150. Ten items are more than the 8 the list shows, so the third case
    // adds a scroll bar to two columns that each take their text plus 4 plus 4. With automatic
    // width off, DroppedWidth stays 0.
    const TCase Cases[] = {
        {"wider than the limit", {Long}, 1, 150, true, [](TComboForm&) { return 600; }},
        {"narrower than the control", {"ab"}, 1, 150, true, [](TComboForm& T) { return T.C->Width(); }},
        {"more items than the list shows",
         Ten,
         10,
         20,
         true,
         [&](TComboForm& T) {
             return T.TextWidth(QStringLiteral("ccc")) + 4 + 4 + T.TextWidth(QStringLiteral("bb")) + 4 + 4
                    + ScrollBar;
         }},
        {"automatic width off", {Long}, 1, 150, false, [](TComboForm&) { return 0; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TComboForm T;
        T.C->SetDropDownCount(8);
        T.C->SetWidth(C.Width);
        T.C->SetDropDownAutoWidth(C.AutoWidth);
        for (int i = 0; i < C.Items; ++i)
            T.C->Items()->Add(QStringLiteral("item %1").arg(i));
        T.C->DisplayedItems()->SetListItemsList(C.Lines);
        T.C->SetDroppedDown(true);
        EXPECT_EQ(T.C->DroppedWidth(), C.Expected(T));
        if (C.AutoWidth) {
            // Only with automatic width on does the list actually open at the computed width.
            EXPECT_EQ(T.C->ListBounds().Width(), C.Expected(T));
        }
    }
}

// The list opens as wide as its items are now: items given, taken away or changed after it was first opened
// count, as a filter bar's list reloaded with other values does.
TEST(TvComboBoxEx, ListWidthFollowsItemsChangedAfterItWasOpened)
{
    TComboForm T;
    T.C->SetWidth(60);
    T.C->Items()->Add(QStringLiteral("short"));
    T.C->SetDroppedDown(true);
    // "short" fits in 60, so the list is as wide as the control.
    EXPECT_EQ(T.C->DroppedWidth(), 60);
    T.C->SetDroppedDown(false);
    const QString Wide = QStringLiteral("a much wider item than before");
    T.C->Items()->Add(Wide);
    T.C->SetDroppedDown(true);
    // The new wide item is measured again on the next opening: its text width plus 8, or 60 if
    // that is wider.
    EXPECT_EQ(T.C->DroppedWidth(), std::max(60, T.TextWidth(Wide) + 8));
    T.C->SetDroppedDown(false);
    T.C->Items()->Clear();
    T.C->Items()->Add(QStringLiteral("x"));
    T.C->SetDroppedDown(true);
    // After the items are cleared and refilled with "x", the width falls back to the control's 60.
    EXPECT_EQ(T.C->DroppedWidth(), 60);
}

TEST(TvComboBoxEx, ListThatWouldLeaveTheDesktopEndsAtTheComboBoxsRightEdge)
{
    TComboForm T;
    // A 420-wide desktop leaves too little room right of the combo box, which sits at x 200, for a
    // list 40 W characters wide.
    Screen->SetDesktopRect(Rect(0, 0, 420, 600));
    T.C->SetLeft(200);
    T.C->Items()->Add(QStringLiteral("x"));
    T.C->DisplayedItems()->SetListItemsList({QString(40, u'W')});
    T.C->SetDroppedDown(true);
    const TRect L = T.C->ListBounds();
    // The desktop is restored right after the bounds are read, so the later checks and other tests
    // see the real desktop.
    Screen->SetDesktopRect(std::nullopt);
    EXPECT_EQ(L.Right, T.C->ClientToScreen(Point(T.C->Width(), 0)).X);
    EXPECT_GT(L.Width(), T.C->Width());
}

TEST(TvComboBoxEx, TypingFiresTheUpdateOnceAfterThePause)
{
    TComboForm T;
    T.C->Items()->SetStringList({"abc", "abd"});
    T.C->SetUpdateTimerDelay(300);
    int Fired = 0;
    QElapsedTimer Clock;
    qint64 FiredAt = 0;
    T.C->OnUpdateTimer = [&](TObject*) {
        ++Fired;
        FiredAt = Clock.elapsed();
    };
    T.C->SetFocus();

    // Each change starts the delay again: one update, after the last key.
    QTest::keyClicks(T.C->Widget(), QStringLiteral("ab"));
    // 150 ms is shorter than the 300 ms delay, so nothing has fired before "c" starts the delay
    // again.
    QTest::qWait(150);
    Clock.start();
    QTest::keyClicks(T.C->Widget(), QStringLiteral("c"));
    EXPECT_EQ(Fired, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Fired, 1, 2000);
    // The lower bound of 250 rather than 300 leaves room for timer tolerance; an update timed from
    // "ab" would have come about 150 ms after "c".
    EXPECT_GE(FiredAt, 250);
    QTest::qWait(400);
    EXPECT_EQ(Fired, 1);

    // Enter changes the item without starting the delay again: the update comes 300 ms after the typing.
    QTest::keyClick(T.C->Widget(), Qt::Key_Backspace);
    Clock.start();
    QTest::keyClicks(T.C->Widget(), QStringLiteral("d"));
    QTest::qWait(250);
    // Enter comes 250 ms after "d". If it restarted the delay, the update would come near 550 ms,
    // beyond the 450 bound below.
    QTest::keyClick(T.C->Widget(), Qt::Key_Return);
    EXPECT_EQ(T.C->LastKeyDown(), VK_RETURN);
    QTRY_COMPARE_WITH_TIMEOUT(Fired, 2, 2000);
    EXPECT_LT(FiredAt, 450);

    // A delay of 0 never fires by itself.
    T.C->SetUpdateTimerDelay(0);
    QTest::keyClicks(T.C->Widget(), QStringLiteral("x"));
    QTest::qWait(100);
    EXPECT_EQ(Fired, 2);
}

TEST(TvComboBoxEx, PickFromTheListRunsTheUpdateAtOnce)
{
    TComboForm T;
    T.C->Items()->SetStringList({"Orders", "Items", "Customers"});
    // A delay this long cannot run out during the test, so "update" in the log can only come from
    // the pick itself.
    T.C->SetUpdateTimerDelay(5000);
    QStringList Log;
    T.C->OnCloseUp = [&](TObject*) { Log << QStringLiteral("close"); };
    T.C->OnChange = [&](TObject*) { Log << QStringLiteral("change"); };
    T.C->OnUpdateTimer = [&](TObject*) { Log << QStringLiteral("update"); };
    for (int Pick = 0; Pick < 2; ++Pick) {
        Log.clear();
        T.C->SetDroppedDown(true);
        // The first pass picks "Customers" and the second picks "Items".
        const QRect R = T.View()->visualRect(T.View()->model()->index(2 - Pick, 0));
        QTest::mouseClick(T.View()->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
        EXPECT_EQ(Log, QStringList({"close", "change", "update"})) << Pick;
        EXPECT_FALSE(T.C->DroppedDown());
        // Even after Enter was the last key.
        QTest::keyClick(T.C->Widget(), Qt::Key_Return);
    }
    EXPECT_EQ(T.C->Text(), QStringLiteral("Items"));
}

TEST(TvComboBoxEx, UpdateCompletesTheTypedTextAndSelectsTheTail)
{
    const QStringList Towns = {"Prague", "Paris", "Berlin"};
    struct TCase {
        const char* Typed;
        int CaretBack; // Left presses after typing
        const char* SeenCurText;
        const char* Text;
        int SelStart, SelLength;
    };
    // "Pr" completes to "Prague" and selects the tail "ague" (start 2, length 4). "pa" matches
    // "Paris" regardless of case. With no match, as for "Parx", the typed text stays and the caret
    // sits at its end.
    const TCase Cases[] = {
        {"Pr", 0, "Pr", "Prague", 2, 4},
        {"pa", 0, "pa", "Paris", 2, 3},
        {"Be", 2, "Be", "Berlin", 2, 4}, // caret at the start: the whole text
        {"Parx", 0, "Parx", "Parx", 4, 0},
        {"Bxl", 0, "Bxl", "Berlin", 6, 0}, // does not go on from the typed text: caret at the end
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        TComboForm T;
        QString Seen;
        T.C->OnUpdateLoadItems = [&](TObject*, const QString& CurText, QString& NewText) {
            Seen = CurText;
            // For "Bxl" the handler matches on "B" alone, giving "Berlin", a text that does not
            // continue what was typed.
            const QString Key = QString::fromLatin1(C.Typed) == QLatin1String("Bxl") ? QStringLiteral("B") : CurText;
            for (const QString& Town : Towns)
                if (Town.startsWith(Key, Qt::CaseInsensitive)) {
                    NewText = Town;
                    return;
                }
        };
        T.C->SetFocus();
        QTest::keyClicks(T.C->Widget(), QString::fromLatin1(C.Typed));
        for (int i = 0; i < C.CaretBack; ++i)
            QTest::keyClick(T.C->Widget(), Qt::Key_Left);
        // ResetTimer is called directly, and the checks below show the load handler has already
        // run when it returns.
        T.C->ResetTimer(false, true);
        EXPECT_EQ(Seen, QString::fromLatin1(C.SeenCurText));
        EXPECT_EQ(T.C->Text(), QString::fromLatin1(C.Text));
        EXPECT_EQ(T.C->SelStart(), C.SelStart);
        EXPECT_EQ(T.C->SelLength(), C.SelLength);
    }
}

TEST(TvComboBoxEx, FailingLoadIsReportedAndStillClosesTheItemsUpdate)
{
    // The scripted service records each dialog instead of showing it, so the test can read the
    // message.
    TScriptedDialogService Dialogs;
    TComboForm T;
    T.C->OnUpdateLoadItems = [&](TObject* Sender, const QString&, QString&) {
        static_cast<TvComboBoxEx*>(Sender)->Items()->Add(QStringLiteral("loaded"));
        throw Exception(QStringLiteral("no database"));
    };
    T.C->ResetTimer(false, true);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    // The handler's "no database" is reported as "No database.", with a capital letter and a full
    // stop.
    EXPECT_TRUE(Dialogs.Shown()[0].Text.contains(QStringLiteral("No database.")));
    // An update count of 0 shows the items' update was closed even though the handler threw. The
    // item added before the throw stays in the list.
    EXPECT_EQ(T.C->Items()->UpdateCount(), 0);
    EXPECT_EQ(T.C->Items()->Count(), 1);
}

TEST(TvComboBoxEx, AddsAndRemovesTrimmedTexts)
{
    TComboForm T;
    T.C->AddTextToItems(QStringLiteral(" x "));
    // The single character left after trimming " x " is not added.
    EXPECT_EQ(T.C->Items()->Count(), 0);
    T.C->AddTextToItems(QStringLiteral("  xy  "));
    T.C->AddTextToItems(QStringLiteral("xy"));
    T.C->AddTextToItems(QStringLiteral("XY"));
    // "  xy  " is added trimmed. "xy" and "XY" count as that same item, so no duplicate is added.
    EXPECT_EQ(T.C->ItemsList(), QStringList({"xy"}));
    T.C->SetText(QStringLiteral(" other "));
    // Without an argument, the control's current text is used, trimmed to "other".
    T.C->AddTextToItems();
    T.C->AddTextToItems(QStringLiteral("other2"));
    EXPECT_EQ(T.C->ItemsList(), QStringList({"xy", "other", "other2"}));
    // The text to remove is trimmed too; removing a text that is not present changes nothing.
    T.C->RemoveTextFromItems(QStringLiteral(" other "));
    EXPECT_EQ(T.C->ItemsList(), QStringList({"xy", "other2"}));
    T.C->RemoveTextFromItems(QStringLiteral("missing"));
    EXPECT_EQ(T.C->Items()->Count(), 2);
}

TEST(TvComboBoxEx, ItemHeightFollowsTheScaleAndSelectedTextTheStyle)
{
    const struct {
        int M, D, Height;
    } Cases[] = {{144, 96, 24}, {120, 96, 20}, {96, 96, 16}};
    for (const auto& C : Cases) {
        TComboForm T;
        T.C->Items()->SetStringList({"a", "b"});
        T.C->DisplayedItems()->SetListItemsList({"a\t1"});
        T.C->ChangeScale(C.M, C.D);
        EXPECT_EQ(T.C->ItemHeight(), C.Height);
        T.C->SetDroppedDown(true);
        EXPECT_EQ(T.View()->visualRect(T.View()->model()->index(1, 0)).height(), C.Height);
    }
    TComboForm T;
    T.C->Items()->SetStringList({"a", "b"});
    T.C->SetText(QStringLiteral("typed"));
    EXPECT_EQ(T.C->SelectedText(), QStringLiteral("typed"));
    T.C->SetStyle(csDropDownList);
    // In csDropDownList style with no item chosen there is no selected text, even though a text
    // was typed before.
    EXPECT_EQ(T.C->SelectedText(), QString());
    T.C->SetItemIndex(1);
    EXPECT_EQ(T.C->SelectedText(), QStringLiteral("b"));
}
