#include "platform/vcl/FileDialogFit.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QWindow>

namespace {

QSize GKept;

// Rows of the file list the dialog shows at least.
constexpr int ListRows = 12;

int ScrollBarExtent(const QAbstractScrollArea& Area)
{
    return Area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Area);
}

// The longest kind of file the dialog's filters let it list, as the list names kinds.
QString LongestKind(const QFileDialog& Dialog)
{
    const QMimeDatabase Kinds;
    const QRegularExpression Pattern(QStringLiteral("\\*\\.([^ ;()]+)"));
    QString Longest;
    for (const QString& Filter : Dialog.nameFilters())
        for (auto M = Pattern.globalMatch(Filter); M.hasNext();) {
            const QMimeType Kind = Kinds.mimeTypeForFile(QStringLiteral("x.") + M.next().captured(1), QMimeDatabase::MatchExtension);
            const QString Name = Kind.comment().isEmpty() ? Kind.name() : Kind.comment();
            if (Name.size() > Longest.size())
                Longest = Name;
        }
    return Longest;
}

// A long text of each column of the list, as the list writes it: a name of twenty letters, a size, a kind and a
// date.
QStringList ColumnSamples(const QFileDialog& Dialog)
{
    const QLocale Locale = QLocale::system();
    return {QString(20, u'n'), Locale.formattedDataSize(Q_INT64_C(1048565)), LongestKind(Dialog),
            Locale.toString(QDateTime(QDate(2000, 12, 28), QTime(22, 28)), QLocale::ShortFormat)};
}

} // namespace

TFileDialogFit::TFileDialogFit(QFileDialog& Dialog)
    : FDialog(Dialog)
{
    FDialog.setSizeGripEnabled(true);
    FDialog.installEventFilter(this);
}

TFileDialogFit::~TFileDialogFit()
{
    if (FShown.isValid() && FDialog.size() != FShown)
        GKept = FDialog.size();
}

QSize TFileDialogFit::KeptSize()
{
    return GKept;
}

void TFileDialogFit::SetKeptSize(QSize Size)
{
    GKept = Size.isValid() ? Size : QSize();
}

// On the dialog's show event its parts are laid out and it is neither placed nor on the screen yet.
bool TFileDialogFit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &FDialog && Event->type() == QEvent::Show && !FShown.isValid())
        Fit();
    return QObject::eventFilter(Watched, Event);
}

void TFileDialogFit::Fit()
{
    FitPlaces();
    const int Columns = FitColumns();
    QSize Size = FDialog.size();
    if (GKept.isValid()) {
        Size = GKept;
    } else if (const auto* List = FDialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int Frame = 2 * List->frameWidth();
        const int Rows = List->header()->sizeHint().height() + ListRows * (List->fontMetrics().lineSpacing() + 4);
        Size += QSize(std::max(0, Columns + ScrollBarExtent(*List) + Frame - List->width()),
                      std::max(0, Rows + ScrollBarExtent(*List) + Frame - List->height()));
    }
    if (const QScreen* S = FDialog.screen())
        Size = Size.boundedTo(S->availableGeometry().size().shrunkBy(DesktopFrame()));
    // The dialog then puts itself over its window, on the screen.
    FDialog.resize(Size);
    FShown = FDialog.size();
}

// The dialog has no frame yet as it shows; the window it belongs to has the one the desktop will give it.
QMargins TFileDialogFit::DesktopFrame() const
{
    const QWidget* Owner = FDialog.parentWidget() ? FDialog.parentWidget()->window() : nullptr;
    return Owner && Owner->windowHandle() ? Owner->windowHandle()->frameMargins() : QMargins();
}

int TFileDialogFit::FitColumns()
{
    auto* List = FDialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!List)
        return 0;
    QHeaderView* Header = List->header();
    const QStringList Samples = ColumnSamples(FDialog);
    const QFontMetrics Metrics = List->fontMetrics();
    const int Padding = 2 * (List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1)
        + Metrics.averageCharWidth();
    // Names show their icon before them.
    const int Icon = List->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, List) + Padding;
    for (int I = 0; I < Header->count(); ++I) {
        int Need = Header->sectionSizeHint(I);
        if (I < Samples.size() && !Samples.at(I).isEmpty())
            Need = std::max(Need, Metrics.horizontalAdvance(Samples.at(I)) + Padding + (I == 0 ? Icon : 0));
        if (Header->sectionSize(I) < Need)
            Header->resizeSection(I, Need);
    }
    return Header->length();
}

void TFileDialogFit::FitPlaces()
{
    auto* Places = FDialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* Splitter = FDialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!Places || !Splitter || Splitter->count() != 2)
        return;
    const int Need = Places->sizeHintForColumn(0) + 2 * Places->frameWidth() + ScrollBarExtent(*Places) / 2;
    QList<int> Sizes = Splitter->sizes();
    if (Sizes.at(0) >= Need)
        return;
    // The list gives the room; the dialog grows for the list afterwards.
    Sizes[1] = std::max(0, Sizes.at(1) - (Need - Sizes.at(0)));
    Sizes[0] = Need;
    Splitter->setSizes(Sizes);
}
