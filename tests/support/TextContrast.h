#pragma once
// Whether the texts a window draws can be read: the window is rendered with every canvas in it recording, and each
// text drawn is measured against the pixels around it by the contrast ratio of the accessibility guidelines for
// the web; and the colour schemes the tests render under.

#include "platform/vcl/Controls.h"
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

inline double RelativeLuminanceOf(QRgb C)
{
    auto Channel = [](int V) {
        const double S = V / 255.0;
        return S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Channel(qRed(C)) + 0.7152 * Channel(qGreen(C)) + 0.0722 * Channel(qBlue(C));
}

inline double ContrastOf(QRgb A, QRgb B)
{
    const double La = RelativeLuminanceOf(A), Lb = RelativeLuminanceOf(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// A dark scheme as a desktop's colour settings give it: light text on dark grounds, a light frame colour, grey
// disabled text.
inline QPalette DarkPalette()
{
    // The roles in the order of QPalette::ColorRole, WindowText to PlaceholderText.
    const char* Colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                             "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                             "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff"};
    QPalette P;
    for (int Role = 0; Role < int(std::size(Colours)); ++Role)
        for (QPalette::ColorGroup G : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            P.setColor(G, QPalette::ColorRole(Role), QColor(QLatin1String(Colours[Role])));
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(QPalette::Disabled, Role, QColor(0x80, 0x80, 0x80));
    return P;
}

// While it lives, the application has the named scheme ("light": the one it started with, "dark": DarkPalette).
class TColourScheme {
public:
    explicit TColourScheme(const char* Name) : FSaved(QApplication::palette())
    {
        if (QLatin1String(Name) == QLatin1String("dark"))
            QApplication::setPalette(DarkPalette());
    }
    ~TColourScheme() { QApplication::setPalette(FSaved); }
    TColourScheme(const TColourScheme&) = delete;
    TColourScheme& operator=(const TColourScheme&) = delete;

private:
    QPalette FSaved;
};

// One text as it was drawn: its colour and the ground it shows on where it stands out least.
struct TTextSeen {
    QString Where;
    QString Text;
    QRgb Ink = 0;
    QRgb Ground = 0;
    double Ratio = 0;
};

namespace TextContrastDetail {

// The widget a control's canvas draws on.
inline QWidget* PaintTarget(TControl* C)
{
    if (auto* G = dynamic_cast<TCustomGrid*>(C))
        return G->Viewport();
    return C->Widget();
}

inline bool IsText(const TCanvasRecord& R)
{
    return !R.Text.trimmed().isEmpty()
        && (R.Op == QLatin1String("TextOut") || R.Op == QLatin1String("TextRect") || R.Op == QLatin1String("DrawText"));
}

// Measures Ink in Box of Shot: per line of pixels, the ground is the colour most of the pixels that are not the
// ink's have. A line of one colour holds no text; one without a colour of most of it is a dotted frame; one of the
// ink alone an underline. Text whose every line is of the ink alone cannot be seen.
inline bool Measure(const QImage& Shot, const QRect& Box, QRgb Ink, TTextSeen& T)
{
    bool Measured = false;
    bool OnlyInk = false;
    T.Ratio = 100.0;
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
        std::map<QRgb, int> Count;
        int Others = 0;
        for (int X = Box.left(); X <= Box.right(); ++X) {
            const QRgb P = Shot.pixel(X, Y) | 0xFF000000;
            if (P != Ink) {
                ++Count[P];
                ++Others;
            }
        }
        if (Count.empty()) {
            OnlyInk = true;
            continue;
        }
        const auto Most = std::max_element(Count.begin(), Count.end(),
                                           [](const auto& A, const auto& B) { return A.second < B.second; });
        if ((Count.size() == 1 && Others == Box.width()) || Most->second * 2 <= Others)
            continue;
        Measured = true;
        const double Ratio = ContrastOf(Ink, Most->first);
        if (Ratio < T.Ratio) {
            T.Ratio = Ratio;
            T.Ground = Most->first;
        }
    }
    if (!Measured && OnlyInk) {
        T.Ground = Ink;
        T.Ratio = 1.0;
    }
    return Measured || OnlyInk;
}

} // namespace TextContrastDetail

// Renders Window with the canvas of every control in it recording and measures each text drawn in sight.
inline std::vector<TTextSeen> TextsOf(QWidget* Window)
{
    using namespace TextContrastDetail;
    std::vector<std::pair<TControl*, QWidget*>> Painters;
    QList<QWidget*> Widgets = Window->findChildren<QWidget*>();
    Widgets.prepend(Window);
    for (QWidget* W : Widgets) {
        TControl* C = FindControl(W);
        QWidget* Target = C ? PaintTarget(C) : nullptr;
        if (!Target || !Target->isVisibleTo(Window)
            || std::any_of(Painters.begin(), Painters.end(), [C](const auto& P) { return P.first == C; }))
            continue;
        C->Canvas()->ClearRecords();
        C->Canvas()->StartRecording();
        Painters.emplace_back(C, Target);
    }
    const QImage Shot = Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<TTextSeen> Seen;
    for (const auto& [C, Target] : Painters) {
        C->Canvas()->StopRecording();
        const QPoint Offset = Target->mapTo(Window, QPoint(0, 0));
        const QRect Shown = QRect(Offset, Target->size()).intersected(Shot.rect());
        for (const TCanvasRecord& R : C->Canvas()->Records()) {
            const QRect Box = ToQRect(R.Rect).translated(Offset).intersected(Shown);
            if (!IsText(R) || Box.isEmpty())
                continue;
            TTextSeen T {C->Name() + u'/' + R.Op, R.Text, ColorToQColor(R.Color).rgb() | 0xFF000000, 0, 0};
            if (Measure(Shot, Box, T.Ink, T))
                Seen.push_back(T);
        }
        C->Canvas()->ClearRecords();
    }
    return Seen;
}

// The texts of Window that stand out from their ground by less than 4.5:1, each with what was measured.
inline QStringList UnreadableTexts(QWidget* Window)
{
    QStringList L;
    for (const TTextSeen& T : TextsOf(Window))
        if (T.Ratio < 4.5)
            L << QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                     .arg(T.Where, T.Text.left(40), QColor(T.Ink).name(), QColor(T.Ground).name())
                     .arg(T.Ratio, 0, 'f', 2);
    return L;
}
