// Report speed: 40 pages of dense mark-up lines and tables composed into the page model and written
// to PDF with its outline; and the real calculation report of a 1500-step case with the inflow and
// outflow lists and the four graphs, as PDF and as a word-processor document. Prints the time per
// report, the document's time against the PDF's, its size and the peak memory.
#include "app/calc/routing.h"
#include "app/case/casejson.h"
#include "app/export/documentexport.h"
#include "app/messagesink.h"
#include "app/report/makereport.h"
#include "app/report/pdfwriter.h"
#include "app/report/printermodule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ruziv::report;

constexpr int Pages = 40;

double PeakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One page: a heading, 30 lines of formula-laden mark-up and a 20-row result table.
void ComposePage(PrinterModule &pm, int page)
{
    pm.ReserveLines(0);
    pm.ReserveLines(60);
    pm.AddIndexEntry(QStringLiteral("計算結果 %1").arg(page), 1);
    pm.PrintMarkup(QStringLiteral("\\F1\\C19 \\L●%L \\Z14計算結果 %1%Z%C%F").arg(page));
    for (int k = 0; k < 30; ++k)
        pm.PrintMarkup(QStringLiteral("\\H最大流入量%H\\:1 Q\\Li%l = %1 m\\U3%U/sec　"
                                      "H = \\/Q\\U2%U~2gC\\U2%UA\\U2%U%/ \\R1  2gh %R "
                                      "\\C04%2%C \\_-05Qo\\_005 ％ 降雨強度 %3 mm/hr")
                           .arg(1.2345 + k, 0, 'f', 4)
                           .arg(k)
                           .arg(65.432 + page, 0, 'f', 3),
                       5);
    SurfaceTable &t = pm.SnikPrint0(
        8, 22, QStringLiteral("700|1040|1040|1040|1060|1060|1040|1040"),
        QStringLiteral("時間|降雨強度|流入量|放流量|余水吐量|貯水位|貯水面積|貯水容量"), 2);
    t.rowHeights[1] = 240;
    t.setBackground(1, 0, 1, 7, QColor(224, 224, 224));
    for (int c = 2; c <= 4; ++c)
        pm.AddCellOverlay(1, c, QStringLiteral("(m\\U3%U/sec)"));
    for (int r = 2; r < 22; ++r) {
        t.setAlign(r, 0, r, 7, 8);
        for (int c = 0; c < 8; ++c)
            t.setText(r, c, QString::number(0.1234 * (r + c) + page, 'f', 4) + QStringLiteral(" "));
        if ((r - 2) % 5 != 0)
            t.hideRuleAbove(r, 0, 7);
    }
    pm.FinishTable(2);
}

