// The JSON form of a case: lookup without letter case, reading defaults and rules, damaged input
// refused with a message, a write that reads back to the same case, and codes outside their lists
// kept as stored; raw control characters refused at their line and column, unknown keys named, a
// huge file refused unread; keys given twice, nulls and numbers beyond a double refused at their
// line and column; "nan" in a cell kept as text.
#include "app/case/casejson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Column names appear in mixed letter case (titl, QHRY, Qpch) to exercise lookup without letter
// case. The text also holds a null cell, a number given as text ("0.5"), a JSON boolean, an
// unknown key with an array value, and PNFontSize 0, which the reader replaces with its default.
// The replacements in UnknownCodesSurviveReadingAndWriting search this text for exact snippets
// such as "\"Kkou\": 1", so a change in spacing here would leave them matching nothing.
const char *MinimalCase = R"({
  "初期データ": {"titl": "テスト池", "FcType": 1, "QHRY": 0.5, "QTim": 2, "Qpch": 10,
                "Areas1": 1.5, "FOuts1": 0.9, "Areas2": null, "FOuts2": "0.5", "Kkou": 1,
                "KesA": 5000, "KesB": 40, "Hake": 2, "InflowKD": 4, "unknown": [1, 2]},
  "外部流入量データ": [{"Qin": 0.1}, {"Qin": 0.2}],
  "池諸元データ": {"HGrd": 10, "KjOrf": 1, "Borf": 0.3, "KjOrf3": 0, "PmpFg": -1,
                  "YosuFg": true},
  "池形状データ": [{"Hskd": 10, "Askd": 100}, {"Hskd": 12, "Askd": null}],
  "オプション設定": {"Qtype": 1, "PNFontSize": 0}
})";

// Reads json under the name case.json into a fresh CaseData. With no result pointer, a failed read
// becomes a test failure carrying the reader's message. With a result pointer, the outcome is
// handed back unchecked so the caller can expect a refusal. The case is returned either way.
CaseData Read(const char *json, CaseReadResult *result = nullptr)
{
    CaseData c;
    const CaseReadResult r = ReadCaseJson(QByteArray(json), QStringLiteral("case.json"), c);
    if (result)
        *result = r;
    else
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return c;
}

} // namespace

TEST(CaseJson, ReadsColumnsWithoutLetterCaseAndAppliesTheReadingRules)
{
    const CaseData c = Read(MinimalCase);
    EXPECT_EQ(c.Initial.Titl, QStringLiteral("テスト池"));
    // QHRY in the JSON reaches QHry here.
    EXPECT_EQ(c.Initial.QHry, 0.5);
    // The key InflowKD with code 4 reaches InFlowKD as Series.
    EXPECT_EQ(c.Initial.InFlowKD, AdditionalInflow::Series);
    // Two areas are counted even though the second area cell is null, as the next line checks.
    EXPECT_EQ(c.Initial.AreaCount, 2);
    EXPECT_FALSE(c.Initial.Areas[1].isNumber());
    // The text "0.5" given for FOuts2 is read as the number 0.5.
    EXPECT_EQ(c.Initial.FOuts[1].value(), 0.5);
    EXPECT_TRUE(c.Blank[10]); // Etim missing = blank
    EXPECT_TRUE(c.Blank[11]);
    EXPECT_TRUE(c.Blank[71]); // QPmp 0
    EXPECT_EQ(c.Initial.QinCount(), 2);
    // Missing columns take the reading defaults; orifice kind 0 reads as none.
    EXPECT_EQ(c.Pond.Orifices[0].ccc, 0.6);
    EXPECT_EQ(c.Pond.Orifices[2].KjOrf, OrificeKind::Absent);
    EXPECT_EQ(c.Pond.Orifices[4].kkk, 1.8);
    EXPECT_EQ(c.Pond.OutPFg, -1);
    // PmpFg -1 in the JSON reads as true.
    EXPECT_TRUE(c.Pond.PmpFg);
    EXPECT_TRUE(c.Pond.YosuFg);
    EXPECT_EQ(c.Pond.ShapeCount(), 2);
    EXPECT_FALSE(c.Pond.Askd[1].isNumber());
    EXPECT_EQ(c.Options.Qtype, FlowAveraging::CentralDifference);
    EXPECT_EQ(c.Options.PNFontSize, 10); // out of range → default
    // No graph table is given, so Xmax keeps 0.
    EXPECT_EQ(c.Graph.Xmax, 0);
}

