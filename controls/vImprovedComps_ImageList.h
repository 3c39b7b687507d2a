#pragma once
// TvImageListEx: an image list that can keep its pictures in a compressed file beside the program instead of the
// form description, and rescales them for the screen from a copy of the pictures as loaded.

#include "platform/vcl/ImgList.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TvImageListEx : public TImageList {
    Q_OBJECT
    Q_PROPERTY(bool StoreToDFM READ StoreToDFM WRITE SetStoreToDFM)
    Q_PROPERTY(bool StoreToExternalFile READ StoreToExternalFile WRITE SetStoreToExternalFile)
    Q_PROPERTY(QString ExternalFileName READ ExternalFileName WRITE SetExternalFileName)
    Q_PROPERTY(QString ExternalFileDesignTimeDir READ ExternalFileDesignTimeDir WRITE SetExternalFileDesignTimeDir)
    Q_PROPERTY(double MinScaleToResize READ MinScaleToResize WRITE SetMinScaleToResize)
    // The pictures in the description (the image-list stream), taken only while StoreToDFM is on.
    Q_PROPERTY(QByteArray Bitmap READ Bitmap WRITE SetBitmap)
    // The file's name as a description stores it; reading it changes nothing, the name is built anew.
    Q_PROPERTY(QString ExternalFile READ ExternalFilePath WRITE SetExternalFile)
public:
    explicit TvImageListEx(TComponent* AOwner = nullptr);
    ~TvImageListEx() override;

    bool StoreToDFM() const { return FStoreToDFM; }
    void SetStoreToDFM(bool V) { FStoreToDFM = V; }
    bool StoreToExternalFile() const { return FStoreToExternalFile; }
    void SetStoreToExternalFile(bool V) { FStoreToExternalFile = V; }
    // Empty: the owner's name, "_", the list's name and ".rsc".
    QString ExternalFileName() const { return FExternalFileName; }
    void SetExternalFileName(const QString& V) { FExternalFileName = V; }
    // The file's folder while designing; the program folder holds it at run time.
    QString ExternalFileDesignTimeDir() const { return FExternalFileDesignTimeDir; }
    void SetExternalFileDesignTimeDir(const QString& V) { FExternalFileDesignTimeDir = V; }
    // Scale ratio from which ResizeImages resamples the pictures instead of centring them.
    double MinScaleToResize() const { return FMinScaleToResize; }
    void SetMinScaleToResize(double V) { FMinScaleToResize = V; }

    QByteArray Bitmap() const;
    void SetBitmap(const QByteArray& Value);
    void SetExternalFile(const QString&) {}

    // The external file with its folder.
    QString ExternalFilePath() const;
    // Replaces the pictures by those of the external file; a missing or empty file changes nothing. A file that
    // holds no image list raises EReadError.
    void ReadExternalFile();
    // Writes the pictures into the external file (replaced whole or not at all); EWriteError when it cannot.
    void WriteExternalFile() const;

    // Keeps a copy of the current pictures as the source of every later rescaling.
    void StoreAsOriginalImages();
    const TImageList* OriginalImages() const { return FOriginalImages.get(); }
    // Cells of the original size times ScaleRatio: from MinScaleToResize on the pictures are resampled, below it
    // they stand unscaled in the middle of the cells. Nothing happens when the size stays.
    void ResizeImages(double ScaleRatio);

    void Loaded() override;

private:
    bool FStoreToDFM = true;
    bool FStoreToExternalFile = false;
    QString FExternalFileName;
    QString FExternalFileDesignTimeDir;
    std::unique_ptr<TImageList> FOriginalImages;
    double FMinScaleToResize = 1.75;
    QByteArray FLoadedBitmap;
};
