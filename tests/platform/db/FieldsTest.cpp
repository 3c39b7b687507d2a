/*
 * Checks how the fields of the opened Items table turn values into text and back. It covers
 * display and edit formats and events, conversions that are refused and leave the value alone,
 * validation before change notices, moving a field by index, and typed values kept through the
 * edit buffer, Post, navigation and reopening. The fixture installs invariant format settings
 * before the table opens and restores the saved ones in TearDown, so date and number texts do not
 * depend on the machine's locale.
 */
#include "DbFixture.h"

#include <limits>

namespace {

class FieldsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The global settings are saved before being replaced so TearDown can put them back.
        Saved = FormatSettings;
        FormatSettings = TFormatSettings::Invariant();
        DbTest::SetUp();
        // The table opens on its first row, Apple, which the tests below read first.
        T = Table(QStringLiteral("Items"));
        T->Open();
    }
    void TearDown() override { FormatSettings = Saved; }
    TField* F(const char* Name) { return T->FieldByName(QString::fromLatin1(Name)); }

    TFormatSettings Saved;
    TADOTable* T = nullptr;
};

}  // namespace

TEST_F(FieldsTest, TextsFollowFormatsAndEvents)
{
    auto* price = dynamic_cast<TFloatField*>(F("Price"));
    ASSERT_NE(price, nullptr);
    // AsString ignores both formats. Text follows DisplayFormat until an EditFormat is set, so 1.5
    // reads "1.50" and then "1.500".
    EXPECT_EQ(price->AsString(), QStringLiteral("1.5"));
    price->SetDisplayFormat(QStringLiteral("0.00"));
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1.50"));
    EXPECT_EQ(price->Text(), QStringLiteral("1.50"));
    price->SetEditFormat(QStringLiteral("0.000"));
    EXPECT_EQ(price->Text(), QStringLiteral("1.500"));
    EXPECT_EQ(price->AsString(), QStringLiteral("1.5"));

    auto* d = dynamic_cast<TDateTimeField*>(F("D"));
    ASSERT_NE(d, nullptr);
    // '2024-01-31' from the file reads back in the invariant short date form, month first.
    EXPECT_EQ(d->AsString(), QStringLiteral("01/31/2024"));
    d->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(d->DisplayText(), QStringLiteral("31.01.2024"));
    EXPECT_EQ(d->AsString(), QStringLiteral("01/31/2024"));

    auto* active = dynamic_cast<TBooleanField*>(F("Active"));
    ASSERT_NE(active, nullptr);
    // DisplayValues gives the true text, then the false text. Apple's Active is 1, so "Yes".
    active->SetDisplayValues(QStringLiteral("Yes;No"));
    EXPECT_EQ(active->DisplayText(), QStringLiteral("Yes"));
    // Setting a value needs edit mode, and Cancel throws the trial values away so the row stays as
    // loaded.
    T->Edit();
    active->SetAsString(QStringLiteral("n"));
    EXPECT_FALSE(active->AsBoolean());
    active->SetAsString(QStringLiteral("TRUE"));
    EXPECT_TRUE(active->AsBoolean());
    EXPECT_THROW(active->SetAsString(QStringLiteral("maybe")), EConvertError);
    T->Cancel();

    TField* notes = F("Notes");
    EXPECT_EQ(notes->AsString(), QStringLiteral("red"));
    // The memo's value is readable through AsString, but its display text is the type marker, not
    // the content.
    EXPECT_EQ(notes->DisplayText(), QStringLiteral("(WIDEMEMO)"));

    TField* name = F("Name");
    // One handler serves both texts: Display is true for DisplayText and false for Text.
    name->OnGetText = [](TField* Sender, QString& Text, bool Display) {
        Text = (Display ? QStringLiteral("<%1>") : QStringLiteral("[%1]")).arg(Sender->AsString());
    };
    EXPECT_EQ(name->DisplayText(), QStringLiteral("<Apple>"));
    EXPECT_EQ(name->Text(), QStringLiteral("[Apple]"));
    // OnSetText receives the raw text and must store it itself, so "pear" is stored as "PEAR".
    name->OnSetText = [](TField* Sender, const QString& Text) { Sender->SetAsString(Text.toUpper()); };
    T->Edit();
    name->SetText(QStringLiteral("pear"));
    EXPECT_EQ(name->AsString(), QStringLiteral("PEAR"));
    T->Cancel();
}

TEST_F(FieldsTest, ConversionsRefuseBadValues)
{
    // All cases run in one edit of Apple, so a refused value must leave the last accepted value,
    // which before holds.
    T->Edit();
    struct TCase {
        const char* Field;
        const char* Text;
        bool Accepted;
        const char* Stored;
    };
    // For Qty, blanks around a number are trimmed and an empty text stores null, which reads as
    // "". A fraction or a value past the int range is refused. Name is VARCHAR(20), so twenty
    // characters fit and twenty-one throw.
    const std::vector<TCase> cases = {
        {"Qty", "42", true, "42"},
        {"Qty", " 7 ", true, "7"},
        {"Qty", "", true, ""},
        {"Qty", "4.5", false, ""},
        {"Qty", "abc", false, ""},
        {"Qty", "99999999999", false, ""},
        {"Price", "2.25", true, "2.25"},
        {"Price", "1e3", true, "1000"},
        {"Price", "1,5", false, ""},
        {"Price", "x", false, ""},
        {"D", "2024-03-01", true, "03/01/2024"},
        {"D", "03/02/2024", true, "03/02/2024"},
        {"D", "31.31.2024", false, ""},
        {"Name", "exactly twenty chars", true, "exactly twenty chars"},
        {"Name", "twenty-one characters", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " <- " + c.Text);
        TField* f = F(c.Field);
        QString before = f->AsString();
        if (c.Accepted) {
            f->SetAsString(QString::fromUtf8(c.Text));
            EXPECT_EQ(f->AsString(), QString::fromUtf8(c.Stored));
        } else {
            EXPECT_THROW(f->SetAsString(QString::fromUtf8(c.Text)), Exception);
            EXPECT_EQ(f->AsString(), before);
        }
    }
    // Refused values do not end edit mode, and OldValue still gives the loaded 5 after the set to
    // 9.
    EXPECT_EQ(T->State(), dsEdit);
    F("Qty")->SetAsInteger(9);
    EXPECT_EQ(F("Qty")->OldValue().toInt(), 5);
}

