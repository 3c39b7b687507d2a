#pragma once
// The settings store: TMemIniFileEx, an in-memory INI file that may keep its file zlib-compressed, and
// TPropSaveFile, the component that owns it, loads it when its form is loaded, offers typed reads and writes with
// value hooks and writes the file back when it goes. The file is replaced atomically; a file that cannot be read
// is set aside (renamed to "<name>.bad") before anything is written over it.

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/core/Component.h"

#include <QString>
#include <QVariant>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

class TFont;

// A settings file is outside input. Text beyond these limits (its bytes, plain or unpacked, and its lines) is
// refused like an unreadable file, so that loading one stays under a hundred MB: the text is held a few times
// over while it is read, and the store keeps some 150 bytes per line besides its text.
constexpr int64_t MaxSettingsSize = int64_t(8) << 20;
constexpr int MaxSettingsLines = 250000;

class TMemIniFileEx : public TMemIniFile {
public:
    // Reads the plain file when it exists; a file that is not INI text leaves the store empty and Unreadable.
    explicit TMemIniFileEx(const QString& FileName = QString(), const TEncoding* Encoding = nullptr);

    bool UseCompress() const { return FUseCompress; }
    // Only the form of later writes; nothing is reloaded.
    void SetUseCompress(bool Value) { FUseCompress = Value; }
    // With Compress on and an existing file, the file's decompressed text becomes the content; when that fails
    // the store starts empty and, with ShowErr, "Cannot open file" is shown.
    void SetCompress(bool Compress, bool ShowErr);
    // The whole INI text, lines joined by CR LF / replaced by the lines of a text.
    QString GetContentAsString() const;
    void SetContentAsString(const QString& S);
    // Writes the content, compressed or plain, through a temporary file; an unreadable file is set aside first.
    void UpdateFile() override;

    // The file on disk could not be read; it has not been set aside yet.
    bool Unreadable() const { return !FUnreadableName.isEmpty(); }

private:
    void LoadPlain();
    bool LoadText(QString&& Text);
    void SetAside();

    bool FUseCompress = false;
    QString FUnreadableName;
};

using TReadValueEvent = std::function<void(const QString& Section, const QString& Ident, QVariant& Value)>;
using TWriteValueEvent = std::function<void(const QString& Section, const QString& Ident, QVariant& Value)>;
using TGetEncodingEvent = std::function<void(const TEncoding*& Encoding)>;

class TPropSaveFile : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool DisableAll READ DisableAll WRITE SetDisableAll)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool CompressFile READ CompressFile WRITE SetCompressFile)
    Q_PROPERTY(bool UseAsGlobalFile READ UseAsGlobalFile WRITE SetUseAsGlobalFile)
public:
    explicit TPropSaveFile(TComponent* AOwner = nullptr);
    ~TPropSaveFile() override;

    void Loaded() override;

    bool DisableAll() const { return FDisableAll; }
    void SetDisableAll(bool Value) { FDisableAll = Value; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value);
    bool CompressFile() const { return FCompressFile; }
    void SetCompressFile(bool Value);
    bool UseAsGlobalFile() const { return FUseAsGlobalFile; }
    void SetUseAsGlobalFile(bool Value);

    void LoadFile(const QString& AFileName = QString());
    void LoadFromStream(TStream* Source);
    bool SaveFile(const QString& AFileName = QString());
    bool SaveFileSilent(const QString& AFileName = QString());
    void SaveToStream(TStream* Dest);
    QString GetFileName() const;

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);
    void Clear();
    // The section's lines, each Name=Value.
    void ReadSection(const QString& Section, TStrings* Strings) const;
    // Each line split at its first "=" into name and value (no "=": an empty value); the section is not erased.
    void WriteSection(const QString& Section, const TStrings* Strings);
    void GetStrings(TStrings* List) const;
    void SetStrings(const TStrings* List);
    // The first section holding Line (without regard to case); a Line ending in "*" matches by prefix.
    QString GetSectionFromLine(const QString& Line) const;

    // The read dispatches on the type of Default: integers, floating point, date-time (QDateTime), Boolean, else
    // text. A null Value deletes the key.
    QVariant ReadVariant(const QString& Section, const QString& Ident, const QVariant& Default);
    void WriteVariant(const QString& Section, const QString& Ident, const QVariant& Value);

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
    int ReadInteger(const QString& Section, const QString& Ident, int Default);
    // A count, size or index from the file: a value outside Min..Max is damaged and reads as Default.
    int ReadInteger(const QString& Section, const QString& Ident, int Default, int Min, int Max);
    uint16_t ReadWord(const QString& Section, const QString& Ident, uint16_t Default);
    bool ReadBool(const QString& Section, const QString& Ident, bool Default);
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default);
    double ReadFloat(const QString& Section, const QString& Ident, double Default);
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteWord(const QString& Section, const QString& Ident, uint16_t Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);
    void WriteFloat(const QString& Section, const QString& Ident, double Value);

    // "ItemsCount" and "Item0".. in section Key; reading leaves L alone when there is no count, and takes at most
    // MaxCount lines.
    void WriteStrings(const QString& Key, const TStrings* L);
    void ReadStrings(const QString& Key, TStrings* L, int MaxCount = INT_MAX);
    // Height and size are stored divided by ScaleRatio and read multiplied by it (a ratio <= 0 counts as 1).
    void WriteFont(const QString& Key, const TFont* Font, double ScaleRatio = 1.0);
    void ReadFont(const QString& Key, TFont* Font, double ScaleRatio = 1.0);
    void DeleteFont(const QString& Key);

    // Loads OrigFileName as a plain file and saves it compressed as DestFileName; the original is deleted, when
    // asked, only after the compressed file was written.
    void DoCompressFile(const QString& OrigFileName, const QString& DestFileName, bool DeleteOrigFile);

    // The store; nil until loaded.
    std::unique_ptr<TMemIniFileEx> IniFile;

    TNotifyEvent OnLoadContent;
    TNotifyEvent OnSaveContent;
    TReadValueEvent OnReadValue;
    TWriteValueEvent OnWriteValue;
    TGetEncodingEvent OnGetIniFileEncoding;

private:
    std::unique_ptr<TMemIniFileEx> NewStore(const QString& AFileName) const;
    QString DefaultFileName() const;
    bool DoSaveFile(const QString& AFileName, bool ShowErr);
    TMemIniFileEx& Store() const;

    QString FFileName;
    bool FDisableAll = false;
    bool FCompressFile = false;
    bool FUseAsGlobalFile = false;
};
