/*
 * Keeps application settings as INI text in memory and ties them to a component's life.
 * TMemIniFileEx reads its file only through bounded checks (size, encoding, NUL, line count, INI
 * shape). A file that fails is kept out of the store and marked, and UpdateFile renames it aside
 * before writing anything in its place. TPropSaveFile picks the file name, creates the store in
 * Loaded (or hands a nameless one to OnLoadContent), and routes typed reads and writes through
 * ReadVariant and WriteVariant with their hooks. It saves in its destructor unless DisableAll is
 * set.
 */
#include "base/PropSaveFile.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "base/zlib_interface.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QString TabEscape = QStringLiteral("_#9_");

// Characters below the blank (line breaks, tabs, NUL) and blanks at either end, which reading trims, are written
// as "_#<code>_", so that a value stays one line and comes back as it was. Tabs stay as they are in the raw lines
// of WriteSection.
QString EscapeValue(const QString& S, bool KeepTabs)
{
    const auto Plain = [KeepTabs](QChar C) { return C.unicode() >= 32 || (KeepTabs && C == u'\t'); };
    // Fast path: a value with no control character and no edge blank, such as "a b", is returned
    // unchanged.
    if (std::all_of(S.begin(), S.end(), Plain) && !S.startsWith(u' ') && !S.endsWith(u' '))
        return S;
    QString R;
    R.reserve(S.size());
    for (qsizetype I = 0; I < S.size(); ++I) {
        const char16_t C = S[I].unicode();
        // Only the first and last characters count as edges: " a b " becomes "_#32_a b_#32_" with
        // the inner blank kept, and with KeepTabs off "\tx" becomes "_#9_x".
        const bool AtEnd = I == 0 || I == S.size() - 1;
        if ((C < 32 && !(KeepTabs && C == u'\t')) || (C == u' ' && AtEnd))
            R += QStringLiteral("_#%1_").arg(int(C));
        else
            R += QChar(C);
    }
    return R;
}

QString UnescapeValue(const QString& S)
{
    // Without "_#" no escape can be present, so the text is returned as it is.
    if (!S.contains(u"_#"))
        return S;
    QString R;
    R.reserve(S.size());
    qsizetype I = 0;
    while (I < S.size()) {
        // An escape needs at least four characters from I: "_", "#", a digit and one more.
        if (S[I] == u'_' && I + 3 < S.size() && S[I + 1] == u'#' && S[I + 2].isDigit()) {
            qsizetype J = I + 2;
            int Code = 0;
            // At most two digits are read, so codes run from 0 to 99. Only a code up to 32 closed
            // by "_" is decoded: "_#13_" gives CR, while "_#50_" or "_#9x" stay literal.
            while (J < S.size() && J < I + 4 && S[J].isDigit())
                Code = Code * 10 + S[J++].digitValue();
            if (J < S.size() && S[J] == u'_' && Code <= 32) {
                R += QChar(char16_t(Code));
                I = J + 1;
                continue;
            }
        }
        // Anything that is not a complete escape is copied one character at a time, and scanning
        // resumes right after it.
        R += S[I++];
    }
    return R;
}

// The lines TStrings::SetText makes of Text, counted without making them.
qsizetype LineCount(const QString& Text)
{
    // A break is each LF, and each CR not followed by LF; CR LF therefore counts once, at its LF.
    qsizetype Breaks = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] == u'\n' || (Text[I] == u'\r' && (I + 1 == Text.size() || Text[I + 1] != u'\n')))
            ++Breaks;
    }
    // A last line with no break counts too: "a\r\nb" gives 2, "a\n" gives 1, "a\r" gives 1 and an
    // empty text gives 0.
    const bool Unended = !Text.isEmpty() && Text.back() != u'\n' && Text.back() != u'\r';
    return Breaks + (Unended ? 1 : 0);
}