TEST_F(FieldsTest, OnValidateCanRefuseAndOnChangeFollows)
{
    TField* qty = F("Qty");
    int changes = 0;
    // OnValidate runs before the value is kept. Throwing there leaves 5 in place and fires no
    // OnChange.
    qty->OnValidate = [](TField* Sender) {
        if (Sender->AsInteger() < 0)
            throw EDatabaseError(QStringLiteral("negative"));
    };
    qty->OnChange = [&changes](TField*) { ++changes; };
    T->Edit();
    EXPECT_THROW(qty->SetAsInteger(-1), EDatabaseError);
    EXPECT_EQ(qty->AsInteger(), 5);
    EXPECT_EQ(changes, 0);
    qty->SetAsInteger(6);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(T->Modified());
}

TEST_F(FieldsTest, IndexMovesTheField)
{
    TField* qty = F("Qty");
    // Fields follow the column order Id, Name, Qty, so Qty starts at 2. Moving it changes its
    // position, not its value.
    EXPECT_EQ(qty->Index(), 2);
    qty->SetIndex(0);
    EXPECT_EQ(T->Fields(0), qty);
    EXPECT_EQ(qty->Index(), 0);
    EXPECT_EQ(qty->AsInteger(), 5);
}

TEST_F(FieldsTest, ValuesReadAlikeFromTheEditBufferTheStoreAndTheFile)
{
    // Only S is set in the two rows, so every other field of the first row starts null.
    Exec({QStringLiteral("CREATE TABLE Vals (Id INTEGER PRIMARY KEY, S VARCHAR(30), I INTEGER, B BIGINT, F DOUBLE,"
                         " Bo BOOLEAN, Dt DATETIME)"),
          QStringLiteral("INSERT INTO Vals (S) VALUES ('first'), ('second')")});
    TADOTable* V = Table(QStringLiteral("Vals"));
    V->Open();
    struct TCase {
        const char* Field;
        QVariant Value;
        bool Null;
        QString Text;
    };
    // An empty string and a null both read as empty text, but only null reports IsNull. Dt values
    // are day counts: 45322 shows as 01/31/2024, and .75 of a day adds 18:00:00.
    const TCase Cases[] = {
        {"S", QVariant(), true, QString()},
        {"S", QString(""), false, QString()},
        {"S", QStringLiteral("N\u00e4me \u65e5\u672c \U0001F600"), false, QStringLiteral("N\u00e4me \u65e5\u672c \U0001F600")},
        {"I", std::numeric_limits<int>::min(), false, QStringLiteral("-2147483648")},
        {"I", std::numeric_limits<int>::max(), false, QStringLiteral("2147483647")},
        {"I", QVariant(), true, QString()},
        {"B", std::numeric_limits<qint64>::max(), false, QStringLiteral("9223372036854775807")},
        {"B", std::numeric_limits<qint64>::min(), false, QStringLiteral("-9223372036854775808")},
        {"F", 0.125, false, QStringLiteral("0.125")},
        {"F", QVariant(), true, QString()},
        {"Bo", true, false, QStringLiteral("True")},
        {"Bo", false, false, QStringLiteral("False")},
        {"Bo", QVariant(), true, QString()},
        {"Dt", 45322.0, false, QStringLiteral("01/31/2024")},
        {"Dt", 45322.75, false, QStringLiteral("01/31/2024 18:00:00")},
        {"Dt", QVariant(), true, QString()},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Field) + " <- " + C.Value.toString().toStdString());
        TField* Field = V->FieldByName(QString::fromLatin1(C.Field));
        // Typed getters are checked only for their own type, and the integer getter is skipped for
        // null.
        const auto Expect = [&](const char* Where) {
            SCOPED_TRACE(Where);
            EXPECT_EQ(Field->IsNull(), C.Null);
            EXPECT_EQ(Field->AsString(), C.Text);
            EXPECT_EQ(Field->Text(), C.Text);
            EXPECT_EQ(Field->Value().isNull(), C.Null);
            if (Field->DataType() == ftBoolean) {
                EXPECT_EQ(Field->AsBoolean(), C.Value.toBool());
            } else if (Field->DataType() == ftDateTime) {
                EXPECT_EQ(Field->AsDateTime(), C.Value.toDouble());
            } else if ((C.Field[0] == 'I' || C.Field[0] == 'B') && !C.Null) {
                EXPECT_EQ(Field->AsLargeInt(), C.Value.toLongLong());
            }
        };
        // Each case writes into the first row and is checked in the edit buffer, after Post, after
        // leaving and coming back, and after reopening from the file.
        V->First();
        V->Edit();
        Field->SetValue(C.Value);
        Expect("editing");
        V->Post();
        Expect("posted");
        V->Next();
        // The second row holds only S = 'second', so this shows the field follows the current
        // record rather than the last value written.
        EXPECT_EQ(Field->AsString(), C.Field[0] == 'S' ? QStringLiteral("second") : QString());
        V->Prior();
        Expect("moved away and back");
        V->Close();
        V->Open();
        Expect("read again from the file");
    }
}
