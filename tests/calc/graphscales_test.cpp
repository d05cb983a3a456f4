// The rounding of one graph axis (the whole automatic scaling is checked on routed cases in
// routing_test.cpp).
#include "app/calc/graphscales.h"

#include <gtest/gtest.h>

using namespace ruziv;

TEST(GraphScales, NiceScale)
{
    struct Row {
        int mode;
        double v, interval, count, maximum;
    } rows[] = {
        {0, 0, 0.5, 5, 2.5},   {0, 1e-14, 0.5, 5, 2.5}, {0, -3, 0.5, 5, 2.5},
        {0, 2.5, 0.5, 5, 2.5}, {0, 0.87, 0.2, 5, 1.0},  {0, 100, 20, 5, 100},
        {1, 7.3, 2, 5, 10},    {1, 1.5, 0.5, 4, 2},     {1, 0, 1, 3, 3},
        {1, 480, 100, 6, 600},
    };
    for (const Row &r : rows) {
        const NiceScaleResult s = NiceScale(r.mode, r.v);
        EXPECT_DOUBLE_EQ(s.interval, r.interval) << r.mode << " " << r.v;
        EXPECT_DOUBLE_EQ(s.count, r.count) << r.mode << " " << r.v;
        EXPECT_DOUBLE_EQ(s.maximum, r.maximum) << r.mode << " " << r.v;
    }
}
