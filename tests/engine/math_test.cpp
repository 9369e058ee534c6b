/*
 * Compares rectangles and affine transforms with results worked out by hand. Together the cases
 * pin down the conventions other code builds on: edges count as inside, y points up, positive
 * angles turn clockwise, and the right-hand factor of a product acts first.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(Rect, EdgesAreInsideAndNanIsNot) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains({10, 20}));
    // The far corner is (10 + 30, 20 + 40) = (40, 60).
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.01f, 60}));
    EXPECT_FALSE(r.contains({9.99f, 30}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a test written as "not outside" would let it in.
    EXPECT_FALSE(r.contains({nan, 30}));
    EXPECT_FALSE(r.contains({20, nan}));
}

TEST(Rect, TouchingRectanglesIntersect) {
    const Rect r(0, 0, 10, 10);
    // These share only the corner (10, 10); the next one ends at x = -5 + 5 = 0.
    EXPECT_TRUE(r.intersects(Rect(10, 10, 5, 5)));
    EXPECT_TRUE(r.intersects(Rect(-5, 3, 5, 1)));
    EXPECT_FALSE(r.intersects(Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(r.intersects(Rect(0, -6, 5, 5)));
}

TEST(Affine, RotationIsClockwiseWithYUp) {
    const Vec2 p = Affine::rotation(90).apply(Vec2{1, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

TEST(Affine, ProductAppliesInnerFirstAndInverseUndoesIt) {
    // (1, 1) is scaled to (2, 3), then moved to (7, 10). The other order would give (12, 24).
    const Affine m = Affine::translation(5, 7) * Affine::scaling(2, 3);
    const Vec2 p = m.apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);

    const Affine r = Affine::translation(-3, 4) * Affine::rotation(33) * Affine::scaling(2, 0.5f);
    const Vec2 back = r.inverse().apply(r.apply(Vec2{12, -7}));
    EXPECT_NEAR(back.x, 12.0f, 1e-4f);
    EXPECT_NEAR(back.y, -7.0f, 1e-4f);
}

TEST(Affine, ZeroScaleIsSingular) {
    EXPECT_TRUE(Affine::scaling(0, 1).is_singular());
    EXPECT_TRUE((Affine::rotation(30) * Affine::scaling(1, 0)).is_singular());
    EXPECT_FALSE(Affine::scaling(0.01f, 1).is_singular());
}

TEST(Affine, RectBoxOfARotatedSquare) {
    // The width is the diagonal, 10 * sqrt(2). Turning clockwise takes (10, 0) below the x axis
    // and (0, 10) to (7.071, 7.071), the highest corner.
    const Rect b = Affine::rotation(45).apply(Rect(0, 0, 10, 10));
    EXPECT_NEAR(b.size.width, 14.142f, 1e-3f);
    EXPECT_NEAR(b.size.height, 14.142f, 1e-3f);
    EXPECT_NEAR(b.min_x(), 0.0f, 1e-4f);
    EXPECT_NEAR(b.max_y(), 7.071f, 1e-3f);
}
