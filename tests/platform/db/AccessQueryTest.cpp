// Queries on Access files honour the file's protection as the engine does on connecting: the connection text's
// database password must match the one the header keeps, and a file whose pages are encrypted is refused.
// Protected files are copies of the sample pair with the header rewritten.
#include "platform/db/ADODB.h"
#include "platform/db/AccessQuery.h"
#include "platform/jet/AccessHeader.h"
#include "platform/rtl/Classes.h"

#include "support/AccessSamples.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString WrongPassword = QStringLiteral("Not a valid password.");

class AccessQueryTest : public ::testing::Test {
protected:
    QString Copy(const char* Name, const QByteArray& Bytes)
    {
        return WriteTestFile(FDir.path(), QStringLiteral("%1_%2").arg(++FCopies).arg(QLatin1String(Name)), Bytes);
    }

    static QByteArray Pair(const char* Name)
    {
        return FixtureBytes(QStringLiteral("access/pair1/") + QLatin1String(Name));
    }

    // The version the query reads through a new connection, or the message it is refused with.
    QString ReadVersion(const QString& ConnectionString, TADOConnection*& Connection)
    {
        Connection = new TADOConnection(FOwner.get());
        Connection->SetConnectionString(ConnectionString);
        auto* q = new TADOQuery(FOwner.get());
        q->SetConnection(Connection);
        q->SQL()->SetText(QStringLiteral("SELECT Ver FROM AppVersion"));
        try {
            q->Open();
            return q->Fields(0)->AsString();
        } catch (const EDatabaseError& E) {
            EXPECT_FALSE(q->Active());
            return E.Message();
        }
    }

    QString ReadVersion(const QString& ConnectionString)
    {
        TADOConnection* Connection = nullptr;
        return ReadVersion(ConnectionString, Connection);
    }

    static QString Jet(const QString& File)
    {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + File;
    }

    QTemporaryDir FDir;
    std::unique_ptr<TComponent> FOwner = std::make_unique<TComponent>();
    int FCopies = 0;
};

struct PasswordCase {
    const char* File;
    const char* Stored;  // nullptr: the file keeps none
    const char* Given;   // as it stands in the connection text; nullptr: no password there
    const char* Expected;  // the version read; nullptr: refused as a wrong password
};

// The password counts with its letter case; a file without one reads whatever is given; a value in quotes may
// hold the characters that would end it.
TEST_F(AccessQueryTest, TheDatabasePasswordIsChecked)
{
    const PasswordCase Cases[] = {
        {"NewApp.mdb", nullptr, nullptr, "1.3"},
        {"NewApp.mdb", nullptr, "anything", "1.3"},
        {"NewApp.accdb", nullptr, "anything", "1.3"},
        {"NewApp.mdb", "Geheim", "Geheim", "1.3"},
        {"NewApp.mdb", "Geheim", nullptr, nullptr},
        {"NewApp.mdb", "Geheim", "", nullptr},
        {"NewApp.mdb", "Geheim", "geheim", nullptr},
        {"NewApp.mdb", "Geheim", "Geheim2", nullptr},
        {"NewApp.accdb", "x", "x", "1.3"},
        {"NewApp.accdb", "x", "y", nullptr},
        {"NewApp.mdb", "a;b=c", "\"a;b=c\"", "1.3"},
        {"NewApp.mdb", "it's \"so\"", "\"it's \"\"so\"\"\"", "1.3"},
        {"NewApp.mdb", "a;b=c", "a;b=c", nullptr},
    };
    for (const PasswordCase& C : Cases) {
        const QByteArray Plain = Pair(C.File);
        const QString File = Copy(C.File, C.Stored ? WithAccessPassword(Plain, QString::fromUtf8(C.Stored)) : Plain);
        QString Text = Jet(File);
        if (C.Given)
            Text += QStringLiteral(";Jet OLEDB:Database Password=") + QString::fromUtf8(C.Given);
        TADOConnection* Connection = nullptr;
        const QString Result = ReadVersion(Text, Connection);
        const std::string Where = std::string(C.File) + " stored " + (C.Stored ? C.Stored : "-") + " given " +
                                  (C.Given ? C.Given : "-");
        EXPECT_EQ(Result, C.Expected ? QString::fromUtf8(C.Expected) : WrongPassword) << Where;
        EXPECT_EQ(Connection->Connected(), C.Expected != nullptr) << Where;
    }
}

// The query itself checks again: a file that changed its password after the connection opened is refused.
TEST_F(AccessQueryTest, EveryQueryChecksThePassword)
{
    const QString File = Copy("NewApp.mdb", WithAccessPassword(Pair("NewApp.mdb"), QStringLiteral("first")));
    TADOConnection* Connection = nullptr;
    ASSERT_EQ(ReadVersion(Jet(File) + QStringLiteral(";Jet OLEDB:Database Password=first"), Connection),
              QStringLiteral("1.3"));
    WriteTestFile(FDir.path(), QFileInfo(File).fileName(),
                  WithAccessPassword(Pair("NewApp.mdb"), QStringLiteral("second")));
    TADOQuery q;
    q.SetConnection(Connection);
    q.SQL()->SetText(QStringLiteral("SELECT Ver FROM AppVersion"));
    try {
        q.Open();
        ADD_FAILURE() << "read";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), WrongPassword);
    }
    EXPECT_THROW(RunAccessQuery(File, QStringLiteral("SELECT Ver FROM AppVersion"), QStringLiteral("first")),
                 EDatabaseError);
    EXPECT_EQ(RunAccessQuery(File, QStringLiteral("SELECT Ver FROM AppVersion"), QStringLiteral("second")).Rows,
              std::vector<QStringList>{QStringList{QStringLiteral("1.3")}});
}

// A file whose pages are encrypted is refused as encrypted, whatever password is given, and not read as garbage.
TEST_F(AccessQueryTest, EncryptedFilesAreRefusedAsEncrypted)
{
    for (const char* Name : {"NewApp.accdb", "NewApp.mdb"}) {
        const QString File = Copy(Name, WithAccessEncodingKey(Pair(Name), 0x1234ABCD));
        for (const QString& Password : {QString(), QStringLiteral(";Jet OLEDB:Database Password=any")})
            EXPECT_EQ(ReadVersion(Jet(File) + Password), AccessEncryptedMessage(File)) << Name;
    }
}

} // namespace
