// Printing: a page range printed to a PDF printer gives exactly those pages; the job's name; a
// printer that cannot print copies leaves the copies box disabled at 1; the range boxes follow
// "ﾍﾟｰｼﾞ指定"; the printer set-up asks about paper other than A4 portrait and No shows the dialog
// again; the print-data window composes with progress and "中止" stops it; and, when CUPS with
// its PDF printer is installed, a job through the real queue.
#include "reportdoc.h"

#include "../shots.h"

#include "../report/reportcase.h"

#include "app/report/ui/frmprint.h"
#include "app/report/ui/frmprintdata.h"
#include "app/report/ui/printing.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ruziv;
using namespace ruziv::reportui;

namespace {
// Stands in for the message box: it keeps every text it is shown and answers from the scripted
// answers in order, falling back to kx::IDOK once they run out, so a test can both check the texts
// and steer a Yes/No/Cancel question.
struct RecordingSink : MessageSink {
    QStringList texts;
    QList<int> answers;
    // Only the text is recorded; the other two arguments are ignored, and each call uses up one
    // scripted answer.
    int message(const QString &text, int, const QString &) override
    {
        texts << text;
        return answers.isEmpty() ? kx::IDOK : answers.takeFirst();
    }
};

// The text of each page of a PDF, through pdftotext.
QStringList PdfPages(const QString &pdf)
{
    // Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output
    // instead of going to a file.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If pdftotext has not finished within 20 seconds, the list is empty and the page-count check
    // in the caller fails.
    if (!p.waitForFinished(20000))
        return {};
    // pdftotext ends each page with a form feed, so two pages give "p1\fp2\f", which splits into
    // ["p1", "p2", ""].
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0x0c));
    // The empty piece after the final form feed is dropped, so the list size equals the page count
    // (two in the example above).
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
} // namespace

class PrintTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Points XDG_CONFIG_HOME at the temporary folder, so settings the windows write during these
    // tests land in a folder that is thrown away.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }

    void pageRangeToPdfPrinter()
    {
        // The check reads the PDF back as text, so without pdftotext the test is skipped instead
        // of failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const report::ReportDocument doc = reportui::test::SampleReport(6, {1});
        RecordingSink sink;
        frmPrint w(doc, QStringLiteral("試験調整池"), {}, sink);
        const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
        QString job;
        // Called with the printer before the job runs: it records the job name and sends the
        // output to a PDF file instead of a real printer.
        w.configurePrinter = [&](QPrinter &p) {
            job = p.docName();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        };
        // The range boxes stay disabled until the range option with id 1 is chosen.
        QVERIFY(!w.fromBox()->isEnabled());
        w.rangeGroup()->button(1)->click();
        QVERIFY(w.fromBox()->isEnabled() && w.toBox()->isEnabled());
        w.show();
        ruziv::test::Shot(&w, QStringLiteral("print-dialog.png"));
        // The "to" box starts at the last page of the 6-page report.
        QCOMPARE(w.toBox()->Number(), QStringLiteral("6"));
        w.fromBox()->setNumber(QStringLiteral("3"));
        // "4" typed into ページまで, then Enter: the default button 印刷開始 prints
        w.toBox()->textBox()->setFocus();
        w.toBox()->textBox()->selectAll();
        QTest::keyClicks(w.toBox()->textBox(), QStringLiteral("4"));
        QTest::keyClick(w.toBox()->textBox(), Qt::Key_Return);
        // Printing is started by the Enter key, so the test waits until the printer hook has run
        // and set the job name.
        QTRY_VERIFY(!job.isEmpty());
        QVERIFY(sink.texts.isEmpty());
        // The job name is the title given to the window followed by the chosen range.
        QCOMPARE(job, QStringLiteral("試験調整池 P.3- P.4"));
        const QStringList pages = PdfPages(pdf);
        // Pages 3 to 4 of 6 give exactly two pages, each carrying its own body line.
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("本文 3")));
        QVERIFY(pages[1].contains(QStringLiteral("本文 4")));
    }

    void noPrinterLeavesCopiesAtOneAndFailsPlainly()
    {
        // Empty saved settings stand for no printer chosen.
        SavedPrinterSettings() = PrinterSettings{}; // no printer
        const report::ReportDocument doc = reportui::test::SampleReport(2, {1});
        RecordingSink sink;
        frmPrint w(doc, QStringLiteral("t"), {}, sink);
        QVERIFY(!w.copiesBox()->isEnabled());
        QCOMPARE(w.copiesBox()->Number(), QStringLiteral("1"));
        QVERIFY(!w.collateBox()->isEnabled());
        // With no printer, printing returns false and shows one failure message.
        QVERIFY(!w.StartPrinting());
        QCOMPARE(sink.texts, QStringList{QStringLiteral(
                                 "印刷に失敗しました。|プリンタの接続を確認してください。")});
    }

    void printerSetupAsksAboutPaper()
    {
        RecordingSink sink;
        int shown = 0;
        // The dialog stub returns true as if accepted each time: A3 landscape on the first
        // showing, A4 portrait on every later one.
        const PrinterDialog dialog = [&](QPrinter &p) {
            ++shown;
            if (shown == 1) { // A3 landscape first
                p.setPageSize(QPageSize(QPageSize::A3));
                p.setPageOrientation(QPageLayout::Landscape);
            } else {
                p.setPageSize(QPageSize(QPageSize::A4));
                p.setPageOrientation(QPageLayout::Portrait);
            }
            return true;
        };
        // The single No to the paper question shows the dialog again; the second choice is A4
        // portrait, so nothing more is asked.
        sink.answers = {kx::IDNO};
        QVERIFY(PrinterSetup(sink, dialog));
        QCOMPARE(shown, 2); // No showed the dialog again
        QCOMPARE(sink.texts, QStringList{QStringLiteral(
                                 "Ａ４サイズ、縦方向 以外の用紙設定では正常に印刷されません。| |"
                                 "このままの設定でよろしいですか。")});
        // The accepted A4 portrait setting is stored as paper size 9 and orientation 0.
        QCOMPARE(SavedPrinterSettings().PaperSize, 9);
        QCOMPARE(SavedPrinterSettings().Orientation, 0);
        // Cancel keeps the settings as they were
        shown = 0;
        // Cancel to the question makes the set-up return false and leaves the earlier 9 in place.
        sink.answers = {kx::IDCANCEL};
        QVERIFY(!PrinterSetup(sink, dialog));
        QCOMPARE(SavedPrinterSettings().PaperSize, 9);
        // Yes keeps the odd paper
        shown = 0;
        sink.answers = {kx::IDYES};
        QVERIFY(PrinterSetup(sink, dialog));
        // After Yes, the A3 landscape choice is kept as 8 and 1.
        QCOMPARE(SavedPrinterSettings().PaperSize, 8);
        QCOMPARE(SavedPrinterSettings().Orientation, 1);
        // Later tests start again from empty settings.
        SavedPrinterSettings() = PrinterSettings{};
    }

    void printDataWindowComposesAndCancels()
    {
        const CaseData c = report::test::PondCase();
        const CalcResults r = report::test::MadeResults(c, 300);
        RecordingSink sink;
        {
            // The inner block destroys the first window and surface before the cancel case builds
            // its own.
            report::PrintSurface surface;
            frmPrintData w(c, r, surface, sink);
            QVERIFY(!w.cancelButton()->isEnabled());
            int last = -1;
            // Each progress report must come while the window is visible with 中止 enabled, and the
            // percentages must never go down.
            w.onProgress = [&](int percent) {
                QVERIFY(w.isVisible() && w.cancelButton()->isEnabled());
                QVERIFY(percent >= last);
                last = percent;
            };
            // After a completed run the window is hidden and the bar shows 100.
            QVERIFY(w.Compose().completed());
            QVERIFY(w.current() && !w.isVisible());
            QCOMPARE(w.progressBar()->value(), 100);
            QVERIFY(surface.document().pageCount() > 5);
        }
        // "中止" at the first step: the report ends as cancelled
        report::PrintSurface surface;
        frmPrintData w(c, r, surface, sink);
        // Clicking 中止 at the first progress report ends the run as Cancelled, leaves no current
        // report and shows no message.
        w.onProgress = [&](int) { w.cancelButton()->click(); };
        const report::ReportStatus status = w.Compose();
        QVERIFY(!w.isVisible());
        QCOMPARE(status.outcome, report::ReportOutcome::Cancelled);
        QVERIFY(!w.current());
        QVERIFY(sink.texts.isEmpty());
    }

    void realCupsQueue()
    {
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        // The first printer whose name contains "PDF", in any case, is taken as the CUPS PDF
        // queue.
        const auto pdfQueue = std::find_if(printers.begin(), printers.end(), [](const QString &n) {
            return n.contains(QStringLiteral("PDF"), Qt::CaseInsensitive);
        });
        if (pdfQueue == printers.end())
            QSKIP("CUPS with its PDF printer (cups, printer-driver-cups-pdf) is not installed");
        // The saved settings start from that queue so that frmPrint and the probe use it.
        SavedPrinterSettings() = PrinterSettings{*pdfQueue, 0, 9};
        const PrinterAbilities can = ProbePrinter(*pdfQueue);
        const report::ReportDocument doc = reportui::test::SampleReport(3, {1});
        RecordingSink sink;
        frmPrint w(doc, QStringLiteral("CUPS試験"), *pdfQueue, sink);
        // The copies box is enabled exactly when the probe says the queue can print copies.
        QCOMPARE(w.copiesBox()->isEnabled(), can.copies);
        w.show();
        ruziv::test::Shot(&w, QStringLiteral("print-dialog-cups.png"));
        QVERIFY(w.StartPrinting());
        QVERIFY(sink.texts.isEmpty());
        SavedPrinterSettings() = PrinterSettings{};
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
