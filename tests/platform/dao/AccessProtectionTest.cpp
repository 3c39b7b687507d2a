// How opening honours the protection an Access file's first page declares: its database password and whether its
// pages are encrypted. Protected files are copies of the samples with the header rewritten.
#include "platform/dao/DAO.h"

#include "support/AccessSamples.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DAO;

namespace {

// The message opening raises, or empty when the file opens.
QString OpenError(const QString& Path, const QString& Password)
{
    try {
        DBEngine().OpenDatabase(Path, false, true, Password.isNull() ? QString() : QStringLiteral(";pwd=") + Password);
        return QString();
    } catch (const EDAOError& E) {
        return E.Message();
    }
}

} // namespace

struct PasswordCase {
    const char* Sample;
    const char* Stored;  // nullptr: the file keeps none
    const char* Given;   // nullptr: opened without a password
    bool Opens;
};

// Access refuses a wrong password, letter case counting, and opens a file without one whatever is given.
TEST(AccessProtection, OpeningChecksTheDatabasePassword)
{
    const PasswordCase Cases[] = {
        {"indexTestV2000.mdb", "Geheim", "Geheim", true},   {"indexTestV2000.mdb", "Geheim", nullptr, false},
        {"indexTestV2000.mdb", "Geheim", "geheim", false},  {"indexTestV2000.mdb", "Geheim", "Geheim2", false},
        {"indexTestV2000.mdb", "a;b=c", "a;b=c", true},     {"indexTestV1997.mdb", "old", "old", true},
        {"indexTestV1997.mdb", "old", "", false},           {"indexTestV2000.mdb", nullptr, "anything", true},
    };
    QTemporaryDir Dir;
    int N = 0;
    for (const PasswordCase& C : Cases) {
        const QByteArray Plain = AccessSample(C.Sample);
        const QString Path = WriteTestFile(Dir.path(), QStringLiteral("p%1.mdb").arg(++N),
                                           C.Stored ? WithAccessPassword(Plain, QString::fromUtf8(C.Stored)) : Plain);
        const QString Error = OpenError(Path, C.Given ? QString::fromUtf8(C.Given) : QString());
        const std::string Where = std::string(C.Sample) + " stored " + (C.Stored ? C.Stored : "-") + " given " +
                                  (C.Given ? C.Given : "-");
        if (C.Opens)
            EXPECT_EQ(Error, QString()) << Where;
        else
            EXPECT_EQ(Error, QStringLiteral("Not a valid password.")) << Where;
    }
}

// A file whose pages are encrypted is refused as encrypted, not reported as damaged, nor read as garbage.
TEST(AccessProtection, EncryptedFilesAreRefusedAsEncrypted)
{
    QTemporaryDir Dir;
    for (const char* Name : {"indexTestV2007.accdb", "delColTestV2010.accdb", "indexTestV2000.mdb"}) {
        const QString Path =
            WriteTestFile(Dir.path(), QLatin1String(Name), WithAccessEncodingKey(AccessSample(Name), 0x1234ABCD));
        const QString Error = OpenError(Path, QStringLiteral("any"));
        EXPECT_TRUE(Error.contains(Path)) << Name << ": " << Error.toStdString();
        EXPECT_TRUE(Error.contains(QStringLiteral("encrypted"))) << Name << ": " << Error.toStdString();
        EXPECT_FALSE(Error.contains(QStringLiteral("damaged"))) << Name << ": " << Error.toStdString();
    }
}
