/*
 * Tests the extended memo in two layers. HighlightPieces, which turns lines and THighlightRules
 * into coloured pieces, is checked directly. TvMemoEx is checked on a live form for its highlight
 * formats, search, context menu, word wrap, page-break guides, saving and loading, and very large
 * texts. Spans and TMemoForm::Formats reduce pieces and the editor's extra selections to short
 * strings so each expectation fits on one line. Dialogs go through TScriptedDialogService, which
 * supplies file names or answers and records every message shown.
 */
#include "controls/vImprovedComps_MemoEx.h"

#include "support/SaveFaults.h"
#include "support/SaveShot.h"

#include "base/vpictool.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A missing or unreadable file gives empty bytes.
QByteArray FileBytes(const QString& FileName)
{
    QFile F(FileName);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A piece as "line:pos+length" (1-based), for short expectations.
QStringList Spans(const std::vector<THighlightPiece>& Pieces)
{
    QStringList S;
    for (const THighlightPiece& P : Pieces)
        S << QStringLiteral("%1:%2+%3").arg(P.Line).arg(P.Pos).arg(P.Length);
    return S;
}

struct TMemoForm {
    TForm F;
    TvMemoEx* M;

    // The form is shown and exposed before any test uses it, so layout and viewport sizes are
    // real.
    TMemoForm()
    {
        F.SetBounds(0, 0, 500, 300);
        M = new TvMemoEx(&F);
        M->SetParent(&F);
        M->SetBounds(10, 10, 460, 260);
        F.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
    }
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(M->Widget()); }
    // The highlighted stretches of the text with their colours, as the memo's formats hold them.
    QStringList Formats() const
    {
        QStringList S;
        for (const QTextEdit::ExtraSelection& X : Edit()->extraSelections())
            S << QStringLiteral("%1[%2]%3/%4")
                     .arg(X.cursor.selectionStart())
                     .arg(X.cursor.selectedText())
                     .arg(X.format.hasProperty(QTextFormat::ForegroundBrush) ? X.format.foreground().color().name()
                                                                             : QStringLiteral("own"))
                     .arg(X.format.hasProperty(QTextFormat::BackgroundBrush) ? X.format.background().color().name()
                                                                             : QStringLiteral("none"));
        return S;
    }
};

} // namespace

