#pragma once
// The text a report run makes, appended to piece by piece. It is held in a string kept larger than the text and
// written through a cursor, so that an append costs a comparison and a copy.

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

class TReportOutput {
public:
    TReportOutput() = default;
    // Room: a string whose memory the text may be written into (a run's last output: about as long as the next
    // one, and already in place).
    explicit TReportOutput(QString Room);

    void Append(QStringView S)
    {
        const qsizetype Count = S.size();
        char16_t* To = Room(Count);
        const char16_t* From = S.utf16();
        if (Count >= 16) {
            std::copy_n(From, Count, To);
            return;
        }
        // Most pieces are a few characters: copied in parts of fixed sizes, without a call.
        for (const qsizetype Part : {8, 4, 2, 1}) {
            if (Count & Part) {
                std::memcpy(To, From, static_cast<std::size_t>(Part) * sizeof(char16_t));
                To += Part;
                From += Part;
            }
        }
    }
    void Append(QLatin1StringView S)
    {
        char16_t* To = Room(S.size());
        for (const char C : S)
            *To++ = static_cast<unsigned char>(C);
    }
    void Append(QChar C) { *Room(1) = C.unicode(); }
    // A whole number as QString::number writes it.
    void AppendNumber(qint64 Value)
    {
        char Digits[24];
        const char* End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
        char16_t* To = Room(End - Digits);
        for (const char* Digit = Digits; Digit != End; ++Digit)
            *To++ = static_cast<char16_t>(*Digit);
    }
    // UTF-8 bytes decoded as QString::fromUtf8 decodes them, into a buffer kept for the next call: valid until
    // then, and no string made for them.
    QStringView Decoded(std::string_view Bytes);
    // Appends the text of UTF-8 bytes, decoded as Decoded does.
    void AppendUtf8(std::string_view Bytes);
    // The text made so far; the output is empty afterwards.
    QString Take();

private:
    // Room for Count characters more, counted as written.
    char16_t* Room(qsizetype Count)
    {
        if (FEnd - FPos < Count)
            Grow(Count);
        char16_t* At = FPos;
        FPos += Count;
        return At;
    }
    void Grow(qsizetype Count);

    // Its size is the room; the text runs from FStart to FPos.
    QString FText;
    char16_t* FStart = nullptr;
    char16_t* FPos = nullptr;
    char16_t* FEnd = nullptr;
    QString FDecoded;
    QStringDecoder FUtf8 {QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};
