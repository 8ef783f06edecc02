// The point-to-point drawing lessons on the whole app: the child draws the
// shape from dot to dot (learn16), or watches the pencil draw it (learn37).
#include "app/shapes_first_kit.hpp"
#include "lessons/shapes_colors/dot_to_dot.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::DotToDot;

// Points are numbered from 1, as in count() and pulsing(), while arr counts from 0. So i must be
// at least 1: an i of 0 would wrap to a huge index in the unsigned cast.
lk::Bounds pointBox(DotToDot& l, int i) {
    return l.shape()->arr[std::size_t(i - 1)]->contentBounds();
}

// Waits until the lesson waits at point 1 (the reveal is over).
void waitDrawable(ShapesKit& k, DotToDot& l) {
    // While isTouch is true, input is shut. The loop polls every 50 ms for at most 200 rounds, 10
    // s of app time, and returns without failing when they run out, so a reveal that hangs shows
    // up only in the checks after the call.
    for (int i = 0; i < 200 && (k.g().isTouch || l.shape()->arr[0]->alpha < 1); ++i) k.wait(50);
}

// A drag from the current point through the given points (1-based).
void dragThrough(ShapesKit& k, DotToDot& l, int from, const std::vector<int>& to,
                 bool lift = true) {
    auto& in = k.h.engine().input();
    lk::Bounds a = pointBox(l, from);
    double x = a.centerX(), y = a.centerY();
    in.touch(lk::TouchPhase::Began, x, y);
    for (int t : to) {
        const lk::Bounds b = pointBox(l, t);
        // Six equal steps per segment: from x = 100 to x = 160 the finger reports 110, 120 and so
        // on up to 160, so the last move lands exactly on the point's centre.
        for (int s = 1; s <= 6; ++s) {
            in.touch(lk::TouchPhase::Moved, x + (b.centerX() - x) * s / 6,
                     y + (b.centerY() - y) * s / 6);
            // Lets the app run between two moves, so the lesson sees a finger travelling instead
            // of one jump.
            k.wait(33);
        }
        // The next segment starts where the finger is now; the touch stays down across all the
        // points.
        x = b.centerX();
        y = b.centerY();
    }
    // With lift false the touch is left open, and the caller has to end it.
    if (lift) in.touch(lk::TouchPhase::Ended, x, y);
}

TEST(DotToDot, TheChildDrawsTheWholeOutlineToACountedWin) {
    // Each seed boots a fresh app and may draw another shape, so the expectations below follow
    // shapeName() instead of one fixed shape.
    for (std::uint32_t seed : {1u, 2u, 5u, 9u}) {
        ShapesKit k("linux", seed);
        auto* l = k.enter<DotToDot>(16);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(k.lastCaption(), "Draw the shape from dot to dot");
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/draw_the_shape_from_dot_to_dot.mp3"));
        // A shape name outside this table makes at() throw, which fails the test.
        const std::map<std::string, int> points = {
            {"rectangle", 4}, {"square", 4}, {"triangle", 3}, {"circle", 6}};
        EXPECT_EQ(l->len(), points.at(l->shapeName())) << l->shapeName();
        waitDrawable(k, *l);
        ASSERT_FALSE(k.g().isTouch);
        EXPECT_TRUE(l->pulsing(1));
        for (int i = 2; i <= l->len(); ++i)
            EXPECT_EQ(l->shape()->arr[std::size_t(i - 1)]->alpha, 0);
        // Let go half-way to point 2: only that segment's dots go; input is
        // shut while the target fades.
        {
            // Touches are sent by hand here because dragThrough always ends on a point's centre,
            // and this drag must stop between two.
            auto& in = k.h.engine().input();
            const lk::Bounds a = pointBox(*l, 1), b = pointBox(*l, 2);
            in.touch(lk::TouchPhase::Began, a.centerX(), a.centerY());
            in.touch(lk::TouchPhase::Moved, (a.centerX() + b.centerX()) / 2,
                     (a.centerY() + b.centerY()) / 2);
            // One move event has laid one dot.
            EXPECT_EQ(l->childDots(), 1u);
            in.touch(lk::TouchPhase::Ended, (a.centerX() + b.centerX()) / 2,
                     (a.centerY() + b.centerY()) / 2);
            EXPECT_EQ(l->childDots(), 0u);
            EXPECT_TRUE(k.g().isTouch);
            k.wait(400);
            EXPECT_FALSE(k.g().isTouch);
            // count() is the point the next drag must start from: an unfinished segment leaves it
            // at 1, reaching point 2 makes it 2.
            EXPECT_EQ(l->count(), 1);
        }
        // To point 2 and let go there: the next drag starts from point 2.
        dragThrough(k, *l, 1, {2});
        EXPECT_EQ(l->count(), 2);
        k.wait(400);
        // Read before the closing drag, so that the win it brings is the only one that can raise
        // the number.
        const int wins = k.g().countWin;
        std::vector<int> rest;
        // The outline is closed by coming back to point 1: a triangle gives {3, 1}, a circle {3,
        // 4, 5, 6, 1}.
        for (int i = 3; i <= l->len(); ++i) rest.push_back(i);
        rest.push_back(1);
        const auto from = k.mark();
        dragThrough(k, *l, 2, rest);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(12, from), "ting.mp3"));
        // Closing the outline resets the count to 0 and shuts input before the lesson's own
        // drawing starts.
        EXPECT_EQ(l->count(), 0);
        EXPECT_TRUE(k.g().isTouch);
        k.wait(1000);
        EXPECT_TRUE(l->decided());
        EXPECT_TRUE(l->drawing());
        EXPECT_EQ(l->childDots(), 0u);
        ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(16), 30000)) << l->shapeName();
        EXPECT_EQ(k.g().countWin, wins + 1);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(2, from), "shape/" + l->shapeName() + ".mp3"));
        k.expectClean();
    }
}

