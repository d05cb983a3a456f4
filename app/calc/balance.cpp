// The inflow–outflow balance error.
#include "balance.h"

namespace ruziv {

std::optional<double> BalanceError(const CalcResults &r)
{
    double in = 0, out = 0;
    // Steps run 1 to QInflow.size(); the other series are read at those steps.
    for (int i = 1; i <= r.QInflow.size(); ++i) {
        in += r.QInflow[i];
        out += (r.IsStoragePipe ? r.QPumpOut[i] : r.QOut[i]) + r.QSpill[i];
    }
    if (in <= 0)
        return std::nullopt;
    // Σin 200, Σout 198 gives −1.
    return (out - in) / in * 100;
}

} // namespace ruziv
