/*
 * Exercises the data-aware picture control over a table of five records: a bitmap, a JPEG, a PNG,
 * a null field and bytes that are no picture. It covers recognising each kind, paste and cut
 * through the clipboard, size limits, JPEG or bitmap storage, the modal editor, the menu's convert
 * commands, the zoom button bar and the grid's picture dialog. The fixture shows a form, and GoTo
 * moves between records by number. Scripted dialog answers act for the user, and results are
 * checked in the field, in the table state and, where it matters, by a fresh query on the
 * database.
 */
#include "controls/vDBComponents_Image.h"

#include "PictureTestSupport.h"
#include "base/PropSaveFile.h"
#include "base/PropSaveMain.h"
#include "controls/vDBGrid_GraphicForm.h"
#include "controls/vImageEdit.h"
#include "controls/vImprovedComps_Button.h"
#include "platform/db/ADODB.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ComCtrls_ToolBar.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"
#include "support/MemoryTables.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// JPEG is encoded directly at quality 90. gtPNG gives a PNG and any other type gives a bitmap,
// each saved through its graphic class.
QByteArray Encoded(const QImage& Image, TvGraphicType Type)
{
    if (Type == gtJPG)
        return EncodeJpeg(Image, 90);
    std::unique_ptr<TRasterGraphic> G;
    if (Type == gtPNG)
        G = std::make_unique<TPngImage>();
    else
        G = std::make_unique<TBitmap>();
    G->SetImage(Image);
    return G->SaveToBytes();
}

// The first two bytes tell the stored kind: \xFF\xD8 starts a JPEG and 'BM' starts a bitmap.
QByteArray Signature(const QByteArray& Data)
{
    return Data.left(2);
}

void PutImageOnClipboard(const QImage& Image)
{
    // The clipboard takes ownership of the mime data, hence release() instead of letting the
    // unique_ptr delete it.
    auto Mime = std::make_unique<QMimeData>();
    Mime->setImageData(Image);
    QGuiApplication::clipboard()->setMimeData(Mime.release());
}

// A shown form with a picture field control over a table of five records: a bitmap, a JPEG, a PNG, nothing and
// bytes that are no picture.
class TvDBImageTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Pics (Id INTEGER PRIMARY KEY, Pic BLOB)"));
        Table = NewTableOf(Conn, QStringLiteral("Pics"));
        Table->Open();
        const QImage Landscape = LandscapeImage(120, 80);
        // Records are appended in this order, so GoTo(1) to GoTo(5) reach the bitmap, JPEG, PNG,
        // null and junk records. The empty array skips SetAsBytes and leaves its field null.
        for (const QByteArray& Bytes : {Encoded(Landscape, gtBMP), Encoded(Landscape, gtJPG), Encoded(Landscape, gtPNG),
                                        QByteArray(), QByteArray("no picture at all")}) {
            Table->Append();
            if (!Bytes.isEmpty())
                Pic()->SetAsBytes(Bytes);
            Table->Post();
        }
        // The cursor goes back to the bitmap record before the control is bound, so each test
        // starts there in browse state.
        Table->First();
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 420, 320);
        Img = new TvDBImage(&Form);
        Img->SetParent(&Form);
        Img->SetBounds(10, 30, 200, 150);
        Img->SetDataSource(Source);
        Img->SetDataField(QStringLiteral("Pic"));
        Form.Show();
        // The tests send real mouse and key events, which need the form exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
    }

    TField* Pic() const { return Table->FieldByName(QStringLiteral("Pic")); }
    // Records are counted from 1, so GoTo(1) moves by 0 from the first record.
    void GoTo(int Record)
    {
        Table->First();
        Table->MoveBy(Record - 1);
    }
    // A real context-menu event at (5,5) makes the control prepare its built-in menu as it would
    // for the user. The popped-up menu is closed at once and the menu object is returned, so its
    // items can be triggered directly.
    TPopupMenu* OpenMenu()
    {
        QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(5, 5), Img->Widget()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(Img->Widget(), &E);
        Img->BuiltInMenu()->Menu()->close();
        return Img->BuiltInMenu();
    }
    // Searches the children of the item tagged 40 for the given tag and returns nullptr when none
    // matches.
    TMenuItem* ConvertItem(int Tag)
    {
        TMenuItem* Convert = Img->FindPopupItem(40);
        for (int i = 0; i < Convert->Count(); ++i)
            if (Convert->Items(i)->Tag() == Tag)
                return Convert->Items(i);
        return nullptr;
    }

    // Tests queue replies with Answer (a result, files or an action on the form) and read the
    // displayed messages from Shown.
    TScriptedDialogService Dlg;
    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TvDBImage* Img = nullptr;
};

} // namespace

