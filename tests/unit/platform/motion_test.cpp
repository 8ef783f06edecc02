/*
 * Steps lk::Motion by hand and checks when its timers, tweens and frame listeners run and what
 * they leave behind. A Clock supplies the time, and nothing moves until advanceFrame() is called,
 * so the tests need no real waiting. Within a frame timers run first, then tweens, then frame
 * listeners, and several tests depend on that order. The handles returned can pause, resume or
 * cancel an entry and stay usable after it has ended. Easing curves, caught exceptions and the
 * counters are checked as well.
 */
#include "platform/motion/motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace {

using lk::Clock;
using lk::Ease;
using lk::Prop;

// Motion keeps working with the clock it is given, so the clock is declared first and destroyed
// after it. Objects hang under the root because leaving the tree is what several tests use to end
// their timers and tweens.
class MotionTest : public ::testing::Test {
  protected:
    Clock clock;
    lk::Motion motion{clock};

    // Without an argument a step is one frame of Clock::kFrameMs, a thirtieth of a second: 3
    // frames make 100 ms and 30 make a second. Tests that need other steps pass milliseconds to
    // advanceFrame() themselves.
    void frames(int n) {
        for (int i = 0; i < n; ++i) motion.advanceFrame();
    }
    std::shared_ptr<lk::Group> object() {
        auto g = std::make_shared<lk::Group>();
        root->insert(g);
        return g;
    }
    std::shared_ptr<lk::Group> root = std::make_shared<lk::Group>();
};

// --- timers -------------------------------------------------------------------

TEST_F(MotionTest, TimerFiresOnTheFirstFrameBoundaryAtOrAfterItsDelay) {
    struct Case {
        double delay;
        int frameOfFiring;  // 1-based frame index
    };
    // Frames end at 33.3, 66.7, 100 ms and so on. A delay of 33 is due by the first, 34 has to
    // wait for the second, and 101 just misses the third. The 100 case needs three frames to count
    // as a full 100 ms despite rounding.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{33, 1}, Case{34, 2}, Case{100, 3}, Case{101, 4},
                   Case{1000, 30}}) {
        Clock clk;
        lk::Motion m(clk);
        int firedAt = 0;
        m.after(c.delay, [&] { firedAt = int(clk.frame()); });
        // Frames are numbered from 1, so 0 can stand for "not fired yet". The limit of 40 leaves
        // room for the longest case, 1000 ms at frame 30.
        for (int i = 0; i < 40 && firedAt == 0; ++i) m.advanceFrame();
        EXPECT_EQ(firedAt, c.frameOfFiring) << "delay " << c.delay;
    }
}

TEST_F(MotionTest, RepeatingTimerFiresAtMostOncePerFrame) {
    std::vector<int> counts;
    // A 10 ms timer is due about three times in each 33 ms frame, but the missed turns are not
    // made up: the count rises by one per frame and the timer is gone after five.
    motion.after(10, [&](const lk::TimerEvent& e) { counts.push_back(e.count); },
                 {.iterations = 5});
    frames(3);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    frames(5);
    EXPECT_EQ(counts.size(), 5u);
    EXPECT_EQ(motion.counts().timers, 0);
}

TEST_F(MotionTest, SlowRepeatingTimerKeepsItsAverageRate) {
    int n = 0;
    motion.after(50, [&] { ++n; }, {.iterations = 0});
    frames(30);  // one second
    // 1000 / 50 gives 20. That needs the next due time to be counted from the last due time;
    // counted from the frame that fired, each round would take two frames and give 15.
    EXPECT_EQ(n, 20);
}

TEST_F(MotionTest, ZeroAndNegativeIterationsRepeatWithoutEnd) {
    for (int iterations : {0, -1}) {
        Clock clk;
        lk::Motion m(clk);
        int n = 0;
        auto h = m.after(100, [&] { ++n; }, {.iterations = iterations});
        for (int i = 0; i < 300; ++i) m.advanceFrame();
        // 300 frames are 10 seconds, which hold 100 periods of 100 ms.
        EXPECT_EQ(n, 100) << iterations;
        EXPECT_TRUE(h.isActive());
        h.cancel();
        m.advanceFrame();
        EXPECT_EQ(m.counts().timers, 0);
    }
}

TEST_F(MotionTest, TimerStartedInsideACallbackWaitsForTheNextFrame) {
    std::vector<long> fired;
    motion.after(0, [&] {
        fired.push_back(clock.frame());
        // A delay of 0 set from inside a callback must not run in the same pass, or a timer that
        // restarts itself this way would never let the frame end. Hence frames 1 and 2.
        motion.after(0, [&] { fired.push_back(clock.frame()); });
    });
    frames(3);
    EXPECT_EQ(fired, (std::vector<long>{1, 2}));
}

