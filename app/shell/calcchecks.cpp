// The check groups before calculation, in their order; each passes until it is registered.
#include "calcchecks.h"

namespace ruziv::shell {

namespace {
std::array<CheckGroupFunction, CheckGroupCount> &groups()
{
    static std::array<CheckGroupFunction, CheckGroupCount> g;
    return g;
}
} // namespace

void SetCheckGroup(CheckGroup g, CheckGroupFunction check)
{
    groups()[size_t(g)] = std::move(check);
}

std::optional<CheckGroup> FirstFailingCheckGroup(const CaseData &c)
{
    for (int i = 0; i < CheckGroupCount; ++i)
        if (groups()[size_t(i)] && !groups()[size_t(i)](c))
            return CheckGroup(i);
    return std::nullopt;
}

QString CheckGroupWindowTag(CheckGroup g)
{
    switch (g) {
    case CheckGroup::InitialData: return QStringLiteral("Shoki");
    case CheckGroup::Rainfall: return QStringLiteral("Kouu");
    case CheckGroup::PondSpec: return QStringLiteral("Shogen");
    case CheckGroup::PondShape: return QStringLiteral("Keijo");
    case CheckGroup::Options: return QStringLiteral("Option");
    }
    return {};
}

} // namespace ruziv::shell
