// The inflow–outflow balance error of a routed series, shown with the summary.
#pragma once

#include "app/case/calcresults.h"

#include <optional>

namespace ruziv {

// (Σout − Σin) / Σin × 100 (%), with Σout = Σ(outflow + QSpill) — the outflow being QPumpOut for
// a storage pipe and QOut for a general pond — and Σin = ΣQInflow over all steps; nullopt when
// Σin ≤ 0.
std::optional<double> BalanceError(const CalcResults &r);

} // namespace ruziv
