// Per-field settings of the library grid: the lists and their accessors, the boolean toggle, the cell dialogs
// and the hint texts; a password never leaves the grid.
#include "GridFixture.h"

#include "base/VelmoCompGlobalCfg.h"
#include "controls/vDBComponents_Image.h"
#include "controls/vDBGrid_GraphicForm.h"
#include "controls/vDBGrid_MemoForm.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class vDBGridFieldsTest : public TGridFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Users (Id INTEGER PRIMARY KEY, Login VARCHAR(20), Active VARCHAR(1), "
                            "Flag VARCHAR(1), Pass VARCHAR(20), Notes VARCHAR(100))"),
             QStringLiteral("INSERT INTO Users VALUES (1, 'ann', 'Y', '1', 'topsecret', 'first line'), "
                            "(2, 'ben', 'y', '0', 'hunter2', 'second'), (3, 'cyd', 'X', '1', 'pa55', ''), "
                            "(4, 'dee', '', '0', 'letmein', 'a much longer note than the others')"));
        Grid->Fields_SetBoolValues(QStringLiteral("Active"), QStringLiteral("Y;N"));
        Grid->FieldsAsBoolean()->Add(QStringLiteral("Flag"));
        Grid->FieldsAsPassword()->Add(QStringLiteral("Pass"));
    }
    TField* Field(const char* Name) const { return Table->FieldByName(QString::fromLatin1(Name)); }
    // Makes the cell of a field in the current record the selected one.
    void Select(const char* Name) { Grid->SetSelectedField(Field(Name)); }
    void MoveMouseTo(int Col, int Row) { QTest::mouseMove(View(), Center(Col, Row)); }
};

} // namespace

