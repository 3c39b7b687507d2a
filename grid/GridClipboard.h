#pragma once
// A grid's clipboard: cells, records and columns copied as tab-separated text as spreadsheets write it, and such
// text pasted back cell by cell. A cell with a tab, a line break or a double quote is quoted, so that a copy and a
// paste give back the same values; a cell the field refuses stops the paste and names its row and column. The
// text rules need no grid; the copies and pastes work on the grid that owns the clipboard, through its host.

#include "grid/IGridClipboardHost.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TField;
class TStrings;

class TGridClipboard {
public:
    explicit TGridClipboard(std::unique_ptr<IGridClipboardHost> Host) : FHost(std::move(Host)) {}
    TGridClipboard(const TGridClipboard&) = delete;
    TGridClipboard& operator=(const TGridClipboard&) = delete;

    // The selected cell's text, also to the clipboard as one cell; never raises.
    QString CopyCell(bool ToClipboard);
    // The copied lines: the titles (with IncludeTitles), then the current record or, with AllRecords, every
    // record; of every shown column (or, with IncludeHidden, every column) when AllColumns, else of the columns
    // whose fields FieldNames lists.
    QString Copy(bool ToClipboard, bool AllRecords, bool AllColumns, bool IncludeTitles, bool IncludeHidden,
                 const TStrings* FieldNames);
    // Pastes the clipboard's lines of cells from the data column StartColumn on, each line into a record of its
    // own (appended with AddAsNewRecs, else the current one and those after it).
    void PasteAt(int StartColumn, bool AddAsNewRecs);
    // Ctrl+V on a cell: one cell's text into the selected field, or the cells from there on when the option
    // allows pasting several.
    void PasteIntoCell();
    // Del and Ctrl+X: the selected field (or a lookup's key) emptied.
    void ClearSelectedCell();
    // Copies the selected field's (or the listed fields') values into the next or previous record.
    bool FillCellData(bool FillUp, const QString& SpecificFieldNames);

    // A cell as clipboard text: quoted, with its quotes doubled, when it holds a tab, a line feed or a quote.
    static QString Cell(const QString& Text);
    // A numeric cell without blanks and without the locale's thousand separators where they group digits by
    // three; elsewhere the separator stays, so that the field refuses the text instead of reading another number.
    static QString NumericCell(QString Text);
    // What a paste tells of a cell its field refused: the column's title, the beginning of the text and of the
    // field's reason, each on one line.
    static QString RefusedCellText(const QString& Title, const QString& Text, const QString& Why);
    // The columns the cells of a pasted line go to, from Start on and over the hidden ones (Visible per column),
    // at most Cells of them.
    static std::vector<int> PasteColumns(const std::vector<bool>& Visible, int Start, int Cells);

private:
    // A cell a field refused: its data column, its text and the field's reason.
    struct TRefusal {
        int Column = -1;
        QString Text;
        QString Why;
    };
    // One line of copied text: the cells of the Copied columns in the current record, or their titles.
    QString Line(const std::vector<int>& Copied, bool Titles) const;
    // The data columns a pasted line's cells go to, from StartColumn on over the hidden ones.
    std::vector<int> PasteTargets(int StartColumn) const;
    // Writes the cells of a line into the Targets columns; false, with the refusal, when a field refuses one.
    bool PasteLine(const QStringList& Cells, const std::vector<int>& Targets, TRefusal& Refusal);
    QString RefusedCellText(int Column, const QString& Text, const QString& Why) const;
    TColumn* Column(int Index) const;
    TField* SelectedField() const;

    std::unique_ptr<IGridClipboardHost> FHost;
};