// UTF-8 (or UTF-16 with its mark) that decodes cleanly, holds no NUL and stays within the limits; nothing
// otherwise.
std::optional<QString> DecodeText(const QByteArray& Bytes, const TEncoding* Encoding)
{
    if (Bytes.size() > MaxSettingsSize)
        return std::nullopt;
    // Mark is the length of any byte-order mark at the start; those bytes are skipped below.
    const int Mark = TEncoding::GetBufferEncoding(Bytes, Encoding);
    QString Text;
    if (Encoding == TEncoding::Unicode()) {
        Text = Encoding->GetString(Bytes.mid(Mark));
    } else {
        // Unless the encoding is TEncoding::Unicode(), the bytes are decoded as UTF-8. The
        // stateless decoder reports invalid bytes through hasError, and such a file is refused.
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        Text = Decoder(QByteArrayView(Bytes).sliced(Mark));
        if (Decoder.hasError())
            return std::nullopt;
    }
    // Text holding a NUL or more than MaxSettingsLines lines is refused like bytes that do not
    // decode.
    if (Text.contains(QChar(0)) || LineCount(Text) > MaxSettingsLines)
        return std::nullopt;
    return Text;
}

// Only section lines, Name=Value lines inside a section, blank lines and ";" comments make INI text.
bool IsIniText(const TStrings& Lines)
{
    // A Name=Value line before any section header makes the text non-INI, as does any other kind
    // of line. "[A]" then "x=1" passes, "x=1" then "[A]" fails, and empty text passes.
    bool InSection = false;
    for (int I = 0; I < Lines.Count(); ++I) {
        const QString S = Trim(Lines.Strings(I));
        if (S.isEmpty() || S.startsWith(u';'))
            continue;
        if (S.startsWith(u'[') && S.endsWith(u']') && S.size() >= 2)
            InSection = true;
        else if (!InSection || !S.contains(u'='))
            return false;
    }
    return true;
}

// Reason: the system's words for the failure, on a line of its own.
void ShowFileMessage(TResText Ident, const QString& FileName, const QString& Reason = QString())
{
    QStringList Lines{Format(LoadResString(Ident), {FileName})};
    if (!Reason.isEmpty())
        Lines << Reason;
    MessageAbout(QStringLiteral("Settings"), diError, btnOk, Lines);
}