TEST(CaseJson, InflowSeriesIsCutAtTwiceTheRainfallSteps)
{
    // Five Qin rows are given with QTim 1 and Qpch 30, and the reader is expected to keep four,
    // the limit these two values give.
    const CaseData c = Read(R"({"初期データ": {"QTim": 1, "Qpch": 30},
        "池諸元データ": {}, "外部流入量データ": [{"Qin":1},{"Qin":2},{"Qin":3},{"Qin":4},{"Qin":5}]})");
    EXPECT_EQ(c.Initial.QinCount(), 4);
}

TEST(CaseJson, UpstreamResultRowsAreKept)
{
    const CaseData c = Read(R"({"初期データ": {}, "池諸元データ": {},
        "外部調整池データ": [{"SkdFil": "up.skd", "RTm": 20, "results": [[10, 0.1], [20, 0.25]]},
                           {"SkdFil": "none.skd"}]})");
    // The assertion stops the test before it indexes rows that were never read.
    ASSERT_EQ(c.Initial.UpstreamCount(), 2);
    ASSERT_TRUE(c.Initial.UpstreamPonds[0].Results);
    EXPECT_EQ((*c.Initial.UpstreamPonds[0].Results)[1][1], 0.25);
    // The second pond has no results key, so its Results stays empty.
    EXPECT_FALSE(c.Initial.UpstreamPonds[1].Results);
}

TEST(CaseJson, DamagedInputIsRefusedWithAMessage)
{
    // mentions is text the refusal message must contain. It is the program name for input that is
    // not a case at all; otherwise it is the table, the column or, for too many rows, the limit 3.
    struct Row {
        const char *name;
        const char *json;
        CaseFileError error;
        const char *mentions;
    } rows[] = {
        {"not JSON", R"({"初期データ": {)", CaseFileError::NotCaseData, "ruziv"},
        {"an array", R"([1, 2])", CaseFileError::NotCaseData, "ruziv"},
        {"no initial data", R"({"池諸元データ": {}})", CaseFileError::MissingTable, "初期データ"},
        {"no pond", R"({"初期データ": {}})", CaseFileError::MissingTable, "池諸元データ"},
        {"text for a number", R"({"初期データ": {"QHry": "a"}, "池諸元データ": {}})",
         CaseFileError::WrongType, "QHry"},
        {"fraction for an integer", R"({"初期データ": {"QTim": 1e9}, "池諸元データ": {}})",
         CaseFileError::WrongType, "QTim"},
        {"table as a number", R"({"初期データ": {}, "池諸元データ": {}, "池形状データ": 3})",
         CaseFileError::NotCaseData, "池形状データ"},
        {"bad result rows", R"({"初期データ": {}, "池諸元データ": {},
            "外部調整池データ": [{"results": [[1]]}]})",
         CaseFileError::WrongType, "results"},
        {"four upstream ponds", R"({"初期データ": {}, "池諸元データ": {},
            "外部調整池データ": [{}, {}, {}, {}]})",
         CaseFileError::TooManyRows, "3"},
    };
    for (const Row &r : rows) {
        CaseReadResult result;
        // Passing result makes the helper skip its own success check, so each row's refusal is
        // inspected here instead.
        CaseData c = Read(r.json, &result);
        EXPECT_EQ(result.error, r.error) << r.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(r.mentions)))
            << r.name << ": " << result.message.toStdString();
    }
}

