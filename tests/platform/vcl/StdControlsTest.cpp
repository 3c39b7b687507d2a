#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "support/TextContrast.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

TEST(StdControls, MemoLinesFollowTheClassLibrarysLineRules)
{
    TMemo M;
    EXPECT_EQ(M.Lines()->Count(), 0);
    M.Lines()->Add(QStringLiteral("one"));
    M.Lines()->Add(QStringLiteral("two"));
    EXPECT_EQ(M.Text(), QStringLiteral("one\r\ntwo\r\n"));
    M.Lines()->Insert(1, QStringLiteral("between"));
    M.Lines()->Delete(0);
    EXPECT_EQ(M.Lines()->Count(), 2);
    EXPECT_EQ(M.Lines()->Strings(0), QStringLiteral("between"));
    M.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(M.Lines()->Count(), 2);
    M.Lines()->Add(QStringLiteral("c"));
    EXPECT_EQ(M.Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
    // Positions count a line break as two characters.
    M.SetSelStart(3);
    M.SetSelLength(1);
    EXPECT_EQ(M.SelStart(), 3);
    EXPECT_EQ(M.SelLength(), 1);
    EXPECT_THROW(M.Lines()->Strings(5), Exception);
}

namespace {

// Once told to, marks the start of its text at the next change of its text area, and keeps that mark, as the
// memos that highlight words keep highlights that stay the same.
class TMarkingMemo : public TMemo {
public:
    void MarkAtNextChange() { FMarkDue = true; }

protected:
    void TextAreaChanged() override
    {
        // Setting marks tells of another change.
        if (std::exchange(FMarkDue, false))
            SetTextHighlights({{0, 0, clRed, clNone}});
    }

private:
    bool FMarkDue = false;
};

} // namespace

// A memo's text area is told of a change only once its text is wholly replaced. Told in the middle of emptying it,
// the mark set then was lost to the text (it stayed where it was at later edits) and the one it replaced was left
// behind freed, to be written into at every later edit.
TEST(StdControls, MemoMarksSetWhileTheTextIsEmptiedFollowLaterEdits)
{
    struct TCase {
        const char* Name;
        std::function<void(TMemo&)> Empty;
    };
    const TCase Cases[] = {
        {"text emptied", [](TMemo& M) { M.SetText(QString()); }},
        {"lines cleared", [](TMemo& M) { M.Lines()->Clear(); }},
        {"lines emptied", [](TMemo& M) { M.Lines()->SetText(QString()); }},
    };
    for (const TCase& C : Cases) {
        TMarkingMemo M;
        M.SetText(QStringLiteral("old text"));
        M.MarkAtNextChange();
        C.Empty(M);
        M.Lines()->Insert(0, QStringLiteral("new"));
        const QList<QTextEdit::ExtraSelection> Marks = static_cast<QPlainTextEdit*>(M.Widget())->extraSelections();
        ASSERT_EQ(Marks.size(), 1) << C.Name;
        EXPECT_EQ(Marks[0].cursor.position(), 4) << C.Name;
    }
}

// A memo that holds a megabyte line takes another in linear time, as it took the first: emptied on the way, it was
// laid out by words in between, which took minutes. After the long lines, a text of words wraps between its words.
TEST(StdControls, AMemoHoldingALongLineTakesAnotherInLinearTime)
{
    TForm F;
    F.SetBounds(0, 0, 700, 200);
    auto* M = new TMemo(&F);
    M->SetParent(&F);
    M->SetBounds(8, 8, 620, 40);
    M->SetScrollBars(ssVertical);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    for (const char16_t C : {u'x', u'y'}) {
        const QString Line(1 << 20, QChar(C));
        QElapsedTimer Time;
        Time.start();
        M->SetText(Line);
        F.Repaint();
        EXPECT_LT(Time.elapsed(), 10000);
        EXPECT_EQ(M->Text(), Line);
    }
    QString Words;
    for (int I = 0; I < 40; ++I)
        Words += QStringLiteral("word%1 ").arg(I);
    M->SetText(Words);
    F.Repaint();
    const std::vector<TMemo::TDisplayLine> Lines = M->VisibleLines();
    ASSERT_GT(Lines.size(), 1u);
    for (size_t I = 1; I < Lines.size(); ++I)
        EXPECT_EQ(Words.at(Lines[I].Start - 1), u' ') << I;
}

TEST(StdControls, ComboItemsKeepObjectsAndOnlyUserPicksFireOnChange)
{
    TComboBox C;
    int Changes = 0;
    C.OnChange = [&](TObject*) { ++Changes; };
    TObject Tag;
    C.Items()->AddObject(QStringLiteral("Alpha"), &Tag);
    C.Items()->Add(QStringLiteral("Beta"));
    EXPECT_EQ(C.ItemIndex(), -1);
    EXPECT_EQ(C.Items()->Objects(0), &Tag);
    EXPECT_EQ(C.Items()->IndexOf(QStringLiteral("beta")), 1);
    C.SetItemIndex(1);
    EXPECT_EQ(C.Text(), QStringLiteral("Beta"));
    EXPECT_EQ(Changes, 0);
}

TEST(StdControls, CheckListBoxChecksAndReportsUserClicksOnly)
{
    TCheckListBox L;
    L.SetBounds(0, 0, 200, 100);
    L.Items()->Add(QStringLiteral("Tables"));
    L.Items()->Add(QStringLiteral("Fields"));
    int Clicks = 0;
    L.OnClickCheck = [&](TObject*) { ++Clicks; };
    L.SetChecked(1, true);
    EXPECT_TRUE(L.Checked(1));
    EXPECT_FALSE(L.Checked(0));
    EXPECT_EQ(Clicks, 0);
    L.SetItemEnabled(0, false);
    EXPECT_FALSE(L.ItemEnabled(0));
    L.Show();
    auto* W = static_cast<QListWidget*>(L.Widget());
    W->item(1)->setCheckState(Qt::Unchecked); // as the view does for a click on the box
    EXPECT_EQ(Clicks, 1);
    EXPECT_THROW(L.Checked(2), Exception);
}

TEST(StdControls, AutoSizedLabelTakesItsTextsSize)
{
    TForm F;
    auto* L = new TLabel(&F);
    L->SetParent(&F);
    L->SetBounds(100, 10, 10, 10);
    L->SetAlignment(taRightJustify);
    L->SetCaption(QStringLiteral("Database && file"));
    TCanvas Measure;
    Measure.SetFont(L->Font());
    EXPECT_EQ(L->Width(), Measure.TextWidth(QStringLiteral("Database & file")));
    EXPECT_EQ(L->Left() + L->Width(), 110);
    EXPECT_EQ(L->Height(), Measure.TextHeight(QStringLiteral("D")));
}

// On a dark scheme a control's text can be read on a fixed colour: an edit's own, or a panel's under a transparent
// label; on a colour of the scheme it stays the scheme's.
TEST(StdControls, TextOnAFixedColourStaysReadableOnADarkScheme)
{
    const TColourScheme Dark("dark");
    TForm F;
    F.SetBounds(0, 0, 300, 120);
    auto* Panel = new TPanel(&F);
    Panel->SetParent(&F);
    Panel->SetBounds(0, 0, 300, 40);
    Panel->SetColor(clSkyBlue);
    auto* Label = new TLabel(&F);
    Label->SetParent(Panel);
    Label->SetBounds(10, 10, 10, 10);
    Label->SetTransparent(true);
    Label->SetCaption(QStringLiteral("v 2.0"));
    auto* Edit = new TEdit(&F);
    Edit->SetParent(&F);
    Edit->SetBounds(10, 50, 120, 22);
    Edit->SetText(QStringLiteral("fixed"));
    auto* Plain = new TEdit(&F);
    Plain->SetParent(&F);
    Plain->SetBounds(140, 50, 120, 22);
    Plain->SetText(QStringLiteral("scheme"));
    Plain->SetColor(clWindow);
    Edit->SetColor(clMoneyGreen);
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));

    const QStringList Unreadable = UnreadableTexts(F.Widget());
    EXPECT_TRUE(Unreadable.isEmpty()) << Unreadable.join(u'\n').toStdString();
    for (const auto& [Control, Expected] : {std::pair<TEdit*, QColor> {Edit, Qt::black}, {Plain, Qt::white}})
        EXPECT_EQ(Control->Widget()->palette().color(QPalette::Text), Expected) << Control->Text().toStdString();
    // Grey while disabled, as any control's.
    Edit->SetEnabled(false);
    EXPECT_EQ(Edit->Widget()->palette().color(QPalette::Disabled, QPalette::Text), QColor(0x80, 0x80, 0x80));
}