TEST_F(MotionTest, PausedTimerKeepsItsRemainingTime) {
    int n = 0;
    auto h = motion.after(200, [&] { ++n; });
    frames(3);  // 100 ms gone, 100 left
    h.pause();
    EXPECT_TRUE(h.isPaused());
    // These frames add a full second, far more than the 100 ms left, and must not use up any of
    // it.
    frames(30);
    EXPECT_EQ(n, 0);
    h.resume();
    // Two frames after the resume are 66.7 ms, still short of the remaining 100; the third reaches
    // it.
    frames(2);
    EXPECT_EQ(n, 0);
    frames(1);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(h.isActive());
}

TEST_F(MotionTest, TimerWithOwnerDiesWithIt) {
    auto obj = object();
    int n = 0;
    motion.after(10, [&] { ++n; }, {.iterations = 0, .owner = obj->ref()});
    frames(2);
    // The local shared_ptr keeps the object alive, so it is the removal from the tree that ends
    // the timer. It fired once in each of the two frames before.
    obj->removeSelf();
    frames(3);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(motion.counts().timers, 0);
}

// --- cancel rules, shared by every kind of handle ------------------------------

TEST_F(MotionTest, CancelTwiceOrAfterTheEndDoesNothing) {
    auto obj = object();
    int cancels = 0, completes = 0;
    auto tween = motion.to(
        *obj, {{Prop::X, 100}},
        {.time = 100, .onComplete = [&] { ++completes; }, .onCancel = [&] { ++cancels; }});
    frames(1);
    tween.cancel();
    tween.cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(tween.isActive());
    // One frame has moved x part of the way. Cancelling leaves it there, neither jumping to 100
    // nor going back to 0.
    double x = obj->x;
    frames(5);
    EXPECT_EQ(obj->x, x);  // inert after cancel
    // A cancelled tween cannot be revived: resuming it must not set it moving again.
    tween.resume();
    tween.pause();
    frames(5);
    EXPECT_EQ(obj->x, x);

    auto finished =
        motion.to(*obj, {{Prop::Y, 10}},
                  {.time = 10, .onComplete = [&] { ++completes; }, .onCancel = [&] { ++cancels; }});
    // One 33 ms frame is longer than the whole 10 ms tween, so it completes here, and the later
    // cancel has nothing left to report.
    frames(1);
    EXPECT_EQ(completes, 1);
    finished.cancel();
    EXPECT_EQ(cancels, 1);

    // A handle that was never tied to an entry accepts the same calls and reports itself inactive.
    lk::MotionHandle empty;
    empty.cancel();
    empty.pause();
    EXPECT_FALSE(empty.isActive());
}

TEST_F(MotionTest, CancelInsideDispatchStopsAnEntryDueInTheSameFrame) {
    int second = 0;
    lk::TimerHandle b;
    // The callback refers to b by reference because b gets its timer on the next line. Both timers
    // are due in frame 3 and run in the order they were made, so the first can stop the second.
    motion.after(100, [&] { b.cancel(); });
    b = motion.after(100, [&] { ++second; });
    auto obj = object();
    // The delay ends in the same frame as the timer below. Timers run ahead of tweens, so the
    // cancel comes before the first step and x stays 0.
    lk::TweenHandle tw = motion.to(*obj, {{Prop::X, 50}}, {.time = 1000, .delay = 100});
    motion.after(100, [&] { tw.cancel(); });
    frames(4);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(obj->x, 0);  // the tween was cancelled before its first step
    EXPECT_EQ(motion.counts().timers, 0);
    EXPECT_EQ(motion.counts().tweens, 0);
}

TEST_F(MotionTest, RemovingAnObjectDuringDispatchCancelsItsTweensWithoutTouchingIt) {
    auto obj = object();
    auto child = std::make_shared<lk::Group>();
    obj->insert(child);
    int cancels = 0;
    motion.to(*child, {{Prop::Alpha, 0}}, {.time = 1000, .onCancel = [&] { ++cancels; }});
    motion.to(*obj, {{Prop::X, 500}}, {.time = 1000});
    // Removing the parent also ends the tweens of the child under it. The removal happens in frame
    // 3 before the tweens step, so x keeps its value from the first two frames, about 33 of 500.
    motion.after(100, [&] { obj->removeSelf(); });
    frames(3);
    double alpha = child->alpha, x = obj->x;
    EXPECT_GT(x, 0);
    frames(30);
    EXPECT_EQ(child->alpha, alpha);
    EXPECT_EQ(obj->x, x);
    EXPECT_EQ(cancels, 0);  // a removal is not a cancel by the caller
    EXPECT_EQ(motion.counts().tweens, 0);
    EXPECT_EQ(motion.tweenCountOf(*child), 0);
}

