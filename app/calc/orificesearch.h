// The orifice size search (呑口計算): the diameter of a circular orifice, or the side of a square
// one, that passes the allowable discharge at the design flood level (the spillway crest, or the
// top level of the shape table).
#pragma once

#include "app/case/casedata.h"

#include <QString>

#include <vector>

namespace ruziv {

struct OrificeSearchInput {
    OrificeKind kind = OrificeKind::Circular; // circular or rectangular
    double sill = 0;                          // m, sill Hc
    double coefficient = 0.6;                 // discharge coefficient C
    double QHry = 0;                          // m³/s, allowable discharge Qc
    bool spillway = false;                    // the spillway box is ticked
    double spillwayCrest = 0;                 // m, HwL
    std::vector<Cell> Hskd;                   // m, levels of the shape table
};

// The proposal: size in m (width and, for a rectangular orifice, height too), or the warning of
// the search (titled checktext::OrificeSearchTitle()).
struct OrificeSearchResult {
    bool ok = false;
    double size = 0;
    QString message;
};

// Iterates s = √(4A/π) (circular) or √A (square) with A = Qc / (C √(19.6 h)), h = HWL − Hc − s/2,
// from s = 0 until two sizes differ by less than 0.0001 m, then cuts the size down to two
// significant digits (not finer than 1 mm) and refuses it outside the width's range 0.001–9 m.
OrificeSearchResult OrificeSizeSearch(const OrificeSearchInput &in);

// The cut-down of a size: two significant digits, not finer than 0.001 (0.04567 → 0.045).
double CutDownSize(double s);

} // namespace ruziv