TEST_F(vDBGridFieldsTest, BooleanTextsReadAndToggle)
{
    // Texts of the records read against the line Active=Y;N (case ignored) and the bare name Flag ("1;0").
    const bool ActiveRead[] = {true, true, false, false};
    const bool FlagRead[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        Table->SetRecNo(i + 1);
        EXPECT_EQ(Grid->FieldAsBooleanValue(Field("Active")), ActiveRead[i]) << i;
        EXPECT_EQ(Grid->FieldAsBooleanValue(Field("Flag")), FlagRead[i]) << i;
    }
    EXPECT_TRUE(Grid->IsFieldAsBoolean(Field("Active")));
    EXPECT_FALSE(Grid->IsFieldAsBoolean(Field("Login")));

    // Toggles: "X" becomes "Y", "y" becomes "N"; clearing writes "N". Each reports the new value.
    QVariant Clicked;
    Grid->OnBoolClick = [&](TObject*, TDataSet*, TColumn*, TField*, const QVariant& V) { Clicked = V; };
    struct {
        int RecNo;
        bool SetFalse;
        const char* Written;
    } const Cases[] = {{3, false, "Y"}, {2, false, "N"}, {1, true, "N"}, {4, false, "Y"}};
    for (const auto& C : Cases) {
        Table->SetRecNo(C.RecNo);
        Select("Active");
        EXPECT_TRUE(Grid->ChangeBooleanValue(C.SetFalse));
        EXPECT_EQ(Field("Active")->AsString(), QString::fromLatin1(C.Written));
        EXPECT_EQ(Clicked.toString(), QString::fromLatin1(C.Written));
        Table->Post();
    }

    // With auto-save the toggle is posted, unless the record was being edited already.
    Grid->OptionsEx2()->Editors()->SetBoolAutoSave(true);
    Table->SetRecNo(2);
    Select("Flag");
    EXPECT_TRUE(Grid->ChangeBooleanValue(false));
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Field("Flag")->AsString(), QStringLiteral("1"));
    Table->Edit();
    EXPECT_TRUE(Grid->ChangeBooleanValue(false));
    EXPECT_EQ(Table->State(), dsEdit);
    Table->Cancel();

    // A read-only grid changes nothing.
    Grid->SetReadOnly(true);
    EXPECT_FALSE(Grid->ChangeBooleanValue(false));
    EXPECT_EQ(Field("Flag")->AsString(), QStringLiteral("1"));

    // Nor is a cell toggled that shows no check box: what a toggle writes is its presentation's answer.
    Grid->SetReadOnly(false);
    Grid->OptionsEx2()->Editors()->SetBoolGlyphs(false);
    EXPECT_FALSE(Grid->ChangeBooleanValue(false));
    EXPECT_EQ(Field("Flag")->AsString(), QStringLiteral("1"));
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(vDBGridFieldsTest, BarSettingsReadWhatUsersWrite)
{
    struct {
        const char* Text;
        bool Found;
        double Min, Max;
        TvDataBarText Type;
        TColor From, To;
    } const Bars[] = {
        {"*0;50;1;Red;Lime", true, 0, 50, dbtPercent, 0x0000FF, 0x00FF00},
        {"*0,5;1.5;7", true, 0.5, 1.5, dbtNothing, clNone, clNone},
        {"*x;y;-4;$00112233", true, 0, 100, dbtValue, 0x112233, clNone},
        {"*", false, -1, -1, dbtPercent, clBlack, clBlack},
    };
    for (const auto& B : Bars) {
        double Min = -1, Max = -1;
        TvDataBarText Type = dbtPercent;
        TColor From = clBlack, To = clBlack;
        EXPECT_EQ(Grid->Fields_GetDataBarSettings(QString::fromLatin1(B.Text), Min, Max, Type, From, To), B.Found);
        EXPECT_DOUBLE_EQ(Min, B.Min) << B.Text;
        EXPECT_DOUBLE_EQ(Max, B.Max) << B.Text;
        EXPECT_EQ(Type, B.Type) << B.Text;
        EXPECT_EQ(From, B.From) << B.Text;
        EXPECT_EQ(To, B.To) << B.Text;
    }
    // A bare name has no settings; written settings read back; a missing first colour drops the second.
    Grid->FieldsAsDataBar()->Add(QStringLiteral("Id"));
    double Min = 0, Max = 0;
    TvDataBarText Type = dbtValue;
    TColor From = clNone, To = clNone;
    EXPECT_FALSE(Grid->Fields_GetDataBarSettings(QStringLiteral("Id"), Min, Max, Type, From, To));
    EXPECT_EQ(Grid->Fields_SetDataBarSettings(QStringLiteral("Id"), 0, 100, dbtValue, clNone, clBlue),
              QStringLiteral("0;100;0"));
    EXPECT_EQ(Grid->Fields_SetDataBarSettings(QStringLiteral("id"), 2, 9, dbtPercent, clRed, clBlue),
              QStringLiteral("2;9;1;Red;Blue"));
    EXPECT_EQ(Grid->FieldsAsDataBar()->Count(), 1);
    EXPECT_TRUE(Grid->Fields_GetDataBarSettings(QStringLiteral("ID"), Min, Max, Type, From, To));
    EXPECT_EQ(Max, 9);
    EXPECT_EQ(To, clBlue);

    struct {
        const char* Text;
        int Steps;
        TvStatusBarType Type;
    } const Statuses[] = {{"*x;2", 5, sbtCircles}, {"*10;9", 10, sbtPie}, {"*3;-1;Red", 3, sbtProgressBar}};
    for (const auto& S : Statuses) {
        int Steps = 0;
        TvStatusBarType T = sbtDots;
        EXPECT_TRUE(Grid->Fields_GetStatusBarSettings(QString::fromLatin1(S.Text), Steps, T, From, To));
        EXPECT_EQ(Steps, S.Steps) << S.Text;
        EXPECT_EQ(T, S.Type) << S.Text;
    }
    EXPECT_EQ(Grid->Fields_SetStatusBarSettings(QString(), 4, sbtDots, clRed, clNone), QStringLiteral("4;1;Red"));
}

