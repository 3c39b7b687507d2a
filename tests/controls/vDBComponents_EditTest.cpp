/*
 * Tests TvDBEdit over the fixture's parts table. The tests cover the colour it takes by whether
 * the record can be typed into, typing and posting, and the Delete key in browse. They also cover
 * the side buttons with their images, shell actions and drop-down menus, the configured check on
 * leaving an empty required field, and a hint for text that does not fit. Shell opens and dialogs
 * are observed through TRecordingShellService and TScriptedDialogService objects on the stack. A
 * test that sets the global VelmoCompConfig handler clears it again at its end.
 */
#include "controls/vDBComponents_Edit.h"

#include "DBControlsFixture.h"
#include "base/VelmoCompGlobalCfg.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

class DBEditTest : public DBControlsFixture {
public:
    void SetUp() override
    {
        DBControlsFixture::SetUp();
        Edit = new TvDBEdit(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(120, 40, 200, 24);
        // clWindow marks a record that can be typed into, and clInfoBk, the read-only colour,
        // marks one that cannot.
        Edit->SetColor(clWindow);
        Edit->SetReadOnlyColor(clInfoBk);
    }

    // An image list of 16 x 16 tiles: blue, green, red.
    TImageList* Tiles()
    {
        auto* L = new TImageList(&Form);
        for (QRgb C : {qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(255, 0, 0)}) {
            QImage I(16, 16, QImage::Format_ARGB32);
            I.fill(C);
            L->AddImage(I);
        }
        return L;
    }

    void ClickGlyph(TvDBEditButton* B)
    {
        // Clicks the centre of a 16 by 16 glyph.
        QTest::mouseClick(B->Glyph()->Widget(), Qt::LeftButton, {}, QPoint(8, 8));
    }

    TvDBEdit* Edit = nullptr;
};

} // namespace

TEST_F(DBEditTest, TheColourTellsWhetherTheRecordCanBeTypedInto)
{
    EXPECT_EQ(Edit->Color(), clWindow) << "no data source";
    Edit->SetDataSource(Source, QStringLiteral("Name"));
    Start();
    struct TCase {
        const char* Situation;
        std::function<void(DBEditTest&)> Arrange;
        TColor Expected;
    };
    const TCase Cases[] = {
        {"browse", [](DBEditTest&) {}, clInfoBk},
        {"edit", [](DBEditTest& T) { T.Table->Edit(); }, clWindow},
        {"insert", [](DBEditTest& T) { T.Table->Append(); }, clWindow},
        {"edit, read-only edit", [](DBEditTest& T) {
             T.Edit->SetReadOnly(true);
             T.Table->Edit();
         }, clInfoBk},
        {"edit, read-only field", [](DBEditTest& T) {
             // Note is treated here as a read-only field, so even in edit state the edit keeps the
             // read-only colour.
             T.Edit->SetDataField(QStringLiteral("Note"));
             T.Table->Edit();
         }, clInfoBk},
        {"bound twice in browse, then edit", [](DBEditTest& T) {
             // Binding again while browsing must not lose track of the state change that follows.
             T.Edit->SetDataSource(T.Source, QStringLiteral("Name"));
             T.Edit->SetDataSource(T.Source, QStringLiteral("Name"));
             T.Table->Edit();
         }, clWindow},
        {"rebound through the property alone, then edit", [](DBEditTest& T) {
             T.Edit->SetDataSource(nullptr);
             T.Edit->SetDataSource(T.Source);
             T.Table->Edit();
         }, clWindow},
    };
    // Each case is undone by Cancel, after which the edit must show the read-only colour again,
    // and by restoring ReadOnly off and the Name field.
    for (const TCase& C : Cases) {
        C.Arrange(*this);
        EXPECT_EQ(Edit->Color(), C.Expected) << C.Situation;
        Table->Cancel();
        EXPECT_EQ(Edit->Color(), clInfoBk) << C.Situation;
        Edit->SetReadOnly(false);
        Edit->SetDataField(QStringLiteral("Name"));
    }
    Edit->SetDataSource(nullptr);
    EXPECT_EQ(Edit->Color(), clWindow);
}

