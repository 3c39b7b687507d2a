// Fills a text template with a scan over 10,000 records holding a nested scan, and writes the same bytes by
// plain string concatenation over the same datasets; prints both times and their ratio.
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "report/RTFReport2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Records = 10000;

TADOTable* OpenTable(TComponent* Owner, TADOConnection* Connection, const QString& Name)
{
    auto* Table = new TADOTable(Owner);
    Table->SetConnection(Connection);
    Table->SetTableName(Name);
    Table->Open();
    return Table;
}

QByteArray Concatenate(TDataSet* A, TDataSet* B)
{
    QString Out;
    bool FirstRecord = true;
    for (A->First(); !A->Eof(); A->Next()) {
        if (!FirstRecord)
            Out += QStringLiteral("\r\n");
        FirstRecord = false;
        Out += A->FieldByName(QStringLiteral("N"))->AsString() + QLatin1Char(';')
            + A->FieldByName(QStringLiteral("Name"))->AsString() + QLatin1Char(';')
            + FormatFloat(QStringLiteral("0.00"), A->FieldByName(QStringLiteral("Price"))->AsFloat()) + QStringLiteral(" [");
        bool FirstDetail = true;
        for (B->First(); !B->Eof(); B->Next()) {
            if (!FirstDetail)
                Out += QLatin1Char(',');
            FirstDetail = false;
            Out += B->FieldByName(QStringLiteral("V"))->AsString();
        }
        Out += QLatin1Char(']');
    }
    return Out.toUtf8();
}

double Seconds(const std::function<void()>& Action)
{
    QElapsedTimer Timer;
    Timer.start();
    Action();
    return Timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    FormatSettings = TFormatSettings::Invariant();
    QTemporaryDir Dir;
    TComponent Owner;
    auto* Connection = new TADOConnection(&Owner);
    Connection->SetConnectionString(QStringLiteral(":memory:"));
    Connection->Open();
    Connection->Execute(QStringLiteral("CREATE TABLE Master (N INTEGER, Name VARCHAR(20), Price DOUBLE)"));
    Connection->Execute(QStringLiteral("CREATE TABLE Detail (V INTEGER)"));
    Connection->Execute(QStringLiteral("INSERT INTO Detail VALUES (1), (2), (3)"));
    Connection->Execute(QStringLiteral("WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R WHERE N < %1) "
                                       "INSERT INTO Master SELECT N, 'Name ' || N, N * 1.25 FROM R").arg(Records));
    TADOTable* A = OpenTable(&Owner, Connection, QStringLiteral("Master"));
    TADOTable* B = OpenTable(&Owner, Connection, QStringLiteral("Detail"));

    const QString TemplateFile = Dir.filePath(QStringLiteral("bench.txt"));
    QFile Template(TemplateFile);
    Template.open(QIODevice::WriteOnly);
    Template.write("\\\\scan(A);newpar\\\\\\\\A.N\\\\;\\\\A.Name\\\\;\\\\A.Price:0.00\\\\ "
                   "[\\\\scan(B);sep(,)\\\\\\\\B.V\\\\\\\\endscan(B)\\\\]\\\\endscan(A)\\\\");
    Template.close();

    TRTFReport2 Report(&Owner);
    Report.SetReportFile(TemplateFile);
    Report.SetOutputFile(Dir.filePath(QStringLiteral("report.txt")));
    Report.SetActionAfter(aaNone);

    // Both run in turns; the best of each is the figure least disturbed by the rest of the machine.
    QByteArray Reference;
    double Ours = 1e9;
    double Plain = 1e9;
    for (int Round = 0; Round < 5; ++Round) {
        Ours = std::min(Ours, Seconds([&] { Report.Execute({A, B}); }));
        Plain = std::min(Plain, Seconds([&] {
            Reference = Concatenate(A, B);
            QFile Out(Dir.filePath(QStringLiteral("plain.txt")));
            Out.open(QIODevice::WriteOnly);
            Out.write(Reference);
        }));
    }
    QFile Written(Report.OutputFile());
    Written.open(QIODevice::ReadOnly);
    const bool Same = Written.readAll() == Reference;
    std::printf("records=%d report=%.3fs concatenation=%.3fs same_bytes=%s\n", Records, Ours, Plain, Same ? "yes" : "no");
    std::printf("ratio=%.2f\n", Ours / Plain);
    return Same ? 0 : 1;
}
