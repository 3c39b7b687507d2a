#include "grid/vDBGrid_PastedText.h"

namespace {

// Where the quoted cell that begins at From (on its opening quote) ends: after its closing quote, which must stand
// before a tab, a line break or the end; -1 when there is none, and the cell is taken as it stands. A failed try
// stops at the first run of quotes that closes nothing, so the tries of a text's cells take linear time together.
qsizetype QuotedEnd(const QString& Text, qsizetype From)
{
    const qsizetype N = Text.size();
    for (qsizetype J = From + 1; J < N; ++J) {
        if (Text[J] != u'"')
            continue;
        if (J + 1 < N && Text[J + 1] == u'"') {
            ++J;
            continue;
        }
        if (J + 1 < N && Text[J + 1] != u'\t' && Text[J + 1] != u'\r' && Text[J + 1] != u'\n')
            return -1;
        return J + 1;
    }
    return -1;
}

// The text between the quotes of a quoted cell: doubled quotes made single, and every line feed made CR LF, as a
// copy turned each CR LF into a line feed; a CR standing before it is the cell's own and stays.
void AppendQuoted(const QString& Text, qsizetype From, qsizetype End, QString& Cell)
{
    for (qsizetype J = From + 1; J < End - 1; ++J) {
        const QChar C = Text[J];
        if (C == u'"')
            ++J;
        else if (C == u'\n')
            Cell += u'\r';
        Cell += C;
    }
}

} // namespace

TPastedText::TPastedText(QString Text) : FText(std::move(Text))
{
    bool LineEnd = false;
    for (qsizetype I = 0; I < FText.size(); ++FLineCount)
        do
            I = ReadCell(I, nullptr, LineEnd);
        while (!LineEnd);
}

// A cell that begins with a double quote runs to the next lone double quote, keeping tabs and line breaks, and
// then on as it stands; elsewhere a tab ends a cell and a line break (CR LF, or LF alone) a line.
qsizetype TPastedText::ReadCell(qsizetype From, QString* Cell, bool& LineEnd) const
{
    const qsizetype N = FText.size();
    qsizetype I = From;
    if (I < N && FText[I] == u'"') {
        if (const qsizetype End = QuotedEnd(FText, I); End >= 0) {
            if (Cell)
                AppendQuoted(FText, I, End, *Cell);
            I = End;
        }
    }
    const qsizetype Rest = I;
    qsizetype Next = N;
    LineEnd = true;
    for (; I < N; ++I) {
        const QChar C = FText[I];
        if (C == u'\t' || C == u'\n') {
            LineEnd = C == u'\n';
            Next = I + 1;
            break;
        }
        if (C == u'\r' && I + 1 < N && FText[I + 1] == u'\n') {
            Next = I + 2;
            break;
        }
    }
    if (Cell)
        *Cell += QStringView(FText).mid(Rest, I - Rest);
    return Next;
}

QStringList TPastedText::NextLine(qsizetype MaxCells)
{
    QStringList Cells;
    if (FPos >= FText.size())
        return Cells;
    bool LineEnd = false;
    do {
        if (Cells.size() < MaxCells) {
            QString Cell;
            FPos = ReadCell(FPos, &Cell, LineEnd);
            Cells << Cell;
        } else {
            FPos = ReadCell(FPos, nullptr, LineEnd);
        }
    } while (!LineEnd);
    return Cells;
}