TEST_F(DBEditTest, ShowsEditsAndPostsItsField)
{
    Edit->SetDataSource(Source, QStringLiteral("Name"));
    Start();
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
    Edit->SetFocus();
    QTest::keyClick(Edit->Widget(), Qt::Key_End);
    QTest::keyClicks(Edit->Widget(), QStringLiteral(" M8"));
    EXPECT_EQ(Edit->Color(), clWindow);
    // Leaving the edit hands the typed text to the field; Post then stores it, and in browse the
    // edit returns to the read-only colour.
    Other->SetFocus();
    Table->Post();
    EXPECT_EQ(StoredNames().at(0), QStringLiteral("Bolt M8"));
    EXPECT_EQ(Edit->Color(), clInfoBk);
}

TEST_F(DBEditTest, DeleteKeyDoesNothingWhereTheRecordCannotBeEdited)
{
    Edit->SetDataSource(Source, QStringLiteral("Name"));
    Start();
    // With AutoEdit off, Delete cannot start an edit, so the text and state are unchanged.
    Source->SetAutoEdit(false);
    Edit->SetFocus();
    QTest::keyClick(Edit->Widget(), Qt::Key_Home);
    QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
    EXPECT_EQ(Table->State(), dsBrowse);
    Source->SetAutoEdit(true);
    // A table that can only be read: no edit and no error either.
    TScriptedDialogService Dialogs;
    // A read-only table must neither change nor show an error dialog.
    Table->SetReadOnly(true);
    QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bolt"));
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_TRUE(Dialogs.Shown().empty());
    Table->SetReadOnly(false);
    QTest::keyClick(Edit->Widget(), Qt::Key_Delete);
    // Once the table is writable again, Delete at the start removes the first letter and starts
    // the edit.
    EXPECT_EQ(Edit->Text(), QStringLiteral("olt"));
    EXPECT_EQ(Table->State(), dsEdit);
}

TEST_F(DBEditTest, VisibleButtonsKeepTheTextClearOfTheirImages)
{
    Edit->SetImages(Tiles());
    auto Margins = [this] { return static_cast<QLineEdit*>(Edit->Widget())->textMargins(); };
    EXPECT_EQ(Margins(), QMargins(0, 0, 0, 0));
    Edit->RightButton()->SetVisible(true);
    // Each visible button reserves 18 pixels on its own side for a 16 pixel image.
    EXPECT_EQ(Margins(), QMargins(0, 0, 18, 0));
    Edit->LeftButton()->SetVisible(true);
    EXPECT_EQ(Margins(), QMargins(18, 0, 18, 0));
    Edit->RightButton()->SetVisible(false);
    EXPECT_EQ(Margins(), QMargins(18, 0, 0, 0));
    // The glyph stands inside the edit's frame, its image by its state.
    Edit->RightButton()->SetVisible(true);
    Edit->RightButton()->SetImageIndex(0);
    Edit->RightButton()->SetHotImageIndex(1);
    Edit->RightButton()->SetDisabledImageIndex(2);
    TControl* G = Edit->RightButton()->Glyph();
    EXPECT_EQ(G->Width(), 16);
    // The glyph's right edge stays at or before 198 in the 200 pixel edit.
    EXPECT_LE(G->Left() + G->Width(), Edit->Width() - 2);
    // The glyph is centred vertically: (24 - 16) / 2 = 4.
    EXPECT_EQ(G->Top(), (Edit->Height() - 16) / 2);
    Form.Show();
    auto Shown = [&] { return Edit->Widget()->grab().toImage().pixelColor(G->Left() + 8, G->Top() + 8); };
    EXPECT_EQ(Shown(), QColor(0, 0, 255));
    QEnterEvent Enter(QPointF(8, 8), QPointF(8, 8), QPointF(8, 8));
    // Entering the glyph makes the button hot, which swaps in the hot image.
    QApplication::sendEvent(G->Widget(), &Enter);
    EXPECT_EQ(Edit->RightButton()->State(), TvDBEditButton::bsHot);
    EXPECT_EQ(Shown(), QColor(0, 160, 0));
    Edit->RightButton()->SetEnabled(false);
    // Disabled, the button shows the image at its disabled index.
    EXPECT_EQ(Shown(), QColor(255, 0, 0));
}