TEST_F(MotionTest, TweenOnAnObjectThatIsGoneIsInert) {
    lk::TweenHandle h;
    {
        auto obj = std::make_shared<lk::Group>();
        // The object goes out of scope before any frame has run. The frames that follow step past
        // the tween's 100 ms with its target gone, and the handle must then read as inactive.
        h = motion.to(*obj, {{Prop::X, 5}}, {.time = 100});
    }
    frames(5);
    EXPECT_FALSE(h.isActive());
}

// --- tweens ----------------------------------------------------------------------

TEST_F(MotionTest, TweenEndsExactlyOnTime) {
    auto obj = object();
    obj->x = 10;
    long completedAt = -1;
    motion.to(*obj, {{Prop::X, 110}, {Prop::Alpha, 0.25}},
              {.time = 300, .easing = Ease::InOutQuad, .onComplete = [&] {
                   completedAt = clock.frame();
               }});
    // Eight frames are 266.7 ms of the 300, so the tween is close to its end but must not have
    // completed.
    frames(8);
    EXPECT_LT(obj->x, 110);
    EXPECT_EQ(completedAt, -1);
    frames(1);  // 9 frames = 300 ms
    // The comparison is exact on purpose: the last step has to land on the target itself, not on a
    // value the easing brings close to it.
    EXPECT_EQ(obj->x, 110);
    EXPECT_EQ(obj->alpha, 0.25);
    EXPECT_EQ(completedAt, 9);
}

TEST_F(MotionTest, TweenStepFollowsElapsedTimeNotFrameCount) {
    auto obj = object();
    motion.to(*obj, {{Prop::X, 100}}, {.time = 1000});
    // With no easing given the movement is linear: 250 of 1000 ms gives 25, and 500 more gives 75.
    // The last step overshoots the end by far, and the value stops at 100.
    motion.advanceFrame(250);
    EXPECT_DOUBLE_EQ(obj->x, 25);
    motion.advanceFrame(500);
    EXPECT_DOUBLE_EQ(obj->x, 75);
    motion.advanceFrame(5000);
    EXPECT_EQ(obj->x, 100);
}

TEST_F(MotionTest, DelayStartCallbacksAndStartValues) {
    auto obj = object();
    std::vector<std::string> order;
    motion.to(*obj, {{Prop::Y, 100}},
              {.time = 100,
               .delay = 200,
               .onStart = [&] { order.push_back("start"); },
               .onComplete = [&] { order.push_back("complete"); }});
    frames(3);
    obj->y = 50;  // moved during the delay: the tween starts from here
    EXPECT_TRUE(order.empty());
    // The sixth frame ends the delay exactly, so onStart runs with no time of the tween itself
    // used yet.
    frames(3);  // 200 ms: starts
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));
    // Half of the 100 ms takes y halfway from the start value read at the end of the delay: 50 +
    // (100 - 50) / 2 = 75.
    motion.advanceFrame(50);
    EXPECT_DOUBLE_EQ(obj->y, 75);
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(obj->y, 100);
}

TEST_F(MotionTest, TimeZeroCompletesAtOnce) {
    auto obj = object();
    int completes = 0;
    // The value is set and onComplete runs inside this call, before h is assigned, so a callback
    // of such a tween cannot rely on its own handle. The frames below make sure it is not
    // completed again.
    auto h = motion.to(*obj, {{Prop::XScale, 2}}, {.time = 0, .onComplete = [&] { ++completes; }});
    EXPECT_EQ(obj->xScale, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.isActive());
    frames(3);
    EXPECT_EQ(completes, 1);
}

TEST_F(MotionTest, FromDeltaAndValueTweens) {
    auto obj = object();
    obj->x = 300;
    // The given value is the start and the current one, 300, becomes the goal.
    motion.from(*obj, {{Prop::X, 100}}, {.time = 100});
    EXPECT_EQ(obj->x, 100);  // jumps to the from value at once
    frames(3);
    EXPECT_EQ(obj->x, 300);

    obj->y = 40;
    // With delta set the number is an offset, so the goal is 40 - 10 = 30.
    motion.to(*obj, {{Prop::Y, -10}}, {.time = 100, .delta = true});
    frames(3);
    EXPECT_EQ(obj->y, 30);

    double volume = 1;
    // A tween without a display object: the first function supplies the start value and the second
    // takes the new ones.
    motion.value([&] { return volume; }, [&](double v) { volume = v; }, 0.5, {.time = 100});
    frames(3);
    EXPECT_EQ(volume, 0.5);
}

