/*
 * Tests a property saver for library controls, which writes one ini section per listed component
 * and reads the sections back when a form is built. Open builds a form from form text. That text
 * holds a file store pointing into a temporary directory, a main saver, and the components in
 * Body. Sections are named after the form and component, such as Form1.Zoom1. The first test
 * changes controls, destroys the form, then reads the file's keys, rebuilds the form and checks
 * the restored values. The second writes damaged sections and expects loading not to throw, and to
 * keep what it can. The third asks CanSave which classes it accepts.
 */
#include "controls/PropSaveOtherComps.h"

#include "controls/vDBComponents_Edit.h"
#include "controls/vDBComponents_Image.h"
#include "controls/vDBComponents_Memo.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char* const Body = R"(
  object LibSave: TVelmoCompsPropSave
    PropSaveMain = PropSaveMain1
    Components.Strings = ('gbTables' 'gbHidden' 'Zoom1' 'Memo1' 'Memo2' 'DBMemo1' 'DBMemoEx1')
  end
  object gbTables: TvGroupBox
    Left = 8
    Top = 8
    Width = 200
    Height = 120
    Caption = 'Tables'
    MinMaxBtnType = mmbRound
  end
  object gbHidden: TvGroupBox
    Left = 8
    Top = 140
    Width = 200
    Height = 60
  end
  object Zoom1: TvImageZoom
    Left = 220
    Top = 8
    Width = 200
    Height = 150
  end
  object Memo1: TvMemoEx
    Left = 8
    Top = 220
  end
  object Memo2: TvMemoEx
    Left = 8
    Top = 320
  end
  object DBMemo1: TvDBMemo
    Left = 220
    Top = 220
    ParentFont = True
  end
  object DBMemoEx1: TvDBMemoEx
    Left = 420
    Top = 220
  end
)";

// Each test gets its own QTemporaryDir. The settings file therefore starts absent until a form
// writes it or WriteFile creates it.
class PropSaveOtherCompsTest : public ::testing::Test {
protected:
    QString FileName() const { return Dir.filePath(QStringLiteral("settings.ini")); }

    // The form as the program builds it: the store loads the file and the form's creation reads the settings.
    std::unique_ptr<TForm> Open()
    {
        // The file name replaces %1 inside the quotes, and Body replaces %2. The root object is
        // named Form1, which gives the section prefix used by every check.
        auto F = std::make_unique<TForm>();
        ReadFormText(F.get(), QStringLiteral(R"(object Form1: TForm
  Left = 100
  Top = 80
  Width = 640
  Height = 480
  object PropSaveFile1: TPropSaveFile
    FileName = '%1'
  end
  object PropSaveMain1: TPropSaveMain
    PropSaveFile = PropSaveFile1
  end
  %2
end)")
                                                 .arg(FileName(), QLatin1String(Body)),
                     QStringLiteral("Form1"), TFormBindings());
        return F;
    }

    void WriteFile(const QString& Text)
    {
        QFile File(FileName());
        // A failed ASSERT here only returns from this helper. The calling test goes on and then
        // reads whatever file exists.
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text.toUtf8());
    }

    QString FileText() const
    {
        QFile File(FileName());
        // A missing or unreadable file yields an empty string. SectionKeys then returns an empty
        // list.
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }

    // The keys of a section of the written file, in their order.
    QStringList SectionKeys(const QString& Section) const
    {
        QStringList Keys;
        bool In = false;
        // Splitting on runs of CR and LF drops blank lines. Each [header] line sets In to whether
        // it names exactly this section, and each key is the text before the first '='. For
        // example, Zoom=150 yields Zoom.
        for (const QString& Line : FileText().split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            if (Line.startsWith(u'['))
                In = Line == QLatin1Char('[') + Section + QLatin1Char(']');
            else if (In && Line.contains(u'='))
                Keys << Line.section(u'=', 0, 0);
        }
        return Keys;
    }

    template <class T>
    static T* Find(TForm* F, const char* Name)
    {
        // qobject_cast gives null both for a missing name and for a different class. The
        // expectation reports the name, and the null is still returned.
        auto* C = qobject_cast<T*>(F->FindComponent(QString::fromLatin1(Name)));
        EXPECT_NE(C, nullptr) << Name;
        return C;
    }

    QTemporaryDir Dir;
};

void ClickFoldButton(TvGroupBox* G)
{
    G->Widget()->grab(); // lays out the caption band and its button
    // The click lands at the centre of the button rectangle. For example, Left 10, Right 30, Top 2
    // and Bottom 18 give the point (20, 10).
    const TRect B = G->BtnRect();
    QTest::mouseClick(G->Widget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2));
}