TEST_F(vDBGridFieldsTest, LinksTitlesAndDataImagesKeepOneLinePerField)
{
    struct {
        TvLinkType Type;
        const char* Line;
    } const Links[] = {{ltHTTP, "Login=http://"}, {ltMailTo, "Login=mailto:"}, {ltUserDefined, "Login=user_defined"}};
    for (const auto& L : Links) {
        Grid->Fields_SetLinkType(QStringLiteral("Login"), L.Type);
        EXPECT_EQ(Grid->FieldsAsLink()->Text(), QString::fromLatin1(L.Line) + QStringLiteral("\r\n"));
        EXPECT_EQ(Grid->Fields_GetLinkType(QStringLiteral("LOGIN")), L.Type);
        EXPECT_TRUE(Grid->IsFieldAsLink(Field("Login")));
    }
    Grid->Fields_SetLinkType(QStringLiteral("Login"), ltNone);
    EXPECT_EQ(Grid->FieldsAsLink()->Count(), 0);
    // A bare name is no link.
    Grid->FieldsAsLink()->Add(QStringLiteral("Login"));
    EXPECT_FALSE(Grid->IsFieldAsLink(Field("Login")));

    TImageList Images(&Form);
    TBitmap Bmp;
    Bmp.SetSize(16, 16);
    Images.Add(&Bmp, nullptr);
    Images.Add(&Bmp, nullptr);
    Grid->SetTitleImageList(&Images);
    int Index = 0;
    Grid->Title_SetImageIndex(QStringLiteral("Login"), 1);
    EXPECT_TRUE(Grid->GetTitleImageIndex(QStringLiteral("login"), Index));
    EXPECT_EQ(Index, 1);
    Grid->Title_SetImageIndex(QStringLiteral("Login"), 2);
    EXPECT_FALSE(Grid->GetTitleImageIndex(QStringLiteral("Login"), Index));
    EXPECT_EQ(Index, -1);
    Grid->Title_SetImageIndex(QStringLiteral("Login"), -1);
    EXPECT_EQ(Grid->TitleImages()->Count(), 0);
    Grid->Title_SetHint(QStringLiteral("Login"), QStringLiteral("Who signs in"));
    EXPECT_EQ(Grid->Title_GetHint(QStringLiteral("LOGIN")), QStringLiteral("Who signs in"));
    Grid->Title_SetHint(QStringLiteral("Login"), QString());
    EXPECT_EQ(Grid->TitleHints()->Count(), 0);

    TStringList Conditions;
    Conditions.Add(QStringLiteral("5=1"));
    Conditions.Add(QStringLiteral("*=High"));
    Grid->DataImages_SetSettings(QStringLiteral("Id"), &Conditions, QStringLiteral("A"));
    TStringList Read;
    QString Align;
    EXPECT_EQ(Grid->DataImages_GetSettings(QStringLiteral("Id"), &Read, Align), 2);
    EXPECT_EQ(Align, QStringLiteral("A"));
    EXPECT_EQ(Read.Values(QStringLiteral("*")), QStringLiteral("High"));
    Conditions.Clear();
    Grid->DataImages_SetSettings(QStringLiteral("Id"), &Conditions, QString());
    EXPECT_EQ(Grid->DataImages_GetSettings(QStringLiteral("Id"), &Read, Align), 0);
    EXPECT_FALSE(Grid->DataImages()->Text().contains(QStringLiteral("[Id]")));
}

TEST_F(vDBGridFieldsTest, HintsTellTheCellUnderTheMouse)
{
    TColumn* Column = nullptr;
    QString Hint;
    Grid->OnGetHintStringEx = [](TObject*, TColumn*, bool, bool, TStrings*, const QString&, QString&) {};
    struct {
        const char* Field;
        int Row;
        const char* Hint;
    } const Cases[] = {
        {"Login", 2, "ben"},
        {"Login", 0, "Login"},
        {"Pass", 1, "***"},
        {"Notes", 4, "a much lon..."},
    };
    Grid->OptionsEx2()->Appearance()->SetHintMaxLength(10);
    for (const auto& C : Cases) {
        MoveMouseTo(RawCol(QString::fromLatin1(C.Field)), C.Row);
        Grid->GetCellHintText(Column, Hint);
        EXPECT_EQ(Hint, QString::fromLatin1(C.Hint)) << C.Field << C.Row;
        EXPECT_EQ(Column, this->Column(QString::fromLatin1(C.Field)));
    }
    // The values of every field of the row go to the hint event, the password's masked too.
    MoveMouseTo(RawCol(QStringLiteral("Login")), 1);
    Grid->GetCellHintText(Column, Hint);
    EXPECT_EQ(Table->RecNo(), 1);

    Grid->OptionsEx2()->Appearance()->SetHintMaxLength(0);
    MoveMouseTo(RawCol(QStringLiteral("Notes")), 4);
    Grid->GetCellHintText(Column, Hint);
    EXPECT_EQ(Hint, QStringLiteral("a much longer note than the others"));

    // The top-left cell tells the number of records.
    Grid->OptionsEx2()->FixedCell()->SetTitleExBtnHintRecCount(true);
    MoveMouseTo(0, 0);
    Grid->GetCellHintText(Column, Hint);
    EXPECT_EQ(Hint, QStringLiteral("Total count of records: 4"));
    EXPECT_EQ(Column, nullptr);
}

