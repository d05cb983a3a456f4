// Which columns a case exports, their headers, and the cells of the shared results view.
#include "app/export/exportcolumns.h"
#include "exportfixture.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// One scenario: the facility type, the kind of additional inflow, the number of upstream ponds,
// orifices, pump and spillway, and the column codes expected in order.
struct Facility {
    const char *scenario;
    FacilityType FcType;
    AdditionalInflow InFlowKD;
    int upstreamPonds;
    int orifices;
    bool pump, spillway;
    // Compared as a vector, so the order that BuildExportColumns returns matters as well as the
    // set.
    std::vector<int> codes;
};

const Facility Facilities[] = {
    {"general pond, one orifice, no pump",
     FacilityType::GeneralPond,
     AdditionalInflow::Absent,
     0,
     1,
     false,
     false,
     {1, 2, 8, 14, 19, 20, 21, 24}},
    {"one orifice and a pump: pump and total",
     FacilityType::GeneralPond,
     AdditionalInflow::Constant,
     0,
     1,
     true,
     false,
     {1, 2, 8, 13, 15, 19, 20, 21, 24}},
    {"pump only: plain discharge",
     FacilityType::GeneralPond,
     AdditionalInflow::Absent,
     0,
     0,
     true,
     true,
     {1, 2, 8, 13, 14, 18, 19, 20, 21, 24}},
    {"two upstream ponds, four orifices, pump and spillway: orifice ④ after the remark",
     FacilityType::GeneralPond,
     AdditionalInflow::Upstream,
     2,
     4,
     true,
     true,
     {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 15, 18, 19, 20, 21, 24, 25}},
    {"five orifices: ④ and ⑤ after the remark",
     FacilityType::GeneralPond,
     AdditionalInflow::Absent,
     0,
     5,
     false,
     true,
     {1, 2, 8, 10, 11, 12, 15, 18, 19, 20, 21, 24, 25, 26}},
    {"three upstream ponds, two orifices",
     FacilityType::GeneralPond,
     AdditionalInflow::Upstream,
     3,
     2,
     false,
     false,
     {1, 2, 3, 4, 5, 6, 9, 10, 11, 15, 19, 20, 21, 24}},
    {"inflow series, spillway",
     FacilityType::GeneralPond,
     AdditionalInflow::Series,
     0,
     1,
     false,
     true,
     {1, 2, 3, 7, 9, 14, 18, 19, 20, 21, 24}},
    {"storage pipe without pump",
     FacilityType::StoragePipe,
     AdditionalInflow::Absent,
     0,
     0,
     false,
     false,
     {1, 2, 8, 17, 19, 22, 23, 24}},
    {"storage pipe with pump",
     FacilityType::StoragePipe,
     AdditionalInflow::Absent,
     0,
     0,
     true,
     false,
     {1, 2, 8, 16, 17, 19, 22, 23, 24}},
};

} // namespace

TEST(ExportColumns, SelectionFollowsTheFacility)
{
    for (const Facility &f : Facilities) {
        CaseData c = test::SmallPond();
        // Only the fields a scenario names are changed; the rest of SmallPond stays as it is.
        c.Initial.FcType = f.FcType;
        c.Initial.InFlowKD = f.InFlowKD;
        // Only the count of upstream ponds is set here; the ponds themselves stay default.
        c.Initial.UpstreamPonds.resize(size_t(f.upstreamPonds));
        CalcResults r = test::EmptyResults(1);
        // The orifice count and the pump and spillway flags are read from the results, not from
        // the case.
        r.OrificeCount = f.orifices;
        r.PumpInUse = f.pump;
        r.SpillwayInUse = f.spillway;
        EXPECT_EQ(BuildExportColumns(c, r).codes, f.codes) << f.scenario;
    }
}

