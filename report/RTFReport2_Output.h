#pragma once
// The text a report run makes, appended to piece by piece. A value or a text that a handler may still change is
// made as a string; a text that goes straight into its file is made as the file's bytes: UTF-8, or for RTF ASCII
// with every character beyond it escaped. Either way it is held in memory kept larger than the text and written
// through a cursor, so that an append costs a comparison and a copy.

#include "report/RTFReport2_Buffer.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

class TReportOutput {
public:
    // Text: a string. Utf8: the bytes QString::toUtf8 gives for that string. RtfAscii: the bytes its RTF Unicode
    // escapes (every UTF-16 unit beyond ASCII as \uN\'3f) give in Latin-1.
    enum TForm { Text, Utf8, RtfAscii };

    TReportOutput() = default;
    // Room: a string whose memory the text may be written into (see TReportBuffer).
    explicit TReportOutput(QString Room);
    // The bytes of a file in Form (one of the byte forms), into Room's memory.
    TReportOutput(TForm Form, QByteArray Room);

    TForm Form() const { return FForm; }
    // Units (characters or bytes) written so far.
    qsizetype Size() const { return FForm == Text ? FText.Size() : FBytes.Size(); }
    // Room for about Count units more, made at once: growing piece by piece copies the text each time, into
    // memory not touched before. A guess, so bounded.
    void Expect(qsizetype Count)
    {
        Count = std::min(Count, MaxExpected);
        if (FForm == Text)
            FText.Expect(Count);
        else
            FBytes.Expect(Count);
    }

    void Append(QStringView S)
    {
        if (FForm != Text) {
            AppendEncoded(S.utf16(), S.size());
            return;
        }
        CopyUnits(FText.Room(S.size()), S.utf16(), S.size());
    }
    void Append(QLatin1StringView S)
    {
        if (FForm != Text) {
            AppendEncoded(S.data(), S.size());
            return;
        }
        char16_t* To = FText.Room(S.size());
        for (const char C : S)
            *To++ = static_cast<unsigned char>(C);
    }
    void Append(QChar C)
    {
        if (FForm != Text)
            AppendEncoded(&C.unicode(), 1);
        else
            *FText.Room(1) = C.unicode();
    }
    // A whole number as QString::number writes it.
    void AppendNumber(qint64 Value)
    {
        char Digits[24];
        const char* End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
        if (FForm != Text) {
            CopyUnits(FBytes.Room(End - Digits), Digits, End - Digits);
            return;
        }
        char16_t* To = FText.Room(End - Digits);
        for (const char* Digit = Digits; Digit != End; ++Digit)
            *To++ = static_cast<char16_t>(*Digit);
    }
    // ASCII bytes, as they are.
    void AppendAscii(std::string_view Bytes)
    {
        const auto Count = static_cast<qsizetype>(Bytes.size());
        if (FForm != Text && FHighSurrogate == 0)
            CopyUnits(FBytes.Room(Count), Bytes.data(), Count);
        else
            AppendLatin1(Bytes);
    }
    // A character as an RTF Unicode escape, with the fallback "?" written as \'3f: readers that skip a whole word
    // after \u would otherwise lose the letters that follow it.
    void AppendUnicodeEscape(char16_t Unit);
    // The escape AppendUnicodeEscape writes, at To (room for UnicodeEscapeRoom bytes); the end of it.
    static constexpr int UnicodeEscapeRoom = 12;
    static char* WriteUnicodeEscape(char* To, char16_t Unit)
    {
        *To++ = '\\';
        *To++ = 'u';
        To = std::to_chars(To, To + 6, static_cast<short>(Unit)).ptr;
        for (const char Ch : {'\\', '\'', '3', 'f'})
            *To++ = Ch;
        return To;
    }
    // RtfAscii form: room for Count bytes that a writer makes itself, taken as written; what it leaves unwritten,
    // from At on, it gives back.
    char* ByteRoom(qsizetype Count) { return FBytes.Room(Count); }
    void GiveBackBytes(char* At) { FBytes.GiveBack(At); }
    // UTF-8 bytes decoded as QString::fromUtf8 decodes them, into a buffer kept for the next call: valid until
    // then, and no string made for them.
    QStringView Decoded(std::string_view Bytes);
    // Appends the text of UTF-8 bytes, decoded as Decoded does.
    void AppendUtf8(std::string_view Bytes);
    // The text made so far (Text form); the output is empty afterwards.
    QString Take();
    // The bytes made so far (byte forms); the output is empty afterwards.
    QByteArray TakeBytes();

    // Walks well-formed UTF-8, handing each UTF-16 unit it decodes to (as QString::fromUtf8 does) to Put; false at
    // the first byte that is not, for the decoder that deals with every case. A text that starts with a byte order
    // mark is left to it as well.
    template <class PutUnit>
    static bool WalkWellFormed(const unsigned char* P, const unsigned char* End, PutUnit Put);
    // One character at P whose lead byte is beyond ASCII, when it is well-formed: its units handed to Put and P
    // moved past it; false, P where it was, when it is not.
    template <class PutUnit>
    static bool WalkCharacter(const unsigned char*& P, const unsigned char* End, PutUnit Put);
    // Whether Bytes start with a byte order mark, which the decoder drops.
    static bool StartsWithMark(const unsigned char* P, const unsigned char* End)
    {
        return End - P >= 3 && P[0] == 0xEF && P[1] == 0xBB && P[2] == 0xBF;
    }