TEST(StdControls, GroupBoxAlignsChildrenBelowItsCaption)
{
    TForm F;
    auto* G = new TGroupBox(&F);
    G->SetParent(&F);
    G->SetBounds(0, 0, 200, 100);
    auto* E = new TEdit(&F);
    E->SetParent(G);
    E->SetAlign(alClient);
    TCanvas Measure;
    Measure.SetFont(G->Font());
    const int H = Measure.TextHeight(QStringLiteral("0"));
    EXPECT_EQ(E->BoundsRect(), Rect(2, H + 2, 198, 98));
}

TEST(StdControls, PageControlChangingMayRefuse)
{
    TPageControl P;
    auto* A = new TTabSheet(&P);
    A->SetCaption(QStringLiteral("A"));
    A->SetPageControl(&P);
    auto* B = new TTabSheet(&P);
    B->SetCaption(QStringLiteral("B"));
    B->SetPageControl(&P);
    QStringList Log;
    bool Allow = false;
    P.Show();
    auto* Bar = P.Widget()->findChild<QTabBar*>();
    ASSERT_NE(Bar, nullptr);
    // While the change is asked for (a question may be on the screen), the shown page's tab stays selected.
    P.OnChanging = [&](TObject*, bool& AllowChange) {
        Log << QStringLiteral("Changing:%1, tab %2").arg(P.ActivePage()->Caption()).arg(Bar->currentIndex());
        AllowChange = Allow;
    };
    P.OnChange = [&](TObject*) {
        Log << QStringLiteral("Change:%1, tab %2").arg(P.ActivePage()->Caption()).arg(Bar->currentIndex());
    };
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(1).center());
    EXPECT_EQ(P.ActivePage(), A);
    EXPECT_EQ(Bar->currentIndex(), 0);
    Allow = true;
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(1).center());
    EXPECT_EQ(P.ActivePage(), B);
    EXPECT_TRUE(B->Visible());
    EXPECT_FALSE(A->Visible());
    EXPECT_EQ(Log, QStringList({QStringLiteral("Changing:A, tab 0"), QStringLiteral("Changing:A, tab 0"),
                                QStringLiteral("Change:B, tab 1")}));
    // Setting the page by code asks nobody.
    P.SetActivePageIndex(0);
    EXPECT_EQ(Log.size(), 3);
}

