/*
 * Turns grid cells into tab-separated clipboard text and back. Copies build one CRLF-ended line
 * per record from the chosen columns, and each cell goes through Cell. Pastes split the clipboard
 * with TPastedText and write each line's cells through the fields into the columns that
 * PasteColumns yields. Every grid access goes through the host FHost, so the static text rules
 * need no grid. A paste opens each record with Append or Edit and cancels a record whose cell a
 * field refuses; in a multi-line paste it posts each record before moving to the next line.
 */
#include "grid/GridClipboard.h"

#include "grid/vDBGrid_PastedText.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/dbctrls/DBGrids.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// Ends every copied line; inside a quoted cell a CRLF pair is turned into a bare LF.
const QString CrLf = QStringLiteral("\r\n");
// Title of the paste's messages and of its dialog topic.
const QString sPaste = QStringLiteral("Paste");

void SetClipboardText(const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
}

// The beginning of a text that may be long, on one line: a message quotes no more of a cell or a refusal.
constexpr qsizetype MaxCellExcerpt = 60;
constexpr qsizetype MaxMessageExcerpt = 300;

// Each control character (below 32) becomes a space, and a run of them after a space adds nothing
// more, so the excerpt stays on one line. "a\r\n\tb" gives "a b", and text longer than Max gets
// "..." appended.
QString Excerpt(const QString& Text, qsizetype Max)
{
    QString S;
    for (const QChar C : QStringView(Text).left(Max)) {
        if (C.unicode() >= 32)
            S += C;
        else if (!S.endsWith(u' '))
            S += u' ';
    }
    return Text.size() > Max ? S + QStringLiteral("...") : S;
}

} // namespace

// ---- the text rules

QString TGridClipboard::Cell(const QString& Text)
{
    // Only a line feed, a quote or a tab makes a cell quoted; any other text, a lone carriage
    // return included, goes out as it stands.
    if (!Text.contains(u'\n') && !Text.contains(u'"') && !Text.contains(u'\t'))
        return Text;
    QString T = Text;
    T.replace(CrLf, QStringLiteral("\n"));
    // Each quote is doubled so a reader can tell it from the closing one: a"b becomes "a""b".
    T.replace(u'"', QStringLiteral("\"\""));
    return u'"' + T + u'"';
}

QString TGridClipboard::NumericCell(QString Text)
{
    // Blanks and no-break spaces are dropped first, so text grouped with spaces reaches the field
    // without them.
    Text.remove(u' ');
    Text.remove(QChar(0xA0));
    const QChar Sep = GetThousandSeparator();
    if (!Text.contains(Sep))
        return Text;
    const QString S = QRegularExpression::escape(QString(Sep));
    const QString D = QRegularExpression::escape(QString(GetDecimalSeparator()));
    // The separator is removed only when the digits are grouped properly: one to three leading
    // digits, then groups of exactly three, then an optional decimal part. With ',' and '.' as
    // separators, "-1,234,567.5" gives "-1234567.5", while "12,34" stays as it is.
    const QRegularExpression Grouped(QStringLiteral("^[+-]?\\d{1,3}(%1\\d{3})+(%2\\d*)?$").arg(S, D));
    return Grouped.match(Text).hasMatch() ? Text.remove(Sep) : Text;
}

QString TGridClipboard::RefusedCellText(const QString& Title, const QString& Text, const QString& Why)
{
    return Format(QStringLiteral("column \"%s\" cannot take \"%s\": %s"),
                  {Title, Excerpt(Text, MaxCellExcerpt), Excerpt(Why, MaxMessageExcerpt)});
}

std::vector<int> TGridClipboard::PasteColumns(const std::vector<bool>& Visible, int Start, int Cells)
{
    std::vector<int> Columns;
    const int Count = static_cast<int>(Visible.size());
    // A negative Start counts as 0. After each taken column the search moves to the next visible
    // one, so hidden columns between targets are stepped over. With Visible {true, false, true,
    // true}, Start 0 and Cells 2 the result is {0, 2}.
    for (int Col = std::max(Start, 0); Col < Count && static_cast<int>(Columns.size()) < Cells;) {
        Columns.push_back(Col);
        do
            ++Col;
        while (Col < Count && !Visible[static_cast<size_t>(Col)]);
    }
    return Columns;
}