bool IsIntegerType(int Type)
{
    switch (Type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// These are the types whose values may not fit an int; ReadVariant parses them from text into 64
// bits instead of using ReadInteger. UInt is among them because its values above INT_MAX would not
// fit.
bool IsWideInteger(int Type)
{
    return Type == QMetaType::LongLong || Type == QMetaType::ULongLong || Type == QMetaType::Long ||
           Type == QMetaType::ULong || Type == QMetaType::UInt;
}

bool IsDateTimeType(int Type)
{
    return Type == QMetaType::QDateTime || Type == QMetaType::QDate;
}

// Font heights and sizes read from the file stay within what a font can take.
int FontMeasure(double Value)
{
    // The value is rounded first and then clamped to ±32767, so 40000.4 gives 32767.
    return int(std::clamp<int64_t>(Round(Value), -32767, 32767));
}

// The order matters: WriteFont and ReadFont address these keys by index.
const QString FontKeys[] = {QStringLiteral("FontCharset"), QStringLiteral("FontColor"),
                            QStringLiteral("FontName"),    QStringLiteral("FontHeight"),
                            QStringLiteral("FontSize"),    QStringLiteral("FontStyle")};

} // namespace

// ---- TMemIniFileEx -------------------------------------------------------------------------------------------

TMemIniFileEx::TMemIniFileEx(const QString& FileName, const TEncoding* Encoding) : TMemIniFile(QString(), Encoding)
{
    // The base is built without a name so that it reads nothing itself; the name is set afterwards
    // and LoadPlain does the checked read.
    Rename(FileName, false);
    LoadPlain();
}

void TMemIniFileEx::LoadPlain()
{
    // A missing file or an empty name is not an error: the store stays empty and is not marked
    // unreadable.
    if (FileName().isEmpty() || !FileExists(FileName()))
        return;
    std::optional<QString> Text;
    // A read that throws leaves Text empty, so the file counts as unreadable.
    try {
        Text = DecodeText(LoadBytesFromFile(FileName(), MaxSettingsSize), Encoding());
    } catch (const Exception&) {
    }
    // On any failure the store is cleared and the name is recorded. That makes Unreadable true and
    // lets SetAside move this file away before the next write.
    if (!Text || !LoadText(std::move(*Text))) {
        Clear();
        FUnreadableName = FileName();
    }
}

bool TMemIniFileEx::LoadText(QString&& Text)
{
    TStringList Lines;
    Lines.SetText(Text);
    Text = QString(); // not held beside its lines and the store they make
    // Non-INI text leaves the store's current content untouched and returns false.
    if (!IsIniText(Lines))
        return false;
    SetStrings(&Lines);
    return true;
}

void TMemIniFileEx::SetCompress(bool Compress, bool ShowErr)
{
    // The flag is stored even when no file is read, so later writes compress.
    FUseCompress = Compress;
    if (Compress && !FileName().isEmpty() && FileExists(FileName())) {
        std::optional<QString> Text;
        try {
            Text = DecodeText(DecompressBytes(LoadBytesFromFile(FileName(), MaxSettingsSize), MaxSettingsSize),
                              TEncoding::Default());
        } catch (const Exception&) {
        }
        // What the plain read made of compressed bytes is never kept.
        Clear();
        // On success, any mark left by the plain read of the compressed bytes is cleared; on
        // failure the file is marked again.
        if (Text && LoadText(std::move(*Text)))
            FUnreadableName.clear();
        else
            FUnreadableName = FileName();
    }
    // The message also shows with Compress off, when the constructor's plain read already failed.
    if (ShowErr && Unreadable())
        ShowFileMessage(TResText::CannotOpenFile, FUnreadableName);
}

QString TMemIniFileEx::GetContentAsString() const
{
    // The text is rebuilt from the store's sections and keys, not taken from the file as it was
    // read.
    TStringList Lines;
    GetStrings(&Lines);
    return Lines.Text();
}

void TMemIniFileEx::SetContentAsString(const QString& S)
{
    TStringList Lines;
    Lines.SetText(S);
    SetStrings(&Lines);
}

void TMemIniFileEx::SetAside()
{
    // Nothing happens unless the store still names the file that failed to read; after a rename to
    // another file, the unreadable one stays where it is.
    if (FUnreadableName.isEmpty() || FUnreadableName != FileName())
        return;
    if (FileExists(FileName())) {
        const QString Base = FileName() + QStringLiteral(".bad");
        QString Aside = Base;
        // Free names are tried in order: "x.ini.bad", then "x.ini.bad2", and so on up to
        // "x.ini.bad999".
        for (int N = 2; FileExists(Aside) && N < 1000; ++N)
            Aside = Base + QString::number(N);
        // When every name is taken or the rename fails, the exception stops the write, so the
        // unreadable file is not overwritten.
        if (FileExists(Aside) || !RenameFile(FileName(), Aside))
            throw EFCreateError(QStringLiteral("Cannot keep the unreadable file \"%1\" aside.").arg(FileName()));
    }
    FUnreadableName.clear();
}

void TMemIniFileEx::UpdateFile()
{
    // The file is set aside first; if that throws, nothing is written.
    SetAside();
    if (FUseCompress) {
        CompressString(GetContentAsString(), FileName());
        return;
    }
    // A store without an encoding writes with the default one, preamble first.
    const TEncoding* Enc = Encoding() ? Encoding() : TEncoding::Default();
    SaveBytesToFile(FileName(), Enc->GetPreamble() + Enc->GetBytes(GetContentAsString()));
}

// ---- TPropSaveFile -------------------------------------------------------------------------------------------

TPropSaveFile::TPropSaveFile(TComponent* AOwner) : TComponent(AOwner)
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TPropSaveFile::~TPropSaveFile()
{
    // Saving on destruction needs a loaded store, DisableAll off and a run outside the designer.
    // OnSaveContent, when set, replaces the file save.
    if (IniFile && !FDisableAll && !(ComponentState() & csDesigning)) {
        try {
            if (OnSaveContent)
                OnSaveContent(this);
            else
                SaveFile();
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    IniFile.reset();
    // The global slot is released only when it points to this component.
    if (VelmoCompConfig.Global_PropSaveFile == this)
        VelmoCompConfig.Global_PropSaveFile = nullptr;
}

void TPropSaveFile::Loaded()
{
    TComponent::Loaded();
    if (!(ComponentState() & csDesigning)) {
        // With OnLoadContent set, the handler fills a fresh nameless store, for instance through
        // LoadFromStream or SetStrings; otherwise the file is read.
        if (OnLoadContent) {
            IniFile = NewStore(QString());
            OnLoadContent(this);
        } else {
            LoadFile();
        }
    }
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TPropSaveFile::SetFileName(const QString& Value)
{
    FFileName = Value;
    // An empty value does not clear the store's name, and a rename never reloads the store.
    if (IniFile && !Value.isEmpty())
        IniFile->Rename(Value, false);
}

void TPropSaveFile::SetCompressFile(bool Value)
{
    FCompressFile = Value;
    // Only later writes change; the loaded content stays as it was read.
    if (IniFile)
        IniFile->SetUseCompress(Value);
}

void TPropSaveFile::SetUseAsGlobalFile(bool Value)
{
    FUseAsGlobalFile = Value;
    // The last component to turn this on holds the global slot.
    if (Value)
        VelmoCompConfig.Global_PropSaveFile = this;
    else if (VelmoCompConfig.Global_PropSaveFile == this)
        VelmoCompConfig.Global_PropSaveFile = nullptr;
}

std::unique_ptr<TMemIniFileEx> TPropSaveFile::NewStore(const QString& AFileName) const
{
    const TEncoding* Encoding = nullptr;
    // The handler may set Encoding. If it is left nullptr, the store reads as UTF-8 and writes
    // with the default encoding.
    if (OnGetIniFileEncoding)
        OnGetIniFileEncoding(Encoding);
    return std::make_unique<TMemIniFileEx>(AFileName, Encoding);
}

QString TPropSaveFile::DefaultFileName() const
{
    const QString Exe = Application ? Application->ExeName() : QCoreApplication::applicationFilePath();
    // The executable's extension is replaced: "tool.exe" gives "tool.ini", or "tool.ini.compress"
    // with CompressFile on.
    return ChangeFileExt(Exe, FCompressFile ? QStringLiteral(".ini.compress") : QStringLiteral(".ini"));
}

TMemIniFileEx& TPropSaveFile::Store() const
{
    // Every query and edit goes through here, so using the component before it is loaded throws
    // instead of touching a null store.
    if (!IniFile)
        throw Exception(QStringLiteral("The settings store \"%1\" is not loaded.").arg(Name()));
    return *IniFile;
}

void TPropSaveFile::LoadFile(const QString& AFileName)
{
    // The name comes from the argument if given, otherwise from the store's current name. Failing
    // both, FileName is used, with a relative name placed under the application directory; last
    // comes the default next to the executable.
    QString Name = AFileName;
    if (Name.isEmpty() && IniFile)
        Name = IniFile->FileName();
    if (Name.isEmpty() && !FFileName.isEmpty())
        Name = QDir::isAbsolutePath(FFileName) ? FFileName : GetAppDir() + FFileName;
    if (Name.isEmpty())
        Name = DefaultFileName();
    // The old store is dropped first, so two full stores are never held at once.
    IniFile.reset();
    IniFile = NewStore(Name);
    // With CompressFile on, the file is read again as compressed; in either case an unreadable
    // file is reported.
    IniFile->SetCompress(FCompressFile, true);
}

void TPropSaveFile::LoadFromStream(TStream* Source)
{
    QByteArray Bytes;
    // Compressed input is unpacked under the same size limit as files.
    if (FCompressFile) {
        TMemoryStream Dest;
        DecompressStream(Source, &Dest, MaxSettingsSize);
        Bytes = Dest.Bytes();
    } else {
        const int64_t Size = std::max<int64_t>(0, Source->Size() - Source->Position());
        if (Size > MaxSettingsSize)
            throw EReadError(QStringLiteral("The settings are larger than %1 bytes.").arg(MaxSettingsSize));
        Bytes.resize(Size);
        Bytes.resize(Source->Read(Bytes.data(), Bytes.size()));
    }
    // Stream content is always decoded as UTF-8; OnGetIniFileEncoding plays no part here.
    const QString Text = QString::fromUtf8(Bytes);
    Bytes = QByteArray();
    // The line limit applies as it does for files, and the store is touched only after both checks
    // pass.
    if (LineCount(Text) > MaxSettingsLines)
        throw EReadError(QStringLiteral("The settings hold more than %1 lines.").arg(MaxSettingsLines));
    if (!IniFile)
        IniFile = NewStore(QString());
    IniFile->SetContentAsString(Text);
}

bool TPropSaveFile::DoSaveFile(const QString& AFileName, bool ShowErr)
{
    // With nothing loaded there is nothing to save, which counts as success.
    if (!IniFile)
        return true;
    // A given name is taken over by the store and the property even when DisableAll then skips the
    // write.
    if (!AFileName.isEmpty()) {
        IniFile->Rename(AFileName, false);
        FFileName = AFileName;
    }
    if (FDisableAll)
        return true;
    try {
        IniFile->UpdateFile();
    } catch (const Exception& E) {
        // The exception's message becomes the second line of the message box; both callers get
        // false.
        if (ShowErr)
            ShowFileMessage(TResText::ErrorSavingFile, IniFile->FileName(), E.Message());
        return false;
    }
    return true;
}

bool TPropSaveFile::SaveFile(const QString& AFileName)
{
    return DoSaveFile(AFileName, true);
}

bool TPropSaveFile::SaveFileSilent(const QString& AFileName)
{
    return DoSaveFile(AFileName, false);
}

void TPropSaveFile::SaveToStream(TStream* Dest)
{
    if (FDisableAll)
        return;
    const QString Text = Store().GetContentAsString();
    // CompressString with no file name yields the compressed bytes; plain text is written as UTF-8
    // without a byte-order mark.
    const QByteArray Bytes = FCompressFile ? CompressString(Text, QString()) : Text.toUtf8();
    Dest->WriteBuffer(Bytes.constData(), Bytes.size());
}

QString TPropSaveFile::GetFileName() const
{
    // Returns the store's actual file name, which after LoadFile may differ from the FileName
    // property.
    return IniFile ? IniFile->FileName() : QString();
}

bool TPropSaveFile::SectionExists(const QString& Section) const
{
    return Store().SectionExists(Section);
}

bool TPropSaveFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return Store().ValueExists(Section, Ident);
}

void TPropSaveFile::EraseSection(const QString& Section)
{
    Store().EraseSection(Section);
}

void TPropSaveFile::DeleteKey(const QString& Section, const QString& Ident)
{
    Store().DeleteKey(Section, Ident);
}

void TPropSaveFile::Clear()
{
    Store().Clear();
}

void TPropSaveFile::ReadSection(const QString& Section, TStrings* Strings) const
{
    Store().ReadSectionValues(Section, Strings);
}

void TPropSaveFile::WriteSection(const QString& Section, const TStrings* Strings)
{
    TMemIniFileEx& S = Store();
    // Each line is written on its own: "A=b=c" sets A to "b=c" and "X" sets X to an empty value.
    // Keys already in the section but not listed stay.
    for (int I = 0; I < Strings->Count(); ++I) {
        const QString Line = Strings->Strings(I);
        const qsizetype P = Line.indexOf(u'=');
        const QString Value = P >= 0 ? Line.mid(P + 1) : QString();
        // Tabs are kept in these raw values; other control characters and edge blanks are escaped.
        S.WriteString(Section, P >= 0 ? Line.left(P) : Line, EscapeValue(Value, true));
    }
}

void TPropSaveFile::GetStrings(TStrings* List) const
{
    Store().GetStrings(List);
}

void TPropSaveFile::SetStrings(const TStrings* List)
{
    if (!IniFile)
        IniFile = NewStore(QString());
    IniFile->SetStrings(List);
}

QString TPropSaveFile::GetSectionFromLine(const QString& Line) const
{
    // With a trailing "*", every line that starts with the rest matches: "Width=1*" finds a
    // section holding "Width=120".
    const bool Prefix = Line.endsWith(u'*');
    const QString Want = AnsiUpperCase(Prefix ? Line.chopped(1) : Line);
    TStringList Sections, Lines;
    Store().ReadSections(&Sections);
    for (int I = 0; I < Sections.Count(); ++I) {
        // Whole Name=Value lines are compared upper-cased, section by section in store order, and
        // the first hit wins.
        Store().ReadSectionValues(Sections.Strings(I), &Lines);
        for (int J = 0; J < Lines.Count(); ++J) {
            const QString L = AnsiUpperCase(Lines.Strings(J));
            if (L == Want || (Prefix && L.startsWith(Want)))
                return Sections.Strings(I);
        }
    }
    return QString();
}

QVariant TPropSaveFile::ReadVariant(const QString& Section, const QString& Ident, const QVariant& Default)
{
    const TMemIniFileEx& S = Store();
    const int Type = Default.typeId();
    QVariant V;
    // The branch follows the type of Default, not what the file holds.
    if (IsWideInteger(Type)) {
        int64_t I = 0;
        // Wide integers are parsed from text into 64 bits; text that does not parse gives Default.
        V = TryStrToInt64(S.ReadString(Section, Ident, QString()), I) ? QVariant(qlonglong(I)) : Default;
        // The value is converted back to Default's type, so a UInt default returns a UInt.
        V.convert(Default.metaType());
    } else if (IsIntegerType(Type)) {
        V = S.ReadInteger(Section, Ident, Default.toInt());
        V.convert(Default.metaType());
    } else if (Type == QMetaType::Double || Type == QMetaType::Float) {
        V = S.ReadFloat(Section, Ident, Default.toDouble());
    } else if (IsDateTimeType(Type)) {
        const TDateTime D = S.ReadDateTime(Section, Ident, QDateTimeToDateTime(Default.toDateTime()));
        V = DateTimeToQDateTime(D);
    } else if (Type == QMetaType::Bool) {
        V = S.ReadBool(Section, Ident, Default.toBool());
    } else {
        // Any other type reads as text and is unescaped. A missing key yields Default's text,
        // which passes through the unescape as well.
        V = UnescapeValue(S.ReadString(Section, Ident, Default.toString()));
    }
    // The hook sees the converted value and may replace it before it is returned.
    if (OnReadValue)
        OnReadValue(Section, Ident, V);
    return V;
}

void TPropSaveFile::WriteVariant(const QString& Section, const QString& Ident, const QVariant& Value)
{
    TMemIniFileEx& S = Store();
    QVariant V = Value;
    // The hook runs first and may change both value and type; a value it leaves invalid deletes
    // the key.
    if (OnWriteValue)
        OnWriteValue(Section, Ident, V);
    const int Type = V.typeId();
    if (!V.isValid())
        S.DeleteKey(Section, Ident);
    else if (Type == QMetaType::ULongLong)
        S.WriteString(Section, Ident, QString::number(V.toULongLong()));
    else if (IsIntegerType(Type))
        S.WriteString(Section, Ident, IntToStr(V.toLongLong()));
    else if (Type == QMetaType::Double || Type == QMetaType::Float)
        S.WriteFloat(Section, Ident, V.toDouble());
    else if (IsDateTimeType(Type))
        S.WriteDateTime(Section, Ident, QDateTimeToDateTime(V.toDateTime()));
    else if (Type == QMetaType::Bool)
        S.WriteBool(Section, Ident, V.toBool());
    else
        S.WriteString(Section, Ident, EscapeValue(V.toString(), false));
}

QString TPropSaveFile::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
    return ReadVariant(Section, Ident, Default).toString();
}

int TPropSaveFile::ReadInteger(const QString& Section, const QString& Ident, int Default)
{
    return ReadVariant(Section, Ident, Default).toInt();
}

int TPropSaveFile::ReadInteger(const QString& Section, const QString& Ident, int Default, int Min, int Max)
{
    const int V = ReadInteger(Section, Ident, Default);
    // With Min 0 and Max 10, a stored 42 reads as Default.
    return V >= Min && V <= Max ? V : Default;
}

uint16_t TPropSaveFile::ReadWord(const QString& Section, const QString& Ident, uint16_t Default)
{
    // A ushort default keeps the read on the integer path, and the result comes back as an
    // unsigned short.
    return uint16_t(ReadVariant(Section, Ident, QVariant::fromValue(ushort(Default))).toUInt());
}

bool TPropSaveFile::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
    return ReadVariant(Section, Ident, Default).toBool();
}

TDateTime TPropSaveFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default)
{
    // The default goes in as a QDateTime, so ReadVariant takes the date-time branch.
    return QDateTimeToDateTime(ReadVariant(Section, Ident, DateTimeToQDateTime(Default)).toDateTime());
}