TEST_F(MotionTest, PausedTweenHoldsAndFinishesLaterByThePause) {
    auto obj = object();
    auto h = motion.to(*obj, {{Prop::X, 100}}, {.time = 1000});
    motion.advanceFrame(500);
    h.pause();
    // The 2000 ms spent paused do not count. The tween goes on from the 500 ms it had used, so 250
    // more give 75 and the next 250 finish it.
    motion.advanceFrame(2000);
    EXPECT_DOUBLE_EQ(obj->x, 50);
    h.resume();
    motion.advanceFrame(250);
    EXPECT_DOUBLE_EQ(obj->x, 75);
    motion.advanceFrame(250);
    EXPECT_EQ(obj->x, 100);
    EXPECT_FALSE(h.isActive());

    // The same by target.
    auto obj2 = object();
    motion.to(*obj2, {{Prop::Rotation, 90}}, {.time = 100});
    motion.pauseTweensOf(*obj2);
    // Ten frames are more than three times the length of the tween, yet the rotation stays at 0
    // until the target's tweens are resumed.
    frames(10);
    EXPECT_EQ(obj2->rotation, 0);
    motion.resumeTweensOf(*obj2);
    frames(3);
    EXPECT_EQ(obj2->rotation, 90);
}

TEST_F(MotionTest, BadNumbersLeaveTheStateUnchanged) {
    auto obj = object();
    obj->x = 7;
    // Neither a NaN nor an infinite goal may reach the object, since such a number would spread to
    // whatever is worked out from it. The bad time and delay must not upset the frame either.
    motion.to(*obj, {{Prop::X, NAN}, {Prop::Y, INFINITY}}, {.time = NAN, .delay = -5});
    frames(3);
    EXPECT_EQ(obj->x, 7);
    EXPECT_EQ(obj->y, 0);
    int n = 0;
    // A NaN delay compares false with everything and could leave the timer waiting for good. It
    // has to act like no delay and fire in the first frame.
    motion.after(NAN, [&] { ++n; });
    frames(1);
    EXPECT_EQ(n, 1);
}

// --- easing ---------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasAName) {
    for (int i = 0; i < lk::kEaseCount; ++i) {
        auto e = Ease(i);
        // The ends are compared exactly, so that a finished tween lands on its goal. Inputs
        // outside 0 to 1 are held to the nearest end.
        EXPECT_EQ(lk::ease(e, 0), 0) << lk::easeName(e);
        EXPECT_EQ(lk::ease(e, 1), 1) << lk::easeName(e);
        EXPECT_EQ(lk::ease(e, -1), 0);
        EXPECT_EQ(lk::ease(e, 2), 1);
        EXPECT_EQ(lk::easeFromName(lk::easeName(e)), e);
        // Continuity at the half of the two-part curves and no wild values.
        for (double t = 0.01; t < 1; t += 0.01) {
            // The limits go past 0 and 1 because the back and elastic curves overshoot by design;
            // they are there to catch jumps and runaway values.
            double v = lk::ease(e, t);
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GT(v, -0.5) << lk::easeName(e) << " t=" << t;
            EXPECT_LT(v, 1.5) << lk::easeName(e) << " t=" << t;
        }
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease e;
        double t, v;
    };
    // Some of these by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. OutInQuad at 0.25 is the
    // first half of the way run as OutQuad at 0.5, so 0.75 / 2 = 0.375. InExpo at 0.5 is 2 to the
    // power of 10 * (0.5 - 1), which is 1/32.
    for (Case c : {Case{Ease::Linear, 0.3, 0.3}, Case{Ease::InQuad, 0.5, 0.25},
                   Case{Ease::OutQuad, 0.5, 0.75}, Case{Ease::InOutQuad, 0.5, 0.5},
                   Case{Ease::InOutQuad, 0.25, 0.125}, Case{Ease::OutInQuad, 0.25, 0.375},
                   Case{Ease::InCubic, 0.5, 0.125}, Case{Ease::InQuart, 0.5, 0.0625},
                   Case{Ease::InQuint, 0.5, 0.03125}, Case{Ease::OutSine, 0.5, std::sqrt(0.5)},
                   Case{Ease::InExpo, 0.5, 1.0 / 32}, Case{Ease::OutBounce, 0.5, 0.765625},
                   Case{Ease::InOutExpo, 0.5, 0.5}, Case{Ease::OutInBack, 0.5, 0.5}}) {
        EXPECT_NEAR(lk::ease(c.e, c.t), c.v, 1e-9) << lk::easeName(c.e) << " t=" << c.t;
    }
    EXPECT_LT(lk::ease(Ease::InBack, 0.2), 0);      // pulls back first
    EXPECT_GT(lk::ease(Ease::OutBack, 0.8), 1);     // overshoots
    EXPECT_GT(lk::ease(Ease::OutElastic, 0.2), 1);  // springs past the end
    // Names carry the "easing." prefix, and an unknown one gives an empty optional instead of some
    // default curve.
    EXPECT_EQ(lk::easeFromName("easing.outInBounce"), Ease::OutInBounce);
    EXPECT_EQ(lk::easeFromName("nope"), std::nullopt);
}

