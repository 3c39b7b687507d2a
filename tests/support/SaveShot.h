#pragma once
// Saves a rendered control for looking at it when NORVANE_SHOTS names a folder; tests never depend on it.

#include <QDir>
#include <QImage>
#include <QString>

inline void SaveShot(const QImage& Image, const QString& Name)
{
    const QString Dir = qEnvironmentVariable("NORVANE_SHOTS");
    if (Dir.isEmpty())
        return;
    QDir().mkpath(Dir);
    Image.save(Dir + QLatin1Char('/') + Name + QStringLiteral(".png"));
}
