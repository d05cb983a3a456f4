// Preview speed on the 1500-step report of a general pond with every list and graph (goals: the
// first page on screen under 0.5 s after the report is composed; paging and zoom under 50 ms a
// page). Runs on the offscreen platform; every figure includes painting the view.
#include "../tests/report/reportcase.h"

#include "app/report/makereport.h"
#include "app/report/ui/frmpreview.h"
#include "app/report/ui/pageview.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

using namespace ruziv;

namespace {

// The composed report, made once.
const report::ReportDocument &Report()
{
    static const report::ReportDocument doc = [] {
        const CaseData c = report::test::PondCase();
        const CalcResults r = report::test::MadeResults(c, 1500);
        report::PrintSurface surface;
        SilentSink sink;
        ProgressObserver quiet;
        report::MakeReport(c, r, surface, sink, quiet);
        return surface.takeDocument();
    }();
    return doc;
}

// A preview of the report on a screen of 1400 × 950.
std::unique_ptr<reportui::frmPreview> Opened(const report::ReportDocument &doc)
{
    auto w = std::make_unique<reportui::frmPreview>();
    w->resize(1400, 950);
    w->show();
    w->setReport(&doc, false);
    return w;
}

void Paint(reportui::frmPreview &w)
{
    w.pageView()->viewport()->repaint();
}

void FirstPageOnScreen(benchmark::State &state)
{
    const report::ReportDocument &doc = Report();
    for (auto _ : state)
        Paint(*Opened(doc));
    state.counters["pages"] = doc.pageCount();
}
BENCHMARK(FirstPageOnScreen)->Unit(benchmark::kMillisecond);

void NextPage(benchmark::State &state)
{
    const report::ReportDocument &doc = Report();
    const auto opened = Opened(doc);
    reportui::frmPreview &w = *opened;
    w.ZoomIn(); // 75 %: pages drawn at a size that shows text
    for (auto _ : state) {
        if (w.page() == w.pageCount())
            w.GoToPage(1);
        else
            w.Next();
        Paint(w);
    }
}
BENCHMARK(NextPage)->Unit(benchmark::kMillisecond);

void ZoomStep(benchmark::State &state)
{
    const report::ReportDocument &doc = Report();
    const auto opened = Opened(doc);
    reportui::frmPreview &w = *opened;
    w.GoToPage(doc.pageCount()); // a graph page
    bool in = true;
    for (auto _ : state) {
        if (w.zoom() >= 200)
            in = false;
        else if (w.zoom() <= w.fitZoom())
            in = true;
        in ? w.ZoomIn() : w.ZoomOut();
        Paint(w);
        w.GoToPage(w.page() == 1 ? doc.pageCount() : w.page() - 1); // never the cached picture
    }
}
BENCHMARK(ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