TEST_F(TvDBImageTest, ShowsThePictureOfEachRecordOrSaysWhyNot)
{
    // There is one row per record, in fixture order. Only the picture kinds load the
    // 120-pixel-wide landscape; the others show a background text and width 0.
    const struct {
        TvGraphicType Type;
        QString Background;
    } Cases[] = {{gtBMP, ""}, {gtJPG, ""}, {gtPNG, ""}, {gtNone, "(empty)"}, {gtError, "(corrupted)"}};
    for (int i = 0; i < 5; ++i) {
        GoTo(i + 1);
        EXPECT_EQ(Img->ImgGraphicType, Cases[i].Type) << i;
        EXPECT_EQ(Img->BackgroundText(), Cases[i].Background) << i;
        EXPECT_EQ(Img->Picture()->Width(), IsPictureType(Cases[i].Type) ? 120 : 0) << i;
    }
    // The bytes that are no picture stay in the field.
    EXPECT_EQ(Pic()->AsBytes(), QByteArray("no picture at all"));
}

TEST_F(TvDBImageTest, AnEmptyFieldShowsThePlaceholderUnzoomedWithTheZoomButtonsOff)
{
    Img->BoundButtons()->SetVisible(true);
    TPicture Placeholder;
    SetBitmapPicture(&Placeholder, SolidImage(40, 30, Qt::gray));
    // The placeholder stands in for a null field. With AutoFit on, it is still expected at 100%
    // with the zoom locked.
    Img->SetPictureIfEmpty(&Placeholder);
    Img->SetAutoFit(true);
    GoTo(4);
    EXPECT_EQ(Img->BackgroundText(), QString());
    EXPECT_EQ(Img->Picture()->Width(), 40);
    EXPECT_TRUE(Img->LockOriginalZoom());
    EXPECT_EQ(Img->InternalZoom(), 100);
    // Bound buttons 1 to 4 are each disabled while the placeholder shows; a real picture on record
    // 1 enables zoom in again.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(Img->BoundButton(i)->Enabled()) << i;
    GoTo(1);
    EXPECT_FALSE(Img->LockOriginalZoom());
    EXPECT_TRUE(Img->BoundButton(2)->Enabled());
}

TEST_F(TvDBImageTest, StoredPicturesAreReducedToTheLimitInOneStep)
{
    // Worked cases: 1000x600 with limit 400 scales by 400/1000 to 400x240 in one step. 1x600 is
    // bounded by its height, 600 down to 400, and keeps its width of 1. 300x200 is under the limit
    // and stays as it is, and limit 0 leaves 500x500 unchanged.
    const struct {
        int W, H, Limit, StoredW, StoredH;
    } Cases[] = {
        {1000, 600, 400, 400, 240},
        // A picture one pixel wide keeps that pixel instead of resizing for ever.
        {1, 600, 400, 1, 400},
        {300, 200, 400, 300, 200},
        {500, 500, 0, 500, 500},
    };
    Img->SetSaveInJPG(false);
    // Record 4 is null, and SaveInJPG off makes every paste store a bitmap, so
    // LoadPictureFromField must report gtBMP.
    GoTo(4);
    for (const auto& K : Cases) {
        Img->SetMaxImageSize(K.Limit);
        PutImageOnClipboard(SolidImage(K.W, K.H, Qt::darkGreen));
        ASSERT_TRUE(Img->PasteImageFromClipboard()) << K.W;
        TPicture Stored;
        ASSERT_EQ(LoadPictureFromField(Pic(), &Stored), gtBMP);
        EXPECT_EQ(Stored.Width(), K.StoredW) << K.W << "x" << K.H;
        EXPECT_EQ(Stored.Height(), K.StoredH) << K.W << "x" << K.H;
    }
}

