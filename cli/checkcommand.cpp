// ruziv-cli check.
#include "checkcommand.h"

#include "caseinput.h"
#include "commands.h"

#include "app/calc/checks.h"
#include "app/case/jsonwriter.h"

#include <QFileInfo>

#include <cstdio>

namespace ruziv::cli {

namespace {

CheckContext ContextOf(const QString &casePath)
{
    const QFileInfo f(casePath);
    return {f.absoluteFilePath(), f.absolutePath()};
}

// "項目 9  行 0  列 0" and the message, one line per "|".
QString FailureText(const CheckResult &r)
{
    QString message = FailureMessage(r);
    message.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return QStringLiteral("項目 %1  行 %2  列 %3\n").arg(r.field).arg(r.row).arg(r.column) +
           message;
}

// {"field", "row", "column", "message"} in this order.
QByteArray FailureJson(const CheckResult &r)
{
    JsonWriter w;
    w.beginObject();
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

} // namespace

int RunCheck(const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 1 || rest[0].startsWith(QLatin1String("--"))) {
        PrintError(QStringLiteral("使い方: ruziv-cli check CASE [--json]"));
        return ExitUsage;
    }
    CaseInput in;
    if (!in.load(rest[0]))
        return ExitUsage;
    const CheckOutcome outcome = CheckBeforeCalculation(in.data, ContextOf(rest[0]), false);
    if (outcome.failure.passed())
        return ExitOk;
    const QByteArray out =
        json ? FailureJson(outcome.failure) : FailureText(outcome.failure).toUtf8();
    std::fprintf(stdout, "%s\n", out.constData());
    return ExitRefused;
}

bool RunChecksForCli(const CaseData &c, const QString &casePath)
{
    const CheckOutcome outcome = CheckBeforeCalculation(c, ContextOf(casePath), false);
    if (!outcome.goAhead)
        PrintError(FailureText(outcome.failure));
    return outcome.goAhead;
}

} // namespace ruziv::cli
