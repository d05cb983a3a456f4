// ruziv-cli check CASE... [--json]: the first failure of the checks before calculation of each
// case (field number, row, column and message; the JSON form {"field", "row", "column",
// "message"} keeps "|" in the message) on stdout, nothing for a case that passes. With several
// cases each failure is preceded by the case's path (text) or carries it as "case" (JSON).
#include "caseinput.h"
#include "clisink.h"
#include "commands.h"

#include "app/calc/checks.h"
#include "app/case/jsonwriter.h"

#include <algorithm>

namespace ruziv::cli {

namespace {

// {"case"?, "field", "row", "column", "message"} in this order.
QByteArray FailureJson(const CheckResult &r, const QString &casePath)
{
    JsonWriter w;
    w.beginObject();
    if (!casePath.isEmpty()) {
        w.key(QStringLiteral("case"));
        w.value(casePath);
    }
    for (const auto &[name, number] :
         {std::pair{"field", r.field}, {"row", r.row}, {"column", r.column}}) {
        w.key(QString::fromLatin1(name));
        w.value(number);
    }
    w.key(QStringLiteral("message"));
    w.value(FailureMessage(r));
    w.endObject();
    return w.text();
}

int CheckOne(const QString &path, bool json, bool named)
{
    CaseInput in;
    if (!in.load(path))
        return ExitUsage;
    const CheckOutcome outcome = CheckBeforeCalculation(in.data, ContextOf(path), false);
    if (outcome.failure.passed())
        return ExitOk;
    const QString name = named ? path : QString();
    const QByteArray out =
        json ? FailureJson(outcome.failure, name)
             : ((named ? path + QLatin1Char('\n') : QString()) + FailureText(outcome.failure))
                   .toUtf8();
    std::fprintf(stdout, "%s\n", out.constData());
    return ExitRefused;
}

} // namespace

int RunCheck(const CommandSpec &, const Arguments &args)
{
    int worst = ExitOk;
    const bool named = args.operands.size() > 1;
    for (const QString &path : args.operands)
        worst = std::max(worst, CheckOne(path, args.has("--json"), named));
    return worst;
}

} // namespace ruziv::cli