TEST_F(TvDBImageTest, StoresJPGOrBMPAsTheMenuSwitchSays)
{
    Img->SetSaveInJPG(true);
    GoTo(4);
    PutImageOnClipboard(SolidImage(50, 40, Qt::blue));
    ASSERT_TRUE(Img->PasteImageFromClipboard());
    EXPECT_EQ(Signature(Pic()->AsBytes()), QByteArray("\xFF\xD8"));
    // The paste put the browsing record into edit, but nothing is posted yet.
    EXPECT_EQ(Table->State(), dsEdit);
    // Switched off in the menu, the current record is stored again as a bitmap.
    OpenMenu();
    // Item 31 is the JPEG switch. Triggering it turns SaveInJPG off and at once rewrites the
    // current record's picture as a bitmap.
    Img->FindPopupItem(31)->Action()->trigger();
    EXPECT_FALSE(Img->SaveInJPG());
    EXPECT_EQ(Signature(Pic()->AsBytes()), QByteArray("BM"));
    Table->Post();
    // After the post and a reload, the control recognises the stored bytes as a bitmap.
    GoTo(4);
    EXPECT_EQ(Img->ImgGraphicType, gtBMP);
}

TEST_F(TvDBImageTest, APictureEditedInTheEditorIsStoredWhenTheRecordWasBrowsing)
{
    Img->SetShowEditor(ieEditModal);
    Img->BoundButtons()->SetVisible(true);
    GoTo(1);
    ASSERT_EQ(Table->State(), dsBrowse);
    const QColor Before = Img->Picture()->Graphic()->ToImage().pixelColor(0, 0);
    const QByteArray Unedited = Pic()->AsBytes();
    int Brightness = 0;
    // Edit queues an answer whose action works the modal editor: focus the brightness track bar,
    // press PageDown to move it, note the new position, then close with Ok or Cancel. The result
    // is mrNone because the click itself closes the form; bound button 4 opens the editor.
    const auto Edit = [&](bool Ok) {
        TScriptedDialogService::TAnswer A;
        A.Result = mrNone;
        A.Act = [&Brightness, Ok](TForm& Form) {
            auto& F = static_cast<TvImageEditForm&>(Form);
            F.trBrAll->SetFocus();
            QTest::keyClick(F.trBrAll->Widget(), Qt::Key_PageDown);
            Brightness = F.trBrAll->Position();
            QTest::mouseClick((Ok ? F.btOk : F.btCancel)->Widget(), Qt::LeftButton);
        };
        Dlg.Answer(A);
        QTest::mouseClick(Img->BoundButton(4)->Widget(), Qt::LeftButton);
    };
    // Cancelled, the edit changes nothing.
    Edit(false);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Pic()->AsBytes(), Unedited);
    EXPECT_EQ(Img->Picture()->Graphic()->ToImage().pixelColor(0, 0), Before);
    Edit(true);
    // Only Ok on a browsing record puts it into edit with the edited picture. The Cancel run above
    // left the record, the bytes and the pixel as they were.
    ASSERT_NE(Brightness, 0);
    ASSERT_EQ(Table->State(), dsEdit);
    Table->Post();

    // What the database holds now: the first pixel moved by the brightness.
    TADOQuery Q;
    Q.SetConnection(Conn);
    Q.SQL()->SetText(QStringLiteral("SELECT Pic FROM Pics WHERE Id = 1"));
    Q.Open();
    TPicture Stored;
    ASSERT_EQ(LoadPictureFromField(Q.Fields(0), &Stored), gtBMP);
    // Each channel moves by Brightness and is clamped to 0..255. For example, with Brightness -20
    // a channel of 10 becomes 0, not -10.
    const auto Moved = [Brightness](int C) { return std::clamp(C + Brightness, 0, 255); };
    const QColor Edited(Moved(Before.red()), Moved(Before.green()), Moved(Before.blue()));
    // The fresh query proves what was posted, and the control proves what is shown.
    EXPECT_EQ(Stored.Graphic()->ToImage().pixelColor(0, 0), Edited);
    EXPECT_EQ(Img->Picture()->Graphic()->ToImage().pixelColor(0, 0), Edited);
}