double TPropSaveFile::ReadFloat(const QString& Section, const QString& Ident, double Default)
{
    return ReadVariant(Section, Ident, Default).toDouble();
}

void TPropSaveFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    WriteVariant(Section, Ident, Value);
}

void TPropSaveFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteVariant(Section, Ident, Value);
}

void TPropSaveFile::WriteWord(const QString& Section, const QString& Ident, uint16_t Value)
{
    WriteVariant(Section, Ident, QVariant::fromValue(ushort(Value)));
}

void TPropSaveFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteVariant(Section, Ident, Value);
}

void TPropSaveFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteVariant(Section, Ident, DateTimeToQDateTime(Value));
}

void TPropSaveFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteVariant(Section, Ident, Value);
}

void TPropSaveFile::WriteStrings(const QString& Key, const TStrings* L)
{
    // The count is written first. Items beyond it from an earlier, longer write stay unless the
    // section is erased.
    WriteInteger(Key, QStringLiteral("ItemsCount"), L->Count());
    for (int I = 0; I < L->Count(); ++I)
        WriteString(Key, QStringLiteral("Item%1").arg(I), L->Strings(I));
}

void TPropSaveFile::ReadStrings(const QString& Key, TStrings* L, int MaxCount)
{
    int Count = ReadInteger(Key, QStringLiteral("ItemsCount"), -1);
    // No count means nothing was written, so L keeps its lines.
    if (Count == -1)
        return;
    // A count from the file never runs past the keys the section holds.
    TStringList Names;
    Store().ReadSection(Key, &Names);
    // ItemsCount=1000 in a section of three keys reads at most three lines. A negative count other
    // than -1 clears L and adds nothing.
    Count = std::min({Count, Names.Count(), MaxCount});
    L->BeginUpdate();
    L->Clear();
    for (int I = 0; I < Count; ++I)
        L->Add(ReadString(Key, QStringLiteral("Item%1").arg(I), QString()));
    L->EndUpdate();
}