// The six font keys, in the order in which a saved font's keys are expected in its section.
const QStringList FontKeys = {"FontCharset", "FontColor", "FontName", "FontHeight", "FontSize", "FontStyle"};

} // namespace

TEST_F(PropSaveOtherCompsTest, ControlsComeBackAfterASaveAndANewLoad)
{
    // The scripted dialog service must exist before the menu click, so that the font dialog opened
    // by the click receives the queued answer.
    TScriptedDialogService Dialogs;
    auto F = Open();
    F->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F->Widget()));
    auto* Tables = Find<TvGroupBox>(F.get(), "gbTables");
    ClickFoldButton(Tables);
    ASSERT_TRUE(Tables->Minimized());
    Find<TvGroupBox>(F.get(), "gbHidden")->SetVisible(false);
    Find<TvImageZoom>(F.get(), "Zoom1")->SetZoom(150);

    // The memo's font through its own menu.
    auto* Memo = Find<TvMemoEx>(F.get(), "Memo1");
    TScriptedDialogService::TAnswer Font;
    Font.Font = QFont(QStringLiteral("Go Mono"), 14);
    Font.Font.setBold(true);
    Dialogs.Answer(Font);
    // Clicks every item in the memo's search menu whose Tag is 13. The queued answer then supplies
    // Go Mono 14 bold.
    for (int i = 0; i < Memo->SearchMenu()->Items()->Count(); ++i)
        if (Memo->SearchMenu()->Items()->Items(i)->Tag() == 13)
            Memo->SearchMenu()->Items()->Items(i)->Click();
    ASSERT_EQ(Memo->Font()->Name(), QStringLiteral("Go Mono"));
    // Memo2 is marked as disabled for the saver. The expectations below find no keys and no
    // section for it.
    Find<TCustomPropSave>(F.get(), "LibSave")->AddDisabledComponent(Find<TvMemoEx>(F.get(), "Memo2"));
    auto* Ex = Find<TvDBMemoEx>(F.get(), "DBMemoEx1");
    Ex->StoredLines()->SetStringList({"first", "second", "third"});
    Ex->Font()->SetStyle(fsItalic);
    // Destroying the form comes before any file check. The sections are read only after it.
    F.reset();

    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.gbTables")), QStringList({"Visible", "Minimized", "OriginSize"}));
    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.Zoom1")), QStringList({"Zoom", "AutoFit"}));
    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.Memo1")), FontKeys);
    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.Memo2")), QStringList());
    EXPECT_FALSE(FileText().contains(QLatin1String("[Form1.Memo2]")));
    // DBMemo1 is loaded with ParentFont True and gets an empty section. After the reload it still
    // follows its parent's font.
    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.DBMemo1")), QStringList());
    EXPECT_EQ(SectionKeys(QStringLiteral("Form1.DBMemoEx1")),
              FontKeys + QStringList({"ItemsCount", "Item0", "Item1", "Item2"}));

    F = Open();
    Tables = Find<TvGroupBox>(F.get(), "gbTables");
    EXPECT_TRUE(Tables->Minimized());
    // The box is still folded, so its height stays well under the 120 set in Body.
    EXPECT_LT(Tables->Height(), 40);
    EXPECT_FALSE(Find<TvGroupBox>(F.get(), "gbHidden")->Visible());
    EXPECT_EQ(Find<TvImageZoom>(F.get(), "Zoom1")->Zoom(), 150);
    EXPECT_FALSE(Find<TvImageZoom>(F.get(), "Zoom1")->AutoFit());
    Memo = Find<TvMemoEx>(F.get(), "Memo1");
    EXPECT_EQ(Memo->Font()->Name(), QStringLiteral("Go Mono"));
    EXPECT_EQ(Memo->Font()->Size(), 14);
    EXPECT_EQ(Memo->Font()->Style(), fsBold);
    EXPECT_TRUE(Find<TvDBMemo>(F.get(), "DBMemo1")->ParentFont());
    Ex = Find<TvDBMemoEx>(F.get(), "DBMemoEx1");
    EXPECT_EQ(Ex->StoredLinesList(), QStringList({"first", "second", "third"}));
    EXPECT_EQ(Ex->Font()->Style(), fsItalic);

    // Unfolding gives the box its saved size back.
    F->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F->Widget()));
    ClickFoldButton(Tables);
    EXPECT_FALSE(Tables->Minimized());
    // Unfolding restores the height of 120, the unfolded size saved under OriginSize.
    EXPECT_EQ(Tables->Height(), 120);
}

