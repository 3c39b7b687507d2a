// TxtCodePage: field and variable values go out as bytes of that code page, the rest of the report as it would
// without one (UTF-8 in a text report, Unicode escapes in RTF).
#include "RTFReport2TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

class RTFReport2CodePage : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        A = MakeTable(QStringLiteral("People"), QStringLiteral("N INTEGER, Name VARCHAR(20), Note TEXT"),
                      {{1, QStringLiteral("Ji\u0159\u00ed"), QStringLiteral("P\u00ed \\\\A.Name\\\\")}});
        Report->Variables()->Add(QStringLiteral("Greeting=Dobr\u00fd den, \\\\A.Name\\\\"));
        Report->SetTxtCodePage(1250);
    }

    // The bytes a run writes for Template (given as UTF-8), its inserted files read from the folder of the template.
    QByteArray Written(const QByteArray& Template, bool Rtf = false)
    {
        Report->SetTemplateFormat(Rtf ? tfRTF : tfText);
        Report->SetReportFile(Dir.filePath(QStringLiteral("t.any")));
        Report->SetOutputFile(Dir.filePath(QStringLiteral("out.any")));
        Report->OnGetTemplateStr = [Template](TObject*, QString& S) { S = QString::fromUtf8(Template); };
        Report->Execute({A});
        QFile File(Report->OutputFile());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
    }

    void WriteFile(const QString& Name, const QByteArray& Bytes) const
    {
        QFile File(Dir.filePath(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }

    QTemporaryDir Dir;
    TADOTable* A = nullptr;
};

} // namespace

