// The result table that upstream cases are read from, and the case header.
#include "app/case/casedatabase.h"
#include "app/case/resulttable.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

// The test takes one case file through its result table: no table before any calculation, a table
// written and read back, a shorter write that replaces it, and a discard that clears both the rows
// and the header's calculation time.
TEST(ResultTable, WrittenReadAndDiscarded)
{
    QTemporaryDir dir;
    // Pointing XDG_CONFIG_HOME into the temporary folder keeps any settings the code touches out
    // of the user's own configuration.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString p = dir.filePath(QStringLiteral("up.skd"));
    ASSERT_TRUE(CreateCaseFile(p));
    {
        // The database is opened inside its own block so that it goes out of scope before the file
        // is read again by path.
        db::Database d;
        ASSERT_EQ(OpenCaseDatabase(d, p, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
        ASSERT_TRUE(WriteTables(
            d, QJsonObject{{tables::Initial, QJsonObject{{"Titl", "上流池"}, {"Qpch", 10}}}}));
    }
    EXPECT_FALSE(ReadResultTable(p).has_value()); // never calculated

    const QList<double> qout{0.01, 0.1487123456789012, 0.05, 0.0};
    // Only the first three outflows are written, with 10 as the step, so row 1 is expected to
    // carry the second outflow at time 20, two steps of 10.
    ASSERT_TRUE(WriteResults(p, 10, qout, 3));
    const auto rows = ReadResultTable(p);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ((*rows)[1].tim, 20.0);
    // Exact equality shows that the full double precision survives the table, with no rounding on
    // the way.
    EXPECT_EQ((*rows)[1].QO, 0.1487123456789012);

    CaseHeader h = ReadCaseHeader(p);
    EXPECT_TRUE(h.ok);
    EXPECT_EQ(h.title, QStringLiteral("上流池"));
    EXPECT_EQ(h.tc, 10.0);
    // lastCalc is only checked against a lower bound, not an exact value.
    EXPECT_GT(h.lastCalc, 40000.0);

    // a shorter calculation replaces the whole table
    ASSERT_TRUE(WriteResults(p, 10, qout, 1));
    EXPECT_EQ(ReadResultTable(p)->size(), 1);

    ASSERT_TRUE(DiscardResults(p));
    EXPECT_FALSE(ReadResultTable(p).has_value());
    // Discarding also resets the header's last-calculation value to 0.
    EXPECT_EQ(ReadCaseHeader(p).lastCalc, 0.0);
    EXPECT_FALSE(ReadCaseHeader(dir.filePath(QStringLiteral("missing.skd"))).ok);
}

TEST(ResultTable, AnUnreadableValueFailsTheTable)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString p = dir.filePath(QStringLiteral("bad.skd"));
    ASSERT_TRUE(CreateCaseFile(p));
    db::Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
    // The table is made by hand with text in a DOUBLE column, so a single unreadable value must
    // fail the whole read instead of giving partial rows.
    ASSERT_TRUE(d.exec(QStringLiteral("CREATE TABLE 計算結果 (tim DOUBLE, QO DOUBLE)")));
    ASSERT_TRUE(d.exec(QStringLiteral("INSERT INTO 計算結果 VALUES (10, 'x')")));
    d.close();
    EXPECT_FALSE(ReadResultTable(p).has_value());
}