void TPropSaveFile::WriteFont(const QString& Key, const TFont* Font, double ScaleRatio)
{
    // A ratio <= 0 counts as 1, so the division never divides by zero or flips the sign.
    const double Ratio = ScaleRatio > 0 ? ScaleRatio : 1.0;
    WriteInteger(Key, FontKeys[0], Font->Charset());
    WriteInteger(Key, FontKeys[1], Font->Color());
    WriteString(Key, FontKeys[2], Font->Name());
    // At ratio 2, a height of -16 is stored as -8.
    WriteInteger(Key, FontKeys[3], FontMeasure(Font->Height() / Ratio));
    WriteInteger(Key, FontKeys[4], FontMeasure(Font->Size() / Ratio));
    WriteInteger(Key, FontKeys[5], Font->Style() & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
}

void TPropSaveFile::ReadFont(const QString& Key, TFont* Font, double ScaleRatio)
{
    const double Ratio = ScaleRatio > 0 ? ScaleRatio : 1.0;
    Font->SetCharset(ReadInteger(Key, FontKeys[0], Font->Charset()));
    Font->SetColor(ReadInteger(Key, FontKeys[1], Font->Color()));
    Font->SetName(ReadString(Key, FontKeys[2], Font->Name()));
    // A stored height wins over a stored size, and only one of them is applied. A stored -8 read
    // at ratio 2 sets height -16.
    if (ValueExists(Key, FontKeys[3]))
        Font->SetHeight(FontMeasure(ReadInteger(Key, FontKeys[3], FontMeasure(Font->Height() / Ratio)) * Ratio));
    else if (ValueExists(Key, FontKeys[4]))
        Font->SetSize(FontMeasure(ReadInteger(Key, FontKeys[4], FontMeasure(Font->Size() / Ratio)) * Ratio));
    // A style of -1 means none is stored; a stored style is masked to the four style bits.
    const int Style = ReadInteger(Key, FontKeys[5], -1);
    if (Style != -1)
        Font->SetStyle(TFontStyles::fromInt(Style) & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
}

void TPropSaveFile::DeleteFont(const QString& Key)
{
    for (const QString& Ident : FontKeys)
        DeleteKey(Key, Ident);
}

void TPropSaveFile::DoCompressFile(const QString& OrigFileName, const QString& DestFileName, bool DeleteOrigFile)
{
    if (!FileExists(OrigFileName))
        return;
    const bool OldCompress = FCompressFile;
    SetCompressFile(false);
    // With compression off, LoadFile reads OrigFileName as plain text.
    LoadFile(OrigFileName);
    // An original that could not be read is neither compressed into emptiness nor deleted.
    const bool Readable = !IniFile->Unreadable();
    // The flag reaches the loaded store, so the save below writes compressed.
    SetCompressFile(true);
    // SaveFile renames the store and FileName to DestFileName, and the store keeps that name after
    // the flag is restored.
    const bool Saved = Readable && SaveFile(DestFileName);
    if (Saved && DeleteOrigFile)
        DeleteFile(OrigFileName);
    SetCompressFile(OldCompress);
}