TEST(ExportColumns, OneOrificeNoPumpHeaders)
{
    const ExportColumns cols = BuildExportColumns(test::SmallPond(), test::EmptyResults(1));
    QStringList headers;
    // ExportHeader puts a '~' between name and unit, as the level and orifice headers below show;
    // the CSV header line has none, so it is removed here.
    for (int code : cols.codes)
        headers << ExportHeader(code, cols.levelPrefix).remove(QLatin1Char('~'));
    // the fixture's spillway adds 余水吐量
    EXPECT_EQ(
        headers.join(QLatin1Char(',')),
        QStringLiteral("時間(分),降雨強度(㎜/hr),流入量(m3/sec),放流量(m3/sec),余水吐量(m3/sec),"
                       "貯水位(m),貯水面積(m2),貯水容量(m3),備　考"));
}

TEST(ExportColumns, LevelHeaderCarriesTheHeightReferenceOfAStoragePipe)
{
    // HkMoj is set only in the UserText row, where it becomes the prefix itself.
    const struct {
        FacilityType FcType;
        HeightReference HKijun;
        const char *HkMoj, *header;
    } rows[] = {
        {FacilityType::StoragePipe, HeightReference::Unspecified, "", "貯水位~(m)"},
        {FacilityType::StoragePipe, HeightReference::TP, "", "貯水位~T.P.(m)"},
        {FacilityType::StoragePipe, HeightReference::OP, "", "貯水位~O.P.(m)"},
        {FacilityType::StoragePipe, HeightReference::GroundSurface, "", "貯水位~GL (m)"},
        {FacilityType::StoragePipe, HeightReference::UserText, "AP", "貯水位~AP(m)"},
        {FacilityType::GeneralPond, HeightReference::TP, "",
         "貯水位~(m)"}, // a general pond's levels carry no prefix
    };
    for (const auto &row : rows) {
        CaseData c = test::SmallPond();
        c.Initial.FcType = row.FcType;
        c.Options.HKijun = row.HKijun;
        c.Options.HkMoj = QString::fromUtf8(row.HkMoj);
        const ExportColumns cols = BuildExportColumns(c, test::EmptyResults(1));
        // The reference's code value is printed on failure to tell the rows apart.
        EXPECT_EQ(ExportHeader(ColLevel, cols.levelPrefix), QString::fromUtf8(row.header))
            << CodeValue(row.HKijun);
    }
}

TEST(ExportColumns, TimeFormatFollowsTheDecimalsOfTc)
{
    // The argument is the number of decimals after "0", e.g. 2 gives "0.00".
    EXPECT_EQ(TimeFormat(0), QStringLiteral("0"));
    EXPECT_EQ(TimeFormat(1), QStringLiteral("0.0"));
    EXPECT_EQ(TimeFormat(2), QStringLiteral("0.00"));
}

// Times are the times calculated, with the decimals tc has (as the report prints them).
TEST(ExportView, TimesCarryTheDecimalsOfTc)
{
    // The time is tc × step: 7.5 × 2 = 15 shows as "15.0". In these rows the decimals are the
    // larger of TcKeta and those of tc: 10 with keta 0 gives "30", 7.25 gives "21.75", and 7.5
    // with keta 2 gives "22.50".
    const struct {
        double tc;
        int keta, step;
        const char *text;
        double value;
    } rows[] = {
        {7.5, 0, 1, "7.5", 7.5},    {7.5, 0, 2, "15.0", 15}, {7.5, 0, 49, "367.5", 367.5},
        {10, 0, 3, "30", 30},       {10, 1, 3, "30.0", 30},  {7.25, 0, 3, "21.75", 21.75},
        {7.5, 2, 3, "22.50", 22.5},
    };
    for (const auto &row : rows) {
        CaseData c = test::SmallPond();
        c.Initial.Qpch = row.tc;
        c.Options.TcKeta = row.keta;
        // Fifty steps make step 49 (367.5 minutes) available.
        const CalcResults r = test::EmptyResults(50);
        const ExportCell cell = ExportView(c, r).cell(ColTime, row.step);
        EXPECT_EQ(cell.text, QString::fromUtf8(row.text)) << row.tc << " " << row.step;
        EXPECT_DOUBLE_EQ(cell.value, row.value) << row.tc << " " << row.step;
    }
}

