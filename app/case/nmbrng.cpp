// The rows of the field-number range table (a run of orifice fields in one row), the display
// format and control of a field, and the range check.
#include "nmbrng.h"

#include <algorithm>

namespace ruziv {

namespace {

// One entry covers fields first to last inclusive, each with the same bounds, control and format.
struct Row {
    int first, last; // field numbers (a run of orifice fields shares one row)
    double min, max;
    const char *control;
    bool blankAllowed;
    // The last three members have defaults, so most rows in Rows leave them out.
    const char *format = "";
    FieldFormatKind formatKind = FieldFormatKind::Fixed;
    FieldControl controlKind = FieldControl::NumberBox;
};

// Short aliases that keep each row of the table on one line.
constexpr double None = NoBound;
constexpr auto Tc = FieldFormatKind::TcDecimals;
constexpr auto RainN = FieldFormatKind::RainN;
constexpr auto Check = FieldControl::CheckBox;
constexpr auto Grid = FieldControl::Grid;

// clang-format off
constexpr Row Rows[] = {
    // initial data
    {5, 5, 0.001, 999, "Area", false, "0.000"},
    {6, 6, 0.01, 1, "Drain", false, "0.00"},
    {7, 7, 0.0001, 999, "Houryu", false, "0.0000"},
    {8, 8, 1, 72, "KouuTime", false, "0"},
    {9, 9, 1, 99, "Ryutatsu", false, "", Tc},
    {10, 10, 1, 240, "BreakTime", true, "0"},
    // rainfall
    {11, 11, 1, 200, "KakuritsuNen", true, "0"},
    {13, 13, 0.1, 99999, "TeisuA", false, "0.00"},
    {14, 14, -99, 99, "TeisuB", false, "0.000"},
    {15, 15, 0.0001, 9, "TeisuN(0)", false, "", RainN},
    {16, 16, 0.0001, 9, "TeisuN(1)", false, "0.000"},
    {20, 20, 0.0001, 999, "InflowQ", false, "0.0000"},
    // pond specification: ground, storage pipe, discharge pipe
    {25, 25, -99, 9999, "HG", false, "0.000"},
    {26, 26, -99, 9999, "GL", false, "0.000"},
    {27, 27, 0.001, 99, "PipeD", false, "0.000"},
    {28, 28, 0.001, 9999, "PipeL", false, "0.000"},
    {29, 29, -99, 9999, "PipeH", false, "0.000"},
    {30, 30, -99, 99, "PipeI", false, "0.0"},
    {32, 32, 0.001, 99, "OutpD", false, "0.000"},
    {33, 33, -99, 9999, "OutpH", false, "0.000"},
    {34, 34, 0.001, 1, "OutPC", false, "0.00"},
    {35, 35, 1.7, 1.8, "OutPK", false, "0.00"},
    // orifices ① to ⑤
    {36, 40, -99, 9999, "Hc", false, "0.000"},
    {46, 50, 0.001, 9, "B", false, "0.000"},
    {51, 55, 0.001, 9, "D", false, "0.000"},
    {56, 60, 0.001, 1, "C", false, "0.00"},
    {61, 65, 1.7, 1.8, "K", false, "0.00"},
    // spillway and pump
    {67, 67, -99, 9999, "HwL", false, "0.000"},
    {68, 68, 0.01, 99, "YosuB", false, "0.000"},
    {69, 69, 1.7, 1.8, "YosuC", false, "0.00"},
    {71, 71, 0.0001, 9999, "Pump", false, "0.0000"},
    {72, 72, -99, 9999, "PumpHs", true, "0.000"},
    {73, 73, -99, 9999, "PumpHe", true, "0.000"},
    {74, 74, 1, 100, "PumpQs", true, "0"},
    {75, 75, 0, 99, "PumpQe", true, "0"},
    // pond shape: sediment, the stage-area table
    {76, 76, 0, 99999, "TaisaRyo", true, "0.0"},
    {77, 77, 0, 99999, "Taisai", true, "0.000"},
    {79, 80, None, None, "Keijo", true, "", {}, Grid},
    // graph settings
    {81, 81, 1, 999, "TimeMax", false, "0"},
    {82, 82, 0.01, 99, "TimeSpan", false, "0.00"},
    {83, 83, None, None, "Hydro", true, "", {}, Check},
    {84, 84, 0.001, 999, "QinMax", false, "0.000"},
    {85, 85, 0.001, 999, "QinPitch", false, "0.000"},
    {86, 86, 1, 99, "QinSpan", false, "0"},
    {87, 87, 0.1, 999, "UryoMax", false, "0.0"},
    {88, 88, 0.1, 999, "UryoPitch", false, "0.0"},
    {89, 89, 1, 999, "UryoSpan", false, "0"},
    {90, 90, None, None, "ChoryuRyo", true, "", {}, Check},
    {91, 91, 1, 999999, "QVmax", false, "0"},
    {92, 92, 1, 999999, "QVPitch", false, "0"},
    {93, 93, 1, 999, "QVSpan", false, "0"},
    {94, 94, None, None, "Chosuii", true, "", {}, Check},
    {95, 95, -999, 999, "QHMax", false, "0.000"},
    {96, 96, 0.001, 999, "QHPitch", false, "0.000"},
    {97, 97, 1, 99, "QHSpan", false, "0"},
    {98, 98, None, None, "QinQout", true, "", {}, Check},
};
// clang-format on

std::array<FieldRange, FieldRangeRows> BuildTable()
{
    // Numbers that no row lists (0 to 4, 12, 17 to 19 and others) keep a default FieldRange with
    // an empty control name.
    std::array<FieldRange, FieldRangeRows> table{};
    // A run is expanded, so {36, 40, …, "Hc"} fills fields 36 to 40 alike; every `last` must be
    // below FieldRangeRows.
    for (const Row &r : Rows)
        for (int n = r.first; n <= r.last; ++n)
            table[size_t(n)] = {r.min,
                                r.max,
                                QString::fromUtf8(r.control),
                                r.blankAllowed,
                                QString::fromLatin1(r.format),
                                r.formatKind,
                                r.controlKind};
    return table;
}

} // namespace

const std::array<FieldRange, FieldRangeRows> &NmbRng()
{
    // The table is built once, on the first call, and is shared by all the functions below.
    static const std::array<FieldRange, FieldRangeRows> table = BuildTable();
    return table;
}

QString FieldDisplayFormat(int number, const CaseOptions &o)
{
    // Numbers outside the table have no format.
    if (number < 0 || number >= FieldRangeRows)
        return {};
    const FieldRange &row = NmbRng()[size_t(number)];
    switch (row.FormatKind) {
    // The decimals of the time of concentration come from TcKeta clamped to 0..2: 5 gives "0.00"
    // and -1 gives "0".
    case FieldFormatKind::TcDecimals: {
        static const char *const decimals[] = {"0", "0.0", "0.00"};
        return QString::fromLatin1(decimals[std::clamp(o.TcKeta, 0, 2)]);
    }
    case FieldFormatKind::RainN:
        // With InpBunsu set this field shows three decimals, otherwise four.
        return o.InpBunsu ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    case FieldFormatKind::Fixed:
        break;
    }
    // A fixed format is the row's own, which is empty for the check-box and grid rows and for
    // unlisted numbers.
    return row.Format;
}

QString FieldControlName(int number)
{
    if (number < 0 || number >= FieldRangeRows)
        return {};
    const FieldRange &row = NmbRng()[size_t(number)];
    // Unlisted numbers have no control and so no name.
    if (row.ControlName.isEmpty())
        return {};
    // int(row.Control) indexes this array, so its order must follow the values of FieldControl.
    static const char *const prefixes[] = {"nmb", "chk", "vfa"};
    return QLatin1String(prefixes[int(row.Control)]) + row.ControlName;
}

// Returns true when the field fails the check, and also for any number outside the table.
bool CheckFieldRange(const CaseData &c, int number, double value, bool blanksMatter)
{
    if (number < 0 || number >= FieldRangeRows)
        return false;
    const FieldRange &row = NmbRng()[size_t(number)];
    // A blank field is judged only by whether it may be blank, and only when blanks matter;
    // `value` is then ignored.
    if (c.Blank[number])
        return blanksMatter && !row.BlankAllowed;
    // NoBound turns off that side of the check. For field 35 (1.7 to 1.8), 1.9 fails and 1.75
    // passes, while the check-box and grid rows never fail on value.
    return (row.Min != NoBound && value < row.Min) || (row.Max != NoBound && value > row.Max);
}

} // namespace ruziv
