// The 101 rows of the field-number range table and the range check over them.
#include "nmbrng.h"

namespace ruziv {

namespace {

struct Row {
    int first, last; // field numbers (a run of orifice fields shares one row)
    double min, max;
    const char *control;
    bool blankAllowed;
};

constexpr Row Rows[] = {
    {5, 5, 0.001, 999, "Area", false},       {6, 6, 0.01, 1, "Drain", false},
    {7, 7, 0.0001, 999, "Houryu", false},    {8, 8, 1, 72, "KouuTime", false},
    {9, 9, 1, 99, "Ryutatsu", false},        {10, 10, 1, 240, "BreakTime", true},
    {11, 11, 1, 200, "KakuritsuNen", true},  {13, 13, 0.1, 99999, "TeisuA", false},
    {14, 14, -99, 99, "TeisuB", false},      {15, 15, 0.0001, 9, "TeisuN(0)", false},
    {16, 16, 0.0001, 9, "TeisuN(1)", false}, {20, 20, 0.0001, 999, "InflowQ", false},
    {25, 25, -99, 9999, "HG", false},        {26, 26, -99, 9999, "GL", false},
    {27, 27, 0.001, 99, "PipeD", false},     {28, 28, 0.001, 9999, "PipeL", false},
    {29, 29, -99, 9999, "PipeH", false},     {30, 30, -99, 99, "PipeI", false},
    {32, 32, 0.001, 99, "OutpD", false},     {33, 33, -99, 9999, "OutpH", false},
    {34, 34, 0.001, 1, "OutPC", false},      {35, 35, 1.7, 1.8, "OutPK", false},
    {36, 40, -99, 9999, "Hc", false},        {46, 50, 0.001, 9, "B", false},
    {51, 55, 0.001, 9, "D", false},          {56, 60, 0.001, 1, "C", false},
    {61, 65, 1.7, 1.8, "K", false},          {67, 67, -99, 9999, "HwL", false},
    {68, 68, 0.01, 99, "YosuB", false},      {69, 69, 1.7, 1.8, "YosuC", false},
    {71, 71, 0.0001, 9999, "Pump", false},   {72, 72, -99, 9999, "PumpHs", true},
    {73, 73, -99, 9999, "PumpHe", true},     {74, 74, 1, 100, "PumpQs", true},
    {75, 75, 0, 99, "PumpQe", true},         {81, 81, 1, 999, "TimeMax", false},
    {82, 82, 0.01, 99, "TimeSpan", false},   {84, 84, 0.001, 999, "QinMax", false},
    {85, 85, 0.001, 999, "QinPitch", false}, {86, 86, 1, 99, "QinSpan", false},
    {87, 87, 0.1, 999, "UryoMax", false},    {88, 88, 0.1, 999, "UryoPitch", false},
    {89, 89, 1, 999, "UryoSpan", false},     {91, 91, 1, 999999, "QVmax", false},
    {92, 92, 1, 999999, "QVPitch", false},   {93, 93, 1, 999, "QVSpan", false},
    {95, 95, -999, 999, "QHMax", false},     {96, 96, 0.001, 999, "QHPitch", false},
    {97, 97, 1, 99, "QHSpan", false},
};

std::array<FieldRange, FieldRangeRows> BuildTable()
{
    std::array<FieldRange, FieldRangeRows> table{};
    for (const Row &r : Rows)
        for (int n = r.first; n <= r.last; ++n)
            table[size_t(n)] = {r.min, r.max, QString::fromUtf8(r.control), r.blankAllowed};
    return table;
}

} // namespace

const std::array<FieldRange, FieldRangeRows> &NmbRng()
{
    static const std::array<FieldRange, FieldRangeRows> table = BuildTable();
    return table;
}

bool CheckFieldRange(const CaseData &c, int number, double value, bool blanksMatter)
{
    if (number < 0 || number >= FieldRangeRows)
        return false;
    const FieldRange &row = NmbRng()[size_t(number)];
    if (c.Blank[number])
        return blanksMatter && !row.BlankAllowed;
    return (row.Min != NoBound && value < row.Min) || (row.Max != NoBound && value > row.Max);
}

} // namespace ruziv
