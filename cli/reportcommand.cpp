// ruziv-cli report: loads the case, calculates it (a case file holds no routed series, so the
// report always starts from a fresh calculation), fills the graph scales the calculation chose
// when the case has none, composes the report and writes the PDF with its outline.
#include "reportcommand.h"

#include "caseinput.h"
#include "commands.h"

#include "app/calc/routing.h"
#include "app/messagesink.h"
#include "app/report/makereport.h"
#include "app/report/pdfwriter.h"

#include "general/message.h"

namespace ruziv::cli {

namespace {

// Messages to stderr, answered with the default button.
class StderrSink : public MessageSink
{
public:
    int message(const QString &text, int style, const QString &title) override
    {
        PrintError(title + QStringLiteral(": ") + text);
        return kx::DefaultAnswer(style);
    }
};

int Usage()
{
    PrintError(QStringLiteral("使い方: ruziv-cli report CASE --pdf OUT"));
    return ExitUsage;
}

} // namespace

int RunReport(const QStringList &args)
{
    QString casePath, pdf;
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--pdf") && k + 1 < args.size())
            pdf = args[++k];
        else if (casePath.isEmpty() && !args[k].startsWith(QLatin1String("--")))
            casePath = args[k];
        else
            return Usage();
    }
    if (casePath.isEmpty() || pdf.isEmpty())
        return Usage();
    CaseInput in;
    if (!in.load(casePath))
        return ExitUsage;
    StderrSink sink;
    ProgressObserver quiet;
    const CalcResults results = Calculate(in.data, sink, quiet);
    if (!results.CalcDone) {
        PrintError(QStringLiteral("計算が終了しなかったため、計算書を作成できません。"));
        return ExitRefused;
    }
    CaseData c = in.data;
    if (c.Graph.Xmax == 0 && results.AutoGraph)
        c.Graph = *results.AutoGraph;
    report::PrintSurface surface;
    const report::ReportStatus status = report::MakeReport(c, results, surface, sink, quiet);
    if (!status.completed())
        return ExitRefused;
    QString error;
    if (!report::WritePdf(surface.document(), pdf, c.Initial.Titl, &error)) {
        PrintError(QStringLiteral("PDFファイルを書き込めません: ") + pdf + QStringLiteral("|") + error);
        return ExitUsage;
    }
    return ExitOk;
}

} // namespace ruziv::cli