TEST_F(vDBGridFieldsTest, APasswordNeverLeavesTheGrid)
{
    // Not in the cells.
    for (const TCanvasRecord& R : Record())
        for (const char* Secret : {"topsecret", "hunter2", "pa55", "letmein"})
            EXPECT_FALSE(R.Text.contains(QString::fromLatin1(Secret))) << R.Op.toStdString();
    // Not as the text of a cell, nor in the values the hint event gets.
    EXPECT_EQ(Grid->GetCellValue(Field("Pass")), QStringLiteral("***"));
    Grid->FieldsAsPassword()->SetText(QStringLiteral("Pass=(hidden)"));
    EXPECT_EQ(Grid->GetCellValue(Field("Pass")), QStringLiteral("(hidden)"));
    Grid->OnGetHintStringEx = [](TObject*, TColumn*, bool, bool, TStrings*, const QString&, QString&) {};
    TColumn* Column = nullptr;
    QString Hint;
    MoveMouseTo(RawCol(QStringLiteral("Login")), 1);
    Grid->GetCellHintText(Column, Hint);
    const QStringList Values = Grid->HintFieldValues()->ToStringList();
    EXPECT_TRUE(Values.contains(QStringLiteral("Pass=(hidden)")));
    EXPECT_FALSE(Values.join(u' ').contains(QStringLiteral("topsecret")));
    // Not in a dialog: the memo dialog is never opened on it.
    {
        TScriptedDialogService Dialogs;
        Grid->ShowMemo(Field("Pass"));
        EXPECT_TRUE(Dialogs.Shown().empty());
    }
    // Not in the editor.
    Select("Pass");
    Grid->ShowEditor();
    ASSERT_TRUE(Grid->InplaceEditor());
    EXPECT_FALSE(Grid->InplaceEditor()->Text().contains(QStringLiteral("topsecret")));
}

TEST_F(vDBGridFieldsTest, TheMemoDialogWritesOnlyWhatItMayEdit)
{
    // The user types into the dialog and presses Ok.
    auto Edit = [&](TScriptedDialogService& Dialogs, QString* Seen, bool* Editable) {
        TScriptedDialogService::TAnswer A;
        A.Act = [=](TForm& Form) {
            auto& F = static_cast<TvDBGridMemoForm&>(Form);
            *Seen = F.Name() + u'|' + F.Caption() + u'|' + F.Memo->Text();
            *Editable = F.IsEdit;
            QTest::keyClicks(F.Memo->Widget(), QStringLiteral(" changed"));
        };
        A.Result = mrOk;
        Dialogs.Answer(A);
    };
    QString Seen;
    bool Editable = false;
    {
        TScriptedDialogService Dialogs;
        Edit(Dialogs, &Seen, &Editable);
        Grid->ShowMemo(Field("Notes"));
    }
    EXPECT_EQ(Seen, Form.Name() + QStringLiteral("_Grid_MemoForm|Notes|first line"));
    EXPECT_TRUE(Editable);
    EXPECT_EQ(Field("Notes")->AsString(), QStringLiteral("first line changed"));
    Table->Cancel();

    // A read-only column: the dialog shows the text, and even an Ok changes nothing.
    Column(QStringLiteral("Notes"))->SetReadOnly(true);
    {
        TScriptedDialogService Dialogs;
        Edit(Dialogs, &Seen, &Editable);
        Grid->ShowMemo(Field("Notes"));
    }
    EXPECT_FALSE(Editable);
    EXPECT_EQ(Field("Notes")->AsString(), QStringLiteral("first line"));
    EXPECT_EQ(Table->State(), dsBrowse);
}

// A double click on a memo cell opens the dialog over the grid's window; closing it without a changed text leaves
// the record as it was, not in edit state.
TEST_F(vDBGridFieldsTest, TheMemoDialogOpensOverTheWindowAndLeavesNoEditForNothing)
{
    Grid->OptionsEx2()->Editors()->SetTextAsMemoSize(50);
    Form.SetBounds(200, 150, Form.Width(), Form.Height());
    struct {
        TModalResult Result;
        const char* Typed;
        TDataSetState State;
        const char* Value;
    } const Cases[] = {{mrCancel, " typed", dsBrowse, "first line"},
                       {mrOk, "", dsBrowse, "first line"},
                       {mrOk, " typed", dsEdit, "first line typed"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Result << C.Typed);
        TScriptedDialogService Dialogs;
        QPoint Middle;
        TScriptedDialogService::TAnswer A;
        A.Result = C.Result;
        A.Act = [&](TForm& F) {
            Middle = F.Widget()->geometry().center();
            QTest::keyClicks(static_cast<TvDBGridMemoForm&>(F).Memo->Widget(), QLatin1String(C.Typed));
        };
        Dialogs.Answer(A);
        const QPoint Cell = Center(RawCol(QStringLiteral("Notes")), 1);
        QTest::mouseClick(View(), Qt::LeftButton, {}, Cell);
        QTest::mouseDClick(View(), Qt::LeftButton, {}, Cell);
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_LE((Middle - Form.Widget()->geometry().center()).manhattanLength(), 10);
        EXPECT_EQ(Table->State(), C.State);
        EXPECT_EQ(Field("Notes")->AsString(), QLatin1String(C.Value));
    }
}

