/*
 * Tests for the stream classes: a memory stream's reads, writes, seeks and resizing, CopyFrom
 * between streams, string streams in two encodings, and file streams with their open modes and
 * errors. Each step checks the bytes and the position the previous calls left.
 */
#include "platform/rtl/Classes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Streams, MemoryStreamReadsWritesAndSeeks)
{
    TMemoryStream M;
    M.WriteBuffer("hello", 5);
    EXPECT_EQ(M.Position(), 5);
    // Seeking 2 back from the end puts the position at 3, so writing "LO!" overwrites "lo" and
    // grows the stream by one byte.
    M.Seek(-2, soEnd);
    M.WriteBuffer("LO!", 3);
    EXPECT_EQ(M.Bytes(), QByteArray("helLO!"));
    // Writing at 8, past the end at 6, fills bytes 6 and 7 with zeros.
    M.SetPosition(8);
    M.WriteBuffer("x", 1);
    EXPECT_EQ(M.Bytes(), QByteArray("helLO!\0\0x", 9));

    char Buffer[4] = {};
    M.SetPosition(7);
    // Read returns how many bytes it got, here the 2 left after position 7. ReadBuffer throws
    // EReadError when it cannot get the full count.
    EXPECT_EQ(M.Read(Buffer, 4), 2);
    M.SetPosition(8);
    EXPECT_THROW(M.ReadBuffer(Buffer, 2), EReadError);
    // Shrinking below the position pulls the position back to the new end.
    M.SetSize(3);
    EXPECT_EQ(M.Position(), 3);
    EXPECT_EQ(M.Bytes(), QByteArray("hel"));
}

TEST(Streams, CopyFromTakesCountOrEverything)
{
    TStringStream Source("abcdef");
    TMemoryStream Target;
    Source.SetPosition(2);
    // A count copies from the source's current position. A count of 0 copies all 6 bytes from the
    // start and leaves nothing to read, so a further 1-byte copy throws.
    EXPECT_EQ(Target.CopyFrom(&Source, 3), 3);
    EXPECT_EQ(Target.Bytes(), QByteArray("cde"));
    EXPECT_EQ(Target.CopyFrom(&Source, 0), 6);
    EXPECT_EQ(Target.Bytes(), QByteArray("cdeabcdef"));
    EXPECT_THROW(Target.CopyFrom(&Source, 1), EReadError);
}

TEST(Streams, StringStreamKeepsItsEncoding)
{
    TStringStream Utf8("\u017elu\u0165");
    // Size counts bytes in the stream's encoding, not characters, which is why four characters
    // give 6.
    EXPECT_EQ(Utf8.Size(), 6);
    EXPECT_EQ(Utf8.DataString(), "\u017elu\u0165");
    TStringStream Utf16("ab", TEncoding::Unicode());
    EXPECT_EQ(Utf16.Bytes(), QByteArray("a\0b\0", 4));
}

TEST(Streams, FilesRoundTripAndFailClearly)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("data.bin");
    {
        TFileStream F(Name, fmCreate);
        F.WriteBuffer("0123456789", 10);
        // Seeking 3 back from 10 and writing overwrites the last three digits, as the reload
        // shows.
        F.Seek(-3, soCurrent);
        F.WriteBuffer("ABC", 3);
    }
    TMemoryStream M;
    M.LoadFromFile(Name);
    EXPECT_EQ(M.Bytes(), QByteArray("0123456ABC"));
    {
        TFileStream F(Name, fmOpenReadWrite | fmShareExclusive);
        EXPECT_EQ(F.Size(), 10);
        // Opened read-write, SetSize truncates the file on disk to 4 bytes.
        F.SetSize(4);
    }
    M.LoadFromFile(Name);
    EXPECT_EQ(M.Bytes(), QByteArray("0123"));
    M.SaveToFile(Dir.filePath("copy.bin"));
    EXPECT_EQ(TFileStream(Dir.filePath("copy.bin"), fmOpenRead).Size(), 4);

    // Opening a missing file for reading or for writing throws EFOpenError and must not create it.
    // fmCreate in a missing folder throws EFCreateError.
    EXPECT_THROW(TFileStream(Dir.filePath("missing.bin"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(Dir.filePath("missing.bin"), fmOpenWrite), EFOpenError);
    EXPECT_FALSE(FileExists(Dir.filePath("missing.bin")));
    EXPECT_THROW(TFileStream(Dir.filePath("no/dir.bin"), fmCreate), EFCreateError);
    try {
        TFileStream(Dir.filePath("missing.bin"), fmOpenRead);
    } catch (const EFOpenError& E) {
        // The message must start with the full path in double quotes.
        EXPECT_TRUE(E.Message().startsWith("Cannot open file \"" + Dir.filePath("missing.bin") + "\"."));
    }
}
