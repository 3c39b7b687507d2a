// A project whose record holds a large text (10 MB, or NORVANE_BENCH_SIZE kilobytes), loaded and saved as the main
// window does it: the data module opens the project and its description shows in a data-aware memo; then another
// text of the same size goes into the memo and the record is posted. The reference does the same work with Qt and
// SQLite alone: the text read from the file into a plain text edit, and the edit's text written back. Texts of four
// shapes: lines of SQL, one long line, words, and empty lines (which cost the text edit most: a block each). Each
// shape and side runs in a fresh process, the sides alternating over rounds; the median counts. The last line is
// the time ratio (ours / reference) on the lines of SQL.

#include "bench/support/BenchApplication.h"
#include "bench/support/BenchChild.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchOptions.h"
#include "bench/support/BenchProject.h"
#include "controls/vDBComponents_Memo.h"
#include "editor/dm_eddata.h"
#include "platform/vcl/Forms.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* const Shapes[] = {"sql", "line", "words", "empty"};

// A text of the shape of Size characters, its lines ended by CR LF; Mark makes a second text of the same shape.
QString ShapedText(const QString& Shape, qsizetype Size, QChar Mark)
{
    const QString Unit = Shape == QLatin1String("sql")
        ? QStringLiteral("UPDATE Items SET Price = Price * 1.1 WHERE Kind = 'x' AND Qty > 10;\r\n")
        : Shape == QLatin1String("words") ? QStringLiteral("word ")
        : Shape == QLatin1String("empty") ? QStringLiteral("\r\n")
                                          : QStringLiteral("xxxxxxxxxx");
    QString Text(Mark);
    Text.reserve(Size);
    while (Text.size() + Unit.size() <= Size)
        Text += Unit;
    return Text;
}

// Runs Sql on the file with Text bound to its one parameter; the engine's message on failure.
void RunBound(const QString& File, const char* Sql, const QString& Text)
{
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(File).constData(), &Db);
    sqlite3_stmt* Stmt = nullptr;
    int Rc = sqlite3_prepare_v2(Db, Sql, -1, &Stmt, nullptr);
    if (Rc == SQLITE_OK) {
        const QByteArray Utf8 = Text.toUtf8();
        sqlite3_bind_text64(Stmt, 1, Utf8.constData(), sqlite3_uint64(Utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        Rc = sqlite3_step(Stmt);
    }
    const QString Message = QString::fromUtf8(sqlite3_errmsg(Db));
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    if (Rc != SQLITE_OK && Rc != SQLITE_DONE && Rc != SQLITE_ROW)
        throw Exception(Message);
}

// The description's text as the file holds it.
QString StoredDescription(const QString& File)
{
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(File).constData(), &Db);
    sqlite3_stmt* Stmt = nullptr;
    QString Text;
    if (sqlite3_prepare_v2(Db, "SELECT \"ProjectDescription\" FROM \"_ProjectInfo\"", -1, &Stmt, nullptr) == SQLITE_OK
        && sqlite3_step(Stmt) == SQLITE_ROW)
        Text = QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(Stmt, 0)), sqlite3_column_bytes(Stmt, 0));
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    return Text;
}

// A project made from the template's schema script, its description holding Text.
QString ProjectWithDescription(const QString& Dir, const QString& Text)
{
    const QString File = Dir + QStringLiteral("/bench.prj");
    if (!MakeProject(File))
        throw Exception(QStringLiteral("The project cannot be made"));
    RunBound(File, "UPDATE \"_ProjectInfo\" SET \"ProjectDescription\" = ?1", Text);
    return File;
}

double Seconds(const QElapsedTimer& Clock)
{
    return double(Clock.nsecsElapsed()) / 1e9;
}

