// ruziv-cli report: loads the case, runs the checks and calculates it (a case file holds no routed
// series, so the report always starts from a fresh calculation), fills the automatic graph scales
// when the case has none (whatever state the calculation ended in), composes the report and
// writes it as PDF (with its outline) and/or as a word-processor document.
#include "reportcommand.h"

#include "caseinput.h"
#include "commands.h"

#include "app/calc/calcfault.h"
#include "app/calc/graphscales.h"
#include "app/export/documentexport.h"
#include "app/messagesink.h"
#include "app/report/makereport.h"

#include "general/message.h"

#include <QMarginsF>

namespace ruziv::cli {

namespace {

// Messages to stderr, answered with the default button.
class StderrSink : public MessageSink {
public:
    int message(const QString &text, int style, const QString &title) override
    {
        PrintError(title + QStringLiteral(": ") + text);
        return kx::DefaultAnswer(style);
    }
};

struct ReportArgs {
    QString casePath, pdf, docx;
    bool force = false;
};

int Usage()
{
    PrintError(QStringLiteral("使い方: ruziv-cli report CASE --pdf OUT / --docx OUT [--force]"));
    return ExitUsage;
}

bool Parse(const QStringList &args, ReportArgs &a)
{
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--pdf") && k + 1 < args.size() && a.pdf.isEmpty())
            a.pdf = args[++k];
        else if (args[k] == QLatin1String("--docx") && k + 1 < args.size() && a.docx.isEmpty())
            a.docx = args[++k];
        else if (args[k] == QLatin1String("--force"))
            a.force = true;
        else if (a.casePath.isEmpty() && !args[k].startsWith(QLatin1String("--")))
            a.casePath = args[k];
        else
            return false;
    }
    return !a.casePath.isEmpty() && !(a.pdf.isEmpty() && a.docx.isEmpty());
}

} // namespace

int RunReport(const QStringList &args)
{
    ReportArgs a;
    if (!Parse(args, a))
        return Usage();
    CaseInput in;
    if (!in.load(a.casePath))
        return ExitUsage;
    StderrSink sink;
    ProgressObserver quiet;
    const std::optional<CalcResults> calculated = CheckAndCalculate(in, a.force, sink, quiet);
    if (!calculated)
        return ExitRefused;
    const CalcResults &results = *calculated;
    if (!results.CalcDone) {
        PrintError(QStringLiteral("計算が終了しなかったため、計算書を作成できません。"));
        return ExitRefused;
    }
    // the report of a case without graph scales takes the automatic ones, whatever the state the
    // calculation ended in (the case file is not changed)
    CaseData c = in.data;
    if (c.Graph.Xmax == 0) {
        try {
            c.Graph = results.AutoGraph ? *results.AutoGraph : AutoGraphScales(c, results);
        } catch (const CalcFault &) {
            // left unset: the report says that the graph settings are missing
        }
    }
    report::PrintSurface surface;
    const report::ReportStatus status = report::MakeReport(c, results, surface, sink, quiet);
    if (!status.completed())
        return ExitRefused;
    const CaseOptions &o = c.Options;
    if (!a.pdf.isEmpty() && !ExportPdf(WithDocumentExtension(a.pdf, DocumentKind::Pdf),
                                       surface.document(), c.Initial.Titl, sink, quiet))
        return ExitUsage;
    if (!a.docx.isEmpty() &&
        !ExportWord(WithDocumentExtension(a.docx, DocumentKind::Word), surface.document(),
                    QMarginsF(o.PRLftMgn, o.PRTopMgn, o.PRRgtMgn, o.PRBtmMgn), sink, quiet))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