TEST(TvMemoExHighlight, WordsCaseWholeWordsAndOverlaps)
{
    struct TCase {
        const char* Name;
        QStringList Lines;
        QStringList Words;
        bool Whole;
        QStringList Expected;
    };
    // Words match in any case. With whole words, a match needs a delimiter or a line edge on both
    // sides; the underscore counts as one, so x_select matches at 12 while selection does not.
    // Matches may overlap, as aa does in aaaa at 1, 2 and 3. Pieces come grouped by word in the
    // rules' order, not by position.
    const TCase Cases[] = {
        {"any case", {"select * from Selected"}, {"SELECT"}, false, {"0:1+6", "0:15+6"}},
        {"whole words", {"select * from Selected"}, {"SELECT"}, true, {"0:1+6"}},
        {"delimiters", {"(select),x_select;selection=select."}, {"select"}, true,
         {"0:2+6", "0:12+6", "0:29+6"}},
        {"overlapping", {"aaaa"}, {"aa"}, false, {"0:1+2", "0:2+2", "0:3+2"}},
        {"letters beyond ASCII", {"Číslo ČÍSLO čÍslo"}, {"číslo"}, false, {"0:1+5", "0:7+5", "0:13+5"}},
        {"every line", {"a x", "x", "", "xx"}, {"x"}, false, {"0:3+1", "1:1+1", "3:1+1", "3:2+1"}},
        {"an empty word matches nothing", {"abc"}, {"", "\tclRed"}, false, {}},
        {"two words, in list order", {"ab"}, {"b", "a"}, false, {"0:2+1", "0:1+1"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        THighlightRules R;
        R.Words = C.Words;
        R.WholeWords = C.Whole;
        EXPECT_EQ(Spans(HighlightPieces(C.Lines, R)), C.Expected);
    }
}

TEST(TvMemoExHighlight, RangesAcrossLinesAndToTheLineEnd)
{
    struct TCase {
        const char* Name;
        QStringList Lines;
        QString From, To;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"comment over three lines", {"x /* a", "b c", "d */ e"}, "/*", "*/", {"0:3+4", "1:1+3", "2:1+4"}},
        {"end at the start of a continued line", {"/* a", "*/ b"}, "/*", "*/", {"0:1+4", "1:1+2"}},
        {"a second comment right after the first", {"/*a*//*b*/"}, "/*", "*/", {"0:1+5", "0:6+5"}},
        {"one character between", {"/*a*/ /*b*/"}, "/*", "*/", {"0:1+5", "0:7+5"}},
        {"markers in any case", {"BEGIN x end y"}, "begin", "END", {"0:1+11"}},
        {"same start and end", {"'a''b' c"}, "'", "'", {"0:1+3", "0:4+3"}},
        {"no end: to the end, and on", {"x -- a", "b"}, "--", "++", {"0:3+4", "1:1+1"}},
        {"an empty line inside keeps the range", {"/* a", "", "b */"}, "/*", "*/", {"0:1+4", "2:1+4"}},
        {"an empty marker matches nothing", {"a -- b"}, "", "*/", {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        THighlightRules R;
        R.FromStr = C.From;
        R.ToStr = C.To;
        EXPECT_EQ(Spans(HighlightPieces(C.Lines, R)), C.Expected);
    }

    // "#EOL#" closes every range at its line's end; "#9" stands for a TAB.
    THighlightRules R;
    R.FromToEx = {"--\t#EOL#\tGray", "#9\t;"};
    EXPECT_EQ(Spans(HighlightPieces({"a -- b", "c", "x\ty;z"}, R)), QStringList({"0:3+4", "2:2+3"}));
}

TEST(TvMemoExHighlight, ColourFields)
{
    THighlightRules R;
    R.FontColor = clNavy;
    R.BrushColor = clYellow;
    R.MemoFontColor = clMaroon;
    // The fields after a word are the font and the brush colour. A missing field takes FontColor
    // or BrushColor, "-" as font takes MemoFontColor, and "-" as brush gives clNone. A colour may
    // be a name or a $ hex value, and an unknown name goes through NameToColor as it stands.
    R.Words = {"a", "b\tRed\t$00FF00", "c\t-\t-", "d\t\tAqua", "e\tno such colour"};
    const std::vector<THighlightPiece> P = HighlightPieces({"a b c d e"}, R);
    ASSERT_EQ(P.size(), 5u);
    EXPECT_EQ(std::make_pair(P[0].FontColor, P[0].BrushColor), std::make_pair(clNavy, clYellow));
    EXPECT_EQ(std::make_pair(P[1].FontColor, P[1].BrushColor), std::make_pair(clRed, TColor(0x00FF00)));
    EXPECT_EQ(std::make_pair(P[2].FontColor, P[2].BrushColor), std::make_pair(clMaroon, clNone));
    EXPECT_EQ(std::make_pair(P[3].FontColor, P[3].BrushColor), std::make_pair(clNavy, clAqua));
    EXPECT_EQ(P[4].FontColor, NameToColor(QStringLiteral("no such colour")));
}

TEST(TvMemoEx, HighlightsTheVisibleLinesThroughItsFormats)
{
    TMemoForm T;
    T.M->SetHighlightedBrushColor(clYellow);
    T.M->SetHighlightFromStr(QStringLiteral("/*"));
    T.M->SetHighlightToStr(QStringLiteral("*/"));
    T.M->HighlightWords()->Add(QStringLiteral("select\tRed\t-"));
    T.M->SetHighlightWholeWords(true);
    // The comment starts at offset 16 and its second line at 24, since the document joins lines
    // with one break. "selected" is not a whole word and stays plain. Range formats come before
    // word formats.
    T.M->Lines()->SetText(QStringLiteral("select x from t /* note\r\nstill */ selected"));
    EXPECT_EQ(T.Formats(), QStringList({"16[/* note]#000000/#ffff00", "24[still */]#000000/#ffff00",
                                        "0[select]#ff0000/none"}));

    // Typing changes them at once.
    T.M->SetFocus();
    QTest::keyClick(T.M->Widget(), Qt::Key_End, Qt::ControlModifier);
    // The typed SELECT sits at 42: the old text's 41 characters plus the space.
    QTest::keyClicks(T.M->Widget(), QStringLiteral(" SELECT"));
    EXPECT_EQ(T.Formats().size(), 4);
    EXPECT_EQ(T.Formats().last(), QStringLiteral("42[SELECT]#ff0000/none"));

    // Lines scrolled out of sight lose theirs.
    QStringList Many;
    for (int i = 0; i < 200; ++i)
        Many << QStringLiteral("line %1 select").arg(i);
    // Each of the 200 lines holds one select, so the number of formats counts the lines in sight.
    T.M->Lines()->SetStringList(Many);
    const int Visible = static_cast<int>(T.Formats().size());
    EXPECT_GT(Visible, 5);
    EXPECT_LT(Visible, 40);
    const QString FirstShown = T.Edit()->extraSelections().value(0).cursor.selectedText();
    EXPECT_EQ(FirstShown, QStringLiteral("select"));
    T.Edit()->verticalScrollBar()->setValue(100);
    const int Line100 = static_cast<int>(Many.mid(0, 100).join(u'\n').size()) + 1;
    QTRY_VERIFY(!T.Edit()->extraSelections().isEmpty()
                && T.Edit()->extraSelections().value(0).cursor.selectionStart() >= Line100);
    EXPECT_LT(T.Edit()->extraSelections().size(), 40);
}

TEST(TvMemoEx, HighlightsOnlyTheLinesWhoseWholeHeightIsInSight)
{
    TMemoForm T;
    T.M->HighlightWords()->Add(QStringLiteral("select"));
    QStringList Many;
    for (int i = 0; i < 40; ++i)
        Many << QStringLiteral("select %1").arg(i);
    T.M->Lines()->SetStringList(Many);
    QPlainTextEdit* E = T.Edit();
    // Where a line stands in the text area: its top and its bottom (exclusive).
    const auto Place = [E](const QTextBlock& B) {
        const QRect R = E->cursorRect(QTextCursor(B));
        return std::make_pair(R.top(), R.top() + R.height());
    };
    const QTextBlock First = E->document()->firstBlock();
    const int Top = Place(First).first;
    const int Spacing = Place(First.next()).first - Top;
    const int Frame = E->height() - E->viewport()->height();
    // Each line shown highlighted is wholly in sight, and the line below the last of them is partly so.
    const auto Check = [&](int Lines, const char* When) {
        QCoreApplication::processEvents();
        const int Height = E->viewport()->height();
        const QList<QTextEdit::ExtraSelection> Shown = E->extraSelections();
        ASSERT_EQ(Shown.size(), Lines) << When;
        for (const QTextEdit::ExtraSelection& X : Shown)
            EXPECT_LE(Place(X.cursor.block()).second, Height) << When << " " << X.cursor.block().text().toStdString();
        const QTextBlock Next = Shown.last().cursor.block().next();
        ASSERT_TRUE(Next.isValid()) << When;
        EXPECT_LT(Place(Next).first, Height) << When;
    };
    // Five and a half lines in sight.
    T.M->SetHeight(Frame + Top + 5 * Spacing + Spacing / 2);
    Check(5, "made smaller");
    T.M->SetFocus();
    QTest::keyClick(T.M->Widget(), Qt::Key_Home, Qt::ControlModifier);
    // Moving down twelve lines scrolls the view, and the count must stay five there.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(T.M->Widget(), Qt::Key_Down);
    Check(5, "scrolled down");
    SaveShot(T.F.Widget()->grab().toImage(), QStringLiteral("memo_partly_visible_line"));
    // Two more spacings bring two more whole lines into sight.
    T.M->SetHeight(T.M->Height() + 2 * Spacing);
    Check(7, "made taller");
}

TEST(TvMemoEx, SearchSelectsEachHitAndSaysWhenThereIsNone)
{
    TScriptedDialogService Dialogs;
    TMemoForm T;
    T.M->SetText(QStringLiteral("ab AB\r\nab"));
    // With the last argument true, case is ignored, so b is found at 1 and then B at 4.
    EXPECT_TRUE(T.M->SearchText(QStringLiteral("b"), true, true));
    EXPECT_EQ(T.M->SelStart(), 1);
    EXPECT_EQ(T.M->SelLength(), 1);
    EXPECT_TRUE(T.M->SearchNext());
    EXPECT_EQ(T.M->SelStart(), 4);
    EXPECT_TRUE(T.M->SearchNext());
    EXPECT_EQ(T.M->SelStart(), 8); // the line break counts two characters
    // Past the last hit the search fails, shows one Not found. message titled Find and keeps the
    // last selection.
    EXPECT_FALSE(T.M->SearchNext());
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Text, QStringLiteral("Not found."));
    EXPECT_EQ(Dialogs.Shown()[0].Caption, QStringLiteral("Find"));
    EXPECT_EQ(T.M->SelStart(), 8);

    // With case: only the capitals.
    EXPECT_TRUE(T.M->SearchText(QStringLiteral("B"), true, false));
    EXPECT_EQ(T.M->SelStart(), 4);

    // No text: it is asked for; cancelling finds nothing and says nothing.
    Dialogs.Answer(mrCancel);
    // With no search text, a dialog asks for one. The scripted cancel makes the search return
    // false, and no Not found. message is shown, so only that dialog is added.
    EXPECT_FALSE(T.M->SearchText(QString(), true, true));
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
}

TEST(TvMemoEx, MenuOffersWhatCanBeDone)
{
    TScriptedDialogService Dialogs;
    TMemoForm T;
    // An empty clipboard and no selection leave cut, copy and paste disabled.
    QApplication::clipboard()->clear();
    T.M->SetText(QStringLiteral("some text"));
    TPopupMenu* Menu = T.M->SearchMenu();
    EXPECT_EQ(Menu->Name(), QStringLiteral("pmSearch"));
    EXPECT_EQ(T.M->PopupMenu(), Menu);
    auto Enabled = [&](int Tag) {
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (Menu->Items()->Items(i)->Tag() == Tag && !Menu->Items()->Items(i)->IsLine())
                return Menu->Items()->Items(i)->Enabled();
        ADD_FAILURE() << "no item " << Tag;
        return false;
    };
    // Opened by a real right click on the text.
    auto Open = [&] {
        QWidget* V = T.Edit()->viewport();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(20, 20), V->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(V, &Event);
        EXPECT_TRUE(Menu->Menu()->isVisible());
        Menu->Menu()->hide();
    };
    Open();
    EXPECT_FALSE(Enabled(2));  // cut
    EXPECT_FALSE(Enabled(3));  // copy
    EXPECT_FALSE(Enabled(4));  // paste
    EXPECT_FALSE(Enabled(12)); // find next
    EXPECT_TRUE(Enabled(13));  // font
    EXPECT_FALSE(Enabled(20)); // word wrap
    EXPECT_TRUE(Enabled(21));
    EXPECT_TRUE(Enabled(10));
    EXPECT_TRUE(Enabled(11));

    // Found text, a filled clipboard and moAllowWordWrap enable cut, paste, find next and word
    // wrap. With the options now holding only moAllowWordWrap, the font item and item 22 are off.
    T.M->SearchText(QStringLiteral("text"), true, true);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    T.M->SetOptionsEx(moAllowWordWrap);
    Open();
    EXPECT_TRUE(Enabled(2));
    EXPECT_TRUE(Enabled(4));
    EXPECT_TRUE(Enabled(12));
    EXPECT_FALSE(Enabled(13));
    EXPECT_TRUE(Enabled(20));
    EXPECT_FALSE(Enabled(22));
}

TEST(TvMemoEx, WordWrapKeepsOnlyTheScrollBarItNeeds)
{
    TMemoForm T;
    T.M->SetScrollBars(ssBoth);
    T.M->SetWordWrap(false);
    TMenuItem* Wrap = nullptr;
    for (int i = 0; i < T.M->SearchMenu()->Items()->Count(); ++i)
        if (T.M->SearchMenu()->Items()->Items(i)->Tag() == 20)
            Wrap = T.M->SearchMenu()->Items()->Items(i);
    ASSERT_NE(Wrap, nullptr);
    // Turning wrap on drops the horizontal bar, and turning it off brings back both bars.
    Wrap->Click();
    EXPECT_TRUE(T.M->WordWrap());
    EXPECT_EQ(T.M->ScrollBars(), ssVertical);
    Wrap->Click();
    EXPECT_FALSE(T.M->WordWrap());
    EXPECT_EQ(T.M->ScrollBars(), ssBoth);
}

TEST(TvMemoEx, PageBreakGuidesStandAtTheWidthOfTheirLetters)
{
    TMemoForm T;
    // Only 10 and 20 in this list give guides. The text, the negative number and 500 draw nothing.
    T.M->SetPageBreaksCharNumber(QStringLiteral("10;x;-3;500;20"));
    TCanvas* C = T.M->Canvas();
    C->StartRecording();
    static_cast<QPlainTextEdit*>(T.M->Widget())->viewport()->grab();
    C->StopRecording();
    C->SetFont(T.M->Font());
    QList<int> Xs;
    for (const TCanvasRecord& R : C->Records())
        if (R.Op == QLatin1String("LineTo"))
            Xs << R.Rect.Left;
    C->ClearRecords();
    const int W10 = C->TextWidth(QString(10, u'o')), W20 = C->TextWidth(QString(20, u'o'));
    // Each guide is two lines: one at the width of its count of o letters, one a pixel to the
    // right.
    EXPECT_EQ(Xs, QList<int>({W10, W10 + 1, W20, W20 + 1}));
}

TEST(TvMemoEx, SavesAndLoadsItsTextWithEveryCharacter)
{
    TScriptedDialogService Dialogs;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("note.txt"));
    TMemoForm T;
    T.M->SetText(QStringLiteral("Příliš žluťoučký kůň\r\n€ 12"));
    // Scripts the file dialog to answer File, then clicks each menu item with the given tag. Tag
    // 22 saves and tag 21 loads.
    auto Run = [&](TvMemoEx* M, int Tag) {
        TScriptedDialogService::TAnswer A;
        A.Files = {File};
        Dialogs.Answer(A);
        for (int i = 0; i < M->SearchMenu()->Items()->Count(); ++i)
            if (M->SearchMenu()->Items()->Items(i)->Tag() == Tag)
                M->SearchMenu()->Items()->Items(i)->Click();
    };
    Run(T.M, 22);
    TMemoForm Other;
    Run(Other.M, 21);
    // The Czech letters and the euro sign come back unchanged, split at the CRLF into two lines.
    EXPECT_EQ(Other.M->Lines()->ToStringList(), QStringList({"Příliš žluťoučký kůň", "€ 12"}));
}

// Texts whose layout or line lookups grow faster than their length: one line of three million characters and a
// million empty lines come in, show and come back whole; a text of words still wraps between its words.
TEST(TvMemoEx, HugeLinesAndManyLinesComeBackWhole)
{
    TMemoForm T;
    // There must be more than one line, and each visible line after the first must start right
    // after a space.
    const auto WrapsBetweenWords = [&] {
        const std::vector<TMemo::TDisplayLine> Lines = T.M->VisibleLines();
        bool Whole = Lines.size() > 1;
        for (size_t I = 1; I < Lines.size(); ++I)
            Whole = Whole && T.M->Text().at(Lines[I].Start - 1) == u' ';
        return Whole;
    };
    QString Words;
    for (int I = 0; I < 40; ++I)
        Words += QStringLiteral("word%1 ").arg(I);
    T.M->SetText(Words);
    EXPECT_TRUE(WrapsBetweenWords());

    const QString Long(3000000, u'x');
    T.M->SetText(Long);
    T.F.Repaint();
    SaveShot(T.F.Widget()->grab().toImage(), QStringLiteral("memo_huge_line"));
    EXPECT_EQ(T.M->Text(), Long);
    EXPECT_EQ(T.M->Lines()->Count(), 1);
    // Lines()->Text ends every line with CRLF, so the one long line comes back with a CRLF
    // appended.
    EXPECT_EQ(T.M->Lines()->Text(), Long + QStringLiteral("\r\n"));

    QString Empty;
    for (int I = 0; I < 1000000; ++I)
        Empty += QStringLiteral("\r\n");
    // A million CRLFs make a million empty lines, and both Text and Lines()->Text return them
    // unchanged.
    T.M->Lines()->SetText(Empty);
    T.F.Repaint();
    EXPECT_EQ(T.M->Lines()->Count(), 1000000);
    EXPECT_EQ(T.M->Lines()->Text(), Empty);
    EXPECT_EQ(T.M->Text(), Empty);

    // After the large texts, the words must again wrap between words.
    T.M->SetText(Words);
    EXPECT_TRUE(WrapsBetweenWords());
    SaveShot(T.F.Widget()->grab().toImage(), QStringLiteral("memo_words_after_huge_line"));
}

// A memo saved over a file, killed at every step of writing it: the file holds the old text or the new one, whole.
// A write that fails as on a full disk keeps the old file, and the user is told.
TEST(TvMemoEx, ASaveCutOffOrOnAFullDiskLeavesAWholeFile)
{
    TScriptedDialogService Dialogs;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("note.txt"));
    TMemoForm T;
    // Triggers the save item's action with the file dialog scripted to answer File.
    const auto Save = [&] {
        TScriptedDialogService::TAnswer A;
        A.Files = {File};
        Dialogs.Answer(A);
        for (int i = 0; i < T.M->SearchMenu()->Items()->Count(); ++i)
            if (T.M->SearchMenu()->Items()->Items(i)->Tag() == 22)
                T.M->SearchMenu()->Items()->Items(i)->Action()->trigger();
    };
    // The old file holds 20000 o letters, and each killed save tries to write 300000 n letters
    // over it.
    T.M->SetText(QString(20000, u'o'));
    Save();
    const QByteArray Old = FileBytes(File);
    T.M->SetText(QString(300000, u'n'));
    int Point = 1;
    // RunKilledAt runs Save and kills it at step Point, and each pass moves the kill one step
    // later until a run finishes. After each kill the file must hold the old bytes or the new text
    // plus CRLF, with no temporary files left. A changed file is reset to the old bytes before the
    // next pass.
    for (;; ++Point) {
        const TKillResult Result = RunKilledAt(Point, Save);
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        const QByteArray Now = FileBytes(File);
        EXPECT_TRUE(Now == Old || Now == QByteArray(300000, 'n') + "\r\n") << "cut off at step " << Point;
        EXPECT_TRUE(RemoveLeftTemporaries(File)) << "cut off at step " << Point;
        if (Result == TKillResult::Finished)
            break;
        if (Now != Old)
            SaveBytesToFile(File, Old);
    }
    // More than three kill points must have been tried before a save finished.
    EXPECT_GT(Point, 3);

    SaveBytesToFile(File, Old);
    const size_t Shown = Dialogs.Shown().size();
    {
        // A size limit of 100000 bytes is below the new text's 300002, so the write fails. The old
        // file must stay, and the one message must name the file.
        TFileSizeLimit Full(100000);
        Save();
    }
    EXPECT_EQ(FileBytes(File), Old);
    ASSERT_EQ(Dialogs.Shown().size(), Shown + 2) << "the file dialog and one message";
    EXPECT_TRUE(Dialogs.Shown().back().Text.contains(File)) << Dialogs.Shown().back().Text.toStdString();
}

