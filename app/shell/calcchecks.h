// Where the checks before calculation plug in: five check groups run in their order (initial
// data, rainfall, pond specification, pond shape, options); the first that fails names the window
// that shows its error. Until the checks are registered every group passes.
#pragma once

#include "app/case/casedata.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace ruziv::shell {

enum class CheckGroup { InitialData, Rainfall, PondSpec, PondShape, Options };
constexpr int CheckGroupCount = 5;

// A check group: true when the case passes it.
using CheckGroupFunction = std::function<bool(const CaseData &c)>;
// Replaces the check group g.
void SetCheckGroup(CheckGroup g, CheckGroupFunction check);
// The first group that fails, or nothing when all pass.
std::optional<CheckGroup> FirstFailingCheckGroup(const CaseData &c);
// The Tag of the input window that shows a group's error ("Option" for the options window).
QString CheckGroupWindowTag(CheckGroup g);

// Registers the checks before calculation of the core for the five groups. caseFile gives the
// open case's file ("" when untitled) for the upstream checks. Until the input windows show the
// failure at their field, the failing group's message is shown in the program's message box.
void RegisterCaseChecks(std::function<QString()> caseFile);

} // namespace ruziv::shell
