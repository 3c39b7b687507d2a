#pragma once
// Clipboard text as the grid pastes it: lines of cells separated by tabs, a cell in double quotes keeping its tabs,
// line breaks and (doubled) quotes. The text is held as it came and read line by line, each line's cells built
// only as far as the grid uses them, so that a paste costs time and memory in proportion to its text however many
// lines or cells it holds.

#include <QString>
#include <QStringList>
#include <limits>

class TPastedText {
public:
    explicit TPastedText(QString Text);

    // How many lines the text holds; a last line break ends the text, it opens no empty line.
    qsizetype LineCount() const { return FLineCount; }
    // The cells of the next line, at most MaxCells of them: the cells past them are passed over unbuilt. Empty
    // once every line was read.
    QStringList NextLine(qsizetype MaxCells = std::numeric_limits<qsizetype>::max());

private:
    // Reads the cell at From, into Cell when one is given, and returns where the next one begins; LineEnd tells
    // whether it was the last cell of its line.
    qsizetype ReadCell(qsizetype From, QString* Cell, bool& LineEnd) const;

    QString FText;
    qsizetype FLineCount = 0;
    qsizetype FPos = 0;
};