TEST_F(TvDBImageTest, ChangesAreRefusedSilentlyWhereTheRecordCannotBeEdited)
{
    // Only two cases allow changes: browsing with AutoEdit, and a record already in edit even
    // without AutoEdit. A read-only control or a read-only field refuses in any state.
    const struct {
        const char* Name;
        bool ControlReadOnly, FieldReadOnly, AutoEdit, Editing, Allowed;
    } Cases[] = {
        {"control read-only", true, false, true, false, false},
        {"field read-only", false, true, true, false, false},
        {"browse, no auto edit", false, false, false, false, false},
        {"browse, auto edit", false, false, true, false, true},
        {"edit, no auto edit", false, false, false, true, true},
    };
    for (const auto& K : Cases) {
        GoTo(1);
        const QByteArray Before = Pic()->AsBytes();
        Img->SetReadOnly(K.ControlReadOnly);
        Pic()->SetReadOnly(K.FieldReadOnly);
        Source->SetAutoEdit(K.AutoEdit);
        if (K.Editing)
            Table->Edit();
        PutImageOnClipboard(SolidImage(30, 20, Qt::yellow));
        // On an allowed record, paste then cut leaves the field null in edit state. When refused,
        // both return false and the bytes stay.
        EXPECT_EQ(Img->PasteImageFromClipboard(), K.Allowed) << K.Name;
        EXPECT_EQ(Img->CutImageToClipboard(), K.Allowed) << K.Name;
        EXPECT_EQ(Table->State(), K.Allowed ? dsEdit : dsBrowse) << K.Name;
        EXPECT_EQ(Pic()->IsNull(), K.Allowed) << K.Name;
        if (!K.Allowed) {
            EXPECT_EQ(Pic()->AsBytes(), Before) << K.Name;
        }
        // Each case is undone before the next: the record is cancelled and both read-only flags
        // are cleared.
        Table->Cancel();
        Pic()->SetReadOnly(false);
        Img->SetReadOnly(false);
    }
    // The refusals above show no message.
    EXPECT_TRUE(Dlg.Shown().empty());
}

TEST_F(TvDBImageTest, ACommandThatComesToNothingLeavesTheRecordBrowsing)
{
    GoTo(1);
    // With the clipboard empty, paste fails without starting an edit.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Img->PasteImageFromClipboard());
    EXPECT_EQ(Table->State(), dsBrowse);
    // A file that is no picture is refused with a message before anything is stored.
    QTemporaryDir Dir;
    const QString Bad = Dir.filePath(QStringLiteral("bad.png"));
    QFile BadFile(Bad);
    ASSERT_TRUE(BadFile.open(QIODevice::WriteOnly));
    BadFile.write("not a png");
    BadFile.close();
    const QByteArray Before = Pic()->AsBytes();
    // The bad file shows one message, and the record stays browsing with its bitmap.
    EXPECT_FALSE(Img->LoadFromFile(Bad));
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Pic()->AsBytes(), Before);
    EXPECT_EQ(Img->ImgGraphicType, gtBMP);
}

