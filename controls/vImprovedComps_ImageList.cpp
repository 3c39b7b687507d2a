/*
 * Stores an image list's pictures either in the form description, as the bytes of the Bitmap
 * property, or in a compressed file at ExternalFilePath, and keeps a copy of them for rescaling.
 * While the form loads, SetBitmap only parks the bytes. Loaded then applies them when StoreToDFM
 * is on, reads the external file when StoreToExternalFile is on, and snapshots the result into
 * FOriginalImages. ResizeImages always rebuilds the list from that snapshot, so scaling again and
 * again starts from the loaded pictures each time.
 */
#include "controls/vImprovedComps_ImageList.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"
#include "base/zlib_interface.h"
#include "platform/vcl/CommCtrl.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

constexpr int CSIDL_PERSONAL = 5;
// An image-list file holds a few icons; nothing larger is inflated.
constexpr int64_t MaxImageListBytes = int64_t(64) << 20;

const QString& WriteFailedText()
{
    static const QString T = QStringLiteral("Failed to write ImageList data to stream");
    return T;
}

const QString& ReadFailedText()
{
    static const QString T = QStringLiteral("Failed to read ImageList data from stream");
    return T;
}

// Yields an empty string when the folder lookup throws, so construction and ExternalFilePath go on
// with no folder.
QString DocumentsFolder()
{
    try {
        return GetSpecialFolder(CSIDL_PERSONAL);
    } catch (const Exception&) {
        return QString();
    }
}

} // namespace

TvImageListEx::TvImageListEx(TComponent* AOwner)
    : TImageList(AOwner), FExternalFileDesignTimeDir(DocumentsFolder()),
      FOriginalImages(std::make_unique<TImageList>())
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvImageListEx::~TvImageListEx() = default;

// Serialises the current pictures into the image-list stream format that SetBitmap and
// ReadExternalFile read back.
QByteArray TvImageListEx::Bitmap() const
{
    TMemoryStream S;
    ImageList_Write(*this, S);
    return S.Bytes();
}

// While loading, the pictures wait for Loaded, where StoreToDFM (which may come later in the description) decides.
void TvImageListEx::SetBitmap(const QByteArray& Value)
{
    if (ComponentState() & csLoading) {
        FLoadedBitmap = Value;
        return;
    }
    // The stream is rewound after writing; otherwise the read would start at its end.
    TMemoryStream S;
    S.Write(Value.constData(), Value.size());
    S.SetPosition(0);
    if (!ImageList_Read(S, *this))
        throw EReadError(ReadFailedText());
}

// At run time the folder is the program's. While designing it is the design-time folder, or the
// documents folder when that is empty. With no file name, owner "Form1" and list "Icons" give
// "Form1_Icons.rsc"; a list with no owner gives "_Icons.rsc".
QString TvImageListEx::ExternalFilePath() const
{
    QString Folder = GetAppDir();
    if (ComponentState() & csDesigning)
        Folder = FExternalFileDesignTimeDir.isEmpty() ? DocumentsFolder() : FExternalFileDesignTimeDir;
    QString Name = FExternalFileName;
    if (Name.isEmpty())
        Name = (Owner() ? Owner()->Name() : QString()) + u'_' + this->Name() + QStringLiteral(".rsc");
    return AddBackslash(Folder) + Name;
}

void TvImageListEx::ReadExternalFile()
{
    const QString Path = ExternalFilePath();
    // A missing file is not an error: the pictures stay as they are.
    if (!QFileInfo::exists(Path))
        return;
    TMemoryStream Data;
    try {
        // Both the raw read and the inflated result are capped at MaxImageListBytes. Any failure
        // in reading or inflating surfaces as the same EReadError.
        const QByteArray Bytes = DecompressBytes(LoadBytesFromFile(Path, MaxImageListBytes), MaxImageListBytes);
        Data.Write(Bytes.constData(), Bytes.size());
    } catch (const Exception&) {
        throw EReadError(ReadFailedText());
    }
    // An empty file also keeps the current pictures, since clearing them here would lose what the
    // description supplied.
    if (Data.Size() == 0)
        return;
    Data.SetPosition(0);
    if (!ImageList_Read(Data, *this))
        throw EReadError(ReadFailedText());
}

void TvImageListEx::WriteExternalFile() const
{
    const QString Path = ExternalFilePath();
    if (!QDir().mkpath(QFileInfo(Path).absolutePath()))
        throw EWriteError(WriteFailedText());
    TMemoryStream Raw, Packed;
    // The pictures are serialised before the file is touched, so a failed write leaves the old
    // file alone.
    if (!ImageList_Write(*this, Raw))
        throw EWriteError(WriteFailedText());
    try {
        CompressStream(&Raw, &Packed);
        SaveBytesToFile(Path, Packed.Bytes());
    } catch (const Exception&) {
        throw EWriteError(WriteFailedText());
    }
}

// The order matters. The description's pictures come first and the external file second, so when
// both stores are on, an existing, non-empty file wins. The snapshot is taken only after both.
void TvImageListEx::Loaded()
{
    TImageList::Loaded();
    if (FStoreToDFM && !FLoadedBitmap.isEmpty())
        SetBitmap(FLoadedBitmap);
    // The parked bytes are dropped even when StoreToDFM is off, so they never outlive loading.
    FLoadedBitmap.clear();
    if (FStoreToExternalFile)
        ReadExternalFile();
    StoreAsOriginalImages();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

// The size is set before the copies are added, so the snapshot's cells match this list's.
void TvImageListEx::StoreAsOriginalImages()
{
    FOriginalImages->BeginUpdate();
    FOriginalImages->SetSize(Width(), Height());
    FOriginalImages->Clear();
    for (int i = 0; i < Count(); ++i)
        FOriginalImages->AddImage(Image(i));
    FOriginalImages->EndUpdate();
}

void TvImageListEx::ResizeImages(double ScaleRatio)
{
    // Also rejects NaN and negative ratios, which fail the comparison.
    if (!(ScaleRatio > 0))
        return;
    // The new size comes from the snapshot and never drops below 1 pixel. A 16×16 original at
    // ratio 1.5 gives 24×24; at 0.02 it gives 1×1.
    const int W = std::max(1, static_cast<int>(Round(FOriginalImages->Width() * ScaleRatio)));
    const int H = std::max(1, static_cast<int>(Round(FOriginalImages->Height() * ScaleRatio)));
    // Compared with the current size, so repeating a ratio already applied costs nothing.
    if (W == Width() && H == Height())
        return;
    const TCursorRestorer Cursor(SetHourGlass());
    BeginUpdate();
    SetSize(W, H);
    Clear();
    for (int i = 0; i < FOriginalImages->Count(); ++i) {
        const QImage Source = FOriginalImages->Image(i);
        // With the default MinScaleToResize of 1.75, ratio 2 resamples 16×16 pictures to 32×32.
        // Ratio 1.5 instead centres each 16×16 picture in a 24×24 cell.
        if (ScaleRatio >= FMinScaleToResize) {
            AddImage(Source.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            continue;
        }
        QImage Cell(W, H, QImage::Format_ARGB32);
        Cell.fill(Qt::transparent);
        QPainter P(&Cell);
        // The offset is negative when the cell is smaller than the picture. At 0.5 a 16×16 picture
        // is drawn at (-4, -4), so only its middle 8×8 shows.
        P.drawImage((W - Source.width()) / 2, (H - Source.height()) / 2, Source);
        P.end();
        AddImage(Cell);
    }
    EndUpdate();
}