// Orifices ④ and ⑤ follow the remark; their cells and those of ①–③ add up to the total.
TEST(ExportView, FiveOrificesAddUpToTheTotal)
{
    const CaseData c = test::FiveOrificePond();
    const CalcResults r = test::FiveOrificeResults(40);
    const ExportView v(c, r);
    const std::vector<int> &codes = v.columns().codes;
    ASSERT_GE(codes.size(), 3u);
    // The last three codes must be the remark, then ④ and ⑤.
    EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()),
              (std::vector<int>{ColRemark, ColOrifice4, ColOrifice5}));
    EXPECT_EQ(ExportHeader(ColOrifice4, {}), QStringLiteral("ｵﾘﾌｨｽ④~(m3/sec)"));
    EXPECT_EQ(ExportHeader(ColOrifice5, {}), QStringLiteral("ｵﾘﾌｨｽ⑤~(m3/sec)"));
    for (int i = 1; i <= v.lastStep(); ++i) {
        double sum = 0;
        for (int code : {ColOrifice1, ColOrifice2, ColOrifice3, ColOrifice4, ColOrifice5})
            sum += v.cell(code, i).value;
        // Each of the five orifice cells and the total is a value rounded to four places, off by
        // up to 0.00005; six such errors reach 0.0003, which the 0.00031 tolerance covers.
        EXPECT_NEAR(sum, v.cell(ColOutflowTotal, i).value, 0.00031) << i;
    }
    EXPECT_EQ(v.cell(ColOrifice5, 20).text, QStringLiteral("0.0500")); // 5 × 0.01 at the peak
}

TEST(ExportView, CellsAreEmptyWhereNothingFlows)
{
    // A series inflow of 0.5 then 0, and one upstream pond that holds no values.
    CaseData c = test::SmallPond();
    c.Initial.InFlowKD = AdditionalInflow::Series;
    c.Initial.Qin = {0.5, 0};
    c.Initial.UpstreamPonds.resize(1);
    const CalcResults r = test::SmallPondResults();
    const ExportView v(c, r);
    EXPECT_EQ(v.cell(ColRain, 3).text, QStringLiteral("0.000")); // a dry step of the rainfall
    EXPECT_EQ(v.cell(ColRain, 4).text, QString());               // after the rainfall
    EXPECT_EQ(v.cell(ColExternalInflow, 1).text, QStringLiteral("0.5000"));
    EXPECT_EQ(v.cell(ColExternalInflow, 2).text, QString()); // zero
    EXPECT_EQ(v.cell(ColExternalInflow, 3).text, QString()); // beyond the series
    EXPECT_EQ(v.cell(ColUpstream1, 1).text, QString());      // no upstream values at all
    EXPECT_EQ(v.cell(ColSpillway, 1).text, QString());
    EXPECT_EQ(v.cell(ColSpillway, 2).text, QStringLiteral("0.0000")); // positive, shown rounded
    EXPECT_EQ(v.cell(ColLevel, 4).text, QStringLiteral("10.600"));    // depth + base level
    EXPECT_TRUE(v.cell(ColLevel, 4).numeric);
    EXPECT_DOUBLE_EQ(v.cell(ColOutflow, 2).value, 0.2346); // the number as shown
    // The remark cell is text, unlike the level cell above.
    EXPECT_FALSE(v.cell(ColRemark, 1).numeric);
}

TEST(ExportView, RemarksTakeTheFirstMatchingEvent)
{
    const CaseData c = test::SmallPond();
    CalcResults r = test::SmallPondResults();
    // Each step shows one remark; where events fall on the same step, the first that matches wins.
    r.Summary.DetentionStart = 2; // the same step as the peak: the start wins
    r.Summary.DetentionEnd = 3;   // the end of rain wins over the end of detention
    const ExportView v(c, r);
    // Step 1 has no event, so its remark stays empty.
    EXPECT_EQ(v.cell(ColRemark, 1).text, QString());
    EXPECT_EQ(v.cell(ColRemark, 2).text, QStringLiteral("ｸﾞﾗﾝﾄﾞ始"));
    EXPECT_EQ(v.cell(ColRemark, 3).text, QStringLiteral("降雨完了"));
    EXPECT_EQ(v.cell(ColRemark, 4).text, QString());
}