TEST(CaseJson, WrittenCaseReadsBackTheSame)
{
    CaseData c = Read(MinimalCase);
    // The added pond holds one result row [10, 0.1]. Ame gets 0.1 + 0.2, a sum that needs
    // seventeen significant digits to print exactly. The first shape height becomes a text-only
    // cell "x".
    c.Initial.UpstreamPonds.push_back({QStringLiteral("上流.skd"), 20.0, {}, 0, {{{10, 0.1}}}, {}});
    c.Initial.Ame = {1.5, 0.1 + 0.2};
    c.Pond.Hskd[0].text = QStringLiteral("x");
    c.Pond.Hskd[0].number.reset();
    const QByteArray once = WriteCaseJson(c);
    CaseData back;
    const CaseReadResult r = ReadCaseJson(once, QStringLiteral("w.json"), back);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The second write must match the first byte for byte, so nothing drifts across a read and a
    // write.
    EXPECT_EQ(WriteCaseJson(back), once);
    EXPECT_EQ(back.Initial.Ame[1], 0.1 + 0.2); // full precision
    EXPECT_EQ(back.Pond.Hskd[0].text, QStringLiteral("x"));
    EXPECT_EQ(back.Initial.UpstreamPonds[0].SkdFil, QStringLiteral("上流.skd"));
}

// A code outside its list is kept as stored: read, written and read again unchanged.
TEST(CaseJson, UnknownCodesSurviveReadingAndWriting)
{
    // Each code is replaced by one outside its list. The Qtype snippet also adds Vtype and HKijun,
    // which MinimalCase does not have.
    QByteArray json(MinimalCase);
    json.replace("\"FcType\": 1", "\"FcType\": 7")
        .replace("\"Kkou\": 1", "\"Kkou\": 9")
        .replace("\"Hake\": 2", "\"Hake\": -3")
        .replace("\"InflowKD\": 4", "\"InflowKD\": 6")
        .replace("\"KjOrf\": 1", "\"KjOrf\": 8")
        .replace("\"Qtype\": 1", "\"Qtype\": 5, \"Vtype\": 4, \"HKijun\": 11");
    CaseData c;
    ASSERT_TRUE(ReadCaseJson(json, QStringLiteral("odd.json"), c).ok());
    CaseData back;
    ASSERT_TRUE(ReadCaseJson(WriteCaseJson(c), QStringLiteral("w.json"), back).ok());
    // The case as first read and the case read back from its written form must hold the same
    // codes.
    for (const CaseData *d : {&c, &back}) {
        EXPECT_EQ(CodeValue(d->Initial.FcType), 7);
        EXPECT_FALSE(d->isStoragePipe()); // anything but a storage pipe counts as a pond
        EXPECT_EQ(CodeValue(d->Initial.Kkou), 9);
        EXPECT_EQ(CodeValue(d->Initial.Hake), -3);
        EXPECT_EQ(CodeValue(d->Initial.InFlowKD), 6);
        EXPECT_EQ(CodeValue(d->Pond.Orifices[0].KjOrf), 8);
        EXPECT_EQ(CodeValue(d->Options.Qtype), 5);
        EXPECT_EQ(CodeValue(d->Options.Vtype), 4);
        EXPECT_EQ(CodeValue(d->Options.HKijun), 11);
    }
}

