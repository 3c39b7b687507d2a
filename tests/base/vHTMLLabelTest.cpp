/*
 * Tests the HTML label by laying captions out on a shown form and then measuring either the
 * label's size or the ink in a grabbed image. Links are driven with simulated mouse events and
 * checked against a shell stub that records each target it is asked to open. The helpers treat a
 * pixel with lightness below 200 as ink, or find the bounding box of the pixels close to a colour.
 * Each test builds its own label, so the only shared state is the shell service that the stub
 * installs and then removes.
 */
#include "base/vHTMLLabel.h"

#include "platform/shell/ShellService.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TRecordingShell : public TShellService {
public:
    // The stub installs itself as the shell service for its lifetime and puts the previous one
    // back when destroyed, so stubs must be destroyed in the reverse order of their creation.
    TRecordingShell() { FPrevious = SetShellService(this); }
    ~TRecordingShell() override { SetShellService(FPrevious); }
    bool OpenDocument(const QString& Target) override
    {
        Opened << Target;
        return Succeeds;
    }
    bool StartProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool PrintFile(const QString&) override { return false; }
    QString DefaultPrinter() override { return {}; }
    void SetDefaultPrinter(const QString&) override {}
    QStringList Opened;
    bool Succeeds = true;

private:
    TShellService* FPrevious = nullptr;
};

struct TLabelOnForm {
    TForm Form;
    TvHTMLLabel* Label;
    explicit TLabelOnForm(const QString& Caption, int Width = 300, bool Wrap = false)
    {
        Form.SetBounds(0, 0, 400, 300);
        Label = new TvHTMLLabel(&Form);
        Label->SetParent(&Form);
        Label->SetWordWrap(Wrap);
        Label->SetAutoSize(true);
        // With AutoSize on, the tests read the label's size after SetCaption as the caption's
        // measured size; with word wrap, the width given here is kept, as WordWrapAtTheLabelWidth
        // expects.
        Label->SetBounds(0, 0, Width, 20);
        // A white background and black text make lightness below 200 a dependable sign of text.
        Label->SetColor(clWhite);
        Label->Font()->SetColor(clBlack);
        Label->SetCaption(Caption);
        Form.SetVisible(true);
    }
    QImage Render()
    {
        return Label->Widget()->grab().toImage();
    }
};

// The columns that hold ink of the given colour (or, with clNone, anything not white).
int InkWidth(const QImage& Img)
{
    // Scans column by column and stops each column at its first dark pixel. First keeps the
    // leftmost dark column and Last the rightmost, so ink in columns 5 and 40 gives 36, and a
    // blank image gives 0.
    int First = -1, Last = -1;
    for (int x = 0; x < Img.width(); ++x)
        for (int y = 0; y < Img.height(); ++y)
            if (Img.pixelColor(x, y).lightness() < 200) {
                if (First < 0)
                    First = x;
                Last = x;
                break;
            }
    return First < 0 ? 0 : Last - First + 1;
}

int InkRows(const QImage& Img)
{
    // Counts bands of consecutive rows that hold a dark pixel, so an empty line between two text
    // lines adds no row: ink in rows 2-10 and 20-28 gives 2.
    int Rows = 0;
    bool In = false;
    for (int y = 0; y < Img.height(); ++y) {
        bool Ink = false;
        for (int x = 0; x < Img.width() && !Ink; ++x)
            Ink = Img.pixelColor(x, y).lightness() < 200;
        if (Ink && !In)
            ++Rows;
        In = Ink;
    }
    return Rows;
}

// The bounding box of the pixels close to Color.
QRect InkOf(const QImage& Img, const QColor& Color, int Tolerance = 60)
{
    QRect Box;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x) {
            const QColor P = Img.pixelColor(x, y);
            // The distance is the sum of the absolute channel differences. The box grows by union
            // with each matching 1x1 rect and stays empty when nothing matches.
            if (std::abs(P.red() - Color.red()) + std::abs(P.green() - Color.green()) +
                    std::abs(P.blue() - Color.blue()) < Tolerance)
                Box |= QRect(x, y, 1, 1);
        }
    return Box;
}

