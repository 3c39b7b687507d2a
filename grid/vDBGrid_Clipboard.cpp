// The grid's clipboard: cells, records and columns copied as tab-separated text as spreadsheets write it, and such
// text pasted back cell by cell. A cell with a tab, a line break or a double quote is quoted, so that a copy and a
// paste give back the same values; a cell the field refuses stops the paste and names its row and column.
#include "grid/vDBGrid.h"

#include "grid/vDBGrid_PastedText.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

const QString CrLf = QStringLiteral("\r\n");

void SetClipboardText(const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
}

// A numeric cell without blanks and without the locale's thousand separators where they group digits by three;
// elsewhere the separator stays, so that the field refuses the text instead of reading another number.
QString NumericCell(QString Cell)
{
    Cell.remove(u' ');
    Cell.remove(QChar(0xA0));
    const QChar Sep = GetThousandSeparator();
    if (!Cell.contains(Sep))
        return Cell;
    const QString S = QRegularExpression::escape(QString(Sep));
    const QString D = QRegularExpression::escape(QString(GetDecimalSeparator()));
    const QRegularExpression Grouped(QStringLiteral("^[+-]?\\d{1,3}(%1\\d{3})+(%2\\d*)?$").arg(S, D));
    return Grouped.match(Cell).hasMatch() ? Cell.remove(Sep) : Cell;
}

// The beginning of a text that may be long, on one line: a message quotes no more of a cell or a refusal.
constexpr qsizetype MaxCellExcerpt = 60;
constexpr qsizetype MaxMessageExcerpt = 300;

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

QString TvDBGrid::ClipboardCell(const QString& Text)
{
    if (!Text.contains(u'\n') && !Text.contains(u'"') && !Text.contains(u'\t'))
        return Text;
    QString T = Text;
    T.replace(CrLf, QStringLiteral("\n"));
    T.replace(u'"', QStringLiteral("\"\""));
    return u'"' + T + u'"';
}

QString TvDBGrid::GetCellValue(TField* Fld)
{
    if (!Fld)
        return QString();
    if (IsFieldAsPassword(Fld))
        return PasswordText(Fld);
    // A collapsed group's master gives the text it shows.
    if (QString GroupText; FOptionsEx2->Groups()->Active() && GroupContentText(Fld, GroupText))
        return GroupText;
    if (IsGraphicField(Fld))
        return Fld->DisplayText();
    if (IsMemoField(Fld))
        return Fld->AsString();
    return Fld->DisplayText();
}

QString TvDBGrid::GetTitleText(TColumn* Column)
{
    if (!Column)
        return QString();
    const TGroupInfo Info = GetFieldGroupInfo(Column->Field());
    if (Info.IsMaster && !Info.GroupTitle.isEmpty() && IsCollapsedGroupColumn(DataToRawColumn(Column->Index())))
        return Info.GroupTitle;
    return Column->Title()->Caption();
}

QString TvDBGrid::CopyCellData(bool CopyToClipboard)
{
    QString Result;
    try {
        Result = GetCellValue(SelectedField());
        // Quoted as one cell, so that its tabs, line breaks and quotes come back whole wherever it is pasted.
        if (CopyToClipboard)
            SetClipboardText(ClipboardCell(Result));
    } catch (...) {
    }
    return Result;
}

QString TvDBGrid::ClipboardLine(const std::vector<int>& Copied, int RecIndex)
{
    QStringList Cells;
    for (int Idx : Copied) {
        TColumn* C = Columns()->Items(Idx);
        Cells << ClipboardCell(RecIndex < 0 ? GetTitleText(C) : GetCellValue(C->Field()));
    }
    return Cells.join(u'\t') + CrLf;
}

void TvDBGrid::CopyData(bool ToClipboard, bool AllRecords, bool AllColumns, bool IncludeTitles, bool IncludeHidden,
                        const TStrings* FieldNames, QString& Text)
{
    std::vector<int> Copied;
    for (int i = 0; i < Columns()->Count(); ++i) {
        const TColumn* C = Columns()->Items(i);
        if (AllColumns ? (IncludeHidden || C->Visible()) : (FieldNames && FieldNames->IndexOf(C->FieldName()) >= 0))
            Copied.push_back(i);
    }
    QString Lines;
    if (IncludeTitles)
        Lines += ClipboardLine(Copied, -1);
    if (IsActive())
        ScanDataset(this, srClipboard, [&](TObject*, TDataSet*, int R) { Lines += ClipboardLine(Copied, R); },
                    AllRecords, std::numeric_limits<int>::max() - 1);
    Text = Lines;
    if (ToClipboard)
        SetClipboardText(Text);
}

void TvDBGrid::CopyFieldsData(const TStrings* FieldNames, bool IncludeTitles)
{
    QString Text;
    CopyData(true, true, false, IncludeTitles, true, FieldNames, Text);
}

void TvDBGrid::CopyActiveFieldData(bool IncludeTitles)
{
    TStringList Names;
    if (SelectedField())
        Names.Add(SelectedField()->FieldName());
    QString Text;
    CopyData(true, true, false, IncludeTitles, true, &Names, Text);
}

void TvDBGrid::CopyActiveRecordData(bool IncludeTitles, bool IncludeHidden)
{
    QString Text;
    CopyData(true, false, true, IncludeTitles, IncludeHidden, nullptr, Text);
}