TEST_F(TvDBImageTest, AHugePictureFileIsRefusedUnread)
{
    QTemporaryDir Dir;
    const QString Huge = Dir.filePath(QStringLiteral("huge.bmp"));
    QFile HugeFile(Huge);
    ASSERT_TRUE(HugeFile.open(QIODevice::WriteOnly));
    HugeFile.write("BM");
    // The 300 MiB length sits behind the 'BM' header. The load must be refused for its size with a
    // 'too large' message, and the shown 120-pixel picture is kept.
    ASSERT_TRUE(HugeFile.resize(300LL * 1024 * 1024)); // sparse: nothing is written
    HugeFile.close();
    GoTo(1);
    EXPECT_FALSE(Img->LoadFromFile(Huge));
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_TRUE(Dlg.Shown()[0].Text.contains(QStringLiteral("too large"))) << Dlg.Shown()[0].Text.toStdString();
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Img->Picture()->Width(), 120);
}

TEST_F(TvDBImageTest, ConvertingAllRecordsChangesOnlyOtherPictureKindsAndPostsThem)
{
    QList<QByteArray> Before;
    // Takes a snapshot of all five fields. The loop leaves the cursor past the end, so GoTo(3)
    // sets it again before each convert.
    for (Table->First(); !Table->Eof(); Table->Next())
        Before << Pic()->AsBytes();
    GoTo(3);
    // Answered No: nothing changes.
    Dlg.Answer(mrNo);
    // Item 42 converts all records and asks first; answered No, every field stays as it was.
    ConvertItem(42)->Action()->trigger();
    QList<QByteArray> After;
    for (Table->First(); !Table->Eof(); Table->Next())
        After << Pic()->AsBytes();
    EXPECT_EQ(After, Before);

    GoTo(3);
    Dlg.Answer(mrYes);
    ConvertItem(42)->Action()->trigger();
    // Answered Yes, the bitmap and PNG records become JPEG and are posted, while the JPEG, null
    // and junk records are untouched and the cursor returns to Id 3.
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Id"))->AsInteger(), 3); // back where it started
    After.clear();
    for (Table->First(); !Table->Eof(); Table->Next())
        After << Pic()->AsBytes();
    EXPECT_EQ(Signature(After[0]), QByteArray("\xFF\xD8"));
    EXPECT_EQ(After[1], Before[1]); // already JPEG
    EXPECT_EQ(Signature(After[2]), QByteArray("\xFF\xD8"));
    EXPECT_EQ(After[3], Before[3]); // empty
    EXPECT_EQ(After[4], Before[4]); // no picture
    // And stored for good.
    TADOQuery Q;
    Q.SetConnection(Conn);
    Q.SQL()->SetText(QStringLiteral("SELECT Pic FROM Pics WHERE Id = 1"));
    Q.Open();
    EXPECT_EQ(Signature(Q.Fields(0)->AsBytes()), QByteArray("\xFF\xD8"));
}

TEST_F(TvDBImageTest, ConvertingAReadOnlyFieldSaysTheRecordCannotBeEdited)
{
    Pic()->SetReadOnly(true);
    GoTo(1);
    // Item 41 on a read-only field shows one error, and the bitmap bytes stay.
    ConvertItem(41)->Action()->trigger();
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_TRUE(Dlg.Shown()[0].Text.contains(QStringLiteral("Error: Cannot edit record.")));
    EXPECT_EQ(Signature(Pic()->AsBytes()), QByteArray("BM"));
}