TEST_F(DBEditTest, ButtonsOpenTheTextThroughTheShellOrRunTheirHandler)
{
    Edit->SetDataSource(Source, QStringLiteral("Web"));
    Edit->SetImages(Tiles());
    Edit->RightButton()->SetVisible(true);
    Edit->RightButton()->SetImageIndex(0);
    Start();
    TRecordingShellService Shell;
    struct TCase {
        TvDBEditButton::TButtonClickAction Action;
        const char* Text;
        const char* Opened; // nullptr: nothing opened
    };
    const TCase Cases[] = {
        {TvDBEditButton::caMailTo, "", nullptr},
        {TvDBEditButton::caMailTo, "a@b.cz", "mailto:a@b.cz"},
        {TvDBEditButton::caMailTo, "MAILTO:a@b.cz", "MAILTO:a@b.cz"},
        {TvDBEditButton::caHTTP, "example.org", "http://example.org"},
        {TvDBEditButton::caHTTP, "HTTP://example.org", "HTTP://example.org"},
        {TvDBEditButton::caHTTP, "https://example.org/a b", "https://example.org/a b"},
        {TvDBEditButton::caHTTP, "   ", nullptr},
    };
    for (const TCase& C : Cases) {
        const size_t Before = Shell.Requests().size();
        // The text reaches the edit through the field, which is written and posted for each case.
        Table->Edit();
        Table->FieldByName(QStringLiteral("Web"))->SetAsString(QLatin1String(C.Text));
        Table->Post();
        Edit->RightButton()->SetButtonClickAction(C.Action);
        ClickGlyph(Edit->RightButton());
        if (!C.Opened) {
            EXPECT_EQ(Shell.Requests().size(), Before) << C.Text;
            continue;
        }
        ASSERT_EQ(Shell.Requests().size(), Before + 1) << C.Text;
        EXPECT_EQ(Shell.Requests().back().Action, TRecordingShellService::saOpen);
        EXPECT_EQ(Shell.Requests().back().Target, QLatin1String(C.Opened));
    }
    // A plain click runs the handler with the edit as Sender and opens nothing.
    TObject* Sender = nullptr;
    Edit->OnRightButtonClick = [&](TObject* S) { Sender = S; };
    Edit->RightButton()->SetButtonClickAction(TvDBEditButton::caClick);
    const size_t Before = Shell.Requests().size();
    ClickGlyph(Edit->RightButton());
    EXPECT_EQ(Sender, Edit);
    EXPECT_EQ(Shell.Requests().size(), Before);
}

