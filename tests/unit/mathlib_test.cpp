/*
 * Checks the angle, rotation, length and point helpers against results that can be worked out by
 * hand. The tests share no state. Computed coordinates and angles are mostly compared within a
 * small tolerance, because trigonometry and division round.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/lib/mathlib.hpp"

namespace {

using lumeko::MathLib;
using lumeko::Point;

TEST(MathLib, DirectionsOnTheStage) {
    struct Case {
        Point to;
        double degrees;
    };
    // y grows downward: 90 points down, -90 up.
    const Case cases[] = {{{10, 0}, 0},    {{0, 10}, 90},  {{-10, 0}, 180},
                          {{0, -10}, -90}, {{10, 10}, 45}, {{0, 0}, 0}};
    for (const auto& c : cases) EXPECT_NEAR(MathLib::angleOf({0, 0}, c.to), c.degrees, 1e-9);
}

TEST(MathLib, RotationTurnsClockwiseOnTheStage) {
    Point p = MathLib::rotateAboutPoint({10, 0}, {0, 0}, 90);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    // The point lies 10 right of the centre; a quarter turn back puts it 10 above, at y = 50 - 10.
    p = MathLib::rotateAboutPoint({110, 50}, {100, 50}, -90);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 40, 1e-9);
}

TEST(MathLib, LengthExtrudeAndAngleAt) {
    EXPECT_DOUBLE_EQ(MathLib::lengthOf({0, 0}, {3, 4}), 5);
    // The direction is (0.6, 0.8), so length 10 ends at (6, 8).
    const Point e = MathLib::extrudeToLen({0, 0}, {3, 4}, 10);
    EXPECT_NEAR(e.x, 6, 1e-9);
    EXPECT_NEAR(e.y, 8, 1e-9);
    EXPECT_NEAR(MathLib::angleAt({0, 0}, {10, 0}, {0, 10}), 90, 1e-9);
    EXPECT_NEAR(MathLib::angleAt({0, 0}, {10, 0}, {-10, 0}), 180, 1e-9);
    EXPECT_NEAR(MathLib::angleAt({0, 0}, {10, 0}, {20, 0}), 0, 1e-9);
    EXPECT_NEAR(MathLib::getDegrees(MathLib::pi()), 180, 1e-12);
}

// Two equal points have no direction, so callers must expect NaN.
TEST(MathLib, DegenerateInputGivesNotANumberNotACrash) {
    const Point e = MathLib::extrudeToLen({5, 5}, {5, 5}, 10);
    EXPECT_TRUE(std::isnan(e.x));
    EXPECT_TRUE(std::isnan(MathLib::angleAt({0, 0}, {0, 0}, {1, 1})));
}

TEST(MathLib, PointIsAlsoAPair) {
    Point p{3, 4};
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 4);
    p[1] = 7;
    EXPECT_EQ(p.y, 7);
}

}  // namespace
