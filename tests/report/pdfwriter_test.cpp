// PDF output: pages with embedded fonts and searchable text, the outline of the index entries at
// their levels and pages, the document title (a user-defined character in them as "〓"), and a
// failed write that leaves nothing behind.
#include "reportfixture.h"

#include "app/report/pdfwriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <unistd.h>

namespace ruziv::report::test {

class Pdf : public ReportTest {
protected:
    // a case title with a user-defined character, which a reader's fonts do not have
    const QString Title = QStringLiteral("第") + QChar(0xE021) + QStringLiteral("調整池");
    QTemporaryDir dir;
    void compose()
    {
        setup.caseTitle = Title;
        begin();
        pm.AddIndexEntry(Title, 0, {}, true);
        pm.AddIndexEntry(QStringLiteral("施設概要"), 1);
        pm.PrintMarkup(QStringLiteral("施設概要 流出量 m\\U3%U/sec"));
        pm.ReserveLines(2);
        pm.ReserveLines(0);
        pm.AddIndexEntry(QStringLiteral("貯留量グラフ"), 1, QStringLiteral("貯 留 量"));
        pm.PrintMarkup(QStringLiteral("貯 留 量"));
        pm.ReserveLines(2);
        pm.ReserveLines(0);
        pm.AddIndexEntry(QStringLiteral("計算結果"), 1);
        pm.PrintMarkup(QStringLiteral("計算結果"));
        pm.EndReport();
    }
};

TEST_F(Pdf, OutlineCarriesTheIndexEntriesAtTheirLevelsAndPages)
{
    compose();
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WritePdf(surface.document(), path, Title, &error)) << error.toStdString();
    const QByteArray file = QFile::encodeName(path);
    QPDF pdf;
    pdf.processFile(file.constData());
    EXPECT_EQ(pdf.getAllPages().size(), 3u);
    // the user-defined character of the title as the stand-in, in the title and the outline
    EXPECT_EQ(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
              std::string("第〓調整池"));
    QPDFOutlineDocumentHelper outlines(pdf);
    auto top = outlines.getTopLevelOutlines();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].getTitle(), std::string("第〓調整池"));
    auto kids = top[0].getKids();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[1].getTitle(), std::string("貯留量グラフ"));
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    EXPECT_EQ(kids[1].getDestPage().getObjGen(), pages[1].getObjGen());
    EXPECT_EQ(kids[2].getDestPage().getObjGen(), pages[2].getObjGen());
    EXPECT_EQ(top[0].getDestPage().getObjGen(), pages[0].getObjGen());
}

TEST_F(Pdf, TextIsSelectableInTheFile)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    compose();
    const QString path = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_TRUE(WritePdf(surface.document(), path, QStringLiteral("t")));
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                        QStringLiteral("2"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("貯 留 量")));
}

TEST_F(Pdf, UnwritablePlaceFailsWithAReasonAndKeepsTheOldFile)
{
    compose();
    QString error;
    EXPECT_FALSE(WritePdf(surface.document(), dir.filePath(QStringLiteral("no/such/dir/r.pdf")),
                          QStringLiteral("t"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WithPdfOutline("old", surface.document().index, QStringLiteral("t"), &error));
    // An existing file that cannot be replaced (its folder is read-only) stays as it was, with
    // nothing left beside it.
    const QString path = dir.filePath(QStringLiteral("keep.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    if (::geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WritePdf(surface.document(), path, QStringLiteral("t"), &error));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.pdf")});
}

TEST_F(Pdf, LongNameBesideAnExistingFileIsReplacedInOneStep)
{
    compose();
    // 250 bytes: the longest file name the folder takes, minus a little; no temporary name may
    // be built from it.
    const QString path = dir.filePath(QString(246, QLatin1Char('r')) + QStringLiteral(".pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString error;
    ASSERT_TRUE(WritePdf(surface.document(), path, QStringLiteral("t"), &error))
        << error.toStdString();
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll().startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace ruziv::report::test
