// ruziv-cli report from the command line: the example cases give PDFs with their bookmarks;
// bad arguments and missing files give the usage status.
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// Defined before the qpdf headers because those headers read it to choose how qpdf's PointerHolder
// compatibility is set up.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <gtest/gtest.h>

#include "clirun.h"

#include <functional>

namespace {

// The titles of the outline's top entry and its children.
QStringList Outline(const QString &path, int *pages)
{
    QPDF pdf;
    // The path goes through QFile::encodeName so that a non-ASCII temporary path reaches qpdf as
    // the local file-name bytes.
    pdf.processFile(QFile::encodeName(path).constData());
    *pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    QStringList titles;
    QPDFOutlineDocumentHelper outline(pdf);
    // Only two levels are collected, flattened in order: each top entry, then its children. Deeper
    // entries are ignored, so titles[1] is the first child of the first top entry whenever that
    // entry has children.
    for (auto &top : outline.getTopLevelOutlines()) {
        titles << QString::fromStdString(top.getTitle());
        for (auto &kid : top.getKids())
            titles << QString::fromStdString(kid.getTitle());
    }
    return titles;
}

// A copy of an example case with changes made to its tables.
QString Changed(const QString &example, const QString &out,
                const std::function<void(QJsonObject &)> &change)
{
    QFile in(example);
    // An empty return means the example could not be read or the copy could not be written. Every
    // caller asserts on it before going on.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Input that is not a JSON object gives an empty object. The copy then holds only what the
    // change adds.
    QJsonObject c = QJsonDocument::fromJson(in.readAll()).object();
    change(c);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // QJsonObject keeps its keys sorted, so the copy may list its tables in a different order from
    // the example.
    f.write(QJsonDocument(c).toJson());
    return out;
}

void SetField(QJsonObject &c, const char *table, const char *field, const QJsonValue &v)
{
    // toObject returns a copy of the table, so the changed table must be written back into c. A
    // table missing from c is created.
    QJsonObject t = c[QString::fromUtf8(table)].toObject();
    t[QString::fromLatin1(field)] = v;
    c[QString::fromUtf8(table)] = t;
}

// A copy of an example case with every graph switched on (the examples leave them off).
QString WithGraphs(const QString &example, const QString &out)
{
    // -1 is the value that switches each of the four plots on.
    return Changed(example, out, [](QJsonObject &c) {
        for (const char *k : {"Qplt", "Vplt", "Hplt", "Oplt"})
            SetField(c, "グラフデータ", k, -1);
    });
}

// The text of a PDF as pdftotext reads it.
QString PdfText(const QString &pdf)
{
    QProcess p;
    // With "-" as its output, pdftotext writes the text to standard output.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A timeout, or a pdftotext that cannot be started, gives an empty string, so any contains()
    // check on it fails.
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Adjacent literals join the compile-time source directory with the examples folder.
const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

} // namespace

TEST(ReportCommand, ExampleCasesGiveReportsWithBookmarks)
{
    struct Row {
        const char *file;
        const char *first;
        const char *only; // a heading of this kind of facility
    };
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    // Each row names an example, the title expected at titles[1], and one heading that only that
    // kind of facility's report has.
    for (const Row &r : {Row{"pond_two_orifices", "貯留施設の諸元", "放流量一覧表"},
                         Row{"pipe_with_pump", "入力データ一覧", "許容排出量"}}) {
        // The graphs are switched on in a copy inside the temporary directory, so the graph
        // bookmark checked below exists and the example itself stays untouched.
        const QString in =
            WithGraphs(QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + QString::fromLatin1(r.file) +
                           QStringLiteral(".json"),
                       dir.filePath(QString::fromLatin1(r.file) + QStringLiteral(".json")));
        ASSERT_FALSE(in.isEmpty());
        const QString out = dir.filePath(QString::fromLatin1(r.file) + QStringLiteral(".pdf"));
        const CliRun run = Cli({QStringLiteral("report"), in, QStringLiteral("--pdf"), out}, cfg);
        ASSERT_EQ(run.status, 0) << r.file << run.err.toStdString();
        int pages = 0;
        const QStringList titles = Outline(out, &pages);
        EXPECT_GE(pages, 4) << r.file;
        // At least three titles keeps titles[1] a valid index and leaves room for the headings
        // looked up below.
        ASSERT_GE(titles.size(), 3) << r.file;
        EXPECT_EQ(titles[1], QString::fromUtf8(r.first)) << r.file;
        EXPECT_TRUE(titles.contains(QString::fromUtf8(r.only))) << r.file;
        EXPECT_TRUE(titles.contains(QStringLiteral("洪水調節数値計算結果"))) << r.file;
        EXPECT_TRUE(titles.contains(QStringLiteral("貯水位と放流量グラフ"))) << r.file;
    }
}

TEST(ReportCommand, UsageAndFileErrors)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString out = dir.filePath(QStringLiteral("r.pdf"));
    // Each of these four calls must end with status 2: no case file, no --pdf output, a case file
    // that does not exist, and an output in a directory that does not exist.
    EXPECT_EQ(Cli({QStringLiteral("report")}, cfg).status, 2);
    EXPECT_EQ(Cli({QStringLiteral("report"),
                   QStringLiteral(RUZIV_SOURCE_DIR "/examples/pipe_with_pump.json")},
                  cfg)
                  .status,
              2);
    EXPECT_EQ(Cli({QStringLiteral("report"), dir.filePath(QStringLiteral("none.json")),
                   QStringLiteral("--pdf"), out},
                  cfg)
                  .status,
              2);
    EXPECT_EQ(Cli({QStringLiteral("report"),
                   QStringLiteral(RUZIV_SOURCE_DIR "/examples/pipe_with_pump.json"),
                   QStringLiteral("--pdf"), dir.filePath(QStringLiteral("no/such/dir/r.pdf"))},
                  cfg)
                  .status,
              2);
    // The run with the missing input must not leave a PDF at its output path.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(ReportCommand, WordDocumentHasOnePicturePerReportPage)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString docx = dir.filePath(QStringLiteral("r.docx"));
    ASSERT_EQ(Cli({QStringLiteral("report"),
                   QStringLiteral(RUZIV_SOURCE_DIR "/examples/pipe_with_pump.json"),
                   QStringLiteral("--pdf"), pdf, QStringLiteral("--docx"), docx},
                  cfg)
                  .status,
              0);
    int pages = 0;
    // Called only for the page count; the titles are not used.
    Outline(pdf, &pages);
    ASSERT_GT(pages, 1);
    QProcess unzip;
    // The Python snippet counts the archive entries under word/media/ that start with "page" and
    // end in .svg. The test expects one picture per PDF page.
    unzip.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                "print(sum(n.startswith('word/media/page') and n.endswith('.svg') "
                                "for n in z.namelist()))"),
                 docx});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).trimmed().toInt(), pages);
}