QColor Rgb(TColor C)
{
    // System colours such as clBtnShadow are resolved to RGB first, so that they compare equal to
    // grabbed pixels.
    return ColorToQColor(ColorToRGB(C));
}

} // namespace

TEST(vHTMLLabel, BoldAndBigWidenTheText)
{
    // The empty italic pair gives the plain caption a tag, so all three captions go through the
    // tagged layout.
    TLabelOnForm Plain("<I></I>Sample text");
    TLabelOnForm Bold("<B>Sample text</B>");
    TLabelOnForm Big("<BIG>Sample text</BIG>");
    EXPECT_GT(Bold.Label->Width(), Plain.Label->Width());
    EXPECT_GT(Big.Label->Width(), Plain.Label->Width());
    EXPECT_GT(Big.Label->Height(), Plain.Label->Height());
    EXPECT_GT(InkWidth(Bold.Render()), InkWidth(Plain.Render()));
}

TEST(vHTMLLabel, LineBreaksAndEmptyLines)
{
    TLabelOnForm One("<B>a</B>");
    TLabelOnForm Two("<B>a</B><BR>b");
    TLabelOnForm Three("<B>a</B><BR><BR>b");
    // One line is the single-line height less 2. With H = 14, two lines give 30 and three give 44;
    // the empty line counts in the height but not in the ink rows.
    const int H = One.Label->Height() - 2;
    EXPECT_EQ(Two.Label->Height(), 2 * H + 2);
    EXPECT_EQ(Three.Label->Height(), 3 * H + 2);
    EXPECT_EQ(InkRows(Two.Render()), 2);
    EXPECT_EQ(InkRows(Three.Render()), 2);
}

TEST(vHTMLLabel, WordWrapAtTheLabelWidth)
{
    TLabelOnForm L("<B>one two three four five six seven eight</B>", 80, true);
    EXPECT_EQ(L.Label->Width(), 80);
    EXPECT_GE(InkRows(L.Render()), 3);
    EXPECT_LE(InkWidth(L.Render()), 80);
}

TEST(vHTMLLabel, ALongWordIsCutAtTheEdgeOrMovesWhole)
{
    TLabelOnForm Alone("<B>Supercalifragilistic</B>", 60, true);
    // A word wider than the 60-pixel label must take at least two ink rows. At 400 pixels, the
    // caption with a long word after a short one is expected on a single row.
    EXPECT_GE(InkRows(Alone.Render()), 2);
    TLabelOnForm After("<B>a Supercalifragilisticexpialidocious</B>", 400, true);
    EXPECT_EQ(InkRows(After.Render()), 1);
}

TEST(vHTMLLabel, ManyLinesAreAllDrawn)
{
    QString Text = "<B>x</B>";
    // That makes 301 lines, the first x plus 300 more after each <BR>, so the height must be 301
    // line heights plus the 2-pixel margin.
    for (int i = 0; i < 300; ++i)
        Text += "<BR>x";
    TLabelOnForm L(Text);
    TLabelOnForm One("<B>x</B>");
    EXPECT_EQ(L.Label->Height(), 301 * (One.Label->Height() - 2) + 2);
}

TEST(vHTMLLabel, ColoursFromHexNamesAndUnknownNames)
{
    // While this service exists, any message box raised during painting is recorded in Shown,
    // which must be empty at the end.
    TScriptedDialogService Dlg; // a colour must never make the paint report an error
    struct TCase {
        QString Tag;
        QColor Expected;
    };
    const TCase Cases[] = {{"<COLOR=#FF0000>", QColor(255, 0, 0)}, {"<COLOR=navy>", QColor(0, 0, 128)},
                           {"<COLOR=nosuch>", QColor(0, 0, 0)}, {"<COLOR=#GG0000>", QColor(0, 0, 0)},
                           {"<COLOR=#>", QColor(0, 0, 0)}};
    for (const TCase& C : Cases) {
        TLabelOnForm L(C.Tag + "<BIG><B>MMMM</B></BIG>");
        const QImage Img = L.Render();
        bool Found = false;
        // BIG and B make the strokes thick enough to hold pixels of the exact colour and not just
        // blended edges; unknown names and bad hex are expected to fall back to the black font
        // colour.
        for (int x = 0; x < Img.width() && !Found; ++x)
            for (int y = 0; y < Img.height() && !Found; ++y)
                Found = Img.pixelColor(x, y) == C.Expected;
        EXPECT_TRUE(Found) << C.Tag.toStdString();
    }
    EXPECT_TRUE(Dlg.Shown().empty());
}