// One side on one shape in this process: the seconds of the load and of the save, and the length of the text the
// file holds afterwards.
int RunSide(const QString& Side, const QString& Shape, const QString& Dir)
{
    const qsizetype Size = qsizetype(BenchSize(10000)) * 1000;
    const QString File = ProjectWithDescription(Dir, ShapedText(Shape, Size, u'a'));
    const QString Saved = ShapedText(Shape, Size, u'b');
    TForm Form;
    Form.SetBounds(0, 0, 700, 200);
    double Load = 0;
    double Save = 0;
    QElapsedTimer Clock;
    if (Side == QLatin1String("ours")) {
        TSilentView View;
        TEdData Data(View);
        Data.SetAppDir(Dir + u'/');
        auto* Memo = new TvDBMemo(&Form);
        Memo->SetParent(&Form);
        Memo->SetBounds(8, 70, 620, 40);
        Memo->SetDataSource(Data.dsProjectInfo, QStringLiteral("ProjectDescription"));
        Form.Show();
        Clock.start();
        if (!Data.OpenProject(File))
            throw Exception(QStringLiteral("The project does not open"));
        Form.Repaint();
        Load = Seconds(Clock);
        Clock.start();
        Data.tProjectInfo->Edit();
        Memo->SetText(Saved);
        Data.tProjectInfo->Post();
        Form.Repaint();
        Save = Seconds(Clock);
        Data.CloseDBs();
    } else {
        auto* Edit = new QPlainTextEdit(Form.Widget());
        Edit->setGeometry(8, 70, 620, 40);
        // Wrapped by words, Qt lays out a word wider than the edit in time growing with its square.
        if (Shape == QLatin1String("line"))
            Edit->setWordWrapMode(QTextOption::WrapAnywhere);
        Form.Show();
        Clock.start();
        Edit->setPlainText(StoredDescription(File).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        Edit->repaint();
        Load = Seconds(Clock);
        Clock.start();
        Edit->setPlainText(QString(Saved).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        Edit->repaint();
        RunBound(File, "UPDATE \"_ProjectInfo\" SET \"ProjectDescription\" = ?1",
                 Edit->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        Save = Seconds(Clock);
    }
    const QString Stored = StoredDescription(File);
    std::printf("%.6f %.6f %lld\n", Load, Save, Stored == Saved ? (long long)Stored.size() : -1LL);
    return 0;
}

int Run(const QStringList& Args)
{
    if (Args.size() == 5 && Args[1] == QLatin1String("--side"))
        return RunSide(Args[2], Args[3], Args[4]);
    const QStringList Sides {QStringLiteral("ours"), QStringLiteral("reference")};
    const int Rounds = BenchRounds(3);
    double SqlRatio = 0;
    std::printf("a text of %d kB, median of %d rounds, each side and shape in a fresh process (load / save, s):\n",
                BenchSize(10000), Rounds);
    for (const char* Shape : Shapes) {
        std::vector<double> Load[2];
        std::vector<double> Save[2];
        for (int R = 0; R < Rounds; ++R)
            for (int K = 0; K < 2; ++K) {
                const int Side = (K + R) % 2;
                const QString What = QStringLiteral("the %1 side on %2").arg(Sides[Side], QLatin1String(Shape));
                QTemporaryDir Dir;
                const QList<QByteArray> Answer = BenchFields(
                    What,
                    RunBenchChild(What, {QStringLiteral("--side"), Sides[Side], QLatin1String(Shape), Dir.path()}), 3);
                if (Answer[2].toLongLong() < 0)
                    throw Exception(What + QStringLiteral(" saved another text than it was given"));
                Load[Side].push_back(Answer[0].toDouble());
                Save[Side].push_back(Answer[1].toDouble());
            }
        std::printf("  %-5s ours %s / %s, reference %s / %s\n", Shape, qPrintable(MedianAndSpread(Load[0], 2)),
                    qPrintable(MedianAndSpread(Save[0], 2)), qPrintable(MedianAndSpread(Load[1], 2)),
                    qPrintable(MedianAndSpread(Save[1], 2)));
        if (QLatin1String(Shape) == QLatin1String("sql"))
            SqlRatio = (Median(Load[0]) + Median(Save[0])) / (Median(Load[1]) + Median(Save[1]));
    }
    std::printf("ratio=%.2f\n", SqlRatio);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication App(argc, argv);
    return App.Run([&App] { return Run(App.Arguments()); });
}