TEST(TvMemoEx, ShowsItsHighlightsOnScreen)
{
    TMemoForm T;
    T.M->SetHighlightedBrushColor(clYellow);
    T.M->SetHighlightFromStr(QStringLiteral("/*"));
    T.M->SetHighlightToStr(QStringLiteral("*/"));
    T.M->HighlightWords()->SetStringList({QStringLiteral("select\tBlue\t-"), QStringLiteral("from\tBlue\t-"),
                                          QStringLiteral("where\tBlue\t-"), QStringLiteral("Orders\tWhite\tGreen")});
    T.M->HighlightFromToEx()->Add(QStringLiteral("--\t#EOL#\tGray\t-"));
    T.M->SetHighlightWholeWords(true);
    T.M->SetPageBreaksCharNumber(QStringLiteral("40"));
    T.M->Lines()->SetStringList({QStringLiteral("select Id, Name /* the customer"),
                                 QStringLiteral("   and the date */ , Created"),
                                 QStringLiteral("from Orders -- only this year"),
                                 QStringLiteral("where Created >= :Start")});
    const QImage I = T.M->Widget()->grab().toImage();
    SaveShot(I, QStringLiteral("memo_highlights"));
    // The ranges' yellow and the word's green are on screen.
    bool Yellow = false, Green = false;
    for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x) {
            const QRgb P = I.pixel(x, y);
            Yellow = Yellow || P == qRgb(255, 255, 0);
            Green = Green || P == qRgb(0, 128, 0);
        }
    EXPECT_TRUE(Yellow);
    EXPECT_TRUE(Green);
}