TEST_F(TvDBImageTest, ZoomButtonsStandBesideTheControlAndZoomIt)
{
    Img->SetBounds(10, 20, 200, 150);
    Img->BoundButtons()->SetSize(22);
    Img->BoundButtons()->SetVisible(true);
    // The control sits at (10,20), 200x150, with 22-pixel buttons. Top bars sit at Y -2 (20-22)
    // with height 23, and bottom bars at 171 (20+150+1). Left bars sit at X -12 (10-22), right
    // bars at 211 (10+200+1). Horizontal bars start at 11 or end at 211 (122+89), and vertical
    // bars end at 171 (82+89).
    const struct {
        TBtnPos Pos;
        int X, Y, W, H;
    } Cases[] = {
        {bpTopLeft, 11, -2, 89, 23},     {bpTopRight, 122, -2, 89, 23},  {bpBottomLeft, 11, 171, 89, 23},
        {bpBottomRight, 122, 171, 89, 23}, {bpLeftTop, -12, 21, 23, 89}, {bpLeftBottom, -12, 82, 23, 89},
        {bpRightTop, 211, 21, 23, 89},   {bpRightBottom, 211, 82, 23, 89},
    };
    for (const auto& K : Cases) {
        Img->BoundButtons()->SetPosition(K.Pos);
        const TToolBar* Bar = Img->BoundToolBar();
        // TRect takes left, top, right and bottom here, so the bar's right and bottom edges are
        // built from its width and height.
        EXPECT_EQ(TRect(Bar->Left(), Bar->Top(), Bar->Left() + Bar->Width(), Bar->Top() + Bar->Height()),
                  TRect(K.X, K.Y, K.X + K.W, K.Y + K.H))
            << K.Pos;
    }
    Img->BoundButtons()->SetPosition(bpBottomLeft);
    EXPECT_TRUE(Img->BoundToolBar()->Visible());
    EXPECT_EQ(Img->BoundButton(2)->Hint(), QStringLiteral("Zoom in"));
    EXPECT_EQ(Img->BoundButton(1)->Caption(), QStringLiteral("Fit"));
    GoTo(1);
    Img->SetAutoFit(false);
    const double Zoom = Img->InternalZoom();
    // With AutoFit off, button 2 zooms in. Button 1 is the Fit toggle and shows Down once
    // ReduceToFit is on.
    QTest::mouseClick(Img->BoundButton(2)->Widget(), Qt::LeftButton);
    EXPECT_GT(Img->InternalZoom(), Zoom);
    EXPECT_FALSE(Img->BoundButton(1)->Down());
    QTest::mouseClick(Img->BoundButton(1)->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Img->ReduceToFit());
    EXPECT_TRUE(Img->BoundButton(1)->Down());
    // Hidden with the control.
    Img->SetVisible(false);
    EXPECT_FALSE(Img->BoundToolBar()->Visible());
}

namespace {

using TDialogAct = std::function<void(TvDBGridGraphicForm&)>;

// Runs the picture dialog over Source's current record as the grid does.
void RunDialog(TScriptedDialogService& Dlg, TDataSource* Source, bool Editable, const TDialogAct& Act,
               TPropSaveFile* Store = nullptr)
{
    // The answer's action runs on the dialog while ShowModal is inside it; mrNone leaves closing
    // to the action's own click or key.
    TScriptedDialogService::TAnswer A;
    A.Result = mrNone;
    A.Act = [&Act](TForm& Form) { Act(static_cast<TvDBGridGraphicForm&>(Form)); };
    Dlg.Answer(A);
    TvDBGridGraphicForm F;
    // Every run uses this one name, so two runs that share a Store find each other's saved
    // settings, as the zoom test expects.
    F.SetName(QStringLiteral("Main_grPics_GraphicForm"));
    F.DBImg->SetDataSource(Source);
    F.DBImg->SetDataField(QStringLiteral("Pic"));
    // IsEdit decides whether the load, paste and clear buttons are offered.
    F.IsEdit = Editable;
    F.DlgPropSave->SetPropSaveFile(Store);
    F.ShowModal();
}

} // namespace