// --- frame listeners, errors, counters ---------------------------------------------

TEST_F(MotionTest, FrameListenersRunEveryFrameAfterTimersAndTweens) {
    auto obj = object();
    std::vector<std::string> order;
    motion.onEnterFrame([&](const lk::FrameEvent& e) {
        // The listener reads x after the tween has stepped in the same frame. 33.3 and 66.7 are
        // cut to whole numbers, which gives 33 and 66.
        order.push_back("frame x=" + std::to_string(int(obj->x)));
        EXPECT_NEAR(e.dt, Clock::kFrameMs, 1e-9);
    });
    motion.after(0, [&] { order.push_back("timer"); });
    motion.to(*obj, {{Prop::X, 100}}, {.time = 100});
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "frame x=33", "frame x=66"}));
}

TEST_F(MotionTest, ExceptionInACallbackIsLoggedAndTheRestGoesOn) {
    std::vector<std::string> errors;
    // The sink keeps errors alone, so other events the run may log do not shift errors[0].
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "error") errors.push_back(j["msg"]);
    });
    int later = 0, repeats = 0;
    motion.after(0, [] { throw std::runtime_error("boom"); });
    motion.after(0, [&] { ++later; });
    // A throw must not end a repeating timer: it still runs its three turns.
    motion.after(10,
                 [&] {
                     ++repeats;
                     throw std::runtime_error("again");
                 },
                 {.iterations = 3});
    auto obj = object();
    motion.to(*obj, {{Prop::X, 1}},
              {.time = 10, .onComplete = [] { throw std::logic_error("c"); }});
    // Throws something that is not a std::exception, so catching that type alone would let it
    // escape. The listener also stays registered after throwing, as the count at the end shows.
    motion.onEnterFrame([](const lk::FrameEvent&) { throw 42; });
    frames(3);
    lk::Log::setSink(nullptr);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(repeats, 3);
    ASSERT_GE(errors.size(), 5u);
    EXPECT_EQ(errors[0], "Handling the unhandled error boom");
    EXPECT_EQ(motion.counts().tweens, 0);
    EXPECT_EQ(motion.counts().frameListeners, 1);
}

TEST_F(MotionTest, AppErrorListenerTakesTheError) {
    std::vector<std::string> seen;
    lk::Errors::setListener([&](std::string_view m) {
        seen.emplace_back(m);
        // Returning true takes the error over. The listener gets the bare message, without the
        // words the log puts in front of it.
        return true;
    });
    motion.after(0, [] { throw std::runtime_error("lesson broke"); });
    frames(1);
    // The listener is global and refers to the local vector, so it is taken off before the test
    // ends.
    lk::Errors::setListener(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"lesson broke"}));
}

TEST_F(MotionTest, CountsAndClear) {
    auto obj = object();
    motion.after(100, [] {});
    motion.after(100, [] {}, {.iterations = 0});
    motion.to(*obj, {{Prop::X, 1}}, {.time = 100});
    auto f = motion.onEnterFrame([](const lk::FrameEvent&) {});
    auto c = motion.counts();
    EXPECT_EQ(c.timers, 2);
    EXPECT_EQ(c.tweens, 1);
    EXPECT_EQ(c.frameListeners, 1);
    // A cancelled frame listener leaves the count at once, without waiting for a frame.
    f.cancel();
    EXPECT_EQ(motion.counts().frameListeners, 0);
    motion.clear();
    c = motion.counts();
    EXPECT_EQ(c.timers + c.tweens + c.frameListeners, 0);
}

TEST(MotionLifetime, HandlesOutliveTheirMotion) {
    lk::TimerHandle h;
    {
        Clock clk;
        lk::Motion m(clk);
        h = m.after(100, [] {});
    }
    // The timer never fired, but its Motion is gone, so the handle has to notice that instead of
    // reaching into freed memory.
    EXPECT_FALSE(h.isActive());
    h.cancel();  // harmless
}

}  // namespace