void TvDBGrid::CopyAllData(bool IncludeTitles, bool IncludeHidden)
{
    QString Text;
    CopyData(true, true, true, IncludeTitles, IncludeHidden, nullptr, Text);
}

QString TvDBGrid::RefusedCellText(TColumn* Column, const QString& Text, const QString& Why)
{
    return Format(QStringLiteral("column \"%s\" cannot take \"%s\": %s"),
                  {GetTitleText(Column), Excerpt(Text, MaxCellExcerpt), Excerpt(Why, MaxMessageExcerpt)});
}

void TvDBGrid::PasteData(bool AddAsNewRecs)
{
    PasteDataAt(SelectedIndex(), AddAsNewRecs);
}

// Writes the cells of one line from column Start on; false, with the refusal in Why, when a field refuses one.
bool TvDBGrid::PasteLine(const QStringList& Cells, int Start, int& FailedCol, QString& Why)
{
    int Col = Start;
    for (const QString& Text : Cells) {
        if (Col >= Columns()->Count())
            break;
        TField* F = Columns()->Items(Col)->Field();
        if (F) {
            try {
                F->SetAsString(dynamic_cast<TNumericField*>(F) ? NumericCell(Text) : Text);
            } catch (const std::exception& E) {
                FailedCol = Col;
                Why = QString::fromUtf8(E.what());
                return false;
            }
        }
        do
            ++Col;
        while (Col < Columns()->Count() && !Columns()->Items(Col)->Visible());
    }
    return true;
}

void TvDBGrid::PasteDataAt(int StartColumn, bool AddAsNewRecs)
{
    QString Text;
    try {
        Text = QGuiApplication::clipboard()->text();
    } catch (...) {
        return;
    }
    if (!IsActive() || StartColumn < 0 || StartColumn >= Columns()->Count() || Text.isEmpty())
        return;
    const TPastedText Lines(Text);
    Text = QString(); // held once, as cells
    const bool MultiLine = Lines.LineCount() > 1;
    TDataSet* DS = GridDataSet();
    const int Count = Lines.LineCount();
    for (int L = 0; L < Count; ++L) {
        if (AddAsNewRecs)
            DS->Append();
        else
            DS->Edit();
        if (!IsDataSetEditing(DS))
            return;
        int FailedCol = -1;
        QString Why;
        const QStringList Cells = Lines.Line(L);
        if (!PasteLine(Cells, StartColumn, FailedCol, Why)) {
            // Nothing of a refused line stays; the lines before it stay whole.
            DS->Cancel();
            ShowWarning(Format(QStringLiteral("Row %d, %s\r\n%s"),
                               {L + 1,
                                RefusedCellText(Columns()->Items(FailedCol), Cells.value(FailedCol - StartColumn), Why),
                                L == 0 ? QStringLiteral("Nothing was pasted.")
                                       : Format(QStringLiteral("Rows 1 to %d were pasted; row %d and those after it "
                                                               "were not."),
                                                {L, L + 1})}),
                        true);
            return;
        }
        if (!MultiLine)
            return;
        try {
            DS->Post();
        } catch (const std::exception& E) {
            const TModalResult Answer = AskYesNoTitled(
                LoadResString(TResText::CannotSaveRecord) + CrLf + LoadResString(TResText::Continue),
                LoadResString(TResText::ErrorDescription) + CrLf + QString::fromUtf8(E.what()), true);
            if (Answer != mrYes)
                return;
            DS->Cancel();
        }
        if (!AddAsNewRecs && L + 1 < Count) {
            DS->Next();
            if (DS->Eof()) {
                // Lines past the last record would overwrite it: they are not pasted, and the user is told.
                ShowWarning(Format(QStringLiteral("The grid has no more records: rows %d to %d were not pasted."),
                                   {L + 2, Count}),
                            true);
                return;
            }
        }
    }
}

bool TvDBGrid::FillCellData(bool FillUp, const QString& SpecificFieldNames)
{
    const int Selected = SelectedIndex();
    TDataSet* DS = GridDataSet();
    if (!DS)
        return false;
    if (DataLink()->Editing())
        DS->Post();
    std::vector<TField*> Fields;
    if (!SpecificFieldNames.isEmpty()) {
        QString Names = SpecificFieldNames;
        while (!Names.isEmpty() && static_cast<int>(Fields.size()) < Columns()->Count()) {
            const QString Name = CutToken(Names, QStringLiteral(","), false).trimmed();
            if (TField* F = DS->FindField(Name))
                Fields.push_back(F);
        }
    } else if (SelectedField()) {
        Fields.push_back(SelectedField());
    }
    std::vector<QVariant> Values;
    for (TField* F : Fields)
        Values.push_back(F->Value());
    if (FillUp)
        DS->Prior();
    else
        DS->Next();
    if (!DS->Eof() && !DS->Bof())
        DS->Edit();
    else if (FillUp)
        DS->Insert();
    else
        DS->Append();
    SetSelectedIndex(Selected);
    if (!DataLink()->Editing())
        return false;
    for (size_t i = 0; i < Fields.size(); ++i)
        Fields[i]->SetValue(Values[i]);
    return true;
}
