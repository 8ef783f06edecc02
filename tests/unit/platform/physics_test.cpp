/*
 * Steps a physics world against display objects and checks the link both ways: a step moves the
 * object with its body, and a change to the object moves the body. The fixture holds one root
 * group and one world; the tests set gravity, add bodies to objects, run whole frames and compare
 * positions. Lengths are in points with y growing downwards, so negative vertical gravity lifts.
 * Thirty frames make a second and 30 points a metre, which is where the expected numbers come
 * from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/shapes.hpp"
#include "platform/motion/clock.hpp"
#include "platform/physics/physics.hpp"

namespace {

using lk::BodyOptions;
using lk::BodyShape;
using lk::BodyType;

class PhysicsTest : public ::testing::Test {
  protected:
    std::shared_ptr<lk::Circle> ball(double x, double y, double r = 20) {
        auto c = lk::Circle::create(x, y, r);
        root->insert(c);
        return c;
    }
    std::shared_ptr<lk::Rect> box(double x, double y, double w, double h) {
        auto r = lk::Rect::create(x, y, w, h);
        r->alpha = 0;  // the walls of a lesson box are invisible; their bodies count
        root->insert(r);
        return r;
    }
    // Uses a fixed frame time, not the real clock, so results do not depend on the machine's
    // speed.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.update(lk::Clock::kFrameMs);
    }

    // Declared before the world and so destroyed after it: the world is torn down while root still
    // exists.
    lk::GroupPtr root = lk::Group::create();
    lk::Physics world;
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndItsObjectFollows) {
    world.setGravity(0, 9.8);
    world.start();
    auto b = ball(400, 100);
    ASSERT_TRUE(world.addBody(*b, {.shape = BodyShape::Circle}));
    frames(30);  // one second
    // s = g t^2 / 2 = 4.9 m = 147 points (the integrator runs a little ahead).
    EXPECT_NEAR(b->y - 100, 147, 6);
    EXPECT_DOUBLE_EQ(b->x, 400);
    // After one second the speed is 9.8 m/s, or 294 points per second.
    EXPECT_NEAR(world.linearVelocity(*b).y, 9.8 * 30, 1);
}

// Two seconds of pull give 1.9 * 4 / 2 = 3.8 m, 114 points up, and 0.3 * 4 / 2 = 0.6 m, 18 points
// left. The bounds are loose around both; the ratio is the tight check.
TEST_F(PhysicsTest, StartUpGravityPullsUpAndALittleLeft) {
    world.setGravity(-0.3, -1.9);
    world.start();
    auto b = ball(400, 300, 80);
    world.addBody(*b, {.shape = BodyShape::Circle, .friction = 0.2, .bounce = 0.7});
    frames(60);
    EXPECT_LT(b->y, 300 - 50);
    EXPECT_LT(b->x, 400 - 5);
    EXPECT_GT(b->x, 400 - 30);
    // Rising much faster than drifting, in the ratio of the two pulls.
    EXPECT_NEAR((400 - b->x) / (300 - b->y), 0.3 / 1.9, 0.01);
}

TEST_F(PhysicsTest, PauseHoldsAndStopTakesEveryBodyOffButKeepsGravity) {
    world.setGravity(0.3, -1.5);
    auto b = ball(400, 300);
    world.addBody(*b, {.shape = BodyShape::Circle});
    frames(10);  // not started: nothing moves
    EXPECT_DOUBLE_EQ(b->y, 300);
    world.start();
    frames(10);
    const double moved = b->y;
    EXPECT_LT(moved, 300);
    world.pause();
    frames(10);
    EXPECT_DOUBLE_EQ(b->y, moved);
    EXPECT_TRUE(world.hasBody(*b));
    world.stop();
    EXPECT_FALSE(world.hasBody(*b));
    EXPECT_EQ(world.counts().bodies, 0);
    EXPECT_DOUBLE_EQ(b->y, moved);  // the object stays where it was
    EXPECT_DOUBLE_EQ(world.gravity().x, 0.3);
    EXPECT_DOUBLE_EQ(world.gravity().y, -1.5);
    EXPECT_FALSE(world.isRunning());
}

TEST_F(PhysicsTest, StaticWallsHoldBodiesAndABounceAboveOneAddsSpeed) {
    world.setGravity(0, 9.8);
    world.start();
    // A floor whose top is at y 400, like a lesson box (invisible, still solid).
    auto floor = box(400, 425, 800, 50);
    world.addBody(*floor, {.type = BodyType::Static, .friction = 0.2, .bounce = 0});
    auto resting = ball(200, 300, 20);
    world.addBody(*resting, {.shape = BodyShape::Circle, .bounce = 0});
    frames(90);
    // The floor's top at 400 less the radius of 20. Both bounces are 0, so the ball has come to
    // rest by now.
    EXPECT_NEAR(resting->y, 380, 1.5);
    EXPECT_DOUBLE_EQ(floor->y, 425);  // static bodies never move

    // A bumper with bounce 1.3: the ball leaves faster than it came.
    auto bumper = lk::Circle::create(600, 400, 40);
    root->insert(bumper);
    // The bumper's top is at 360, so the ball touches with its centre at 340, after falling 140
    // points, at roughly 287 points per second. The ball's own bounce of 0.3 must not hold back
    // the bumper's 1.3.
    world.addBody(*bumper, {.type = BodyType::Static, .shape = BodyShape::Circle, .bounce = 1.3});
    auto drop = ball(600, 200, 20);
    world.addBody(*drop, {.shape = BodyShape::Circle, .bounce = 0.3});
    double impact = 0, rebound = 0;
    for (int i = 0; i < 60; ++i) {
        const double vy = world.linearVelocity(*drop).y;
        // Read before each step and frozen at the first rebound, so impact ends as the last
        // falling speed before the hit and a later fall cannot overwrite it.
        if (rebound == 0 && vy > 0) impact = vy;
        frames(1);
        if (world.linearVelocity(*drop).y < 0)
            rebound = std::max(rebound, -world.linearVelocity(*drop).y);
    }
    ASSERT_GT(impact, 100);
    EXPECT_GT(rebound, impact * 1.1);
}

TEST_F(PhysicsTest, RemovingABodyOrItsObjectIsClean) {
    world.setGravity(0, 9.8);
    world.start();
    auto a = ball(100, 100);
    auto group = lk::Group::create();
    root->insert(group);
    auto inner = lk::Circle::create(300, 100, 10);
    group->insert(inner);
    world.addBody(*a, {.shape = BodyShape::Circle});
    world.addBody(*inner, {.shape = BodyShape::Circle});
    EXPECT_EQ(world.counts().bodies, 2);

    frames(5);
    EXPECT_TRUE(world.removeBody(*a));
    EXPECT_FALSE(world.removeBody(*a));
    const double y = a->y;
    frames(5);
    EXPECT_DOUBLE_EQ(a->y, y);  // hangs where it was

    group->removeSelf();  // an ancestor's removal takes the body too
    EXPECT_EQ(world.counts().bodies, 0);
    frames(5);

    // A body on an object the app then drops entirely.
    {
        auto tmp = lk::Circle::create(10, 10, 5);
        world.addBody(*tmp, {.shape = BodyShape::Circle});
        EXPECT_EQ(world.counts().bodies, 1);
    }
    // The scope freed the only shared pointer, so the world neither keeps an object alive nor
    // holds on to the body of a dead one.
    EXPECT_EQ(world.counts().bodies, 0);
}

TEST_F(PhysicsTest, MovingTheObjectByHandMovesItsBody) {
    world.setGravity(0, 0);
    world.start();
    auto b = ball(100, 100);
    world.addBody(*b, {.shape = BodyShape::Circle});
    world.setLinearVelocity(*b, 30, 0);
    frames(30);
    EXPECT_NEAR(b->x, 130, 0.5);
    // Only the position is changed; the velocity of 30 points per second must survive, so another
    // second ends at 430.
    b->x = 400;
    b->y = 340;
    frames(30);
    EXPECT_NEAR(b->x, 430, 0.5);
    EXPECT_NEAR(b->y, 340, 1e-6);
}

TEST_F(PhysicsTest, SameStartSameRun) {
    // Builds its own group and world, so the second run inherits nothing from the first and the
    // results can be compared without a tolerance.
    auto run = [] {
        lk::GroupPtr g = lk::Group::create();
        lk::Physics w;
        w.setGravity(-0.3, -1.9);
        w.start();
        std::vector<std::shared_ptr<lk::Circle>> balls;
        for (int i = 0; i < 3; ++i) {
            auto c = lk::Circle::create(280 + 180 * i, 250 + i * 0.35, 80);
            g->insert(c);
            w.addBody(*c, {.shape = BodyShape::Circle, .bounce = 0.7});
            balls.push_back(c);
        }
        auto ceiling = lk::Rect::create(400, 30, 800, 50);
        g->insert(ceiling);
        w.addBody(*ceiling, {.type = BodyType::Static, .bounce = 0.5});
        // Ten seconds is long enough to include contacts: the first ball's top starts at 170 and
        // the ceiling's underside is at 55, about two seconds of climb.
        for (int i = 0; i < 300; ++i) w.update(lk::Clock::kFrameMs);
        std::vector<double> out;
        for (auto& c : balls) {
            out.push_back(c->x);
            out.push_back(c->y);
            out.push_back(c->rotation);
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, ShapesTakeTheObjectsScaledSizeAndBadShapesAreRefused) {
    world.setGravity(0, 9.8);
    world.start();
    auto floor = box(400, 425, 400, 50);
    // Set before addBody, which reads the scaled size. Unscaled, the floor would span x 200 to 600
    // and miss both the ball at 750 and the triangle at 100.
    floor->xScale = 2;  // 800 wide once scaled
    world.addBody(*floor, {.type = BodyType::Static});
    auto far = ball(750, 300, 10);  // beyond the unscaled floor's end
    world.addBody(*far, {.shape = BodyShape::Circle, .bounce = 0});
    auto tri = lk::Circle::create(100, 300, 1);
    root->insert(tri);
    // The vertices replace the circle's own outline: with its radius of 1 it would settle at 399,
    // not 390.
    ASSERT_TRUE(world.addBody(
        *tri,
        {.shape = BodyShape::Polygon, .bounce = 0, .vertices = {{-20, 10}, {20, 10}, {0, -20}}}));
    frames(90);
    EXPECT_NEAR(far->y, 390, 1.5);
    EXPECT_NEAR(tri->y, 390, 1.5);  // lowest vertex 10 below the centre

    auto empty = lk::Group::create();
    root->insert(empty);
    EXPECT_FALSE(world.addBody(*empty, {}));  // no size
    EXPECT_FALSE(
        world.addBody(*empty, {.shape = BodyShape::Polygon, .vertices = {{0, 0}, {1, 1}}}));
    EXPECT_FALSE(world.addBody(
        *empty, {.shape = BodyShape::Polygon, .vertices = {{0, 0}, {10, 10}, {20, 20}}}));  // flat
    // The same object is accepted once it is given a radius, so earlier refusals do not block a
    // valid shape.
    EXPECT_TRUE(world.addBody(*empty, {.shape = BodyShape::Circle, .radius = 5}));
}

}  // namespace
