// The hidden "markup" command of ruziv-cli: the sample sheet of every construct renders to a PDF
// with its outline, and bad arguments give the usage status.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// qpdf reads this macro in its headers, so it must be defined before they are included. The value
// 4 selects its std::shared_ptr interface in place of PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

namespace {

// Runs the built CLI and waits up to 120 s. It returns −1 if the wait fails; otherwise it returns
// the exit code. Standard error is read only when a string to receive it is passed.
int RunCli(const QStringList &args, QString *errors = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
    if (!p.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

} // namespace

// The sample sheet must render with exit status 0 and no warning containing that text. The PDF has
// two pages and one top-level outline, titled with the --title value, holding three entries.
TEST(MarkupCommand, SampleSheetRendersWithItsOutline)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("sample.pdf"));
    QString errors;
    ASSERT_EQ(RunCli({QStringLiteral("markup"),
                      QStringLiteral(RUZIV_SOURCE_DIR "/tests/report/data/sample.txt"),
                      QStringLiteral("--pdf"), out, QStringLiteral("--title"),
                      QStringLiteral("サンプル調整池")},
                     &errors),
              0)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("不明な指示")));
    const QByteArray file = QFile::encodeName(out);
    QPDF pdf;
    pdf.processFile(file.constData());
    EXPECT_EQ(pdf.getAllPages().size(), 2u);
    QPDFOutlineDocumentHelper outlines(pdf);
    auto top = outlines.getTopLevelOutlines();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].getTitle(), std::string("サンプル調整池"));
    EXPECT_EQ(top[0].getKids().size(), 3u);
}

// A missing input argument, a missing input file and an unknown option each exit with status 2.
// The missing-file case writes no PDF.
TEST(MarkupCommand, BadArgumentsGiveTheUsageStatus)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunCli({QStringLiteral("markup")}), 2);
    EXPECT_EQ(RunCli({QStringLiteral("markup"), dir.filePath(QStringLiteral("none.txt")),
                      QStringLiteral("--pdf"), dir.filePath(QStringLiteral("x.pdf"))}),
              2);
    EXPECT_EQ(
        RunCli({QStringLiteral("markup"), QStringLiteral("a.txt"), QStringLiteral("--bogus")}), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}
