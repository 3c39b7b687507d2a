/*
 * Tests the data-aware memo and its extended variant on a Notes table beside the fixture's parts.
 * It covers the markup function FormatMemoText, showing, editing and posting text, the search and
 * format menus, the format keys, the buttons on the top edge, the separate edit window and loading
 * from a form description. Memos are made by MakeMemo before StartNotes opens the table and starts
 * the fixture, and posted text is checked through a separate query. A scripted service answers
 * dialogs, and its actions drive the shown windows with real key and mouse events.
 */
#include "controls/vDBComponents_Memo.h"

#include "DBControlsFixture.h"
#include "controls/ControlsInit.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Menus.h"
#include "support/SaveShot.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A table of notes beside the parts: Body is a memo field, Fixed a read-only one.
class DBMemoTest : public DBControlsFixture {
public:
    // The base SetUp runs first because Conn comes from it. Notes is created and bound here but
    // stays closed until StartNotes.
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Conn->Execute(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body TEXT, Fixed TEXT)"));
        Conn->Execute(QStringLiteral("INSERT INTO Notes VALUES (1, 'Alpha beta ALPHA', 'kept'), (2, 'two', 'x')"));
        Notes = new TADOTable(&Form);
        Notes->SetConnection(Conn);
        Notes->SetTableName(QStringLiteral("Notes"));
        NotesSource = new TDataSource(&Form);
        NotesSource->SetDataSet(Notes);
    }

    // Body gets the display label 'Description', which the memo's label and the edit window show
    // with a colon, and Fixed becomes read-only for the refusal cases. The table is then closed
    // and reopened before the fixture's Start.
    void StartNotes()
    {
        Notes->Open();
        Notes->FieldByName(QStringLiteral("Body"))->SetDisplayLabel(QStringLiteral("Description"));
        Notes->FieldByName(QStringLiteral("Fixed"))->SetReadOnly(true);
        Notes->Close();
        Notes->Open();
        Start();
    }

    template <class M>
    M* MakeMemo()
    {
        // Every memo gets the same bounds, so its right edge is 320 and its top 40, as the button
        // test counts. The distinct colours let browse (clInfoBk) and edit (clWindow) be told
        // apart.
        auto* Memo = new M(&Form);
        Memo->SetParent(&Form);
        Memo->SetBounds(20, 40, 300, 120);
        Memo->SetColor(clWindow);
        Memo->SetReadOnlyColor(clInfoBk);
        return Memo;
    }

    // A separate query sees only what has been posted to the database, never the record's unposted
    // text.
    QString StoredBody(int Id)
    {
        TADOQuery Q;
        Q.SetConnection(Conn);
        Q.SQL()->SetText(QStringLiteral("SELECT Body FROM Notes WHERE Id = %1").arg(Id));
        Q.Open();
        return Q.Fields(0)->AsString();
    }

    static void ClickItem(TPopupMenu* Menu, int Tag)
    {
        // Only top-level items are searched, and separator lines are skipped even when their tag
        // matches. A missing tag is a non-fatal failure.
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (Menu->Items()->Items(i)->Tag() == Tag && !Menu->Items()->Items(i)->IsLine())
                return Menu->Items()->Items(i)->Click();
        ADD_FAILURE() << "no item " << Tag;
    }

    // The menu's state as a real right click on the text leaves it: the enabled items' tags.
    static QList<int> EnabledOnRightClick(TMemo* Memo)
    {
        // The event goes to the viewport, where a right click on the text arrives, so the memo
        // prepares its menu as it would for the user. The popped-up menu is hidden before its
        // enabled, non-separator items are read.
        auto* V = static_cast<QPlainTextEdit*>(Memo->Widget())->viewport();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(10, 10), V->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(V, &Event);
        TPopupMenu* Menu = Memo->PopupMenu();
        Menu->Menu()->hide();
        QList<int> Tags;
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (!Menu->Items()->Items(i)->IsLine() && Menu->Items()->Items(i)->Enabled())
                Tags << Menu->Items()->Items(i)->Tag();
        return Tags;
    }

    TADOTable* Notes = nullptr;
    TDataSource* NotesSource = nullptr;
};

} // namespace