TEST_F(DBEditTest, AFileButtonOpensDocumentsButNeverStartsAProgram)
{
    QTemporaryDir Dir;
    // Writes a file in the temporary directory, adds the owner's execute permission on request,
    // and returns the file's path.
    auto Write = [&](const QString& Name, const QByteArray& Content, bool Executable) {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Content);
        F.close();
        if (Executable)
            F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
        return Path;
    };
    struct TCase {
        QString Path;
        bool Opens;
    };
    // An execute bit alone does not block a text document. A script is refused even when named
    // .txt, a desktop entry is refused without the bit, and the raw binary file named tool is
    // refused.
    const TCase Cases[] = {
        {Write(QStringLiteral("report.txt"), "a document", false), true},
        {Write(QStringLiteral("notes.txt"), "an executable bit on a document", true), true},
        {Write(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n", true), false},
        {Write(QStringLiteral("run.txt"), "#!/bin/sh\necho hi\n", true), false},
        {Write(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=xterm\n", false), false},
        {Write(QStringLiteral("tool"), QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'), true), false},
    };
    Edit->SetImages(Tiles());
    Edit->RightButton()->SetVisible(true);
    Edit->RightButton()->SetImageIndex(0);
    Edit->RightButton()->SetButtonClickAction(TvDBEditButton::caFile);
    Form.Show();
    TRecordingShellService Shell;
    for (const TCase& C : Cases) {
        // Each path is tried bare and with a file: prefix, and both must give the same result.
        for (const QString& Text : {C.Path, QStringLiteral("file:") + C.Path}) {
            // A fresh dialog service per click, so Shown holds only the dialogs from this click.
            TScriptedDialogService Dialogs;
            Edit->SetText(Text);
            const size_t Before = Shell.Requests().size();
            ClickGlyph(Edit->RightButton());
            if (C.Opens) {
                ASSERT_EQ(Shell.Requests().size(), Before + 1) << Text.toStdString();
                // The open request is a URL whose local file is the original path.
                EXPECT_EQ(QUrl(Shell.Requests().back().Target).toLocalFile(), C.Path);
                EXPECT_TRUE(Dialogs.Shown().empty());
            }
            else {
                EXPECT_EQ(Shell.Requests().size(), Before) << Text.toStdString();
                ASSERT_EQ(Dialogs.Shown().size(), 1u) << "the refusal is reported";
                EXPECT_EQ(Dialogs.Shown()[0].DlgType, mtError);
            }
        }
    }
}

TEST_F(DBEditTest, AButtonWithADropDownMenuOpensItInsteadOfBeingPushed)
{
    Edit->SetImages(Tiles());
    Edit->LeftButton()->SetVisible(true);
    Edit->LeftButton()->SetImageIndex(0);
    auto* Menu = new TPopupMenu(&Form);
    auto* Item = new TMenuItem(&Form);
    Item->SetCaption(QStringLiteral("Open"));
    Menu->Items()->Add(Item);
    Edit->LeftButton()->SetDropDownMenu(Menu);
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    // A press on a button with a drop-down menu shows the menu instead of entering the pushed
    // state.
    QTest::mousePress(Edit->LeftButton()->Glyph()->Widget(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_NE(Edit->LeftButton()->State(), TvDBEditButton::bsPushed);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    const QPoint Below = Edit->Widget()->mapToGlobal(QPoint(Edit->LeftButton()->Glyph()->Left(), Edit->Height()));
    // The menu opens below the button, at the glyph's left and the edit's bottom, mapped to screen
    // coordinates.
    EXPECT_EQ(QApplication::activePopupWidget()->geometry().topLeft(), Below);
    // Closing the popup keeps it from outliving the test.
    QApplication::activePopupWidget()->close();
}

TEST_F(DBEditTest, LeavingAnEmptyRequiredFieldAsksTheConfiguration)
{
    Edit->SetDataSource(Source, QStringLiteral("Name"));
    Start();
    int Asked = 0;
    // The handler is global; it counts each query and refuses the exit every time.
    VelmoCompConfig.vDBComponentsCfg.ExitControlEvent = [&](TObject* Sender, TField* F, bool& CanExit) {
        EXPECT_EQ(Sender, Edit);
        EXPECT_EQ(F->FieldName(), QStringLiteral("Name"));
        ++Asked;
        CanExit = false;
    };
    // Append gives a new record whose required Name is empty.
    Table->Append();
    Edit->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(Asked, 1);
    // The one millisecond wait processes pending events, after which the refused exit must have
    // returned the focus to the edit.
    QTest::qWait(1);
    EXPECT_TRUE(Edit->Focused()) << "sent back";
    // Once typed, the field is no longer empty when the focus leaves.
    QTest::keyClicks(Edit->Widget(), QStringLiteral("Pin"));
    Other->SetFocus();
    QTest::qWait(1);
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Other->Focused());
    // A field that is not required is not asked about.
    Edit->SetDataField(QStringLiteral("Qty"));
    Edit->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(Asked, 1);
    // Clearing the handler and cancelling the append leave later tests unaffected.
    VelmoCompConfig.vDBComponentsCfg.ExitControlEvent = nullptr;
    Table->Cancel();
}

TEST_F(DBEditTest, ALongTextWithoutAHintOfItsOwnIsShownAsHint)
{
    Edit->SetDataSource(Source, QStringLiteral("Name"));
    Start();
    auto Hint = [this] {
        // Any leftover tooltip is hidden first, so afterwards its visibility comes from this one
        // ToolTip event.
        QToolTip::hideText();
        QHelpEvent E(QEvent::ToolTip, QPoint(5, 5), Edit->Widget()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Edit->Widget(), &E);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(Hint(), QString()) << "the text fits";
    // Narrower than the text less the frame.
    Edit->SetWidth(QFontMetrics(Edit->Widget()->font()).horizontalAdvance(QStringLiteral("Bolt")) + 3);
    EXPECT_EQ(Hint(), QStringLiteral("Bolt"));
    Edit->SetShowHint(true);
    Edit->SetHint(QStringLiteral("Own hint"));
    // With ShowHint on, the edit's own hint takes precedence over the long text.
    EXPECT_EQ(Hint(), QStringLiteral("Own hint"));
    QToolTip::hideText();
}
