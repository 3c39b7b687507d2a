#pragma once
// Fits the desktop's file dialog to its font as it shows: each column of the file list as wide as its header and
// the texts it holds, the places beside it as wide as theirs, the dialog as wide as its columns (within the screen),
// unless the user has given the file dialogs a size, which they keep. Qt keeps the columns' widths of the last
// dialog, also from a smaller font; they only ever grow here.

#include <QMargins>
#include <QObject>
#include <QSize>

class QFileDialog;

class TFileDialogFit : public QObject {
    Q_OBJECT
public:
    explicit TFileDialogFit(QFileDialog& Dialog);
    // Keeps the size the user gave the dialog while it showed.
    ~TFileDialogFit() override;

    // The size the user last gave a file dialog; empty while none was given. The program keeps it in its settings.
    static QSize KeptSize();
    static void SetKeptSize(QSize Size);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Fit();
    // Widens each column to its header and its widest text; the width the columns take.
    int FitColumns();
    // Widens the places to their names, taking the room from the list.
    void FitPlaces();
    QMargins DesktopFrame() const;

    QFileDialog& FDialog;
    QSize FShown;
};