TEST(FormatMemoText, MarksOfEachKind)
{
    struct TCase {
        const char* Name;
        QString Text;
        int SelStart, SelLength;
        TFormatType Kind;
        int Id;
        QString Expected;
        int Caret;
    };
    // Ids as used here: 1 bold, 2 italic, 3 underline, 11 and 12 lists, 21 end of page, 22 end of
    // line, 23 end of all lines, 24 horizontal line, 31 link and 99 clear. Caret is the expected
    // SelStart of the result.
    const TCase Cases[] = {
        {"bold keeps a final blank outside", "abc d", 0, 4, ftRTF, 1, "\\b abc\\b0  d", 10},
        {"italic in HTML", "x", 0, 1, ftHTML, 2, "<I>x</I>", 8},
        {"underline of nothing right after a blank", "a b", 2, 0, ftRTF, 3, "a \\ul \\ul0 b", 11},
        {"one blank alone", " ", 0, 1, ftHTML, 1, "<B></B> ", 7},
        {"unnumbered list of two lines", "a\r\nb", 0, 4, ftHTML, 11,
         "<UL>\r\n<LI>a</LI>\r\n<LI>b</LI>\r\n</UL>\r\n", 37},
        {"numbered list of whole lines with their break", "a\r\nb\r\nc", 0, 6, ftHTML, 12,
         "<OL>\r\n<LI>a</LI>\r\n<LI>b</LI>\r\n</OL>\r\nc", 37},
        {"list item within a line", "x y", 2, 1, ftHTML, 12, "x <LI>y</LI>", 12},
        {"end of page at the selection's start", "ab", 1, 1, ftRTF, 21, "a\\page b", 7},
        {"end of line", "ab", 2, 0, ftHTML, 22, "ab<br>", 6},
        {"horizontal line", "", 0, 0, ftHTML, 24, "<hr>", 4},
        {"link", "a", 0, 0, ftHTML, 31, "<A href=...>text</A>a", 20},
        {"end of all lines", "a\r\n\r\nb<BR> ", 0, 0, ftHTML, 23, "a<br>\r\n<br>\r\nb<BR> \r\n", 0},
        {"end of all lines again", "a<br>\r\nb<br>\r\n", 3, 0, ftHTML, 23, "a<br>\r\nb<br>\r\n", 3},
        {"clear HTML in any case", "<b>x</B><br><HR><ul><li>y</LI></UL><A HREF=...>text</a>", 40, 0, ftHTML, 99,
         "xy", 2},
        {"clear RTF", "\\B x\\b0 \\page \\ul y\\UL0 <b>", 0, 0, ftRTF, 99, "xy<b>", 0},
        {"a selection beyond the text", "ab", 5, 9, ftHTML, 1, "ab<B></B>", 9},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Worked case: in 'abc d', 'abc ' is selected, so the blank moves outside the bold mark.
        // The caret lands at 10, the length of '\b abc\b0 ', just before the moved blank.
        const auto R = FormatMemoText(C.Text, C.SelStart, C.SelLength, C.Kind, C.Id);
        ASSERT_TRUE(R.has_value());
        EXPECT_EQ(R->Text, C.Expected);
        EXPECT_EQ(R->SelStart, C.Caret);
    }
    // Id 4 in HTML gives no result at all.
    EXPECT_FALSE(FormatMemoText(QStringLiteral("a"), 0, 1, ftHTML, 4).has_value());
}