QString TGridClipboard::RefusedCellText(int Column, const QString& Text, const QString& Why) const
{
    // this-> is needed because the parameter Column hides the member function of that name.
    return RefusedCellText(FHost->TitleText(this->Column(Column)), Text, Why);
}

TColumn* TGridClipboard::Column(int Index) const
{
    TDBGridColumns* Cols = FHost->Columns();
    // An index outside the columns gives nullptr instead of reaching Items.
    return Index >= 0 && Index < Cols->Count() ? Cols->Items(Index) : nullptr;
}

TField* TGridClipboard::SelectedField() const
{
    const TColumn* C = FHost->SelectedColumn();
    return C ? C->Field() : nullptr;
}

// ---- copies

QString TGridClipboard::CopyCell(bool ToClipboard)
{
    // Stays empty when the selected column has no field; the clipboard then gets an empty cell.
    QString Result;
    // Any exception from reading the cell or writing the clipboard is swallowed, and the text read
    // before it is returned.
    try {
        if (TColumn* C = FHost->SelectedColumn(); C && C->Field())
            Result = FHost->CellText(C);
        // Quoted as one cell, so that its tabs, line breaks and quotes come back whole wherever it is pasted.
        if (ToClipboard)
            SetClipboardText(Cell(Result));
    } catch (...) {
    }
    return Result;
}

QString TGridClipboard::Line(const std::vector<int>& Copied, bool Titles) const
{
    QStringList Cells;
    for (int Idx : Copied) {
        TColumn* C = FHost->Columns()->Items(Idx);
        Cells << Cell(Titles ? FHost->TitleText(C) : FHost->CellText(C));
    }
    // Every line, the last one included, ends with CRLF.
    return Cells.join(u'\t') + CrLf;
}

QString TGridClipboard::Copy(bool ToClipboard, bool AllRecords, bool AllColumns, bool IncludeTitles,
                             bool IncludeHidden, const TStrings* FieldNames)
{
    std::vector<int> Copied;
    TDBGridColumns* Cols = FHost->Columns();
    for (int i = 0; i < Cols->Count(); ++i) {
        const TColumn* C = Cols->Items(i);
        // A null FieldNames selects no column when AllColumns is off.
        if (AllColumns ? (IncludeHidden || C->Visible()) : (FieldNames && FieldNames->IndexOf(C->FieldName()) >= 0))
            Copied.push_back(i);
    }
    QString Text;
    if (IncludeTitles)
        Text += Line(Copied, true);
    // Without an active dataset only the title line, if asked for, is produced; the lambda appends
    // one line per record that ScanRecords visits.
    if (FHost->Active())
        FHost->ScanRecords(AllRecords, [&] { Text += Line(Copied, false); });
    if (ToClipboard)
        SetClipboardText(Text);
    return Text;
}

// ---- pastes

std::vector<int> TGridClipboard::PasteTargets(int StartColumn) const
{
    TDBGridColumns* Cols = FHost->Columns();
    std::vector<bool> Visible;
    for (int i = 0; i < Cols->Count(); ++i)
        Visible.push_back(Cols->Items(i)->Visible());
    // At most one cell can go to each grid column, so the column count bounds the targets.
    return PasteColumns(Visible, StartColumn, Cols->Count());
}

