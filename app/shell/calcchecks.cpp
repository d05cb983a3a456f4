// The check groups before calculation, in their order; each passes until it is registered.
#include "calcchecks.h"

#include "app/calc/checks.h"
#include "app/shell/inputwindow.h"
#include "app/shell/prgmsgbox.h"
#include "general/message.h"

#include <QFileInfo>

namespace ruziv::shell {

namespace {
// Five slots in the order of CheckGroup; an empty slot counts as passing, so every group passes
// until it is registered.
std::array<CheckGroupFunction, CheckGroupCount> &groups()
{
    static std::array<CheckGroupFunction, CheckGroupCount> g;
    return g;
}
} // namespace

void SetCheckGroup(CheckGroup g, CheckGroupFunction check)
{
    // The enum's value is the slot index; a second call for the same group replaces its check.
    groups()[size_t(g)] = std::move(check);
}

std::optional<CheckGroup> FirstFailingCheckGroup(const CaseData &c)
{
    // Groups run in order and stop at the first failure, so the checks of later groups, and their
    // messages, do not run then.
    for (int i = 0; i < CheckGroupCount; ++i)
        if (groups()[size_t(i)] && !groups()[size_t(i)](c))
            return CheckGroup(i);
    return std::nullopt;
}

void RegisterCaseChecks(std::function<QString()> caseFile)
{
    // caseFile is asked on each rainfall check, so a case saved under a new name after
    // registration is checked with its current folder; an untitled case gets an empty folder.
    const auto context = [caseFile] {
        const QString path = caseFile();
        return CheckContext{path, path.isEmpty() ? QString() : QFileInfo(path).absolutePath()};
    };
    // A window that shows the failure at its field needs no message box.
    const auto group = [](CheckGroup g, std::function<CheckResult(const CaseData &)> check) {
        return [g, check](const CaseData &c) {
            const CheckResult r = check(c);
            // The message box appears only when ShowsCheckFailures is false for the group's window
            // tag.
            if (!r.passed() && !ShowsCheckFailures(CheckGroupWindowTag(g)))
                PrgMsgBox(FailureMessage(r), kx::MB_ICONEXCLAMATION);
            return r.passed();
        };
    };
    const auto set = [&](CheckGroup g, std::function<CheckResult(const CaseData &)> check) {
        SetCheckGroup(g, group(g, std::move(check)));
    };
    set(CheckGroup::InitialData, [](const CaseData &c) { return CheckInitialData(c); });
    set(CheckGroup::Rainfall, [context](const CaseData &c) { return CheckRainfall(c, context()); });
    set(CheckGroup::PondSpec, [](const CaseData &c) { return CheckPondSpec(c); });
    set(CheckGroup::PondShape, [](const CaseData &c) { return CheckPondShape(c); });
    set(CheckGroup::Options, [](const CaseData &c) { return CheckOptions(c); });
}

QString CheckGroupWindowTag(CheckGroup g)
{
    switch (g) {
    case CheckGroup::InitialData:
        return QStringLiteral("Shoki");
    case CheckGroup::Rainfall:
        return QStringLiteral("Kouu");
    case CheckGroup::PondSpec:
        return QStringLiteral("Shogen");
    case CheckGroup::PondShape:
        return QStringLiteral("Keijo");
    case CheckGroup::Options:
        return QStringLiteral("Option");
    }
    // Reached only for a value outside the enum, which gets an empty tag.
    return {};
}

} // namespace ruziv::shell
