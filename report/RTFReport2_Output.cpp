#include "report/RTFReport2_Output.h"

#include <utility>

namespace {

// Well-formed UTF-8 into To, which has room for a character per byte; false, at the first byte that is not, for
// the decoder that deals with every case. A text that starts with a byte order mark is left to it as well.
bool DecodeWellFormed(const unsigned char* P, const unsigned char* End, char16_t*& To)
{
    if (End - P >= 3 && P[0] == 0xEF && P[1] == 0xBB && P[2] == 0xBF)
        return false;
    const auto Follows = [&](int Count) {
        for (int I = 1; I <= Count; ++I) {
            if (End - P <= I || (P[I] & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    while (P < End) {
        const unsigned char B = *P;
        if (B < 0x80) {
            *To++ = B;
            ++P;
        } else if (B >= 0xC2 && B <= 0xDF && Follows(1)) {
            *To++ = char16_t(((B & 0x1F) << 6) | (P[1] & 0x3F));
            P += 2;
        } else if (B >= 0xE0 && B <= 0xEF && Follows(2)) {
            const char32_t C = ((B & 0x0F) << 12) | ((P[1] & 0x3F) << 6) | (P[2] & 0x3F);
            if (C < 0x800 || (C >= 0xD800 && C <= 0xDFFF))
                return false;
            *To++ = char16_t(C);
            P += 3;
        } else if (B >= 0xF0 && B <= 0xF4 && Follows(3)) {
            const char32_t C = ((B & 0x07) << 18) | ((P[1] & 0x3F) << 12) | ((P[2] & 0x3F) << 6) | (P[3] & 0x3F);
            if (C < 0x10000 || C > 0x10FFFF)
                return false;
            *To++ = char16_t(0xD800 + ((C - 0x10000) >> 10));
            *To++ = char16_t(0xDC00 + ((C - 0x10000) & 0x3FF));
            P += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

TReportOutput::TReportOutput(QString Room)
{
    // Shared, it would be copied before it is written: not worth taking.
    if (!Room.isDetached() || Room.capacity() == 0)
        return;
    FText = std::move(Room);
    FText.resize(FText.capacity());
    FStart = FPos = reinterpret_cast<char16_t*>(FText.data());
    FEnd = FStart + FText.size();
}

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
    // Well-formed bytes are decoded in place, into room for a character per byte.
    char16_t* const At = Room(static_cast<qsizetype>(Bytes.size()));
    const auto* From = reinterpret_cast<const unsigned char*>(Bytes.data());
    FPos = At;
    if (!DecodeWellFormed(From, From + Bytes.size(), FPos)) {
        FPos = At;
        Append(Decoded(Bytes));
    }
}

QString TReportOutput::Take()
{
    FText.truncate(FPos - FStart);
    FStart = FPos = FEnd = nullptr;
    return std::exchange(FText, QString());
}

void TReportOutput::Grow(qsizetype Count)
{
    const qsizetype Used = FPos - FStart;
    FText.resize(std::max({Used + Count, 2 * FText.size(), qsizetype(1024)}));
    FStart = reinterpret_cast<char16_t*>(FText.data());
    FPos = FStart + Used;
    FEnd = FStart + FText.size();
}
