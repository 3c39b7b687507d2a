#pragma once
// Pictures and a shown host form for the tests of the picture control and the picture editor.

#include "platform/vcl/Forms.h"
#include "platform/vcl/Picture.h"
#include "support/SaveShot.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

// A Width x Height picture in one colour.
inline QImage SolidImage(int Width, int Height, QColor Color)
{
    QImage I(Width, Height, QImage::Format_RGB32);
    I.fill(Color);
    return I;
}

// Left half LeftColor, right half RightColor.
inline QImage HalvesImage(int Width, int Height, QColor LeftColor, QColor RightColor)
{
    QImage I = SolidImage(Width, Height, LeftColor);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = Width / 2; X < Width; ++X)
            I.setPixelColor(X, Y, RightColor);
    return I;
}

// A small landscape (sky, sun, hills) for looking at rendered controls.
inline QImage LandscapeImage(int Width, int Height)
{
    QImage I(Width, Height, QImage::Format_RGB32);
    QPainter P(&I);
    P.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Sky(0, 0, 0, Height * 2 / 3);
    Sky.setColorAt(0, QColor(70, 130, 220));
    Sky.setColorAt(1, QColor(200, 225, 250));
    P.fillRect(I.rect(), Sky);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(255, 210, 60));
    P.drawEllipse(QPoint(Width / 2, Height / 2), Height / 8, Height / 8);
    P.setBrush(QColor(60, 150, 70));
    P.drawEllipse(QRect(-Width / 4, Height * 3 / 5, Width, Height * 4 / 5));
    P.setBrush(QColor(90, 170, 80));
    P.drawEllipse(QRect(Width * 2 / 5, Height * 2 / 3, Width, Height * 4 / 5));
    return I;
}

inline void SetBitmapPicture(TPicture* Picture, const QImage& Image)
{
    TBitmap B;
    B.SetImage(Image);
    Picture->Assign(&B);
}

// A visible form that tests put their controls on, so that they get real mouse and paint events.
struct THostForm {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>();
    THostForm(int Width = 400, int Height = 300)
    {
        Form->SetBounds(0, 0, Width, Height);
    }
    void Show()
    {
        Form->Show();
        (void)QTest::qWaitForWindowExposed(Form->Widget());
    }
};