TEST(CaseJson, RawControlCharactersAreRefusedWithTheirLineAndColumn)
{
    // Positions count 1-based characters, not bytes. In "{\"初期データ\": {\"Ti~tl\"" the brace is
    // column 1 and each of the five Japanese characters takes one column, so the control character
    // falls at column 15.
    struct Row {
        const char *name;
        const char *json; // '~' stands for the control character
        char control;
        const char *where;
    } rows[] = {
        {"NUL inside the title", "{\n\"初期データ\": {\"Titl\": \"a~b\"}, \"池諸元データ\": {}}",
         '\0', "2 行 21 列"},
        {"control character inside a key",
         "{\"初期データ\": {\"Ti~tl\": \"x\"}, \"池諸元データ\": {}}", '\x01', "1 行 15 列"},
        {"raw tab inside a string", "{\"初期データ\": {\"Titl\": \"a~\"},\n\"池諸元データ\": {}}",
         '\t', "1 行 22 列"},
        {"form feed between tokens", "{\"初期データ\": {},~\"池諸元データ\": {}}", '\f',
         "1 行 14 列"},
    };
    for (const Row &r : rows) {
        QByteArray json(r.json);
        // The control character is put in after the literal, because a NUL inside a C string
        // literal would end it early; QByteArray(1, r.control) keeps even '\0'.
        json.replace('~', QByteArray(1, r.control));
        CaseData c;
        const CaseReadResult result = ReadCaseJson(json, QStringLiteral("case.json"), c);
        // Each row must be refused as not case data, with a message naming both the position and
        // 制御文字.
        EXPECT_EQ(result.error, CaseFileError::NotCaseData) << r.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(r.where)) &&
                    result.message.contains(QStringLiteral("制御文字")))
            << r.name << ": " << result.message.toStdString();
    }
    // text saved in another encoding (Shift-JIS) is not turned into stand-in characters
    CaseReadResult sjis;
    Read("{\"初期データ\": {\"Titl\": \"\x92\x72\x97\xaf\"}, \"池諸元データ\": {}}", &sjis);
    EXPECT_TRUE(sjis.message.contains(QStringLiteral("1 行 21 列")) &&
                sjis.message.contains(QStringLiteral("UTF-8")))
        << sjis.message.toStdString();
    // tabs and line breaks between the tokens are white space
    CaseReadResult fine;
    // The \\t here is an escape inside the string, not a raw tab, so it is allowed alongside the
    // raw tab and CR LF that sit between tokens.
    Read("{\t\"初期データ\":\r\n {\"Titl\": \"a\\tb\"}, \"池諸元データ\": {}}", &fine);
    EXPECT_TRUE(fine.ok()) << fine.message.toStdString();
}

TEST(CaseJson, AFileNamesTheKeysACaseDoesNotHaveAndAHugeOneIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Tilt is an unknown column, qtim is a known one in another letter case, and 謎の表 is an unknown
    // table; every key in the upstream row is known.
    f.write(R"({"初期データ": {"Titl": "x", "Tilt": "y", "qtim": 2}, "池諸元データ": {},
                "謎の表": [], "外部調整池データ": [{"SkdFil": "a.skd", "RTm": 0, "results": []}]})");
    f.close();
    CaseData c;
    QString warning;
    // The file still loads, and the unknown names come back only through warning.
    const CaseReadResult r = LoadCaseJson(path, c, &warning);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(c.Initial.Titl, QStringLiteral("x"));
    EXPECT_TRUE(warning.contains(QStringLiteral("表「初期データ」の列「Tilt」")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("表「謎の表」")));
    // Known names, whatever their letter case, must not be quoted in the warning.
    for (const char *known : {"Titl", "qtim", "SkdFil", "results"})
        EXPECT_FALSE(warning.contains(QStringLiteral("「%1」").arg(QLatin1String(known)))) << known;
    // larger than any case: refused from its size, never read
    ASSERT_TRUE(f.resize(LargestCaseJson + 1));
    const CaseReadResult huge = LoadCaseJson(path, c);
    EXPECT_EQ(huge.error, CaseFileError::NotCaseData);
    EXPECT_TRUE(huge.message.contains(QStringLiteral("上限"))) << huge.message.toStdString();
}

