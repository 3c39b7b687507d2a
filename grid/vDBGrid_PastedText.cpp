#include "grid/vDBGrid_PastedText.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The quoted cell that begins at From (on its opening quote): its text, with doubled quotes made single and line
// feeds made CR LF, and where it ends; nothing when its closing quote does not stand before a tab, a line break
// or the end.
bool ReadQuoted(const QString& Text, qsizetype From, QString& Cell, qsizetype& End)
{
    const qsizetype N = Text.size();
    Cell.clear();
    for (qsizetype J = From + 1; J < N; ++J) {
        const QChar C = Text[J];
        if (C == u'"') {
            if (J + 1 < N && Text[J + 1] == u'"') {
                Cell += u'"';
                ++J;
                continue;
            }
            if (J + 1 < N && Text[J + 1] != u'\t' && Text[J + 1] != u'\r' && Text[J + 1] != u'\n')
                return false;
            End = J + 1;
            return true;
        }
        if (C == u'\n' && !Cell.endsWith(u'\r'))
            Cell += u'\r';
        Cell += C;
    }
    return false;
}

} // namespace

// One pass over the text: a cell that begins with a double quote runs to the next lone double quote, keeping tabs
// and line breaks; elsewhere a tab ends a cell and a line break (CR LF, or LF alone) a line. A last line break
// ends the text.
TPastedText::TPastedText(const QString& Text)
{
    FCells.reserve(Text.size());
    const qsizetype N = Text.size();
    qsizetype I = 0;
    qsizetype CellStart = 0;
    bool LineOpen = false;
    QString Quoted;
    while (I < N) {
        LineOpen = true;
        qsizetype End = 0;
        if (FCells.size() == CellStart && Text[I] == u'"' && ReadQuoted(Text, I, Quoted, End)) {
            FCells += Quoted;
            I = End;
            continue;
        }
        const QChar C = Text[I];
        if (C == u'\t') {
            EndCell();
            CellStart = FCells.size();
            ++I;
        } else if (C == u'\n' || (C == u'\r' && I + 1 < N && Text[I + 1] == u'\n')) {
            EndCell();
            EndLine();
            CellStart = FCells.size();
            LineOpen = false;
            I += C == u'\r' ? 2 : 1;
        } else {
            FCells += C;
            ++I;
        }
    }
    if (LineOpen) {
        EndCell();
        EndLine();
    }
    FCells.squeeze();
    FCellEnds.shrink_to_fit();
    FLineEnds.shrink_to_fit();
}

void TPastedText::EndCell()
{
    FCellEnds.push_back(FCells.size());
}

void TPastedText::EndLine()
{
    FLineEnds.push_back(static_cast<qsizetype>(FCellEnds.size()));
}

QStringList TPastedText::Line(int Line) const
{
    QStringList Cells;
    if (Line < 0 || Line >= LineCount())
        return Cells;
    const qsizetype First = Line == 0 ? 0 : FLineEnds[static_cast<size_t>(Line) - 1];
    const qsizetype Last = FLineEnds[static_cast<size_t>(Line)];
    for (qsizetype C = First; C < Last; ++C) {
        const qsizetype From = C == 0 ? 0 : FCellEnds[static_cast<size_t>(C) - 1];
        Cells << FCells.mid(From, FCellEnds[static_cast<size_t>(C)] - From);
    }
    return Cells;
}