// Whether Enter or a double click opens the memo dialog is the answer of the cell's presentation: a memo shown as a
// glyph opens it by both, one shown as its text (or not shown as a memo) by a double click only; a long text shown
// as a check box is toggled and opens no dialog, nor does a hidden one.
TEST_F(vDBGridFieldsTest, TheMemoDialogOpensWhereThePresentationEditsInIt)
{
    Grid->OptionsEx2()->Editors()->SetTextAsMemoSize(50);
    struct {
        TOptionsBlobType Memo;
        TStrings* List; // the list that names Notes, if any
        bool ByEnter;
        bool ByDoubleClick;
    } const Cases[] = {
        {obtGlyph, nullptr, true, true},
        {obtContent, nullptr, false, true},
        {obtNone, nullptr, false, true},
        {obtGlyph, Grid->FieldsAsBoolean(), false, false},
        {obtGlyph, Grid->FieldsAsPassword(), false, false},
    };
    const QPoint Notes = Center(RawCol(QStringLiteral("Notes")), 1);
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Memo << (C.List == Grid->FieldsAsBoolean() ? " boolean" : "")
                                        << (C.List == Grid->FieldsAsPassword() ? " password" : ""));
        Grid->OptionsEx2()->Editors()->SetMemo(C.Memo);
        if (C.List)
            C.List->Add(QStringLiteral("Notes=first line;second"));
        // Enter on the selected cell, then a double click on it.
        size_t Enter = 0, Double = 0;
        {
            TScriptedDialogService Dialogs;
            Table->First();
            Select("Notes");
            Grid->SetFocus();
            QTest::keyClick(Grid->Widget(), Qt::Key_Return);
            Enter = Dialogs.Shown().size();
            Grid->HideInplaceEditor();
            QTest::mouseDClick(View(), Qt::LeftButton, {}, Notes);
            Double = Dialogs.Shown().size() - Enter;
        }
        EXPECT_EQ(Enter, C.ByEnter ? 1u : 0u);
        EXPECT_EQ(Double, C.ByDoubleClick ? 1u : 0u);
        if (C.List == Grid->FieldsAsBoolean()) {
            EXPECT_EQ(Field("Notes")->AsString(), QStringLiteral("second"));
        }
        Grid->HideInplaceEditor();
        Table->Cancel();
        if (C.List)
            C.List->Delete(C.List->Count() - 1);
    }
}

TEST_F(vDBGridFieldsTest, APictureCellOpensThePictureDialogOnItsField)
{
    TScriptedDialogService Dlg;
    Grid->FieldsAsGraphics()->SetText(QStringLiteral("Notes"));
    TScriptedDialogService::TAnswer Picture;
    Picture.Result = mrCancel;
    Picture.Act = [this](TForm& F) {
        auto& G = dynamic_cast<TvDBGridGraphicForm&>(F);
        EXPECT_EQ(G.Name(), Form.Name() + QStringLiteral("_Grid_GraphicForm"));
        EXPECT_EQ(G.Caption(), QStringLiteral("Notes"));
        EXPECT_EQ(G.DBImg->Field(), Field("Notes"));
        // A text is no picture.
        EXPECT_EQ(G.DBImg->BackgroundText(), QStringLiteral("(corrupted)"));
        EXPECT_TRUE(G.IsEdit);
    };
    Dlg.Answer(Picture);
    Grid->ShowGraphic(Field("Notes"));
    ASSERT_EQ(Dlg.Shown().size(), 1u);
    EXPECT_EQ(Dlg.Shown()[0].ClassName, QStringLiteral("TvDBGridGraphicForm"));
    // The dialog writes nothing itself when nothing was changed.
    EXPECT_EQ(Field("Notes")->AsString(), QStringLiteral("first line"));
}