TEST_F(TvDBImageTest, DialogLoadsAPictureThatIsPostedOrCancelledWithTheRecord)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("sun.png"));
    ASSERT_TRUE(SolidImage(64, 48, Qt::yellow).save(File, "PNG"));
    // Record 4 starts null. The loaded picture is first cancelled with the record, then posted.
    for (const bool Post : {false, true}) {
        GoTo(4);
        RunDialog(Dlg, Source, true, [&](TvDBGridGraphicForm& F) {
            EXPECT_EQ(F.DBImg->BackgroundText(), QStringLiteral("(empty)"));
            EXPECT_FALSE(F.btOk->Visible());
            EXPECT_EQ(F.btCancel->Caption(), QStringLiteral("Close"));
            TScriptedDialogService::TAnswer Pick;
            // The file dialog that tbLoad opens is answered with the PNG.
            Pick.Files = {File};
            Dlg.Answer(Pick);
            QTest::mouseClick(F.tbLoad->Widget(), Qt::LeftButton);
            EXPECT_EQ(F.DBImg->ImgGraphicType, gtPNG);
            QTest::mouseClick(F.btCancel->Widget(), Qt::LeftButton);
        });
        // Close leaves the record in edit with the PNG bytes, whose bytes 1 to 3 read 'PNG'; the
        // caller then chooses Post or Cancel.
        EXPECT_EQ(Table->State(), dsEdit);
        EXPECT_EQ(Pic()->AsBytes().mid(1, 3), QByteArray("PNG"));
        if (Post)
            Table->Post();
        else
            Table->Cancel();
        GoTo(4);
        // Cancelled, the field is null again; posted, it holds the picture.
        EXPECT_EQ(Pic()->IsNull(), !Post) << Post;
    }
}

TEST_F(TvDBImageTest, DialogWithoutEditingOffersNoChangeAndEscapeClosesIt)
{
    GoTo(1);
    RunDialog(Dlg, Source, false, [](TvDBGridGraphicForm& F) {
        EXPECT_FALSE(F.tbLoad->Enabled());
        EXPECT_FALSE(F.tbPaste->Enabled());
        EXPECT_FALSE(F.tbClear->Enabled());
        EXPECT_TRUE(F.tbSave->Enabled());
        EXPECT_TRUE(F.tbCopy->Enabled());
        EXPECT_TRUE(F.DBImg->ReadOnly());
        EXPECT_EQ(F.DBImg->Picture()->Width(), 120);
        QTest::keyClick(F.Widget(), Qt::Key_Escape);
    });
    // Escape closes the read-only dialog without starting an edit.
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Signature(Pic()->AsBytes()), QByteArray("BM"));
}

TEST_F(TvDBImageTest, DialogRenders)
{
    GoTo(2);
    RunDialog(Dlg, Source, true, [](TvDBGridGraphicForm& F) {
        F.SetCaption(QStringLiteral("Photo"));
        F.DBImg->SetAutoFit(true);
        QCoreApplication::processEvents();
        SaveShot(F.Widget()->grab().toImage(), QStringLiteral("picture_dialog"));
        EXPECT_EQ(F.ClientWidth(), 360);
        QTest::keyClick(F.Widget(), Qt::Key_Escape);
    });
}

TEST_F(TvDBImageTest, DialogKeepsItsZoomForTheSameGrid)
{
    QTemporaryDir Dir;
    TPropSaveFile Store;
    // Settings go to a file in a temporary directory, so the runs leave nothing behind.
    Store.LoadFile(Dir.filePath(QStringLiteral("settings.ini")));
    GoTo(1);
    int Zoom = 0;
    RunDialog(
        Dlg, Source, true,
        [&Zoom](TvDBGridGraphicForm& F) {
            F.DBImg->SetAutoFit(false);
            // With AutoFit off, one click zooms in. The second run, with the same Store, must open
            // at that zoom.
            QTest::mouseClick(F.DBImg->BoundButton(2)->Widget(), Qt::LeftButton);
            Zoom = F.DBImg->Zoom();
            EXPECT_GT(Zoom, 100);
            QTest::keyClick(F.Widget(), Qt::Key_Escape);
        },
        &Store);
    RunDialog(
        Dlg, Source, true,
        [Zoom](TvDBGridGraphicForm& F) {
            EXPECT_EQ(F.DBImg->Zoom(), Zoom);
            QTest::keyClick(F.Widget(), Qt::Key_Escape);
        },
        &Store);
}
