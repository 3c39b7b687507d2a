#pragma once
// Clipboard text as the grid pastes it: lines of cells separated by tabs, a cell in double quotes keeping its tabs,
// line breaks and (doubled) quotes. Parsed in one pass and held compactly, the cells' texts back to back with
// their ends, so that a large paste takes memory in proportion to its text.

#include <QString>
#include <QStringList>
#include <vector>

class TPastedText {
public:
    explicit TPastedText(const QString& Text);

    int LineCount() const { return static_cast<int>(FLineEnds.size()); }
    // The cells of line Line (0-based).
    QStringList Line(int Line) const;

private:
    void EndCell();
    void EndLine();

    QString FCells;                      // the texts of all cells, back to back
    std::vector<qsizetype> FCellEnds;    // where each cell's text ends in FCells
    std::vector<qsizetype> FLineEnds;    // how many cells the lines up to each one hold
};
