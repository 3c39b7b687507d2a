#pragma once
// A shown form with a TvDBGrid over an in-memory table that a test fills, measuring text with fixed widths (7
// pixels a character, 13 a line) so that no result depends on the fonts of the machine; and what tests do with a
// grid on the screen, its settings file and clicks that never make a double click.

#include "grid/PropSaveGrids.h"
#include "grid/vDBGrid.h"

#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"
#include "support/MemoryTables.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

class TFixedTextMeasurer : public TvGridTextMeasurer {
public:
    static constexpr int CharWidth = 7;
    static constexpr int LineHeight = 13;
    int TextWidth(TCanvas*, const QString& Text) const override { return CharWidth * static_cast<int>(Text.size()); }
    int TextHeight(TCanvas*, const QString&) const override { return LineHeight; }
};

// ---- reading a recording canvas

inline bool Inside(const TRect& Inner, const TRect& Outer)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right
        && Inner.Bottom <= Outer.Bottom;
}

// The operations drawn inside Cell: of Op when given (lines too), else every one that covers some room.
inline std::vector<TCanvasRecord> In(const std::vector<TCanvasRecord>& Records, const TRect& Cell,
                                     const char* Op = nullptr)
{
    std::vector<TCanvasRecord> L;
    for (const TCanvasRecord& R : Records)
        if (Op ? R.Op == QLatin1String(Op) && Inside(R.Rect, Cell) : Inside(R.Rect, Cell) && !R.Rect.IsEmpty())
            L.push_back(R);
    return L;
}

// The colour the cell's own background was filled with; clNone when it was not.
inline TColor Fill(const std::vector<TCanvasRecord>& Records, const TRect& Cell)
{
    for (const TCanvasRecord& R : Records)
        if (R.Op == QLatin1String("FillRect") && R.Rect == Cell)
            return R.Color;
    return clNone;
}

// The colour of the cell's text; clNone when none was written.
inline TColor TextColor(const std::vector<TCanvasRecord>& Records, const TRect& Cell)
{
    for (const TCanvasRecord& R : In(Records, Cell))
        if (!R.Text.isEmpty())
            return R.Color;
    return clNone;
}

// The texts written inside Cell (a data image's record carries its alignment, no text).
inline QStringList Texts(const std::vector<TCanvasRecord>& Records, const TRect& Cell)
{
    QStringList L;
    for (const TCanvasRecord& R : In(Records, Cell))
        if (!R.Text.isEmpty() && R.Op != QLatin1String("DataImage"))
            L << R.Text;
    return L;
}

// Puts Grid on Form at (10, 10), Width x Height, measuring text with fixed widths and a pinned scroll bar.
inline void PlaceGrid(TvDBGrid* Grid, TForm* Form, int Width, int Height)
{
    Grid->SetParent(Form);
    Grid->SetTextMeasurer(std::make_unique<TFixedTextMeasurer>());
    Grid->SetScrollBarWidth(17);
    Grid->SetBounds(10, 10, Width, Height);
}

// A grid named "Grid" on Form over Source, placed as PlaceGrid does.
inline TvDBGrid* NewGrid(TForm* Form, TDataSource* Source, int Width, int Height)
{
    auto* Grid = new TvDBGrid(Form);
    Grid->SetName(QStringLiteral("Grid"));
    PlaceGrid(Grid, Form, Width, Height);
    Grid->SetDataSource(Source);
    return Grid;
}

// A column for each field of DataSet, named after it: the columns of a stand-in host for a grid's feature.
inline void AddFieldColumns(TDBGridColumns& Columns, TDataSet* DataSet)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TColumn* C = Columns.Add();
        C->SetField(DataSet->Fields(i));
        C->SetFieldName(DataSet->Fields(i)->FieldName());
    }
}

