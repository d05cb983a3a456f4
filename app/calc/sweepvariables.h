// The variables of a design sweep: the case's hydraulic and design inputs that a sweep may vary
// (orifice sizes and sills, spillway, pump, discharge and storage pipe, catchment, storm
// constants, the pond's areas by a factor). One table, read by `ruziv-cli sweep --set`, its
// completion and the program's design-variants window.
#pragma once

#include "app/case/casedata.h"

#include <QString>

#include <functional>
#include <vector>

namespace ruziv {

// Which input window owns a variable (and whose change flag adopting it sets).
enum class SweepOwner { InitialData, PondSpec, PondShape, Options };

struct SweepVariable {
    QString table;   // the case's table as its JSON form spells it ("池諸元データ")
    QString column;  // its column ("Dorf2"); AskdScale scales every area of 池形状データ
    QString caption; // what the window shows ("オリフィス2 高さ D")
    QString unit;    // "m", "m³/s", "" for a coefficient or a factor
    int field = 0;   // the range-table row of the entry (bounds, display format); 0: none
    SweepOwner owner = SweepOwner::PondSpec;
    bool elevation = false; // a level (m above the height reference): varied by offsets
    std::function<double(const CaseData &)> get; // the case's value (the factor: 1)
    // Writes value into the case as reading a case file with that value would, and as typed
    // into its entry: the blank flag of the field follows the reading rule of the column.
    std::function<void(CaseData &, double)> set;
    // Whether the variable means anything for this case (an orifice in use, a pump, ...).
    std::function<bool(const CaseData &)> applies;

    QString name() const { return table + QLatin1Char('.') + column; } // "池諸元データ.Dorf2"
};

// Every variable, grouped by table in the order of the input windows.
const std::vector<SweepVariable> &SweepVariables();
// The variable named "TABLE.COLUMN" (letter case ignored), or nullptr.
const SweepVariable *FindSweepVariable(const QString &table, const QString &column);

} // namespace ruziv
