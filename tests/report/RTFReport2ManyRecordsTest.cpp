// A scan over a few hundred records with every kind of tag a scan body holds, in a text and an RTF template: the
// written bytes must stay those of the checked-in files (set NORVANE_REPORT_ACTUAL to a folder to see the new ones).
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int Records = 300;

// Block conditions at the top are decided once; inline ones per record. Tags cover field names in any case, by
// index, record number and count, formats, widths, labels, every field type, a memo holding tags, a field that is
// missing, calculations and aggregates, functions, variables (one with an accented name), skipped and unknown tags,
// and a nested scan with its own options.
const char* const Body =
    "\\\\if(A.N = 1)\\\\Items \\\\A.##\\\\ of \\\\Title\\\\\\\\elseif\\\\none\\\\endif\\\\\r\n"
    "\\\\scan(A);calc(Qty, Total = A.Qty*A.Price);newpar\\\\\r\n"
    "\\\\A.Name:label\\\\|\\\\A.Qty:label\\\\\r\n"
    "\\\\scanentry(A)\\\\\r\n"
    "\\\\A.#\\\\/\\\\A.##\\\\ \\\\A.N\\\\;\\\\A.name\\\\;\\\\a.name\\\\;\\\\A.Name:<8\\\\|\\\\A.Qty:>5\\\\;\\\\A.Price:0.00\\\\;"
    "\\\\A.#1\\\\;\\\\A.Flag\\\\;\\\\A.D\\\\;\\\\A.Memo\\\\;\\\\A.Missing\\\\;\\\\=A.Qty*A.Price:0.0\\\\;"
    "\\\\iif(A.Qty > 10)\\\\big\\\\elseiif\\\\small\\\\endiif\\\\;\\\\str_upper(A.Name)\\\\;"
    "\\\\case(A.Qty; > 12, A.Name; #ELSE#, A.Path)\\\\;\\\\#note\\\\;\\\\nosuch\\\\;\\\\Caf__\\\\;"
    "[\\\\scan(C);skipif(C.G <> A.Grp);sep(,)\\\\\\\\C.V:0.0\\\\\\\\endscan(C)\\\\]"
    "\\\\scanfooter(A)\\\\\r\n"
    "Sum \\\\=Sum[A.QTY]\\\\ total \\\\=GrandSum[TOTAL]:0.00\\\\ \\\\A.N\\\\\r\n"
    "\\\\endscan(A)\\\\\r\n"
    "end \\\\A.N\\\\";

QString Template(bool Rtf)
{
    // The accented variable name is written as an RTF word processor writes it: as an ANSI escape.
    QString Text = QString::fromUtf8(Body).replace(QStringLiteral("Caf__"), Rtf ? QStringLiteral("Caf\\'e9")
                                                                                 : QStringLiteral("Caf\u00e9"));
    if (!Rtf)
        return Text;
    // A formatting word inside a tag, as word processors leave them.
    Text.replace(QStringLiteral("\\\\A.N\\\\;"), QStringLiteral("\\\\\\b A.N\\\\;"));
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 ") + Text + QLatin1Char('}');
}

QString MemoOf(int N)
{
    switch (N % 5) {
    case 0: return QStringLiteral("qty \\\\A.Qty\\\\ {x}");
    case 1: return QStringLiteral("line\r\nbreak \\ slash");
    case 2: return QString();
    case 3: return QStringLiteral("{\\rtf1 \\b bold\\b0\\par }");
    default: return QStringLiteral("M\u00fcller");
    }
}

class RTFReport2ManyRecords : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        FormatSettings = TFormatSettings::Invariant();
        std::vector<QVariantList> Items;
        for (int N = 1; N <= Records; ++N) {
            const QVariant Name = N % 7 == 0 ? QVariant() : QVariant(QStringLiteral("N\u00e4me {%1}").arg(N));
            const QVariant Memo = N % 5 == 2 ? QVariant() : QVariant(MemoOf(N));
            Items.push_back({N, Name, (N * 7) % 23, N * 1.25, N % 3 == 0, Memo, QDate(2024, 1, 1).addDays(N),
                             QStringLiteral("p\\%1").arg(N), N % 4});
        }
        A = MakeTable(QStringLiteral("Items"),
                      QStringLiteral("N INTEGER, Name VARCHAR(20), Qty INTEGER, Price DOUBLE, Flag BOOLEAN, Memo TEXT, "
                                     "D DATE, Path VARCHAR(40), Grp INTEGER"),
                      Items);
        std::vector<QVariantList> Details;
        for (int I = 0; I < 12; ++I)
            Details.push_back({I % 4, I * 0.5});
        C = MakeTable(QStringLiteral("Detail"), QStringLiteral("G INTEGER, V DOUBLE"), Details);
        Report->Variables()->Add(QStringLiteral("Title=List {all}"));
        Report->Variables()->Add(QStringLiteral("Caf\u00e9=coffee"));
    }

    QByteArray Written(bool Rtf)
    {
        const QString Output = Dir.filePath(Rtf ? QStringLiteral("out.rtf") : QStringLiteral("out.txt"));
        Report->SetTemplateFormat(Rtf ? tfRTF : tfText);
        Report->SetOutputFile(Output);
        const QString Text = Template(Rtf);
        Report->OnGetTemplateStr = [Text](TObject*, QString& S) { S = Text; };
        A->First();
        C->First();
        Report->Execute({A, nullptr, C});
        QFile F(Output);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    TADOTable* A = nullptr;
    TADOTable* C = nullptr;
};

} // namespace

TEST_F(RTFReport2ManyRecords, WritesTheSameBytesAsBefore)
{
    for (const bool Rtf : {false, true}) {
        const QString Name = Rtf ? QStringLiteral("many-records.rtf") : QStringLiteral("many-records.txt");
        SCOPED_TRACE(Name.toStdString());
        const QByteArray Actual = Written(Rtf);
        if (const QString Folder = qEnvironmentVariable("NORVANE_REPORT_ACTUAL"); !Folder.isEmpty()) {
            QFile Out(QDir(Folder).filePath(Name));
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(Actual);
        }
        QFile Expected(FixturePath(QStringLiteral("report/") + Name));
        ASSERT_TRUE(Expected.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Expected.readAll();
        // The first differing line says more than two large texts side by side.
        const QList<QByteArray> Got = Actual.split('\n');
        const QList<QByteArray> Want = Bytes.split('\n');
        for (qsizetype L = 0; L < qMin(Got.size(), Want.size()); ++L)
            ASSERT_EQ(Got[L].toStdString(), Want[L].toStdString()) << "line " << L + 1;
        EXPECT_EQ(Actual, Bytes);
    }
}