TEST_F(DBMemoTest, ShowsEditsAndPostsAMemoField)
{
    auto* Memo = MakeMemo<TvDBMemo>();
    // The default scroll bars are vertical only.
    EXPECT_EQ(Memo->ScrollBars(), ssVertical);
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    StartNotes();
    EXPECT_EQ(Memo->Text(), QStringLiteral("Alpha beta ALPHA"));
    EXPECT_EQ(Memo->DBEditLabel()->Caption(), QStringLiteral("Description:"));
    EXPECT_EQ(Memo->Color(), clInfoBk);

    Memo->SetFocus();
    QTest::keyClick(Memo->Widget(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End, Return and 'gamma' add a second line, and the stored text holds the break as \r\n.
    QTest::keyClick(Memo->Widget(), Qt::Key_Return);
    QTest::keyClicks(Memo->Widget(), QStringLiteral("gamma"));
    EXPECT_EQ(Notes->State(), dsEdit);
    EXPECT_EQ(Memo->Color(), clWindow);
    // Moving the focus away lets the memo write its text to the field before the post.
    Other->SetFocus();
    Notes->Post();
    EXPECT_EQ(StoredBody(1), QStringLiteral("Alpha beta ALPHA\r\ngamma"));
    EXPECT_EQ(Memo->Color(), clInfoBk);

    // The next record's text, and Escape gives a typed text back.
    Notes->Next();
    EXPECT_EQ(Memo->Text(), QStringLiteral("two"));
    Memo->SetFocus();
    QTest::keyClicks(Memo->Widget(), QStringLiteral("zz"));
    // Escape restores the field's text and drops the typed 'zz'.
    QTest::keyClick(Memo->Widget(), Qt::Key_Escape);
    EXPECT_EQ(Memo->Text(), QStringLiteral("two"));
}

TEST_F(DBMemoTest, MenuCommandsThatChangeTheTextEditTheRecordFirst)
{
    TScriptedDialogService Dialogs;
    auto* Memo = MakeMemo<TvDBMemo>();
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    StartNotes();
    EXPECT_EQ(Memo->SearchMenu()->Name(), QStringLiteral("pmSearch"));
    EXPECT_EQ(Memo->PopupMenu(), Memo->SearchMenu());

    // Search: any case, then the next hit, then none.
    EXPECT_TRUE(Memo->SearchText(QStringLiteral("alpha"), true, true));
    EXPECT_EQ(std::make_pair(Memo->SelStart(), Memo->SelLength()), std::make_pair(0, 5));
    EXPECT_TRUE(Memo->SearchNext());
    EXPECT_EQ(Memo->SelStart(), 11);
    EXPECT_FALSE(Memo->SearchNext());
    EXPECT_EQ(Dialogs.Shown().back().Text, QStringLiteral("Not found."));
    EXPECT_EQ(Notes->State(), dsBrowse);

    // Paste from the menu in browse state: the record goes into edit and takes the text.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Memo->SetSelStart(0);
    Memo->SetSelLength(5);
    // Tag 4 pastes over the selected 'Alpha', positions 0 to 5.
    ClickItem(Memo->SearchMenu(), 4);
    EXPECT_EQ(Notes->State(), dsEdit);
    EXPECT_EQ(Memo->Text(), QStringLiteral("pasted beta ALPHA"));
    Other->SetFocus();
    Notes->Post();
    EXPECT_EQ(StoredBody(1), QStringLiteral("pasted beta ALPHA"));

    // A read-only field: deleting from the menu changes nothing and loading is not offered.
    Memo->SetDataField(QStringLiteral("Fixed"));
    Memo->SelectAll();
    // Tag 5 deletes the selection, but on the read-only Fixed field it changes nothing and starts
    // no edit. Tag 21 is offered on Body but not on Fixed.
    ClickItem(Memo->SearchMenu(), 5);
    EXPECT_EQ(Memo->Text(), QStringLiteral("kept"));
    EXPECT_EQ(Notes->State(), dsBrowse);
    EXPECT_FALSE(EnabledOnRightClick(Memo).contains(21));
    Memo->SetDataField(QStringLiteral("Body"));
    EXPECT_TRUE(EnabledOnRightClick(Memo).contains(21));
}

TEST_F(DBMemoTest, FormatKeysWrapTheSelectionOnlyWhereTheTextMayChange)
{
    auto* Memo = MakeMemo<TvDBMemoEx>();
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    StartNotes();
    // Ctrl+Home then Ctrl+Shift+Right selects 'Alpha ' with its following blank, and the formatted
    // result keeps that blank outside the mark.
    auto SelectFirstWordAndPress = [&](Qt::Key Key) {
        Memo->SetFocus();
        QTest::keyClick(Memo->Widget(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(Memo->Widget(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Memo->Widget(), Key, Qt::ControlModifier);
    };
    // The format button hidden: Ctrl+B is nothing special.
    SelectFirstWordAndPress(Qt::Key_B);
    EXPECT_EQ(Memo->Text(), QStringLiteral("Alpha beta ALPHA"));

    Memo->SetShowButtonFrm(true);
    SelectFirstWordAndPress(Qt::Key_B);
    // There are two blanks: the mark's own separator and the moved one.
    EXPECT_EQ(Memo->Text(), QStringLiteral("\\b Alpha\\b0  beta ALPHA"));
    EXPECT_EQ(Notes->State(), dsEdit);
    Notes->Cancel();

    Memo->SetFormatType(ftHTML);
    SelectFirstWordAndPress(Qt::Key_I);
    EXPECT_EQ(Memo->Text(), QStringLiteral("<I>Alpha</I> beta ALPHA"));
    // 12 is the length of '<I>Alpha</I>', so the caret stops before the moved blank.
    EXPECT_EQ(Memo->SelStart(), 12);
    Other->SetFocus();
    Notes->Post();
    EXPECT_EQ(StoredBody(1), QStringLiteral("<I>Alpha</I> beta ALPHA"));

    // Where the record cannot be edited nothing changes.
    struct TCase {
        const char* Name;
        std::function<void()> Arrange, Undo;
        bool ButtonEnabled;
    };
    // Without AutoEdit, the button stays enabled but the keys and FormatClear do nothing. A
    // read-only memo or field also disables the button. Each Undo restores its setting before the
    // next case.
    const TCase Cases[] = {
        {"no automatic edit", [&] { NotesSource->SetAutoEdit(false); }, [&] { NotesSource->SetAutoEdit(true); },
         true},
        {"read-only memo", [&] { Memo->SetReadOnly(true); }, [&] { Memo->SetReadOnly(false); }, false},
        {"read-only field", [&] { Memo->SetDataField(QStringLiteral("Fixed")); },
         [&] { Memo->SetDataField(QStringLiteral("Body")); }, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Arrange();
        const QString Before = Memo->Text();
        SelectFirstWordAndPress(Qt::Key_U);
        Memo->FormatClear();
        EXPECT_EQ(Memo->Text(), Before);
        EXPECT_EQ(Notes->State(), dsBrowse);
        EXPECT_EQ(Memo->ButtonFrm()->Enabled(), C.ButtonEnabled);
        C.Undo();
    }
    EXPECT_TRUE(Memo->ButtonFrm()->Enabled());
}

TEST_F(DBMemoTest, FormatMenuOffersTheCommandsOfItsKind)
{
    auto* Memo = MakeMemo<TvDBMemoEx>();
    Memo->SetName(QStringLiteral("mNote"));
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    StartNotes();
    auto Captions = [&] {
        QStringList L;
        for (int i = 0; i < Memo->FormatPopupMenu()->Items()->Count(); ++i)
            L << Memo->FormatPopupMenu()->Items()->Items(i)->Caption();
        return L;
    };
    // There is no menu until BuildFormatMenu runs, and its name is the memo's name with '_Popup'
    // added.
    EXPECT_EQ(Memo->FormatPopupMenu(), nullptr);
    Memo->BuildFormatMenu();
    EXPECT_EQ(Memo->FormatPopupMenu()->Name(), QStringLiteral("mNote_Popup"));
    // RTF gives 9 items with separators, and item 0 is a disabled heading. HTML adds the lists and
    // the line, rule and link inserts, for 14 items.
    EXPECT_EQ(Captions(), QStringList({"Format selected text", "-", "Bold", "Italic", "Underline", "-",
                                       "Insert end of page", "-", "Clear all formats"}));
    EXPECT_FALSE(Memo->FormatPopupMenu()->Items()->Items(0)->Enabled());
    Memo->SetFormatType(ftHTML);
    Memo->BuildFormatMenu();
    EXPECT_EQ(Captions(), QStringList({"Format selected text", "-", "Bold", "Italic", "Underline",
                                       "Unnumbered list", "Numbered list", "-", "Insert end of line",
                                       "Insert end of all lines", "Insert horizontal line", "Insert HTML link", "-",
                                       "Clear all formats"}));
    // An item runs its command.
    Memo->SetSelStart(5);
    // Tag 22 inserts '<br>' at the caret, here 5, right after 'Alpha'.
    ClickItem(Memo->FormatPopupMenu(), 22);
    EXPECT_EQ(Memo->Text(), QStringLiteral("Alpha<br> beta ALPHA"));

    // The format button pops the menu up below itself.
    Memo->SetShowButtonFrm(true);
    QTest::mouseClick(Memo->ButtonFrm()->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Memo->FormatPopupMenu()->Menu()->isVisible());
    // The menu's top-left must be the button's bottom-left in screen coordinates.
    const QPoint Below = Memo->ButtonFrm()->Widget()->mapToGlobal(QPoint(0, Memo->ButtonFrm()->Height()));
    EXPECT_EQ(Memo->FormatPopupMenu()->Menu()->pos(), Below);
    Memo->FormatPopupMenu()->Menu()->hide();
}

TEST_F(DBMemoTest, ButtonsStandOnTheTopEdgeAtTheRightEnd)
{
    auto* Memo = MakeMemo<TvDBMemoEx>();
    struct TCase {
        bool Frm, Edit;
        bool FrmVisible, EditVisible;
        TRect FrmRect, EditRect;
    };
    // The memo's right edge is 320, and the buttons are 18x15, standing above the top edge from 25
    // to 40. The edit button takes 302..320 and the format button 282..300 beside it, 2 pixels
    // apart, or 302..320 when it is alone. Hidden buttons are checked where they were left.
    const TCase Cases[] = {
        {false, true, false, true, Rect(0, 40, 18, 55), Rect(302, 25, 320, 40)},
        {true, true, true, true, Rect(282, 25, 300, 40), Rect(302, 25, 320, 40)},
        {true, false, true, false, Rect(302, 25, 320, 40), Rect(302, 40, 320, 55)},
    };
    for (const TCase& C : Cases) {
        Memo->SetShowButtonFrm(C.Frm);
        Memo->SetShowButtonEdit(C.Edit);
        EXPECT_EQ(Memo->ButtonFrm()->Visible(), C.FrmVisible);
        EXPECT_EQ(Memo->ButtonEdit()->Visible(), C.EditVisible);
        EXPECT_EQ(Memo->ButtonFrm()->BoundsRect(), C.FrmRect) << C.Frm << C.Edit;
        EXPECT_EQ(Memo->ButtonEdit()->BoundsRect(), C.EditRect) << C.Frm << C.Edit;
    }
    // They follow the memo, and hide with it.
    Memo->SetBounds(10, 100, 200, 50);
    // The memo at (10,100), 200 wide, has its right edge at 210, so the lone format button spans
    // 192..210 across and 85..100 down.
    EXPECT_EQ(Memo->ButtonFrm()->BoundsRect(), Rect(192, 85, 210, 100));
    Memo->SetVisible(false);
    EXPECT_FALSE(Memo->ButtonFrm()->Visible());
    Memo->SetVisible(true);
    EXPECT_TRUE(Memo->ButtonFrm()->Visible());
    // Showing the memo again shows only the buttons that are switched on; the last case switched
    // the edit button off.
    EXPECT_FALSE(Memo->ButtonEdit()->Visible());
    // The markup label keeps 40 pixels from the right edge.
    Memo->BoundLabel()->SetCaption(QStringLiteral("<b>HTML</b>"));
    // The label's right edge is at 170 (210-40) and its bottom at 99, one pixel above the memo's
    // top.
    EXPECT_EQ(Memo->BoundLabel()->Left() + Memo->BoundLabel()->Width(), 210 - 40);
    EXPECT_EQ(Memo->BoundLabel()->Top() + Memo->BoundLabel()->Height(), 100 - 1);
}

TEST_F(DBMemoTest, EditWindowEditsTheSameFieldAndEscapeCancels)
{
    TScriptedDialogService Dialogs;
    auto* Memo = MakeMemo<TvDBMemoEx>();
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    // The highlight words are handed on to the window's memo.
    Memo->SetHighlightWordsList({QStringLiteral("beta")});
    StartNotes();
    Memo->SetFocus();
    QTest::keyClick(Memo->Widget(), Qt::Key_Home, Qt::ControlModifier);
    // Typing '1 ' at the start puts the record into edit before the window opens.
    QTest::keyClicks(Memo->Widget(), QStringLiteral("1 "));

    TvDBMemoEx* Inner = nullptr;
    TScriptedDialogService::TAnswer Typing;
    Typing.Act = [&](TForm& F) {
        Inner = F.findChild<TvDBMemoEx*>();
        ASSERT_NE(Inner, nullptr);
        EXPECT_EQ(F.Caption(), QStringLiteral("Description:"));
        const QRect Screen = Memo->Widget()->screen()->geometry();
        // The window is the screen less 80 pixels in width and 160 in height.
        EXPECT_EQ(std::make_pair(F.Width(), F.Height()), std::make_pair(Screen.width() - 80, Screen.height() - 160));
        EXPECT_EQ(Inner->Text(), QStringLiteral("1 Alpha beta ALPHA"));
        EXPECT_EQ(Inner->HighlightWordsList(), QStringList({"beta"}));
        EXPECT_FALSE(Inner->ButtonEdit()->Visible());
        EXPECT_TRUE(Inner->CloseOnCancel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
        Inner->SetFocus();
        QTest::keyClick(Inner->Widget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Inner->Widget(), QStringLiteral(" 2"));
        // Leaving the memo for the Ok button writes its text.
        auto* Ok = F.findChild<TButton*>();
        ASSERT_NE(Ok, nullptr);
        EXPECT_EQ(Ok->Caption(), QStringLiteral("Ok"));
        Ok->SetFocus();
        QTest::mouseClick(Ok->Widget(), Qt::LeftButton);
    };
    Dialogs.Answer(Typing);
    // F2 opens the edit window. The ' 2' typed there comes back into this memo, still in edit, and
    // is posted below.
    QTest::keyClick(Memo->Widget(), Qt::Key_F2);
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Memo->Text(), QStringLiteral("1 Alpha beta ALPHA 2"));
    Other->SetFocus();
    Notes->Post();
    EXPECT_EQ(StoredBody(1), QStringLiteral("1 Alpha beta ALPHA 2"));

    // Escape in the window's memo closes it and takes its typing back.
    TScriptedDialogService::TAnswer Escaping;
    Escaping.Act = [&](TForm& F) {
        Inner = F.findChild<TvDBMemoEx*>();
        Inner->SetFocus();
        QTest::keyClicks(Inner->Widget(), QStringLiteral("3"));
        QTest::keyClick(Inner->Widget(), Qt::Key_Escape);
        // Escape in the inner memo closes the window as Cancel, and the outer text keeps what was
        // posted.
        EXPECT_EQ(F.ModalResult(), mrCancel);
    };
    Dialogs.Answer(Escaping);
    Memo->ShowEditWin();
    EXPECT_EQ(Memo->Text(), QStringLiteral("1 Alpha beta ALPHA 2"));
}

TEST_F(DBMemoTest, LooksLikeAFinishedControl)
{
    auto* Memo = MakeMemo<TvDBMemoEx>();
    Memo->SetBounds(20, 40, 420, 150);
    Memo->SetFormatType(ftHTML);
    Memo->SetShowButtonFrm(true);
    Memo->SetHighlightWordsList({QStringLiteral("<B>\tNavy\t-"), QStringLiteral("</B>\tNavy\t-")});
    // The text from '<A' to '</A>' is a highlighted range, and its fill colour is looked for after
    // the shot.
    Memo->SetHighlightFromStr(QStringLiteral("<A"));
    Memo->SetHighlightToStr(QStringLiteral("</A>"));
    Memo->BoundLabel()->SetCaption(QStringLiteral("<b>HTML</b> text"));
    Memo->SetDataSource(NotesSource, QStringLiteral("Body"));
    StartNotes();
    Notes->Edit();
    Notes->FieldByName(QStringLiteral("Body"))
        ->SetAsString(QStringLiteral("<B>Update</B> of the customer database\r\n"
                                     "New fields for the orders, see <A href=...>text</A>\r\n"
                                     "<br>Old indexes are dropped."));
    // The repaint comes before the grab, so the new text and its highlighting are drawn.
    Form.Widget()->repaint();
    const QImage I = Form.Widget()->grab().toImage();
    SaveShot(I, QStringLiteral("dbmemoex"));
    // The range's green is on screen.
    bool Green = false;
    // The scan stops at the first pixel of exactly qRgb(0xC0, 0xDC, 0xC0).
    for (int y = 0; y < I.height() && !Green; ++y)
        for (int x = 0; x < I.width() && !Green; ++x)
            Green = I.pixel(x, y) == qRgb(0xC0, 0xDC, 0xC0);
    EXPECT_TRUE(Green);

    TScriptedDialogService Dialogs;
    TScriptedDialogService::TAnswer Look;
    Look.Act = [&](TForm& F) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F.Widget()));
        // The window is resized to 640x360 for the shot, and only one window is expected to open.
        F.SetBounds(F.Left(), F.Top(), 640, 360);
        QCoreApplication::processEvents();
        SaveShot(F.Widget()->grab().toImage(), QStringLiteral("dbmemoex_window"));
    };
    Dialogs.Answer(Look);
    Memo->ShowEditWin();
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
}

TEST(DBMemoLoader, MemosComeFromTheFormDescription)
{
    // The library's control classes must be known before the description names them.
    InitializeLibraryControls();
    TForm Form;
    TvDBMemo* Plain = nullptr;
    TvDBMemoEx* Ex = nullptr;
    TFormBindings Bindings;
    // The bindings tie the named components to these pointers while loading.
    Bindings.Field(QStringLiteral("mProjectDescription"), Plain);
    Bindings.Field(QStringLiteral("mText"), Ex);
    ReadFormText(&Form, QStringLiteral("object EdMain: TForm\n"
                                       "  object mProjectDescription: TvDBMemo\n"
                                       "    OptionsEx = [moAllowWordWrap]\n"
                                       "    ReadOnlyColor = clInfoBk\n"
                                       "  end\n"
                                       "  object mText: TvDBMemoEx\n"
                                       "    FormatType = ftHTML\n"
                                       "    ShowButtonFrm = True\n"
                                       "    HighlightFromStr = '<A'\n"
                                       "    HighlightToStr = '</A>'\n"
                                       "    StoredLines.Strings = (\n"
                                       "      'one'\n"
                                       "      'two')\n"
                                       "  end\n"
                                       "end\n"),
                 QStringLiteral("edmain.form"), Bindings);
    ASSERT_NE(Plain, nullptr);
    ASSERT_NE(Ex, nullptr);
    EXPECT_EQ(Plain->OptionsEx(), moAllowWordWrap);
    EXPECT_EQ(Plain->ReadOnlyColor(), clInfoBk);
    EXPECT_EQ(Ex->FormatType(), ftHTML);
    EXPECT_TRUE(Ex->ShowButtonFrm());
    EXPECT_EQ(Ex->HighlightToStr(), QStringLiteral("</A>"));
    EXPECT_EQ(Ex->StoredLinesList(), QStringList({"one", "two"}));
    // Loading built the format menu of its kind.
    ASSERT_NE(Ex->FormatPopupMenu(), nullptr);
    // 14 items, the same count as the HTML menu built by hand in the format menu test.
    EXPECT_EQ(Ex->FormatPopupMenu()->Items()->Count(), 14);
}