bool TGridClipboard::PasteLine(const QStringList& Cells, const std::vector<int>& Targets, TRefusal& Refusal)
{
    TDBGridColumns* Cols = FHost->Columns();
    // Cells past the last target and targets past the last cell are ignored. A column without a
    // field is skipped, but it still takes up its cell.
    for (size_t i = 0; i < Targets.size() && i < size_t(Cells.size()); ++i) {
        TField* F = Cols->Items(Targets[i])->Field();
        if (!F)
            continue;
        try {
            // Numeric fields get NumericCell's cleaned text, so digits grouped by thousand
            // separators are accepted; other fields get the cell unchanged.
            F->SetAsString(dynamic_cast<TNumericField*>(F) ? NumericCell(Cells[qsizetype(i)]) : Cells[qsizetype(i)]);
        } catch (const std::exception& E) {
            // The first refusal ends the line; fields already set in it are left for the caller to
            // cancel.
            Refusal = {Targets[i], Cells[qsizetype(i)], QString::fromUtf8(E.what())};
            return false;
        }
    }
    return true;
}

void TGridClipboard::PasteAt(int StartColumn, bool AddAsNewRecs)
{
    QString Text;
    try {
        Text = QGuiApplication::clipboard()->text();
    } catch (...) {
        return;
    }
    if (!FHost->Active() || StartColumn < 0 || StartColumn >= FHost->Columns()->Count() || Text.isEmpty())
        return;
    TPastedText Lines(std::move(Text));
    // A single line is left in edit mode without a Post; several lines are each posted before the
    // next is pasted.
    const bool MultiLine = Lines.LineCount() > 1;
    TDataSet* DS = FHost->DataSet();
    const qsizetype Count = Lines.LineCount();
    // A line's cells past the last column are never built.
    const std::vector<int> Targets = PasteTargets(StartColumn);
    for (qsizetype L = 0; L < Count; ++L) {
        if (AddAsNewRecs)
            DS->Append();
        else
            DS->Edit();
        // If Append or Edit leaves the dataset out of edit mode, the paste stops without a
        // message.
        if (!IsDataSetEditing(DS))
            return;
        TRefusal Refusal;
        if (!PasteLine(Lines.NextLine(qsizetype(Targets.size())), Targets, Refusal)) {
            // Nothing of a refused line stays; the lines before it stay whole.
            DS->Cancel();
            // Row numbers count from 1: a refusal at L = 2 reports Row 3 and says rows 1 to 2 were
            // pasted.
            MessageAbout(sPaste, diWarning, btnOk,
                         {Format(QStringLiteral("Row %d, %s"),
                                 {L + 1, RefusedCellText(Refusal.Column, Refusal.Text, Refusal.Why)}),
                          L == 0 ? QStringLiteral("Nothing was pasted.")
                                 : Format(QStringLiteral("Rows 1 to %d were pasted; row %d and those after it were not."),
                                          {L, L + 1})});
            return;
        }
        if (!MultiLine)
            return;
        try {
            // If Post fails, the user chooses: Yes cancels this record and goes on with the next
            // line, No ends the paste there.
            DS->Post();
        } catch (const std::exception& E) {
            const TvDlgTopic Topic(sPaste);
            const TModalResult Answer = MessageDlgEx(
                diQuestion, btnYesNo,
                {PlainLine(LoadResString(TResText::CannotSaveRecord) + CrLf + LoadResString(TResText::Continue), true),
                 PlainLine(LoadResString(TResText::ErrorDescription) + CrLf + AsSentences(QString::fromUtf8(E.what())))},
                true);
            if (Answer != mrYes)
                return;
            DS->Cancel();
        }
        // The cursor moves on only while lines remain, so the last pasted record stays current.
        if (!AddAsNewRecs && L + 1 < Count) {
            DS->Next();
            // With 5 lines and Eof reached after the second line (L = 1), the message names rows 3
            // to 5.
            if (DS->Eof()) {
                // Lines past the last record would overwrite it: they are not pasted, and the user is told.
                MessageAbout(sPaste, diWarning, btnOk,
                             {Format(QStringLiteral("The grid has no more records: rows %d to %d were not pasted."),
                                     {L + 2, Count})});
                return;
            }
        }
    }
}