// Tabs are TabWidth wide at least; a caption that needs more widens its tab instead of being cut.
TEST(StdControls, PageControlTabsFitTheirCaptions)
{
    TPageControl P;
    P.SetTabWidth(60);
    for (const char* Caption : {"A", "A caption much longer than sixty pixels"}) {
        auto* Sheet = new TTabSheet(&P);
        Sheet->SetCaption(QLatin1String(Caption));
        Sheet->SetPageControl(&P);
    }
    P.SetBounds(0, 0, 600, 100);
    P.Show();
    auto* Bar = P.Widget()->findChild<QTabBar*>();
    ASSERT_NE(Bar, nullptr);
    EXPECT_GE(Bar->tabRect(0).width(), 60);
    EXPECT_LT(Bar->tabRect(0).width(), 100);
    EXPECT_GT(Bar->tabRect(1).width(), Bar->fontMetrics().horizontalAdvance(Bar->tabText(1)));
}

// A sheet lays its controls out in at least its least room: shown smaller, it scrolls them, and the controls that
// are aligned to it keep that room; shown larger, they take the whole sheet and nothing scrolls.
TEST(StdControls, ASheetSmallerThanItsLeastRoomScrolls)
{
    TForm F;
    F.SetBounds(0, 0, 600, 500);
    auto* P = new TPageControl(&F);
    P->SetParent(&F);
    auto* Sheet = new TTabSheet(&F);
    Sheet->SetPageControl(P);
    auto* Fill = new TButton(&F);
    Fill->SetParent(Sheet);
    Fill->SetAlign(alClient);
    Sheet->SetMinClientSize(QSize(300, 200));
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    auto* Area = qobject_cast<QScrollArea*>(Sheet->Widget());
    ASSERT_NE(Area, nullptr);
    const struct {
        QSize PageControl;
        bool Scrolls;
    } Cases[] = {{QSize(200, 120), true}, {QSize(500, 400), false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.PageControl.width());
        P->SetBounds(0, 0, C.PageControl.width(), C.PageControl.height());
        QCoreApplication::processEvents();
        EXPECT_GE(Fill->Width(), 300);
        EXPECT_GE(Fill->Height(), 200);
        EXPECT_EQ(Area->verticalScrollBar()->isVisible(), C.Scrolls);
        EXPECT_EQ(Area->horizontalScrollBar()->isVisible(), C.Scrolls);
        if (!C.Scrolls) {
            EXPECT_EQ(Fill->Widget()->size(), Area->viewport()->size());
        }
    }
}

