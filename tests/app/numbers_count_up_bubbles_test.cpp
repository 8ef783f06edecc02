// The count-up in bubbles on the whole app: a big number bubble floats up in
// an unseen box; one tap pops it and the bubbles before it are counted up in
// a row, and it flies to the end of the row.
#include <cmath>

#include "app/numbers_second_kit.hpp"
#include "lessons/numbers/count_up_bubbles.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::numbers::CountUpBubbles;

// Scales by ten and measures how far the result lies from a whole number. For -0.3 that is -3 give
// or take rounding error, which the 1e-9 absorbs; for 0.25 it is 2.5, half a unit off, so it
// fails.
bool isTenth(double v) {
    return std::abs(v * 10 - std::round(v * 10)) < 1e-9;
}

TEST(CountUpBubbles, EveryStartDrawsAnUpwardGravityThatOutlivesTheLesson) {
    NumbersKit k;
    auto* l = k.open<CountUpBubbles>(46);
    ASSERT_NE(l, nullptr);
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(k.waitReady());
        // Read anew in each round, because every replay starts the lesson again and may draw
        // another value. Stage y grows downwards, so a negative y pulls the bubble up.
        const lk::Point g = k.app().physics().gravity();
        EXPECT_GE(g.x, -0.3 - 1e-9);
        EXPECT_LE(g.x, 0.3 + 1e-9);
        EXPECT_GE(g.y, -2.0 - 1e-9);
        EXPECT_LE(g.y, -1.0 + 1e-9);
        EXPECT_TRUE(isTenth(g.x) && isTenth(g.y)) << g.x << ", " << g.y;
        // It floats upwards while it waits.
        const double y0 = l->big()->y;
        k.wait(500);
        EXPECT_LT(l->big()->y, y0);
        k.replay();
        k.wait(100);
        // The bubble had floated for 500 ms, so finding it at exactly 400, 340 shows that replay
        // puts it back and that it has not begun to drift 100 ms later.
        EXPECT_NEAR(l->big()->x, 400, 1e-6);
        EXPECT_NEAR(l->big()->y, 340, 1e-6);
    }
    ASSERT_TRUE(k.waitReady());
    // Taken before the page is left. The comparison further down is exact: leaving stops the world
    // and removes its bodies but must not touch the gravity.
    const lk::Point drawn = k.app().physics().gravity();
    k.app().goToScene("script.menu");
    k.wait(1500);
    EXPECT_FALSE(k.app().physics().isRunning());
    EXPECT_EQ(k.app().physics().counts().bodies, 0);
    EXPECT_EQ(k.app().physics().gravity().x, drawn.x);
    EXPECT_EQ(k.app().physics().gravity().y, drawn.y);
}

TEST(CountUpBubbles, ATapPopsTheBubbleAndCountsUpToItInTheRow) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<CountUpBubbles>(46);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 46);
        const int n = l->target();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        ASSERT_EQ(int(l->bubbles().size()), n);
        ASSERT_TRUE(k.waitReady());
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const auto from = k.mark();
        k.tapOn(*l->big());
        EXPECT_TRUE(l->decided());
        // Comes straight after the deciding tap, so a second pop would show as a second N in the
        // list checked next.
        k.tapOn(*l->big());
        EXPECT_EQ(k.said(2, from), std::vector<int>{n});
        // N is said once at the pop and then 1 to N in the row, so the count-up is complete at N +
        // 1 voices. For N = 3 the list is 3, 1, 2, 3; for N = 1 it is 1, 1.
        k.waitUntil([&] { return int(k.said(2, from).size()) > n; });
        std::vector<int> expect{n};
        for (int i = 1; i < n; ++i) expect.push_back(i);
        expect.push_back(n);
        EXPECT_EQ(k.said(2, from), expect);
        EXPECT_GE(k.countHeard("bbn", from), 1);
        EXPECT_FALSE(l->big()->isBody);
        // The last place in a row of N. The big bubble must already stand there when the final N
        // is heard, as nothing waits in between.
        const Point end = CountUpBubbles::rowPlace(n, n);
        EXPECT_NEAR(l->big()->x, end.x, 1e-6);
        EXPECT_NEAR(l->big()->y, end.y, 1e-6);
        if (n == 1) {
            EXPECT_NEAR(end.x, 360, 1e-9);
        }
        expectCleanWin(k, k.sceneOf(46));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

// The row's voices follow N's first voice 600 ms after it ends, and each
// other `gap` ms after the one before ends.
// len[i] is the length of voice i.
void expectCountUpPace(NumbersKit& k, const std::vector<double>& len, std::size_t from,
                       double gap) {
    const int n = int(len.size()) - 1;
    const auto at = k.saidAt(2, from);
    ASSERT_EQ(int(at.size()), n + 1);
    // at holds the start times, with N's first voice at index 0. If that starts at 0 and lasts 500
    // ms, voice 1 is due at 1100.
    double expect = at[0] + len[std::size_t(n)] + 600;
    for (int i = 1; i < n; ++i) {
        EXPECT_NEAR(at[std::size_t(i)], expect, 40) << "voice " << i << " of " << n;
        // Built on the measured start, not the expected one, so small delays do not add up against
        // the 40 ms tolerance. With a gap of 300, a voice 1 heard at 1110 and lasting 400 puts
        // voice 2 at 1810. The loop ends before the closing N, whose time is not checked.
        expect = at[std::size_t(i)] + len[std::size_t(i)] + gap;
    }
}

TEST(CountUpBubbles, TheCountUpKeepsItsPaceByTouchAndByItself) {
    for (bool byTouch : {true, false}) {
        NumbersKit k("linux", 3);
        auto* l = k.open<CountUpBubbles>(46);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(k.waitReady());
        const auto from = k.mark();
        if (byTouch) {
            k.tapOn(*l->big());
        } else {
            // With no touch at all the lesson has to decide by itself within this time. The mark
            // was set before the wait, so voices that start during it are counted too.
            k.wait(30500);
        }
        ASSERT_TRUE(l->decided());
        // The leading 0 makes len[i] the length of number i. The lengths are collected now because
        // the lesson no longer exists after the next wait.
        std::vector<double> len{0};
        for (int i = 1; i <= l->target(); ++i) len.push_back(l->voiceLength(i));
        k.wait(30000);  // the lesson has gone
        expectCountUpPace(k, len, from, byTouch ? 300 : 200);
    }
}

TEST(CountUpBubbles, TheAutoSolveCountsUpByItselfAndCountsNoWin) {
    NumbersKit k("linux", 5);
    auto* l = k.open<CountUpBubbles>(46);
    ASSERT_NE(l, nullptr);
    const auto voices = heldVoices(*l);
    const int n = l->target();
    const auto from = k.mark();
    expectAutoSolveWin(k, k.sceneOf(46));
    // The same N + 1 voices as after a tap: solving by itself skips no number.
    EXPECT_EQ(int(k.said(2, from).size()), n + 1);
    expectLeftClean(k, voices);
}

TEST(CountUpBubbles, OnTheTvTheRemotePopsTheBubble) {
    NumbersKit k("tvos");
    auto* l = k.open<CountUpBubbles>(46);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    k.wait(200);
    EXPECT_EQ(k.focused(), l->big().get());
    k.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(k, k.sceneOf(46));
}

}  // namespace
}  // namespace lumeko::fixtures
