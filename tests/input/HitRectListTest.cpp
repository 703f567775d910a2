/*
 * Checks hit testing against a list of rectangles given as position and size. A hit returns the
 * index in order of adding, with empty rectangles counted, and a miss returns -1. Edges belong to
 * no rectangle, and where several overlap the lowest index wins.
 */
#include "input/HitRectList.h"

#include <gtest/gtest.h>

namespace {

struct Probe {
    int x, y;
    int hit;
};

TEST(HitRectList, EveryEdgeIsExclusive) {
    HitRectList rects;
    rects.Add(10, 20, 30, 40);  // x 10..40, y 20..60
    const Probe probes[] = {
        {11, 21, 0},  {39, 59, 0},  {25, 40, 0},                               // inside
        {10, 30, -1}, {40, 30, -1}, {25, 20, -1}, {25, 60, -1},                // on an edge
        {10, 20, -1}, {40, 60, -1}, {9, 30, -1},  {41, 30, -1}, {25, 61, -1},  // corners, outside
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(rects.HitTest(p.x, p.y), p.hit) << p.x << ", " << p.y;
    }
}

TEST(HitRectList, EmptyRectanglesNeverHitAndTheFirstAddedWins) {
    HitRectList rects;
    rects.Add(0, 0, 0, 100);
    rects.Add(0, 0, 100, 0);
    rects.Add(0, 0, 1, 1);  // no pixel lies strictly inside
    rects.Add(50, 50, 100, 100);
    rects.Add(0, 0, 200, 200);
    EXPECT_EQ(rects.HitTest(0, 50), -1);
    EXPECT_EQ(rects.HitTest(50, 0), -1);
    EXPECT_EQ(rects.HitTest(60, 60), 3);
    EXPECT_EQ(rects.HitTest(20, 20), 4);
    rects.Clear();
    EXPECT_EQ(rects.Count(), 0);
    EXPECT_EQ(rects.HitTest(60, 60), -1);
}

TEST(HitRectList, ExtremeSizesDoNotWrap) {
    HitRectList rects;
    // The right edge, 2147485000, exceeds the 32-bit maximum of 2147483647; if it wrapped to a
    // negative number, the first point would miss.
    rects.Add(2147483000, 0, 2000, 10);
    EXPECT_EQ(rects.HitTest(2147483600, 5), 0);
    EXPECT_EQ(rects.HitTest(-5, 5), -1);
}

}  // namespace