TEST_F(PropSaveOtherCompsTest, ADamagedOrStaleSectionRestoresWhatItCan)
{
    struct TCase {
        const char* Name;
        const char* Section;
        std::function<void(TForm*)> Check;
    };
    // Each case is a file holding only its own section, a name for the trace, and the checks to
    // run on the rebuilt form.
    const TCase Cases[] = {
        {"unreadable folding, negative unfolded size", "[Form1.gbTables]\nVisible=0\nMinimized=yes\nOriginSize=-40\n",
         [](TForm* F) {
             auto* G = Find<TvGroupBox>(F, "gbTables");
             EXPECT_FALSE(G->Visible());
             // Minimized=yes is not read as true, while Visible=0 is applied. The negative
             // OriginSize leaves the Body height of 120.
             EXPECT_FALSE(G->Minimized());
             EXPECT_EQ(G->Height(), 120);
         }},
        {"a huge unfolded size is not taken", "[Form1.gbTables]\nMinimized=1\nOriginSize=2000000000\n",
         [](TForm* F) {
             auto* G = Find<TvGroupBox>(F, "gbTables");
             EXPECT_TRUE(G->Minimized());
             // Minimized=1 is applied, but unfolding uses the Body height of 120 rather than the
             // huge stored size.
             G->SetMinimized(false);
             EXPECT_EQ(G->Height(), 120);
         }},
        {"zoom out of range, fit readable", "[Form1.Zoom1]\nZoom=99999999\nAutoFit=1\n", [](TForm* F) {
             auto* Z = Find<TvImageZoom>(F, "Zoom1");
             // The out-of-range zoom falls back to 100, while the AutoFit key next to it is still
             // applied.
             EXPECT_EQ(Z->Zoom(), 100);
             EXPECT_TRUE(Z->AutoFit());
         }},
        {"zoom not a number", "[Form1.Zoom1]\nZoom=12abc\n", [](TForm* F) {
             EXPECT_EQ(Find<TvImageZoom>(F, "Zoom1")->Zoom(), 100);
         }},
        {"empty font name and a size beyond reason", "[Form1.Memo1]\nFontName=\nFontHeight=-900000\nFontStyle=1\n"
                                                      "FontColor=255\n",
         [](TForm* F) {
             const TFont* Font = Find<TvMemoEx>(F, "Memo1")->Font();
             // A default-constructed TFont is the reference. The empty name and the extreme height
             // are rejected, while style 1 and colour 255 are applied as bold and clRed.
             const TFont Default;
             EXPECT_EQ(Font->Name(), Default.Name());
             EXPECT_EQ(Font->Height(), Default.Height());
             EXPECT_EQ(Font->Style(), fsBold);
             EXPECT_EQ(Font->Color(), clRed);
         }},
        {"a count that cannot be one", "[Form1.DBMemoEx1]\nItemsCount=-3\nItem0=x\n", [](TForm* F) {
             // A negative count yields no lines, even though Item0 exists.
             EXPECT_EQ(Find<TvDBMemoEx>(F, "DBMemoEx1")->StoredLines()->Count(), 0);
         }},
        {"more lines counted than stored", "[Form1.DBMemoEx1]\nItemsCount=1000000000\nItem0=a\nItem1=b\n",
         [](TForm* F) {
             // The count claims far more lines than are stored. Only the two present keys are
             // restored.
             EXPECT_EQ(Find<TvDBMemoEx>(F, "DBMemoEx1")->StoredLinesList(), QStringList({"a", "b"}));
         }},
        {"sections of controls long gone", "[Form1.gbOld]\nMinimized=1\n[Form1.Memo9]\nFontName=Arial\n",
         [](TForm* F) { EXPECT_FALSE(Find<TvGroupBox>(F, "gbTables")->Minimized()); }},
    };
    // WriteFile truncates, so each case starts from a file with its section alone. ASSERT_NO_THROW
    // ends the loop at the first case that throws.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteFile(QString::fromLatin1(C.Section));
        std::unique_ptr<TForm> F;
        ASSERT_NO_THROW(F = Open());
        C.Check(F.get());
    }
}

// The saver is checked on its own, with no form file. Among the data-aware classes, TvDBMemo,
// TvDBMemoEx and TvDBImage are expected to be accepted and TvDBEdit rejected. Plain TMemo and
// TEdit are expected to be rejected.
TEST(TVelmoCompsPropSave, SavesTheLibraryControlsOnly)
{
    TForm F;
    TVelmoCompsPropSave Saver;
    struct TCase {
        TComponent* Comp;
        bool Expected;
    };
    const TCase Cases[] = {
        {new TvGroupBox(&F), true}, {new TvImageZoom(&F), true}, {new TvMemoEx(&F), true},
        {new TvDBMemo(&F), true},   {new TvDBMemoEx(&F), true},  {new TvDBImage(&F), true}, {new TMemo(&F), false},
        {new TEdit(&F), false},     {new TvDBEdit(&F), false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Saver.CanSave(C.Comp), C.Expected) << C.Comp->metaObject()->className();
}