// What the tests do with a grid on the screen: find its columns and cells, paint it into a recording canvas, click
// its titles, type into it and read the dataset under it.
class TGridOnScreen {
public:
    TColumn* Column(const QString& FieldName) const
    {
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
                return Grid->Columns()->Items(i);
        return nullptr;
    }
    // The raw grid column of a field's column.
    int RawCol(const QString& FieldName) const { return Grid->DataToRawColumn(Column(FieldName)->Index()); }
    // Leaves Text in the filter bar of FieldName's column as a user who typed it, the applying taken over by an
    // application that sets no filter: the column keeps the text, no condition.
    void LeaveInFilterBar(const QString& FieldName, const QString& Text) const
    {
        Grid->OnSetColumnFilter = [](TObject*, TDataSet*, TField*, const QString&, const QString&, TForm*, bool&) {};
        Grid->SetTextFilter(Column(FieldName), Text, true);
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // The text the filter bar of FieldName's column opens with.
    QString TextInFilterBar(const QString& FieldName) const
    {
        Grid->ShowTextFilter(Column(FieldName));
        const QString Text = Grid->FilterCombo()->Text();
        Grid->HideFilterBar(false, false);
        return Text;
    }
    // The field of the column the filter bar is open on; nullptr while it is closed.
    QString FilterBarOn() const { return Grid->FilterBarField() ? Grid->FilterBarField()->FieldName() : QString(); }
    QWidget* View() const { return Grid->Viewport(); }
    QPoint Center(int C, int R) const { return ToQRect(Grid->CellRect(C, R)).center(); }
    QImage Paint() const { return View()->grab().toImage(); }
    // Paints the grid into a recording canvas: every drawing operation of the cells is kept.
    std::vector<TCanvasRecord> Record() const
    {
        Grid->Canvas()->ClearRecords();
        Grid->Canvas()->StartRecording();
        View()->grab();
        Grid->Canvas()->StopRecording();
        return Grid->Canvas()->Records();
    }
    void ClickTitle(const QString& FieldName, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) const
    {
        ASSERT_FALSE(Grid->CellRect(RawCol(FieldName), 0).IsEmpty()) << "the title is out of view";
        QTest::mouseClick(View(), Qt::LeftButton, Modifiers, Center(RawCol(FieldName), 0));
    }
    // A key to the widget with the focus: the grid, its editor or its filter bar.
    void Press(int K, Qt::KeyboardModifiers M = Qt::NoModifier) const
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    // The values of a field down the dataset, from the first record; the position is kept.
    QStringList Values(const QString& FieldName, int Count) const
    {
        QStringList L;
        const TBookmark B = Table->GetBookmark();
        Table->DisableControls();
        Table->First();
        for (int i = 0; i < Count && !Table->Eof(); ++i, Table->Next())
            L << Table->FieldByName(FieldName)->AsString();
        Table->GotoBookmark(B);
        Table->EnableControls();
        return L;
    }

    TADOTable* Table = nullptr;
    TvDBGrid* Grid = nullptr;
};

// While it lives, clicks one after the other are never taken for a double click, as a user's clicks seconds apart.
class TNoDoubleClicks {
public:
    TNoDoubleClicks() : FInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }
    ~TNoDoubleClicks() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(FInterval); }
    TNoDoubleClicks(const TNoDoubleClicks&) = delete;
    TNoDoubleClicks& operator=(const TNoDoubleClicks&) = delete;

private:
    int FInterval;
};

// A form's settings file with the form's persistence and a grid saver for the grid named "Grid" on it, keeping the
// column groups and the footer too.
struct TGridSettings {
    TGridSettings(TForm* Form, const QString& FileName)
    {
        Store = new TPropSaveFile(Form);
        Store->SetFileName(FileName);
        Store->LoadFile();
        Driver = new TPropSaveMain(Form);
        Driver->SetPropSaveFile(Store);
        Driver->SetPropSaveEvents(pseNone);
        Saver = new TvDBGridsPropSave(Form);
        Saver->SetPropSaveMain(Driver);
        Saver->SetStoreFieldsGroup(true);
        Saver->SetStoreFooterRow(true);
        Saver->Components()->Add(QStringLiteral("Grid"));
    }
    TPropSaveFile* Store = nullptr;
    TPropSaveMain* Driver = nullptr;
    TvDBGridsPropSave* Saver = nullptr;
};

class TGridFixture : public ::testing::Test, public TGridOnScreen {
protected:
    // Creates the table with CreateSql, fills it with InsertSql and shows the grid over it.
    // Prepare runs before the table opens (for persistent fields).
    void Open(const QString& CreateSql, const QString& InsertSql, int GridWidth = 560, int GridHeight = 320,
              const std::function<void()>& Prepare = {})
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(CreateSql);
        if (!InsertSql.isEmpty())
            Conn->Execute(InsertSql);
        Table = NewTableOf(Conn, CreateSql.section(u' ', 2, 2));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, GridWidth + 40, GridHeight + 60);
        Grid = NewGrid(&Form, Source, GridWidth, GridHeight);
        if (Prepare)
            Prepare();
        Table->Open();
        Form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Grid->SetFocus();
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TDataSource* Source = nullptr;
};