TEST(vHTMLLabel, LinksAnswerTheMouse)
{
    TRecordingShell Shell;
    TLabelOnForm L("go <A HREF=https://example.org/a>here</A> or <A help>help</A>");
    // The anchors are read after a render, which records each one with its rectangle.
    L.Render();
    ASSERT_EQ(L.Label->Anchors().size(), 2u);
    const TAnchorInfo& Href = *L.Label->Anchors()[0];
    EXPECT_EQ(Href.LinkType, QStringLiteral("HREF"));
    EXPECT_EQ(Href.LinkName, QStringLiteral("https://example.org/a"));
    QString Clicked;
    L.Label->OnAnchorClick = [&Clicked](TObject*, const QString& Name) { Clicked = Name; };

    const QPoint InHref((Href.Rect.Left + Href.Rect.Right) / 2, (Href.Rect.Top + Href.Rect.Bottom) / 2);
    QTest::mouseMove(L.Label->Widget(), InHref);
    // Hovering sets ActiveAnchor to the index of the anchor under the mouse; moving to (1,1),
    // outside both anchors, resets it to -1 further down.
    EXPECT_EQ(L.Label->ActiveAnchor(), 0);
    QTest::mouseClick(L.Label->Widget(), Qt::LeftButton, {}, InHref);
    EXPECT_EQ(Shell.Opened, QStringList {"https://example.org/a"});
    // An HREF link goes to the shell and not to OnAnchorClick. The other link does the reverse,
    // which Opened staying at size 1 confirms.
    EXPECT_TRUE(Clicked.isEmpty());

    const TRect& HelpR = L.Label->Anchors()[1]->Rect;
    const QPoint InHelp((HelpR.Left + HelpR.Right) / 2, (HelpR.Top + HelpR.Bottom) / 2);
    QTest::mouseMove(L.Label->Widget(), InHelp);
    QTest::mouseClick(L.Label->Widget(), Qt::LeftButton, {}, InHelp);
    EXPECT_EQ(Clicked, QStringLiteral("help"));
    EXPECT_EQ(Shell.Opened.size(), 1);

    QTest::mouseMove(L.Label->Widget(), QPoint(1, 1));
    EXPECT_EQ(L.Label->ActiveAnchor(), -1);
}

TEST(vHTMLLabel, AWrappedLinkIsRecordedOnEachLine)
{
    TLabelOnForm L("<A x>alpha beta gamma delta epsilon</A>", 70, true);
    L.Render();
    // A link that wraps over several lines gets one anchor per line, and every one carries the
    // same name.
    EXPECT_GE(L.Label->Anchors().size(), 2u);
    for (const auto& A : L.Label->Anchors())
        EXPECT_EQ(A->LinkName, QStringLiteral("x"));
}

TEST(vHTMLLabel, SimpleTextShowsTagsAndUnknownTagsAreText)
{
    TLabelOnForm Tagged("<B>ab</B>");
    TLabelOnForm Simple("<B>ab</B>");
    Simple.Label->SetCaptionSimpleText(true);
    // In simple-text mode the tags are shown and a trailing space is added, so this label must
    // come out wider than the rendered bold ab.
    Simple.Label->SetCaption("<B>ab</B> ");
    EXPECT_GT(Simple.Label->Width(), Tagged.Label->Width());
    // An unknown tag is drawn as text, so it leaves ink.
    TLabelOnForm Unknown("<X>");
    EXPECT_GT(InkWidth(Unknown.Render()), 0);
    // No tag acts in simple text: a line break or a variable is shown as written.
    Simple.Label->OnGetParameter = [](TObject*, QString& P) { P = "value"; };
    Simple.Label->SetCaption("a<BR>b<VAR>v</VAR>");
    EXPECT_EQ(InkRows(Simple.Render()), 1);
    // The width equals the raw string's text width, which shows that no tag was acted on and that
    // OnGetParameter was not used.
    EXPECT_EQ(Simple.Label->Width(), Simple.Label->Canvas()->TextWidth("a<BR>b<VAR>v</VAR>"));
}