TEST(StdControls, DroppedFilesArriveInOrderWithTheDropPoint)
{
    TForm F;
    auto* E = new TEdit(&F);
    E->SetParent(&F);
    E->SetAcceptDropFiles(true);
    QStringList Got;
    TPoint At;
    E->OnDropFiles = [&](TObject*, const QStringList& Files, const TPoint& P) {
        Got = Files;
        At = P;
    };
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/b.mdb")), QUrl::fromLocalFile(QStringLiteral("/data/a.mdb"))});
    QDragEnterEvent Enter(QPoint(5, 6), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(E->Widget(), &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Drop(QPointF(5, 6), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(E->Widget(), &Drop);
    EXPECT_EQ(Got, QStringList({QStringLiteral("/data/b.mdb"), QStringLiteral("/data/a.mdb")}));
    EXPECT_EQ(At, Point(5, 6));
}

TEST(StdControls, FocusEnterAndExit)
{
    QStringList Log;
    TForm F;
    auto* A = new TEdit(&F);
    A->SetParent(&F);
    auto* B = new TEdit(&F);
    B->SetParent(&F);
    B->SetTop(30);
    A->OnEnter = [&](TObject*) { Log << QStringLiteral("A.Enter"); };
    A->OnExit = [&](TObject*) { Log << QStringLiteral("A.Exit"); };
    B->OnEnter = [&](TObject*) { Log << QStringLiteral("B.Enter"); };
    F.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F.Widget()));
    A->SetFocus();
    QTest::keyClick(A->Widget(), Qt::Key_Tab);
    EXPECT_EQ(Log, QStringList({QStringLiteral("A.Enter"), QStringLiteral("A.Exit"), QStringLiteral("B.Enter")}));
    EXPECT_TRUE(B->Focused());
}

TEST(StdControls, ADyingFormCallsNoHandlers)
{
    int Entered = 0;
    auto* F = new TForm;
    auto* A = new TEdit(F);
    A->SetParent(F);
    auto* B = new TEdit(F);
    B->SetParent(F);
    B->OnEnter = [&](TObject*) { ++Entered; };
    F->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F->Widget()));
    A->SetFocus();
    ASSERT_TRUE(A->Focused());
    // Freeing A's parent moves the focus away from A while the form is half gone.
    delete F;
    EXPECT_EQ(Entered, 0);
}

TEST(StdControls, ButtonImageStandsLeftAndGreysWhenDisabledAndCaptionsWrap)
{
    TForm F;
    F.SetBounds(0, 0, 300, 200);
    TImageList Images;
    Images.SetSize(16, 16);
    QImage Red(16, 16, QImage::Format_ARGB32);
    Red.fill(qRgb(255, 0, 0));
    Images.AddImage(Red);
    auto* B = new TButton(&F);
    B->SetParent(&F);
    B->SetBounds(10, 10, 120, 40);
    B->SetCaption("Ok");
    B->SetImages(&Images);
    B->SetImageIndex(0);
    B->ImageMargins()->SetLeft(4);
    F.SetVisible(true);
    const QColor Image = B->Widget()->grab().toImage().pixelColor(4 + 8, 20);
    EXPECT_EQ(Image, QColor(255, 0, 0));
    B->SetEnabled(false);
    const QColor Grey = B->Widget()->grab().toImage().pixelColor(4 + 8, 20);
    EXPECT_NE(Grey, QColor(255, 0, 0));
    EXPECT_LT(std::abs(Grey.red() - Grey.green()), 40);

    // Rows of the caption's ink: one line, then two once the caption wraps.
    auto TextLines = [B] {
        const QImage Img = B->Widget()->grab().toImage();
        int Lines = 0;
        bool In = false;
        for (int y = 4; y < Img.height() - 4; ++y) {
            bool Ink = false;
            for (int x = 30; x < Img.width() - 6 && !Ink; ++x)
                Ink = Img.pixelColor(x, y).lightness() < 100;
            Lines += Ink && !In;
            In = Ink;
        }
        return Lines;
    };
    B->SetEnabled(true);
    B->SetImageIndex(-1);
    B->SetBounds(10, 10, 90, 50);
    B->SetCaption("Save and close the window");
    B->SetWordWrap(true);
    EXPECT_EQ(TextLines(), 2);
}
