/*
 * Checks gfx::Rect as a half-open box of left, top, right and bottom, where contains takes the
 * left and top edges but not the right and bottom ones. intersected and united are run in both
 * operand orders, so each must give the same result either way. growToInclude is set against
 * united to show that it counts an empty rectangle's corner where united does not. Each test walks
 * a table of cases, so a new edge case is one more row.
 */
#include "gfx/Rect.h"
#include <gtest/gtest.h>

using gfx::Rect;

TEST(RectTest, ContainsIncludesLeftTopAndExcludesRightBottom)
{
    // Spans x 2..4 and y 3..6, so (4,6) is the last point inside and (5,7) is past both exclusive
    // edges.
    const Rect r{2, 3, 5, 7};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {2, 3, true}, {4, 6, true}, {5, 3, false}, {2, 7, false}, {1, 3, false}, {2, 2, false}, {5, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE((Rect{4, 4, 4, 9}).contains(4, 5)) << "a rectangle of width 0 holds no point";
}

TEST(RectTest, IntersectedIsTheOverlapOrAllZeros)
{
    struct Case {
        Rect a, b, expected;
    };
    // A result with no area is expected as all zeros, not as the clipped but inverted box.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},       // one inside the other
        {{-5, -5, 3, 3}, {0, 0, 10, 10}, {0, 0, 3, 3}},     // negative corners
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},    // touching at the exclusive right edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}},    // touching at the exclusive bottom edge
        {{0, 0, 10, 10}, {30, 30, 40, 40}, {0, 0, 0, 0}},   // apart
        {{5, 5, 5, 9}, {0, 0, 10, 10}, {0, 0, 0, 0}},       // an empty operand
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersected(c.a, c.b), c.expected);
        EXPECT_EQ(intersected(c.b, c.a), c.expected);
    }
}

TEST(RectTest, UnitedIgnoresEmptyOperands)
{
    struct Case {
        Rect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 2, 2}, {5, 6, 7, 8}, {0, 0, 7, 8}},
        {{-3, 1, 0, 4}, {1, -2, 2, 2}, {-3, -2, 2, 4}},
        {{0, 0, 2, 2}, {50, 50, 50, 60}, {0, 0, 2, 2}}, // empty with a far corner: not counted
        {{9, 9, 3, 3}, {1, 1, 4, 4}, {1, 1, 4, 4}},     // inverted counts as empty
        {{9, 9, 9, 9}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(united(c.a, c.b), c.expected);
        EXPECT_EQ(united(c.b, c.a), c.expected);
    }
}

TEST(RectTest, GrowToIncludeCountsAnEmptyRectanglesCorner)
{
    Rect r{0, 0, 2, 2};
    // The empty rectangle's corner (50,60) still pushes right and bottom out, unlike united above,
    // which keeps {0,0,2,2}.
    r.growToInclude({50, 50, 50, 60});
    EXPECT_EQ(r, (Rect{0, 0, 50, 60}));
}

TEST(RectTest, SizeHelpers)
{
    // fromSize takes width and height, so the right edge is 3+5=8 and the bottom is 4+6=10.
    EXPECT_EQ(Rect::fromSize(3, 4, 5, 6), (Rect{3, 4, 8, 10}));
    EXPECT_EQ((Rect{1, 2, 3, 4}).translated(-1, 5), (Rect{0, 7, 2, 9}));
    // inflated(2) moves every edge outward by 2, so the width grows from 2 to 6.
    EXPECT_EQ((Rect{1, 2, 3, 4}).inflated(2), (Rect{-1, 0, 5, 6}));
    EXPECT_TRUE((Rect{3, 0, 3, 5}).isEmpty());
    EXPECT_TRUE((Rect{0, 5, 3, 4}).isEmpty());
    EXPECT_FALSE((Rect{0, 0, 1, 1}).isEmpty());
}
