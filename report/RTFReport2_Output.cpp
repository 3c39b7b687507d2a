#include "report/RTFReport2_Output.h"

#include <cstdint>
#include <utility>

namespace {

// Well-formed UTF-8 into To, which has room for a character per byte (see WalkWellFormed).
bool DecodeWellFormed(const unsigned char* P, const unsigned char* End, char16_t*& To)
{
    return TReportOutput::WalkWellFormed(P, End, [&To](char16_t Unit) { *To++ = Unit; });
}

bool IsWellFormed(const unsigned char* P, const unsigned char* End)
{
    // Mostly ASCII: eight bytes at a time until the first that is not. A leading byte order mark is not, and
    // WalkWellFormed refuses it from there.
    while (End - P >= 8) {
        std::uint64_t Word;
        std::memcpy(&Word, P, sizeof Word);
        if (Word & 0x8080808080808080u)
            break;
        P += 8;
    }
    return TReportOutput::WalkWellFormed(P, End, [](char16_t) {});
}

bool IsSurrogate(char16_t Unit, char16_t First)
{
    return (Unit & 0xFC00) == First;
}

} // namespace

TReportOutput::TReportOutput(QString Room) : FText(std::move(Room)) {}

TReportOutput::TReportOutput(TForm Form, QByteArray Room) : FForm(Form), FBytes(std::move(Room)) {}

QStringView TReportOutput::Decoded(std::string_view Bytes)
{
    const auto Size = static_cast<qsizetype>(Bytes.size());
    // A UTF-8 text has no more characters than bytes.
    if (FDecoded.size() < Size)
        FDecoded.resize(Size);
    auto* Start = reinterpret_cast<char16_t*>(FDecoded.data());
    const auto* From = reinterpret_cast<const unsigned char*>(Bytes.data());
    char16_t* To = Start;
    if (!DecodeWellFormed(From, From + Size, To))
        To = reinterpret_cast<char16_t*>(FUtf8.appendToBuffer(reinterpret_cast<QChar*>(Start), QByteArrayView(Bytes)));
    return QStringView(Start, To - Start);
}

void TReportOutput::AppendUtf8(std::string_view Bytes)
{
    const auto* From = reinterpret_cast<const unsigned char*>(Bytes.data());
    const auto* End = From + Bytes.size();
    if (FForm == Text) {
        // Well-formed bytes are decoded in place, into room for a character per byte.
        char16_t* const At = FText.Room(static_cast<qsizetype>(Bytes.size()));
        char16_t* To = At;
        if (DecodeWellFormed(From, End, To)) {
            FText.GiveBack(To);
            return;
        }
        FText.GiveBack(At);
    } else if (FForm == Utf8 && FHighSurrogate == 0 && IsWellFormed(From, End)) {
        // Encoding what they decode to gives them back.
        CopyUnits(FBytes.Room(static_cast<qsizetype>(Bytes.size())), Bytes.data(), static_cast<qsizetype>(Bytes.size()));
        return;
    }
    Append(Decoded(Bytes));
}

void TReportOutput::AppendLatin1(std::string_view Bytes)
{
    Append(QLatin1StringView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
}

void TReportOutput::AppendUnicodeEscape(char16_t Unit)
{
    // Made in place: values with letters beyond ASCII write one for each such letter.
    char Escape[UnicodeEscapeRoom];
    Append(QLatin1StringView(Escape, WriteUnicodeEscape(Escape, Unit) - Escape));
}

void TReportOutput::AppendUnit(char16_t Unit)
{
    if (FForm == RtfAscii) {
        if (Unit < 0x80)
            *FBytes.Room(1) = static_cast<char>(Unit);
        else
            AppendUnicodeEscape(Unit);
        return;
    }
    if (FHighSurrogate != 0 && IsSurrogate(Unit, 0xDC00)) {
        const char32_t C = 0x10000 + ((char32_t(FHighSurrogate) - 0xD800) << 10) + (Unit - 0xDC00);
        FHighSurrogate = 0;
        char* To = FBytes.Room(4);
        To[0] = static_cast<char>(0xF0 | (C >> 18));
        To[1] = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        To[2] = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        To[3] = static_cast<char>(0x80 | (C & 0x3F));
        return;
    }
    AppendPendingSurrogate();
    if (Unit < 0x80) {
        *FBytes.Room(1) = static_cast<char>(Unit);
    } else if (Unit < 0x800) {
        char* To = FBytes.Room(2);
        To[0] = static_cast<char>(0xC0 | (Unit >> 6));
        To[1] = static_cast<char>(0x80 | (Unit & 0x3F));
    } else if (IsSurrogate(Unit, 0xD800)) {
        FHighSurrogate = Unit;
    } else if (IsSurrogate(Unit, 0xDC00)) {
        // Unpaired: "?" as the string's own encoding writes it.
        *FBytes.Room(1) = '?';
    } else {
        char* To = FBytes.Room(3);
        To[0] = static_cast<char>(0xE0 | (Unit >> 12));
        To[1] = static_cast<char>(0x80 | ((Unit >> 6) & 0x3F));
        To[2] = static_cast<char>(0x80 | (Unit & 0x3F));
    }
}

void TReportOutput::AppendPendingSurrogate()
{
    if (FHighSurrogate == 0)
        return;
    FHighSurrogate = 0;
    *FBytes.Room(1) = '?';
}

QString TReportOutput::Take()
{
    return FText.Take();
}

QByteArray TReportOutput::TakeBytes()
{
    AppendPendingSurrogate();
    return FBytes.Take();
}