void TGridClipboard::PasteIntoCell()
{
    // Read before EditSelected, so a failed paste cancels only an edit that this paste started.
    const bool WasEditing = FHost->Editing();
    if (!FHost->EditSelected())
        return;
    QString S = QGuiApplication::clipboard()->text();
    if (S.endsWith(CrLf))
        S.chop(2);
    else if (S.endsWith(u'\n'))
        S.chop(1);
    // With the option on, text that still holds a tab or a line break is pasted over the current
    // record from the selected column on.
    if (FHost->PastesMultipleCells() && (S.contains(u'\n') || S.contains(u'\t'))) {
        PasteAt(FHost->SelectedIndex(), false);
        return;
    }
    // One quoted cell gives its text back; anything else goes in as it stands.
    TPastedText Pasted(S);
    // Asking for two cells shows whether the line holds more than one. Only a single cell on a
    // single line is taken as TPastedText parsed it; any other text goes in raw.
    const QStringList Cells = Pasted.NextLine(2);
    const QString Text = Pasted.LineCount() == 1 && Cells.size() == 1 ? Cells[0] : S;
    try {
        SelectedField()->SetAsString(Text);
        FHost->ShowEditor();
    } catch (const std::exception& E) {
        // The field keeps its value; a record the paste put into edit mode goes back, and the user is told why.
        if (!WasEditing)
            FHost->DataSet()->Cancel();
        const QString Why = QString::fromUtf8(E.what());
        MessageAbout(sPaste, diWarning, btnOk,
                     {QStringLiteral("The ") + RefusedCellText(FHost->SelectedIndex(), Text, Why)});
    }
}

void TGridClipboard::ClearSelectedCell()
{
    TField* F = SelectedField();
    if (!F || !FHost->EditSelected())
        return;
    // A lookup field is emptied through its key field in this dataset; nothing is cleared when
    // FindField finds no field named by KeyFields.
    if (F->FieldKind() == fkLookup) {
        if (TField* Key = FHost->DataSet()->FindField(F->KeyFields()))
            Key->Clear();
    } else {
        F->Clear();
    }
    FHost->Repaint();
    if (FHost->SelectedCellToggles())
        FHost->ClearToggle();
}

// ---- filling the next or previous record

bool TGridClipboard::FillCellData(bool FillUp, const QString& SpecificFieldNames)
{
    // Saved because moving to another record can change the selection; it is put back before the
    // values are written.
    const int Selected = FHost->SelectedIndex();
    TDataSet* DS = FHost->DataSet();
    if (!DS)
        return false;
    // Pending edits are posted first, so the copied values are those the record now holds.
    if (FHost->Editing())
        DS->Post();
    std::vector<TField*> Fields;
    if (!SpecificFieldNames.isEmpty()) {
        QString Names = SpecificFieldNames;
        // Names are cut at commas and trimmed, and unknown names are skipped; no more fields than
        // there are grid columns are taken.
        while (!Names.isEmpty() && static_cast<int>(Fields.size()) < FHost->Columns()->Count()) {
            const QString Name = CutToken(Names, QStringLiteral(","), false).trimmed();
            if (TField* F = DS->FindField(Name))
                Fields.push_back(F);
        }
    } else if (TField* F = SelectedField()) {
        Fields.push_back(F);
    }
    std::vector<QVariant> Values;
    // Values are read from the current record before the cursor moves.
    for (TField* F : Fields)
        Values.push_back(F->Value());
    if (FillUp)
        DS->Prior();
    else
        DS->Next();
    // Past either end there is no neighbour to overwrite, so filling up inserts a record and
    // filling down appends one; otherwise the neighbour is put into edit mode.
    if (!DS->Eof() && !DS->Bof())
        DS->Edit();
    else if (FillUp)
        DS->Insert();
    else
        DS->Append();
    FHost->SetSelectedIndex(Selected);
    // If the dataset did not enter edit mode, nothing is written and false is returned.
    if (!FHost->Editing())
        return false;
    for (size_t i = 0; i < Fields.size(); ++i)
        Fields[i]->SetValue(Values[i]);
    return true;
}