TEST(vHTMLLabel, VariablesAndTabGrid)
{
    TLabelOnForm L("");
    // The width must equal that of the caption Hi Ann, so the value's leading <VAR> must neither
    // add width nor start a second lookup, which would give ?.
    L.Label->OnGetParameter = [](TObject*, QString& P) { P = P == "name" ? "<VAR>Ann" : "?"; };
    L.Label->SetCaption("<B>Hi <VAR>name</VAR></B>");
    TLabelOnForm Ref("<B>Hi Ann</B>");
    EXPECT_EQ(L.Label->Width(), Ref.Label->Width());
    // A grid width of 0 is raised to 1.
    L.Label->SetTabGridWidth(0);
    EXPECT_EQ(L.Label->TabGridWidth(), 1);
}

TEST(vURLLabel, ClickOpensTheCommandThroughTheShell)
{
    TRecordingShell Shell;
    TForm Form;
    auto* U = new TvURLLabel(&Form);
    U->SetParent(&Form);
    U->SetCaption("Site");
    U->SetURLCommand("https://example.org");
    Form.SetVisible(true);
    // (2,2) lies inside the label, and the click hands the URL command to the shell, not the
    // caption.
    QTest::mouseClick(U->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Shell.Opened, QStringList {"https://example.org"});
}

TEST(vHTMLLabel, BeveledFrameIsShadowAboveAndLeftHighlightBelowAndRight)
{
    TLabelOnForm L("<B>framed</B>");
    L.Label->SetShowBeveled(true);
    const QImage Img = L.Render();
    const int W = Img.width(), H = Img.height();
    // In the bevel, the left and top edges are the shadow colour and the right and bottom edges
    // the highlight, while the inside at (1,1) keeps the white background.
    EXPECT_EQ(Img.pixelColor(0, H / 2), Rgb(clBtnShadow));
    EXPECT_EQ(Img.pixelColor(W / 2, 0), Rgb(clBtnShadow));
    EXPECT_EQ(Img.pixelColor(W - 1, H / 2), Rgb(clBtnHighlight));
    EXPECT_EQ(Img.pixelColor(W / 2, H - 1), Rgb(clBtnHighlight));
    EXPECT_EQ(Img.pixelColor(1, 1), QColor(Qt::white));
}

TEST(vHTMLLabel, Text3DDrawsAShadowCopyOffsetByItsSize)
{
    TLabelOnForm L("<BIG><B>Shadow</B></BIG>");
    L.Label->SetShowText3D(true);
    L.Label->SetShadowColor(clRed);
    L.Label->SetShadowSize(3);
    // Room beyond the text's own size, so that the label's edge does not cut the shadow.
    L.Label->SetAutoSize(false);
    L.Label->SetBounds(0, 0, L.Label->Width() + 20, L.Label->Height() + 20);
    const QImage Img = L.Render();
    const QRect Text = InkOf(Img, Qt::black);
    const QRect Shadow = InkOf(Img, Qt::red);
    ASSERT_FALSE(Text.isEmpty());
    ASSERT_FALSE(Shadow.isEmpty());
    // Comparing the right and bottom edges measures the offset: a shadow size of 3 puts the red
    // copy 3 pixels right of and 3 pixels below the black text.
    EXPECT_EQ(Shadow.right(), Text.right() + 3);
    EXPECT_EQ(Shadow.bottom(), Text.bottom() + 3);
}