TEST(DotToDot, ReplayMidDrawingStartsAgainAndTheAutoSolveDrawsWithoutCounting) {
    ShapesKit k;
    auto* l = k.enter<DotToDot>(16);
    ASSERT_NE(l, nullptr);
    waitDrawable(k, *l);
    // Ends on point 2, so the finished segment keeps its dots, unlike a release half-way; Replay
    // then has something to clear.
    dragThrough(k, *l, 1, {2});
    k.wait(400);
    ASSERT_GT(l->childDots(), 0u);
    k.replay();
    EXPECT_EQ(l->childDots(), 0u);
    EXPECT_EQ(l->count(), 1);
    waitDrawable(k, *l);
    // Point 1 has one handler: one click for one touch.
    const auto from = k.mark();
    const lk::Bounds a = pointBox(*l, 1);
    k.h.engine().input().touch(lk::TouchPhase::Began, a.centerX(), a.centerY());
    // A handler registered a second time by Replay would give two sounds on channel 32 here.
    EXPECT_EQ(k.sounds(32, from).size(), 1u);
    k.h.engine().input().touch(lk::TouchPhase::Ended, a.centerX(), a.centerY());
    k.wait(400);
    const int wins = k.g().countWin;
    // With the 400 ms above, this makes 30.9 s without a touch, just past the 30 s of idleness
    // that start the auto-solve.
    k.wait(30500);
    EXPECT_TRUE(l->decided());
    EXPECT_TRUE(l->drawing());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(16), 30000));
    EXPECT_EQ(k.g().countWin, wins);
    k.expectClean();
}

TEST(DotToDot, OnTheTvTheRemoteDrawsPointByPoint) {
    ShapesKit k("tvos");
    auto* l = k.enter<DotToDot>(16);
    ASSERT_NE(l, nullptr);
    waitDrawable(k, *l);
    k.wait(200);
    ASSERT_TRUE(k.pc().hasList());
    EXPECT_EQ(k.pc().focused(), l->shape()->arr[0]);
    const int wins = k.g().countWin;
    // button() itself waits 100 ms, so a round takes 600 ms and the loop gives up after 12 s, well
    // before the idle auto-solve could decide the lesson in the remote's place.
    for (int i = 0; i < 20 && !l->decided(); ++i) {
        k.button("select");
        k.wait(500);
    }
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(16), 30000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

TEST(DotToDot, TheDemonstrationTakesNoTouchAndItsWinCounts) {
    ShapesKit k;
    auto* l = k.enter<DotToDot>(37);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(k.lastCaption(), "Watch the pencil draw the shape");
    EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/watch_the_pencil_draw_the_shape.mp3"));
    const int wins = k.g().countWin;
    k.wait(700);
    // Touches on a shown point do nothing; a resume restarts nothing.
    const lk::Bounds a = pointBox(*l, 1);
    const auto from = k.mark();
    k.h.tap(a.centerX(), a.centerY());
    EXPECT_TRUE(k.sounds(32, from).empty());
    EXPECT_EQ(l->childDots(), 0u);
    k.h.app().onSuspend();
    k.h.app().onResume();
    k.wait(300);
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(37), 40000));
    EXPECT_TRUE(l->drawing());
    // Watching to the end counts as a win, whereas the auto-solve of learn16 leaves countWin
    // alone.
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

}  // namespace
}  // namespace lumeko::fixtures
