// The JSON writer: a run of numbers written at once is written as one by one; a writer that hands
// its text over in pieces writes exactly what a writer that keeps it whole writes, over many
// pieces, and a piece that cannot be written is reported once and ends the handing over.
#include "app/case/jsonwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace ruziv;

namespace {

// A long document: numbers of every kind (shortest forms, non-finite as null), escaped texts.
void WriteLong(JsonWriter &w)
{
    w.beginObject();
    w.key(QStringLiteral("series"));
    w.beginArray();
    for (int i = 0; i < 20000; ++i) {
        if (i % 100 == 0)
            w.newline();
        w.value(i % 7 == 0 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(double(i)));
    }
    w.endArray();
    w.key(QStringLiteral("名前"));
    w.value(QStringLiteral("池 \"A\"\\\n"));
    w.key(QStringLiteral("count"));
    w.value(20000);
    w.key(QStringLiteral("done"));
    w.boolean(true);
    w.endObject();
}

} // namespace

TEST(JsonWriter, ARunOfNumbersIsWrittenAsOneByOne)
{
    const double run[] = {
        0, -0.0, 0.1, 1e-5, -2.5e300, std::numeric_limits<double>::infinity(), 1.0 / 3};
    JsonWriter one, all;
    for (JsonWriter *w : {&one, &all}) {
        w->beginArray();
        w->value(7);
    }
    for (const double v : run)
        one.value(v);
    all.values(run, std::size(run));
    for (JsonWriter *w : {&one, &all})
        w->endArray();
    const QByteArray expected = one.document();
    EXPECT_EQ(expected, "[7,0,-0,0.1,1e-05,-2.5e+300,null,0.3333333333333333]\n");
    EXPECT_EQ(all.document(), expected);
}

TEST(JsonWriter, PiecesAddUpToTheWholeText)
{
    JsonWriter whole;
    WriteLong(whole);
    const QByteArray expected = whole.document();
    ASSERT_GT(expected.size(), 100000);
    EXPECT_TRUE(expected.contains("null,"));
    EXPECT_TRUE(expected.contains(R"("池 \"A\"\\\u000a")"));
    EXPECT_TRUE(expected.endsWith("}\n"));

    QByteArray joined;
    int pieces = 0;
    JsonWriter streamed([&](const char *data, qsizetype size) {
        joined.append(data, size);
        ++pieces;
        return true;
    });
    WriteLong(streamed);
    EXPECT_TRUE(streamed.finish());
    EXPECT_EQ(joined, expected);
    EXPECT_GT(pieces, 5);
}

TEST(JsonWriter, APieceThatCannotBeWrittenEndsTheHandingOver)
{
    int calls = 0;
    JsonWriter w([&](const char *, qsizetype) {
        ++calls;
        return calls < 2; // the second piece fails
    });
    WriteLong(w);
    EXPECT_FALSE(w.finish());
    EXPECT_EQ(calls, 2);
}