// A case whose outflow passes the allowable discharge (state 2) and has no graph scales gets the
// automatic ones for its report; its file is not changed.
TEST(ReportCommand, OutflowAboveTheAllowableDischargeStillGetsItsGraphs)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString in = Changed(Examples + QStringLiteral("pond_two_orifices.json"),
                               dir.filePath(QStringLiteral("over.json")), [](QJsonObject &c) {
                                   // QHry 0.01 pushes the outflow over the allowable discharge.
                                   // Xmax 0 leaves the case without graph scales, and Oplt -1 asks
                                   // for a graph all the same.
                                   SetField(c, "初期データ", "QHry", 0.01);
                                   SetField(c, "グラフデータ", "Xmax", 0);
                                   SetField(c, "グラフデータ", "Oplt", -1);
                               });
    ASSERT_FALSE(in.isEmpty());
    QFile before(in);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray text = before.readAll();
    const QString out = dir.filePath(QStringLiteral("over.pdf"));
    const CliRun run = Cli({QStringLiteral("report"), in, QStringLiteral("--pdf"), out}, cfg);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The warning about missing graph settings must not appear, because the automatic scales stand
    // in for them.
    EXPECT_FALSE(run.err.contains(QStringLiteral("グラフ設定が行われていません。")));
    int pages = 0;
    EXPECT_TRUE(Outline(out, &pages).contains(QStringLiteral("貯水位と放流量グラフ")));
    QFile after(in);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), text);
}

// The upstream table of a JSON case names its upstream ponds by their titles, read from their
// files as for a case file.
TEST(ReportCommand, UpstreamTitlesOfAJsonCase)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("down.pdf"));
    const CliRun run =
        Cli({QStringLiteral("report"), Examples + QStringLiteral("pond_downstream.json"),
             QStringLiteral("--pdf"), out},
            dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The downstream case's PDF text must name the upstream pond by the title in that pond's own
    // file.
    EXPECT_TRUE(PdfText(out).contains(QStringLiteral("緑ヶ丘団地 1号調整池")));
}
