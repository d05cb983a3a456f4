// The report and export commands of the main window: the preview after a calculation (status
// text, toolbars handed back on Exit), composing cancelled with "中止", the page setup stored
// into the case, each export written through the file dialog (remembered folder and name, the
// extension rules), a refused target leaving no file, and the workbook's open-now question.
#include "shellfixture.h"

#include "../shots.h"

#include "app/case/settings.h"
#include "app/report/ui/frmpagesetup.h"
#include "app/report/ui/frmpreview.h"
#include "app/report/ui/frmprintdata.h"
#include "app/report/ui/printing.h"
#include "app/shell/frmmain.h"
#include "app/shell/reportcommands.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"
#include "general/registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace ruziv;
using namespace ruziv::shell;

class ReportCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond;

    // A main window with the pond case calculated.
    void calculated(frmMain &m)
    {
        QVERIFY(test::OpenAndCalculate(m, pond));
        QVERIFY(m.state().PrintAvailable);
    }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        pond = dir.filePath("pond_two_orifices.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", pond));
    }

    void previewAfterCalculationAndBack()
    {
        test::MessageScript messages;
        frmMain m;
        ReportCommands *r = InstallReportCommands(m);
        r->shiftHeld = [] { return false; };
        m.show();
        calculated(m);
        // the main window is not mapped anew (a window manager would place it again)
        const WId native = m.winId();
        const QPoint placed = m.pos();
        m.menuItem("mnuFilePrintPreview")->trigger();
        QCOMPARE(m.winId(), native);
        QCOMPARE(m.pos(), placed);
        QVERIFY(m.state().PrintDataCurrent && !m.state().PrintDataFailed);
        QVERIFY(r->preview() && r->preview()->isVisible());
        QVERIFY(r->preview()->pageCount() > 5);
        QVERIFY(!m.findChild<QToolBar *>("Toolbar1")->isVisible());
        QVERIFY(m.statusText().startsWith(
            QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 1 / %1 ﾍﾟｰｼﾞ").arg(r->preview()->pageCount())));
        m.resize(1400, 950);
        r->preview()->TreeRowChosen(3);
        test::Shot(&m, "preview-onepage.png");
        r->preview()->ZoomIn();
        r->preview()->ZoomIn();
        test::Shot(&m, "preview-zoom.png");
        r->preview()->ShowView(reportui::ViewMode::Thumbnail);
        test::Shot(&m, "preview-thumbnails.png");
        r->preview()->ShowView(reportui::ViewMode::OnePage);
        r->preview()->GoToPage(1);
        r->preview()->Next();
        // Print on the toolbar prints the page on display without a dialog (no printer here)
        reportui::SavedPrinterSettings() = reportui::PrinterSettings{};
        r->preview()->action("Print")->trigger();
        QCOMPARE(messages.texts, QStringList{QStringLiteral(
                                     "印刷に失敗しました。|プリンタの接続を確認してください。")});
        messages.texts.clear();
        r->preview()->action("Exit")->trigger();
        QVERIFY(!r->preview()->isVisible());
        QVERIFY(m.findChild<QToolBar *>("Toolbar1")->isVisible());
        QCOMPARE(m.statusText(), QString());
        // opened again for the same report: the page it had
        m.menuItem("mnuFilePrintPreview")->trigger();
        QCOMPARE(r->preview()->page(), 2);
        r->preview()->Exit();
        QCOMPARE(m.winId(), native);
        // an edit withdraws the report; the preview shows a new one from its first page
        m.ApplyToCase("Shogen", m.caseData());
        QVERIFY(!m.state().PrintDataCurrent && !m.state().PrintAvailable);
        calculated(m);
        m.menuItem("mnuFilePrintPreview")->trigger();
        QCOMPARE(r->preview()->page(), 1);
        // withdrawn while on screen: the preview goes and the frame comes back
        m.ApplyToCase("Shogen", m.caseData());
        QVERIFY(!r->preview());
        QVERIFY(m.findChild<QToolBar *>("Toolbar1")->isVisible());
        QVERIFY(messages.texts.isEmpty());
    }

    void autoPreviewAfterCalculation()
    {
        test::MessageScript messages;
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("AutoPreview"),
                              QStringLiteral("True"));
        frmMain m;
        ReportCommands *r = InstallReportCommands(m);
        r->shiftHeld = [] { return false; };
        m.calcHoldMs = 0;
        m.show();
        QVERIFY(m.AfterFileOpen(pond, false));
        m.Calculate(true);
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("AutoPreview"),
                              QStringLiteral("False"));
        QVERIFY(r->preview() && r->preview()->isVisible());
        QVERIFY(!m.state().PreviewAfterCalc);
        r->preview()->Exit();
    }

    void cancelledComposingShowsNothing()
    {
        test::MessageScript messages;
        frmMain m;
        ReportCommands *r = InstallReportCommands(m);
        r->shiftHeld = [] { return false; };
        calculated(m);
        r->beforeCompose = [](reportui::frmPrintData &w) {
            w.onProgress = [&w](int) { w.cancelButton()->click(); };
        };
        m.menuItem("mnuFilePrintPreview")->trigger();
        QVERIFY(!m.state().PrintDataCurrent && m.state().PrintDataFailed);
        QVERIFY(!r->preview() || !r->preview()->isVisible());
        QVERIFY(m.findChild<QToolBar *>("Toolbar1")->isVisibleTo(&m));
    }

    void pageSetupIsStoredWithTheCase()
    {
        test::MessageScript messages;
        frmMain m;
        ReportCommands *r = InstallReportCommands(m);
        calculated(m);
        test::State(m).ClearChangeFlags();
        r->beforePageSetup = [](reportui::frmPageSetup &w) {
            QTimer::singleShot(0, &w, [&w] {
                w.findChild<kx::NumberBox *>("txtTop")->setNumber(QStringLiteral("14"));
                w.findChild<QPushButton *>("cmdOK")->click();
            });
        };
        m.menuItem("mnuFilePrintPageSetup")->trigger();
        QCOMPARE(m.caseData().Options.PRTopMgn, 14);
        QVERIFY(m.state().CaseChanged() && !m.state().PrintDataCurrent);
        // a change flag of its own, and the results stay
        QVERIFY(m.state().PageSetupChanged && !m.state().ShokiChanged);
        QVERIFY(m.state().ResultsValid && m.results().CalcDone);
    }

    void dialogsStartWhereTheUserWasNeverInTheProgramFolder()
    {
        test::MessageScript messages;
        const QByteArray home = qgetenv("HOME");
        const QString documents = dir.filePath("home/Documents");
        QDir().mkpath(documents);
        qputenv("HOME", dir.filePath("home").toUtf8());
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), QString());
        {
            frmMain m;
            ReportCommands *r = InstallReportCommands(m);
            QString saveFolder;
            m.chooseSaveFile = [&](const QString &folder, const QString &) {
                saveFolder = folder;
                return QString();
            };
            // an untitled case: the documents folder, not the program's
            m.FileNew();
            QCOMPARE(r->DialogFor(ExportKind::Csv).folder, documents);
            m.FileSaveAs();
            QCOMPARE(saveFolder, documents);
            // a case opened through the dialog: its folder is the last one used
            m.chooseOpenFile = [&] { return pond; };
            m.FileOpen();
            QCOMPARE(r->DialogFor(ExportKind::Workbook).folder, QFileInfo(pond).absolutePath());
            // an export elsewhere: that folder for the next dialogs of every kind
            const QString out = dir.filePath("elsewhere");
            QDir().mkpath(out);
            r->chooseExportFile = [&](const ExportDialog &) { return out + "/steps.csv"; };
            calculated(m);
            r->Export(ExportKind::Csv);
            QVERIFY(QFile::exists(out + "/steps.csv"));
            QCOMPARE(r->DialogFor(ExportKind::Pdf).folder, out);
            m.FileSaveAs();
            QCOMPARE(saveFolder, out);
        }
        qputenv("HOME", home);
    }

    void exportsThroughTheDialog()
    {
        test::MessageScript messages;
        frmMain m;
        ReportCommands *r = InstallReportCommands(m);
        r->shiftHeld = [] { return false; };
        calculated(m);
        const QString out = dir.filePath("out");
        QDir().mkpath(out);
        QList<ExportDialog> asked;
        QString answer;
        r->chooseExportFile = [&](const ExportDialog &d) {
            asked << d;
            return answer;
        };
        QUrl opened;
        r->openUrl = [&](const QUrl &u) {
            opened = u;
            return true;
        };
        // the first time: the case's folder and name
        answer = out + "/結果";
        r->Export(ExportKind::Csv);
        QCOMPARE(asked.last().folder, QFileInfo(pond).absolutePath());
        QCOMPARE(asked.last().name, QStringLiteral("pond_two_orifices.csv"));
        QCOMPARE(asked.last().filter, QStringLiteral("CSV (ｶﾝﾏ区切り) (*.csv)|*.csv"));
        QVERIFY(QFile::exists(out + "/結果.csv"));
        // the next time: the last export's folder and name
        answer.clear(); // cancelled
        r->Export(ExportKind::Csv);
        QCOMPARE(asked.last().folder, out);
        QCOMPARE(asked.last().name, QStringLiteral("結果.csv"));
        // PDF: no extension gets ".pdf"; capitals are kept
        answer = out + "/report";
        m.menuItem("mnuFileExportPDF")->trigger();
        QCOMPARE(asked.last().title, QStringLiteral("PDFﾌｧｲﾙへｴｸｽﾎﾟｰﾄ"));
        QVERIFY(QFile::exists(out + "/report.pdf"));
        QVERIFY(m.state().PrintDataCurrent);
        answer = out + "/REPORT2.PDF";
        r->Export(ExportKind::Pdf);
        QVERIFY(QFile::exists(out + "/REPORT2.PDF"));
        // Word
        answer = out + "/report.docx";
        m.menuItem("mnuFileExportWord")->trigger();
        QVERIFY(QFile(out + "/report.docx").size() > 10000);
        // the workbook, opened at once when the user says so
        answer = out + "/book";
        messages.answers = {kx::IDYES};
        m.menuItem("mnuFileExportExcel")->trigger();
        QVERIFY(QFile::exists(out + "/book.xlsx"));
        QCOMPARE(opened, QUrl::fromLocalFile(out + "/book.xlsx"));
        QVERIFY(messages.texts.last().endsWith(QStringLiteral("今すぐ開きますか？")));
        QVERIFY(m.statusProgress()->isHidden());
        QCOMPARE(m.statusText(), QString());
        // the SWMM input file from the export submenu: ".inp" added, the folder remembered
        answer = out + "/池モデル";
        m.menuItem("mnuFileExportSWMM")->trigger();
        QCOMPARE(asked.last().filter, QStringLiteral("SWMM 入力ﾌｧｲﾙ (*.inp)|*.inp"));
        QCOMPARE(asked.last().name, QStringLiteral("pond_two_orifices.inp"));
        QFile inp(out + "/池モデル.inp");
        QVERIFY(inp.open(QIODevice::ReadOnly));
        const QByteArray menuFile = inp.readAll();
        QVERIFY(menuFile.contains("\nPOND_TWO_ORIFICES_ORIFICE2 "));
        // the same file as ruziv-cli export writes of the case file (a copy by the same name:
        // the program holds the case)
        QDir().mkpath(out + "/cli");
        const QString copy = out + "/cli/" + QFileInfo(pond).fileName();
        QVERIFY(QFile::copy(pond, copy));
        QProcess cli;
        cli.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"),
                  {QStringLiteral("export"), copy, QStringLiteral("--swmm"), out + "/cli.inp"});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        QFile cliFile(out + "/cli.inp");
        QVERIFY(cliFile.open(QIODevice::ReadOnly));
        QCOMPARE(cliFile.readAll(), menuFile);
        answer.clear();
        r->Export(ExportKind::Swmm);
        QCOMPARE(asked.last().folder, out);
        QCOMPARE(asked.last().name, QStringLiteral("池モデル.inp"));
        // a refused target: a message and no file
        messages.texts.clear();
        for (ExportKind kind : {ExportKind::Csv, ExportKind::Workbook, ExportKind::Pdf,
                                ExportKind::Word, ExportKind::Swmm}) {
            answer = dir.filePath("missing/folder/x");
            r->Export(kind);
        }
        QCOMPARE(messages.texts.size(), 5);
        QVERIFY(!QDir(dir.filePath("missing")).exists());
    }
};

QTEST_MAIN(ReportCommandsTest)
#include "reportcommands_test.moc"