TEST_F(RTFReport2CodePage, ATextReportWritesItsValuesInTheCodePageAndItsTemplateInUtf8)
{
    WriteFile(QStringLiteral("part.txt"), "\xc5\xbe \\\\A.Name\\\\");
    Report->Variables()->Add(QStringLiteral("Greek=\u03c9"));
    Report->Variables()->Add(QStringLiteral("Decomposed=e\u0301"));
    Report->Variables()->Add(QStringLiteral("Marked=a\uFDD0b\uFDD1c"));
    const struct {
        const char* Template;
        QByteArray Bytes;
    } Cases[] = {
        // ř, í and é of the template in UTF-8, ř and í of the value in 1250.
        {"P\xc5\x99\xc3\xadjmen\xc3\xad: \\\\A.Name\\\\ \xc5\x99", "P\xc5\x99\xc3\xadjmen\xc3\xad: Ji\xf8\xed \xc5\x99"},
        {"\\\\A.Name:>6\\\\|\\\\A.Name:label\\\\", "  Ji\xf8\xed|Name"},
        // A variable's value is one, with the values in it; so is a memo that holds tags.
        {"\\\\Greeting\\\\!", "Dobr\xfd den, Ji\xf8\xed!"},
        {"\\\\A.Note\\\\", "P\xed Ji\xf8\xed"},
        // A text function passes a value on; the words of an amount are the engine's own text.
        {"\\\\str_upper(A.Name)\\\\", "JI\xd8\xcd"},
        {"\\\\numtotext(\"5\"):short\\\\", "p\xc4\x9bt korun"},
        // A character the code page lacks, and one written in two parts that it has as one.
        {"\\\\Greek\\\\|\\\\Decomposed\\\\", "?|\xe9"},
        // A file inserted and expanded at once keeps its values apart from its text.
        {"\\\\insertfile(part.txt)\\\\", "\xc5\xbe Ji\xf8\xed\r\n"},
        // The marks a report puts around its values mark nothing when the data or the template holds them.
        {"\\\\Marked\\\\|\xef\xb7\x91\xc5\x99\xef\xb7\x90\\\\A.Name\\\\", "abc|\xc5\x99Ji\xf8\xed"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Written(C.Template), C.Bytes) << C.Template;
}

TEST_F(RTFReport2CodePage, AnRtfReportEscapesItsValuesAsBytesOfTheCodePage)
{
    const QByteArray Template = "{\\rtf1 \xc5\x99 \\\\A.Name\\\\ \\\\Greeting\\\\ \\\\A.Note\\\\ {\\\\A.N\\\\}}";
    const QByteArray Escaped = "{\\rtf1 \\u345\\'3f Ji\\'f8\\'ed Dobr\\'fd den, Ji\\'f8\\'ed P\\'ed Ji\\'f8\\'ed {1}}";
    // Made straight as bytes, and as a text for a handler: the same file.
    for (const bool Handler : {false, true}) {
        SCOPED_TRACE(Handler ? "with a handler" : "without one");
        Report->OnModifyBeforeSave = Handler ? TModifyContent([](TObject*, QString&) {}) : TModifyContent();
        EXPECT_EQ(Written(Template, true), Escaped);
    }
    Report->SetTxtCodePage(0);
    EXPECT_EQ(Written(Template, true),
              QByteArray("{\\rtf1 \\u345\\'3f Ji\\u345\\'3f\\u237\\'3f Dobr\\u253\\'3f den, Ji\\u345\\'3f\\u237\\'3f "
                         "P\\u237\\'3f Ji\\u345\\'3f\\u237\\'3f {1}}"));
}

TEST_F(RTFReport2CodePage, AHandlerFindsTheValuesOfATextReportBetweenMarks)
{
    const QChar S = TRTFReport2::ValueStart;
    const QChar E = TRTFReport2::ValueEnd;
    const QByteArray Template = "Jm\xc3\xa9no: \\\\A.Name\\\\.";
    QString Seen;
    Report->OnModifyBeforeSave = [&Seen](TObject*, QString& Content) { Seen = Content; };
    EXPECT_EQ(Written(Template), QByteArray("Jm\xc3\xa9no: Ji\xf8\xed."));
    EXPECT_EQ(Seen, QStringLiteral("Jm\u00e9no: ") + S + QStringLiteral("Ji\u0159\u00ed") + E + QLatin1Char('.'));
    const struct {
        const char* What;
        std::function<void(QString&)> Change;
        QByteArray Bytes;
    } Cases[] = {
        {"a whole word found inside the marks", [this](QString&) {
             Report->ReplaceText(QStringLiteral("Ji\u0159\u00ed"), QStringLiteral("Ji\u0159ina"), true, QString(), QString());
         }, "Jm\xc3\xa9no: Ji\xf8ina."},
        {"text added outside them", [](QString& C) { C += QStringLiteral(" \u017e"); }, "Jm\xc3\xa9no: Ji\xf8\xed. \xc5\xbe"},
        {"text added between its own marks", [S, E](QString& C) { C += S + QStringLiteral("\u017e") + E; },
         "Jm\xc3\xa9no: Ji\xf8\xed.\x9e"},
        {"a start without its end", [E](QString& C) { C.remove(E); C += QStringLiteral("\u017e"); },
         "Jm\xc3\xa9no: Ji\xf8\xed.\x9e"},
        {"an end without its start", [S](QString& C) { C.remove(S); C += QStringLiteral("\u017e"); },
         "Jm\xc3\xa9no: Ji\xc5\x99\xc3\xad.\xc5\xbe"},
    };
    for (const auto& C : Cases) {
        Report->OnModifyBeforeSave = [&C](TObject*, QString& Content) { C.Change(Content); };
        EXPECT_EQ(Written(Template), C.Bytes) << C.What;
    }
}

TEST_F(RTFReport2CodePage, ACodePageTheSystemLacksFailsBeforeAnythingIsWritten)
{
    Report->SetTxtCodePage(1);
    for (const bool Rtf : {false, true}) {
        try {
            Written("\\\\A.N\\\\", Rtf);
            ADD_FAILURE() << "code page 1 must fail";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Code page 1 is not available."));
        }
        EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("out.any"))));
    }
}