TEST(CaseJson, DuplicateKeysNullsAndOverflowingNumbersAreRefusedAtTheirLineAndColumn)
{
    struct Row {
        const char *name;
        const char *json;
        const char *where;
        const char *says;
    } rows[] = {
        {"a column twice", "{\"初期データ\": {\"QHry\": 1,\n \"QHry\": 2}, \"池諸元データ\": {}}",
         "2 行 2 列", "「QHry」が二度あります"},
        {"a column twice in another letter case",
         "{\"初期データ\": {\"QHry\": 1, \"qhry\": 2}, \"池諸元データ\": {}}", "1 行 23 列",
         "「qhry」が二度あります"},
        {"a table twice", "{\"初期データ\": {},\n\"池諸元データ\": {},\n\"初期データ\": {}}",
         "3 行 1 列", "「初期データ」が二度あります"},
        {"a key twice in a list row",
         "{\"初期データ\": {}, \"池諸元データ\": {},\n\"池形状データ\": [{\"Hskd\": 1, "
         "\"Hskd\": 2}]}",
         "2 行 24 列", "「Hskd」が二度あります"},
        {"null for a number", "{\"初期データ\": {},\n\"池諸元データ\": {\"HGrd\": null}}",
         "2 行 20 列", "列「HGrd」が null"},
        {"null for a switch", "{\"初期データ\": {\"EtmChk\": null}, \"池諸元データ\": {}}",
         "1 行 22 列", "列「EtmChk」が null"},
        {"null for a whole table", "{\"初期データ\": {}, \"池諸元データ\": null}", "1 行 25 列",
         "表「池諸元データ」が null"},
        {"null in a list row",
         "{\"初期データ\": {}, \"池諸元データ\": {},\n\"降雨強度データ\": "
         "[{\"Ame\": 1}, {\"Ame\": null}]}",
         "2 行 33 列", "列「Ame」が null"},
        {"a number beyond a double", "{\"初期データ\": {\"QHry\": 1e400}, \"池諸元データ\": {}}",
         "1 行 ", "illegal number"},
    };
    for (const Row &r : rows) {
        CaseReadResult result;
        Read(r.json, &result);
        EXPECT_EQ(result.error, CaseFileError::NotCaseData) << r.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(r.where)) &&
                    result.message.contains(QString::fromUtf8(r.says)))
            << r.name << ": " << result.message.toStdString();
    }
    // an empty grid cell is null; a key that only looks alike is another key
    CaseReadResult fine;
    // A null in Areas1 and in a shape row's Askd is accepted, unlike Ame in the rainfall rows. The
    // escaped quote in "a\"Titl" keeps Titl inside the title text, so no second Titl key is seen.
    Read(R"({"初期データ": {"Areas1": null, "Titl": "a\"Titl"}, "池諸元データ": {},
             "池形状データ": [{"Hskd": 1, "Askd": null}, {"Hskd": 2, "Askd": 3}]})",
         &fine);
    EXPECT_TRUE(fine.ok()) << fine.message.toStdString();
}

TEST(CaseJson, NotANumberInACellStaysTextForTheChecks)
{
    // nan and inf given as strings are not parsed as numbers, so each cell keeps its text and
    // holds no number.
    const CaseData c = Read(R"({"初期データ": {"Areas1": "nan"}, "池諸元データ": {},
        "池形状データ": [{"Hskd": 10, "Askd": "nan"}, {"Hskd": "inf", "Askd": 5}]})");
    ASSERT_EQ(c.Pond.ShapeCount(), 2);
    EXPECT_FALSE(c.Pond.Askd[0].number.has_value());
    EXPECT_EQ(c.Pond.Askd[0].text, QStringLiteral("nan"));
    EXPECT_FALSE(c.Pond.Hskd[1].number.has_value());
    EXPECT_FALSE(c.Initial.Areas[0].number.has_value());
}

TEST(CaseJson, NullColumnsOfACaseFileAreLeftOutOfItsJsonForm)
{
    // fromJson accepts nulls anywhere, so the input reaches WithoutNullColumns as written.
    const QJsonObject tables = QJsonDocument::fromJson(R"({
        "初期データ": {"QHry": null, "Areas1": null, "Titl": "x"},
        "池形状データ": [{"Hskd": 1, "Askd": null}],
        "降雨強度データ": [{"Ame": null}],
        "外部": null})")
                                   .object();
    // A null column of a one-record table, such as QHry, is dropped, while Areas1 and Askd keep
    // their nulls. The null Ame leaves an empty row object, and the null table 外部 is dropped
    // whole.
    const QJsonObject out = WithoutNullColumns(tables);
    const QJsonObject initial = out.value(QStringLiteral("初期データ")).toObject();
    EXPECT_FALSE(initial.contains(QStringLiteral("QHry")));
    EXPECT_TRUE(initial.value(QStringLiteral("Areas1")).isNull()); // a cell keeps its null
    EXPECT_TRUE(out.value(QStringLiteral("池形状データ"))[0][QStringLiteral("Askd")].isNull());
    EXPECT_TRUE(out.value(QStringLiteral("降雨強度データ"))[0].toObject().isEmpty());
    EXPECT_FALSE(out.contains(QStringLiteral("外部")));
}
