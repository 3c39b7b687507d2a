/*
 * Checks the status window the report shows during a run. With the progress bar on, the
 * OnReportProcess handler reads the window's caption and bar at each record of a 25-row table. At
 * record 21 it posts a click on the window's link, which aborts the run. PostClick queues a press
 * and a release, so they are handled only when the run next processes events. A second test shows
 * that without the progress bar no status window appears.
 */
#include "RTFReport2TestSupport.h"

#include "base/vHTMLLabel.h"
#include "base/vdlg.h"
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

class RTFReport2Progress : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        std::vector<QVariantList> Rows;
        // 25 rows carry the scan past the caption updates at records 10 and 20.
        for (int i = 1; i <= 25; ++i)
            Rows.push_back({i});
        A = MakeTable(QStringLiteral("Many"), QStringLiteral("N INTEGER"), Rows);
    }

    TADOTable* A = nullptr;
};

// A click queued on a widget, handled when the run next lets messages through.
void PostClick(QWidget* W)
{
    // The click lands on the widget's centre, given in both local and global coordinates.
    const QPointF P(W->width() / 2.0, W->height() / 2.0);
    QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseButtonPress, P, W->mapToGlobal(P), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseButtonRelease, P, W->mapToGlobal(P), Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

} // namespace

TEST_F(RTFReport2Progress, StatusWindowShowsTheRecordsAndItsLinkAborts)
{
    Report->SetShowProgressBar(true);
    QStringList Captions;
    int Position = -1;
    bool Clicked = false;
    Report->OnReportProcess = [&](TObject*, int RecNbr, bool&) {
        TForm* F = StatusForm();
        ASSERT_NE(F, nullptr);
        // Only changes of the caption are kept, so Captions lists each new text in order.
        const QString Caption = F->findChildren<TvHTMLLabel*>().at(0)->Caption();
        if (Captions.isEmpty() || Captions.last() != Caption)
            Captions << Caption;
        // The bar as the passes at record 20 left it.
        if (RecNbr == 21 && !Clicked) {
            Position = F->Widget()->findChild<QProgressBar*>()->value();
            PostClick(F->findChildren<TvURLLabel*>().at(0)->Widget());
            // Clicked keeps a second click from being posted if record 21 is seen again.
            Clicked = true;
        }
    };
    EXPECT_EQ(ErrorOf(QStringLiteral("\\\\scan(A)\\\\x\\\\endscan(A)\\\\"), {A}).toStdString(), "Action aborted.");
    EXPECT_EQ(StatusForm(), nullptr);
    ASSERT_GE(Captions.size(), 3);
    EXPECT_EQ(Captions.at(0).toStdString(), "Creating of report...");
    // The caption gains a line with the record count at each tenth record, separated by \r.
    EXPECT_EQ(Captions.at(1).toStdString(), "Creating of report...\rrecord 10");
    EXPECT_EQ(Captions.at(2).toStdString(), "Creating of report...\rrecord 20");
    // Eighteen steps over the 25 records of A: the move to the first record is no step.
    EXPECT_EQ(Position, 72);
}

TEST_F(RTFReport2Progress, WithoutTheProgressBarNoStatusWindowIsShown)
{
    bool Shown = false;
    // Shown stays true once the window exists at any record; the scan still yields 25 characters,
    // one x per record.
    Report->OnReportProcess = [&Shown](TObject*, int, bool&) { Shown = Shown || StatusForm() != nullptr; };
    EXPECT_EQ(Expand(QStringLiteral("\\\\scan(A)\\\\x\\\\endscan(A)\\\\"), {A}).size(), 25);
    EXPECT_FALSE(Shown);
}