TEST(vHTMLLabel, ALinkWithAShadowIsRecordedOnceAndTurnsHot)
{
    TLabelOnForm L("<BIG><A x>link</A></BIG>");
    L.Label->SetShowText3D(true);
    L.Render();
    // Text3D draws the text twice, yet only one anchor is expected.
    ASSERT_EQ(L.Label->Anchors().size(), 1u);
    const TRect& R = L.Label->Anchors()[0]->Rect;
    QTest::mouseMove(L.Label->Widget(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(L.Label->ActiveAnchor(), 0);
    EXPECT_FALSE(InkOf(L.Render(), Rgb(clHotLight)).isEmpty());
}

TEST(vHTMLLabel, ADisabledLabelIsDrawnInShadowOverHighlight)
{
    // The centre of the pixels of one colour.
    auto Centre = [](const QImage& Img, const QColor& C) {
        QPointF Sum;
        int N = 0;
        for (int y = 0; y < Img.height(); ++y)
            for (int x = 0; x < Img.width(); ++x)
                if (const QColor P = Img.pixelColor(x, y);
                    std::abs(P.red() - C.red()) + std::abs(P.green() - C.green()) + std::abs(P.blue() - C.blue()) < 40) {
                    Sum += QPointF(x, y);
                    ++N;
                }
        // Pixels within a summed channel distance of 40 are averaged; when nothing matches the
        // result is (-1,-1), which the asserts below catch.
        return N ? Sum / N : QPointF(-1, -1);
    };
    // Tagged text takes the label's own drawing, plain text the standard label's; both look alike.
    for (const QString& Caption : {QStringLiteral("<BIG><B>Off</B></BIG>"), QStringLiteral("Off")}) {
        SCOPED_TRACE(Caption.toStdString());
        TLabelOnForm L(Caption);
        // On red, the edges that blend into the background are told apart from the two greys.
        L.Label->SetColor(clRed);
        L.Label->SetEnabled(false);
        const QImage Img = L.Render();
        EXPECT_TRUE(InkOf(Img, Qt::black).isEmpty());
        const QPointF Shadow = Centre(Img, Rgb(clBtnShadow));
        const QPointF Light = Centre(Img, Rgb(clBtnHighlight));
        ASSERT_GE(Shadow.x(), 0);
        ASSERT_GE(Light.x(), 0);
        // The highlight copy lies one pixel right and down, under the shadow-coloured text.
        EXPECT_GT(Light.x(), Shadow.x());
        EXPECT_GT(Light.y(), Shadow.y());
    }
}

TEST(vHTMLLabel, ALoadedLabelWithoutHintShowsItsCutCaptionAsHint)
{
    TForm Form;
    // The form text sets a Hint only on Own. Plain has none, so it gets a hint made from its
    // caption when that caption is cut.
    ReadFormText(&Form,
                 "object F: TForm\n"
                 "  object Plain: TvHTMLLabel\n    AutoSize = False\n    Width = 40\n  end\n"
                 "  object Own: TvHTMLLabel\n    AutoSize = False\n    Width = 40\n    Hint = 'mine'\n  end\n"
                 "end\n",
                 "hint.form", TFormBindings());
    auto* Plain = Form.findChild<TvHTMLLabel*>("Plain");
    auto* Own = Form.findChild<TvHTMLLabel*>("Own");
    ASSERT_TRUE(Plain && Own);
    Form.SetBounds(0, 0, 200, 100);
    Form.SetVisible(true);
    const QString Long = "a caption far wider than the label";
    Plain->SetCaption(Long);
    Own->SetCaption(Long);
    // The hint is set during painting, so each label is grabbed before its Hint is read; a caption
    // that fits clears the hint again.
    Plain->Widget()->grab();
    Own->Widget()->grab();
    EXPECT_EQ(Plain->Hint(), Long);
    EXPECT_EQ(Own->Hint(), QStringLiteral("mine"));
    Plain->SetCaption("ok");
    Plain->Widget()->grab();
    EXPECT_EQ(Plain->Hint(), QString());
}

TEST(vHTMLLabel, ALinkThatCannotBeOpenedIsReported)
{
    TRecordingShell Shell;
    Shell.Succeeds = false;
    TScriptedDialogService Dlg;
    TLabelOnForm L("<A HREF=/no/such.txt>file</A>");
    L.Render();
    ASSERT_EQ(L.Label->Anchors().size(), 1u);
    const TRect& R = L.Label->Anchors()[0]->Rect;
    const QPoint In((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    QTest::mouseMove(L.Label->Widget(), In);
    QTest::mouseClick(L.Label->Widget(), Qt::LeftButton, {}, In);
    EXPECT_EQ(Shell.Opened, QStringList {"/no/such.txt"});
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    // A failed open gives exactly one error message, and it quotes the target.
    EXPECT_EQ(Dlg.Shown()[0].Text, QStringLiteral("Cannot open file \"/no/such.txt\"."));
}