void BM_ReportToPdf(benchmark::State &state)
{
    const QString path = QDir::temp().filePath(QStringLiteral("ruziv_report_bench.pdf"));
    int pages = 0;
    double composeMs = 0, writeMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ruziv::SilentSink sink;
        PrinterModule pm(sink);
        PrintSurface surface;
        ReportPageSetup setup;
        setup.caseTitle = QStringLiteral("ベンチマーク調整池");
        setup.decorations[0].position = 5;
        setup.decorations[1].position = 3;
        pm.BeginReport(surface, setup);
        pm.AddIndexEntry(setup.caseTitle, 0, {}, true);
        for (int p = 1; p <= Pages; ++p)
            ComposePage(pm, p);
        pm.EndReport();
        pages = surface.pageCount();
        composeMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        if (!WritePdf(surface.document(), path, setup.caseTitle))
            state.SkipWithError("the PDF could not be written");
        writeMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["compose_ms"] = composeMs / double(state.iterations());
    state.counters["write_ms"] = writeMs / double(state.iterations());
    if (!qEnvironmentVariableIsSet("RUZIV_BENCH_KEEP"))
        QFile::remove(path);
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = PeakMemoryMb();
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pond with two orifices and a spillway of the examples, routed in 1500 steps of 2 minutes
// (50 hours), with an entered inflow series so that both lists are printed, and every graph.
bool LargeCase(ruziv::CaseData &c, ruziv::CalcResults &r)
{
    QFile f(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"));
    if (!f.open(QIODevice::ReadOnly) || !ruziv::ReadCaseJson(f.readAll(), f.fileName(), c).ok())
        return false;
    c.Initial.Qpch = 2;
    c.Initial.Etim = 50;
    c.Initial.InFlowKD = ruziv::AdditionalInflow::Series;
    c.Initial.Qin.assign(1500, 0.01);
    c.Graph.Xmax = 0;
    ruziv::SilentSink sink;
    ruziv::ProgressObserver quiet;
    r = ruziv::Calculate(c, sink, quiet);
    if (!r.CalcDone || !r.AutoGraph)
        return false;
    c.Graph = *r.AutoGraph;
    c.Graph.Qplt = c.Graph.Vplt = c.Graph.Hplt = c.Graph.Oplt = true;
    return true;
}

void BM_CalculationReport1500Steps(benchmark::State &state)
{
    ruziv::CaseData c;
    ruziv::CalcResults r;
    if (!LargeCase(c, r)) {
        state.SkipWithError("the 1500-step case did not calculate");
        return;
    }
    const QString path = QDir::temp().filePath(QStringLiteral("ruziv_calcreport_bench.pdf"));
    int pages = 0;
    double composeMs = 0, writeMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ruziv::SilentSink sink;
        ruziv::ProgressObserver quiet;
        PrintSurface surface;
        if (!MakeReport(c, r, surface, sink, quiet).completed())
            state.SkipWithError("the report was not composed");
        pages = surface.pageCount();
        composeMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        if (!WritePdf(surface.document(), path, c.Initial.Titl))
            state.SkipWithError("the PDF could not be written");
        writeMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["steps"] = r.Summary.LastStep;
    state.counters["compose_ms"] = composeMs / double(state.iterations());
    state.counters["write_ms"] = writeMs / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = PeakMemoryMb();
    if (!qEnvironmentVariableIsSet("RUZIV_BENCH_KEEP"))
        QFile::remove(path);
}
BENCHMARK(BM_CalculationReport1500Steps)->Unit(benchmark::kMillisecond)->Iterations(5);

// That whole report as a word-processor document against the same report as PDF, written in turn
// in each iteration (the median of the paired ratios). Goals: the document in at most 3 times the PDF's time and under 10 MB, each
// page still one picture of the whole page.
void BM_CalculationReportDocx(benchmark::State &state)
{
    ruziv::CaseData c;
    ruziv::CalcResults r;
    if (!LargeCase(c, r)) {
        state.SkipWithError("the 1500-step case did not calculate");
        return;
    }
    ruziv::SilentSink sink;
    ruziv::ProgressObserver quiet;
    PrintSurface surface;
    MakeReport(c, r, surface, sink, quiet);
    const ReportDocument &doc = surface.document();
    const QString docx = QDir::temp().filePath(QStringLiteral("ruziv_report_bench.docx"));
    const QString pdf = QDir::temp().filePath(QStringLiteral("ruziv_report_bench_pair.pdf"));
    std::vector<double> pdfMs, docxMs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!WritePdf(doc, pdf, c.Initial.Titl))
            state.SkipWithError("the PDF could not be written");
        pdfMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        if (!ruziv::ExportWord(docx, doc, QMarginsF(21, 24, 10, 10), sink, quiet))
            state.SkipWithError("the document could not be written");
        docxMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["pages"] = double(doc.pages.size());
    state.counters["pdf_ms"] = median(pdfMs);
    state.counters["docx_ms"] = median(docxMs);
    std::vector<double> ratios; // each pair measured under the same load of the machine
    for (size_t k = 0; k < pdfMs.size(); ++k)
        ratios.push_back(docxMs[k] / std::max(1e-9, pdfMs[k]));
    state.counters["docx_per_pdf"] = median(ratios);
    state.counters["docx_MB"] = double(QFile(docx).size()) / 1e6;
    state.counters["peak_MB"] = PeakMemoryMb();
    if (!qEnvironmentVariableIsSet("RUZIV_BENCH_KEEP"))
        QFile::remove(docx);
    QFile::remove(pdf);
}
BENCHMARK(BM_CalculationReportDocx)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory: %.1f MB\n", PeakMemoryMb());
    return 0;
}
