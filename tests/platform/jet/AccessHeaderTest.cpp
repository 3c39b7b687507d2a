// The protection an Access file's first page declares: its version, its database password and whether its pages
// are encrypted, and the check that refuses a file as the engine does.
#include "platform/jet/AccessHeader.h"

#include "platform/rtl/SysUtils.h"
#include "support/AccessSamples.h"

#include <gtest/gtest.h>

namespace {

class EHeaderTestError : public Exception {
    using Exception::Exception;
};

[[noreturn]] void RaiseTestError(const QString& Message)
{
    throw EHeaderTestError(Message);
}

AccessHeader Decode(const QByteArray& Page, const QString& FileName = QString())
{
    return DecodeAccessHeader(Page, FileName, RaiseTestError);
}

// The message the check raises, or empty when the file would open.
QString ProtectionError(const QByteArray& Page, const QString& Password)
{
    try {
        CheckAccessProtection(Decode(Page), QStringLiteral("x.mdb"), Password, RaiseTestError);
        return QString();
    } catch (const EHeaderTestError& E) {
        return E.Message();
    }
}

} // namespace

TEST(AccessHeader, SamplesGiveTheirVersionWithoutPasswordOrEncryption)
{
    const std::pair<const char*, int> Cases[] = {{"indexTestV1997.mdb", 0}, {"indexTestV2000.mdb", 1},
                                                 {"indexTestV2007.accdb", 2}, {"delColTestV2010.accdb", 3},
                                                 {"extDateTestV2019.accdb", 6}};
    for (const auto& [Name, Version] : Cases) {
        const AccessHeader H = Decode(AccessSample(Name), QLatin1String(Name));
        EXPECT_EQ(H.Version, Version) << Name;
        EXPECT_EQ(H.EncodingKey, 0u) << Name;
        EXPECT_EQ(H.Password, QString()) << Name;
    }
}

TEST(AccessHeader, StoredPasswordsAreReadInEveryFormat)
{
    const std::pair<const char*, QString> Cases[] = {
        {"indexTestV1997.mdb", QStringLiteral("Secret 97")},
        {"indexTestV1997.mdb", QStringLiteral("twenty characters!!!")},
        {"indexTestV2000.mdb", QStringLiteral("Pässwört")},
        {"indexTestV2000.mdb", QStringLiteral("exactly-twenty-chars")},
        {"delColTestV2010.accdb", QStringLiteral("x")},
    };
    for (const auto& [Name, Password] : Cases)
        EXPECT_EQ(Decode(WithAccessPassword(AccessSample(Name), Password)).Password, Password) << Name;
}

TEST(AccessHeader, ATruncatedHeaderIsDamageNamingTheFile)
{
    try {
        Decode(AccessSample("indexTestV2000.mdb").left(100), QStringLiteral("short.mdb"));
        ADD_FAILURE() << "decoded";
    } catch (const EHeaderTestError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\"short.mdb\""))) << E.what();
    }
}

TEST(AccessHeader, AMissingFileIsRaisedNamingIt)
{
    try {
        ReadAccessHeader(QStringLiteral("/nonexistent/missing.mdb"), RaiseTestError);
        ADD_FAILURE() << "read";
    } catch (const EHeaderTestError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\"/nonexistent/missing.mdb\""))) << E.what();
    }
}

// The password counts with its letter case; a file without one opens whatever is given; an ACE file whose pages
// are encrypted is refused before its password is looked at, a Jet 4 one is left to the reader, which has its key.
TEST(AccessHeader, TheCheckRefusesAsTheEngineDoes)
{
    enum Outcome { Opens, WrongPassword, Encrypted };
    const QByteArray Jet4 = AccessSample("indexTestV2000.mdb"), Ace = AccessSample("delColTestV2010.accdb");
    const struct {
        QByteArray Page;
        QString Given;
        Outcome Expected;
    } Cases[] = {
        {Jet4, QString(), Opens},
        {Jet4, QStringLiteral("anything"), Opens},
        {WithAccessPassword(Jet4, QStringLiteral("Geheim")), QStringLiteral("Geheim"), Opens},
        {WithAccessPassword(Jet4, QStringLiteral("Geheim")), QStringLiteral("geheim"), WrongPassword},
        {WithAccessPassword(Jet4, QStringLiteral("Geheim")), QString(), WrongPassword},
        {WithAccessPassword(Ace, QStringLiteral("x")), QStringLiteral("y"), WrongPassword},
        {WithAccessEncodingKey(Jet4, 0x1234ABCD), QString(), Opens},
        {WithAccessEncodingKey(Ace, 0x1234ABCD), QStringLiteral("any"), Encrypted},
    };
    const QString Texts[] = {QString(), QStringLiteral("Not a valid password."),
                             AccessEncryptedMessage(QStringLiteral("x.mdb"))};
    int N = 0;
    for (const auto& C : Cases)
        EXPECT_EQ(ProtectionError(C.Page, C.Given), Texts[C.Expected]) << "case " << N++;
}