    // Copies Count units. Most pieces are a few: copied in parts of fixed sizes, without a call.
    template <class Unit>
    static void CopyUnits(Unit* To, const Unit* From, qsizetype Count)
    {
        if (Count >= 16) {
            std::memcpy(To, From, static_cast<std::size_t>(Count) * sizeof(Unit));
            return;
        }
        if constexpr (sizeof(Unit) == 1) {
            // Bytes, the output's own: two copies of a fixed size that overlap in the middle cover any count from
            // that size to twice it.
            if (Count >= 8) {
                CopyFixed<8>(To, From);
                CopyFixed<8>(To + Count - 8, From + Count - 8);
            } else if (Count >= 4) {
                CopyFixed<4>(To, From);
                CopyFixed<4>(To + Count - 4, From + Count - 4);
            } else if (Count >= 2) {
                CopyFixed<2>(To, From);
                CopyFixed<2>(To + Count - 2, From + Count - 2);
            } else if (Count == 1) {
                *To = *From;
            }
        } else {
            for (const qsizetype Part : {8, 4, 2, 1}) {
                if (Count & Part) {
                    std::memcpy(To, From, static_cast<std::size_t>(Part) * sizeof(Unit));
                    To += Part;
                    From += Part;
                }
            }
        }
    }

private:
    // A copy of a size known here, made without a call.
    template <std::size_t Count, class Unit>
    static void CopyFixed(Unit* To, const Unit* From)
    {
        std::memcpy(To, From, Count * sizeof(Unit));
    }

    static constexpr qsizetype MaxExpected = qsizetype(1) << 24;

    // Appends units in a byte form: runs of ASCII as they are, the rest encoded.
    template <class Char>
    void AppendEncoded(const Char* From, qsizetype Count)
    {
        char* To = FBytes.Room(Count);
        const Char* const End = From + Count;
        if (FHighSurrogate == 0) {
            while (From != End && UnitOf(*From) < 0x80)
                *To++ = static_cast<char>(*From++);
        }
        FBytes.GiveBack(To);
        for (; From != End; ++From)
            AppendUnit(UnitOf(*From));
    }
    static char16_t UnitOf(char C) { return static_cast<unsigned char>(C); }
    static char16_t UnitOf(char16_t C) { return C; }
    void AppendUnit(char16_t Unit);
    // Append of the Latin-1 text of Bytes, out of line.
    void AppendLatin1(std::string_view Bytes);
    void AppendPendingSurrogate();

    TForm FForm = Text;
    TReportBuffer<QString, char16_t> FText;
    TReportBuffer<QByteArray, char> FBytes;
    // UTF-8: a high surrogate at the end of a piece, paired with the next piece's first unit if that is a low one.
    char16_t FHighSurrogate = 0;
    QString FDecoded;
    QStringDecoder FUtf8 {QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// A text written again and again: kept as ASCII bytes too when it is ASCII, so that it is copied without encoding.
class TOutputText {
public:
    explicit TOutputText(QString Text = QString()) : FText(std::move(Text))
    {
        FAscii = std::all_of(FText.cbegin(), FText.cend(), [](QChar C) { return C.unicode() < 0x80; });
        if (FAscii)
            FBytes = FText.toStdString();
    }
    const QString& Text() const { return FText; }
    void AppendTo(TReportOutput& Out) const
    {
        // Most texts between two tags are a few characters, many none.
        if (FBytes.empty() && FAscii)
            return;
        if (FAscii)
            Out.AppendAscii(FBytes);
        else
            Out.Append(FText);
    }

private:
    QString FText;
    std::string FBytes;
    bool FAscii = true;
};

template <class PutUnit>
bool TReportOutput::WalkWellFormed(const unsigned char* P, const unsigned char* End, PutUnit Put)
{
    if (StartsWithMark(P, End))
        return false;
    while (P < End) {
        if (*P < 0x80)
            Put(char16_t(*P++));
        else if (!WalkCharacter(P, End, Put))
            return false;
    }
    return true;
}

template <class PutUnit>
bool TReportOutput::WalkCharacter(const unsigned char*& P, const unsigned char* End, PutUnit Put)
{
    const auto Follows = [&](int Count) {
        for (int I = 1; I <= Count; ++I) {
            if (End - P <= I || (P[I] & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    const unsigned char B = *P;
    if (B >= 0xC2 && B <= 0xDF && Follows(1)) {
        Put(char16_t(((B & 0x1F) << 6) | (P[1] & 0x3F)));
        P += 2;
    } else if (B >= 0xE0 && B <= 0xEF && Follows(2)) {
        const char32_t C = ((B & 0x0F) << 12) | ((P[1] & 0x3F) << 6) | (P[2] & 0x3F);
        if (C < 0x800 || (C >= 0xD800 && C <= 0xDFFF))
            return false;
        Put(char16_t(C));
        P += 3;
    } else if (B >= 0xF0 && B <= 0xF4 && Follows(3)) {
        const char32_t C = ((B & 0x07) << 18) | ((P[1] & 0x3F) << 12) | ((P[2] & 0x3F) << 6) | (P[3] & 0x3F);
        if (C < 0x10000 || C > 0x10FFFF)
            return false;
        Put(char16_t(0xD800 + ((C - 0x10000) >> 10)));
        Put(char16_t(0xDC00 + ((C - 0x10000) & 0x3FF)));
        P += 4;
    } else {
        return false;
    }
    return true;
}
