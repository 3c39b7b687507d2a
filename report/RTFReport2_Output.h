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
#include <string_view>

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
    // A character as an RTF Unicode escape, with the fallback "?" written as \'3f: readers that skip a whole word
    // after \u would otherwise lose the letters that follow it.
    void AppendUnicodeEscape(char16_t Unit);
    // UTF-8 bytes decoded as QString::fromUtf8 decodes them, into a buffer kept for the next call: valid until
    // then, and no string made for them.
    QStringView Decoded(std::string_view Bytes);
    // Appends the text of UTF-8 bytes, decoded as Decoded does.
    void AppendUtf8(std::string_view Bytes);
    // The text made so far (Text form); the output is empty afterwards.
    QString Take();
    // The bytes made so far (byte forms); the output is empty afterwards.
    QByteArray TakeBytes();

    // Copies Count units. Most pieces are a few: copied in parts of fixed sizes, without a call.
    template <class Unit>
    static void CopyUnits(Unit* To, const Unit* From, qsizetype Count)
    {
        if (Count >= 16) {
            std::memcpy(To, From, static_cast<std::size_t>(Count) * sizeof(Unit));
            return;
        }
        for (const qsizetype Part : {8, 4, 2, 1}) {
            if (Count & Part) {
                std::memcpy(To, From, static_cast<std::size_t>(Part) * sizeof(Unit));
                To += Part;
                From += Part;
            }
        }
    }

private:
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
    void AppendPendingSurrogate();

    TForm FForm = Text;
    TReportBuffer<QString, char16_t> FText;
    TReportBuffer<QByteArray, char> FBytes;
    // UTF-8: a high surrogate at the end of a piece, paired with the next piece's first unit if that is a low one.
    char16_t FHighSurrogate = 0;
    QString FDecoded;
    QStringDecoder FUtf8 {QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};
