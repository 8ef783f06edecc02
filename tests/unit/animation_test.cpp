// The tween presets on the hand-stepped clock.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/motion/motion.hpp"

namespace {

using lumeko::Animation;
using lumeko::EntryKind;
using lumeko::ExitKind;

// Drives the show, hide, pulse, shake, squash, blink and arc animations over hand-stepped time and
// checks an object's pose before, during and after them. The fixture builds a fresh clock, motion,
// global lists and animation for each test, so no handle or rest pose carries over. A test hands a
// plain 20 by 20 box to the animation, moves time on through run, then reads the box's fields, the
// per-object state from Animation::ani or the lists in global. Calling global.sweep stands for
// leaving a lesson: it cancels what those lists hold.
class Box : public lk::DisplayObject {
  public:
    Box() { setSize(20, 20); }
    const char* kind() const override { return "rect"; }
};

class AnimationTest : public testing::Test {
  protected:
    // The default place, 100,200, is the rest pose that the expected numbers in the tests are
    // worked out from.
    std::shared_ptr<Box> box(double x = 100, double y = 200) {
        auto b = std::make_shared<Box>();
        b->x = x;
        b->y = y;
        return b;
    }
    // Advances in frames of at most 10 ms, so the checks below see the
    // steps close to their ends.
    void run(double ms) {
        // The small tolerance stops the loop when repeated subtraction leaves a rounding remnant
        // instead of an exact zero. run(299) makes 29 steps of 10 ms and one of 9.
        while (ms > 1e-9) {
            const double step = std::min(10.0, ms);
            motion.advanceFrame(step);
            ms -= step;
        }
    }
    // Declaration order matters here: motion is built from clock, and animation from motion and
    // global, so those must come first and be destroyed last.
    lk::Clock clock;
    lk::Motion motion{clock};
    lumeko::Global global;
    Animation animation{motion, global};
};

// Entry and exit are looked up separately, so one name can pair two different kinds: "fromBig"
// shrinks in but only fades out, and "toSmall" fades in but shrinks out. A name that matches
// nothing falls back to a fade both ways.
TEST_F(AnimationTest, PresetTable) {
    struct Case {
        const char* name;
        EntryKind entry;
        ExitKind exit;
        bool held;
    };
    const Case cases[] = {
        {"topAlpha", EntryKind::Top, ExitKind::Top, false},
        {"_topAlpha", EntryKind::Top, ExitKind::Fade, true},
        {"bottomAlpha", EntryKind::Bottom, ExitKind::Bottom, false},
        {"leftAlpha", EntryKind::Left, ExitKind::Left, false},
        {"rightAlpha", EntryKind::Right, ExitKind::Right, false},
        {"fromBig", EntryKind::FromBig, ExitKind::Fade, false},
        {"toBig", EntryKind::ToBig, ExitKind::ToBig, false},
        {"toSmall", EntryKind::Fade, ExitKind::ToSmall, false},
        {"alpha", EntryKind::Fade, ExitKind::Fade, false},
        {"", EntryKind::Fade, ExitKind::Fade, false},
        {"TopAlpha", EntryKind::Fade, ExitKind::Fade, false},  // names are exact
    };
    for (const auto& c : cases) {
        const lumeko::Preset p = Animation::presetOf(c.name);
        EXPECT_EQ(p.entry, c.entry) << c.name;
        EXPECT_EQ(p.exit, c.exit) << c.name;
        EXPECT_EQ(p.heldOnObject, c.held) << c.name;
    }
}

TEST_F(AnimationTest, SlidingEntriesComeToTheRestPose) {
    struct Case {
        const char* name;
        double x0, y0;  // where the entry starts
    };
    // With no length given a slide starts 50 from the rest pose, so "topAlpha" begins at y 200 -
    // 50 = 150 and "rightAlpha" at x 100 + 50 = 150.
    const Case cases[] = {{"topAlpha", 100, 150}, {"bottomAlpha", 100, 250},
                          {"leftAlpha", 50, 200}, {"rightAlpha", 150, 200},
                          {"alpha", 100, 200},    {"no such preset", 100, 200}};
    for (const auto& c : cases) {
        auto b = box();
        int done = 0;
        animation.show(b, {.name = c.name, .onComplete = [&] { ++done; }});
        // No frame has run yet: show itself must put the box invisible at its start, or it would
        // be seen at rest for one frame.
        EXPECT_EQ(b->alpha, 0) << c.name;
        EXPECT_DOUBLE_EQ(b->x, c.x0) << c.name;
        EXPECT_DOUBLE_EQ(b->y, c.y0) << c.name;
        // The default duration is 300 ms. At 299 ms the entry must still be running, and the next
        // 10 ms take it past the end.
        run(299);
        EXPECT_EQ(done, 0) << c.name;
        run(10);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_DOUBLE_EQ(b->alpha, 1) << c.name;
        EXPECT_DOUBLE_EQ(b->x, 100) << c.name;
        EXPECT_DOUBLE_EQ(b->y, 200) << c.name;
        EXPECT_DOUBLE_EQ(b->xScale, 1) << c.name;
    }
    // Each show adds one handle to the list, and handles of finished entries stay there, so the
    // six cases leave six.
    EXPECT_EQ(global.tween.size(), std::size(cases));
}

// The hide stores y 200 as the rest pose, and the later move to 400 does not replace it. The next
// show therefore starts at 200 - 50 = 150 and ends at 200. Once yAni is set to 300, a length of
// 100 gives a start of 200 and an end of 300.
TEST_F(AnimationTest, TheFirstMeetingStoresTheRestPose) {
    auto b = box(100, 200);
    animation.hide(b, {.name = "alpha"});
    run(300);
    b->y = 400;  // moved while hidden
    animation.show(b, {.name = "topAlpha"});
    EXPECT_DOUBLE_EQ(b->y, 150);
    run(310);
    EXPECT_DOUBLE_EQ(b->y, 200);
    // A caller gives the object a new home by setting the field.
    Animation::ani(*b).yAni = 300;
    animation.show(b, {.name = "topAlpha", .len = 100});
    EXPECT_DOUBLE_EQ(b->y, 200);
    run(310);
    EXPECT_DOUBLE_EQ(b->y, 300);
}

// "fromBig" adds 0.9 to each rest scale, giving 0.5 + 0.9 = 1.4 and 0.8 + 0.9 = 1.7, while "toBig"
// starts from 0.01. Both must end at the unequal rest scales, not at 1, so a box with its own
// proportions keeps them.
TEST_F(AnimationTest, ScaleEntries) {
    auto b = box();
    b->xScale = 0.5;
    b->yScale = 0.8;
    animation.show(b, {.name = "fromBig"});
    EXPECT_DOUBLE_EQ(b->xScale, 1.4);
    EXPECT_DOUBLE_EQ(b->yScale, 1.7);
    run(310);
    EXPECT_DOUBLE_EQ(b->xScale, 0.5);
    EXPECT_DOUBLE_EQ(b->yScale, 0.8);
    animation.show(b, {.name = "toBig", .time = 100});
    EXPECT_DOUBLE_EQ(b->xScale, 0.01);
    run(110);
    EXPECT_DOUBLE_EQ(b->xScale, 0.5);
    EXPECT_DOUBLE_EQ(b->yScale, 0.8);
}

TEST_F(AnimationTest, Exits) {
    {  // a slide out is put back where it stood, invisible
        auto b = box(100, 200);
        bool done = false;
        // For a slide the position is already restored when onComplete runs, which the check
        // inside the callback pins down. "toSmall" below has the opposite order.
        animation.hide(b, {.name = "topAlpha", .len = 200, .onComplete = [&] {
                               done = true;
                               EXPECT_DOUBLE_EQ(b->y, 200);
                           }});
        run(150);
        EXPECT_LT(b->y, 200);
        EXPECT_GT(b->alpha, 0);
        run(160);
        EXPECT_TRUE(done);
        EXPECT_DOUBLE_EQ(b->alpha, 0);
        EXPECT_DOUBLE_EQ(b->y, 200);
    }
    {  // "toSmall" shrinks without fading, then ends invisible at its rest scale
        auto b = box();
        b->xScale = 0.5;
        b->yScale = 0.8;
        // The values start at -1, which no scale or alpha here takes, so a callback that never ran
        // would show up in the checks.
        double seenScale = -1, seenAlpha = -1;
        animation.hide(b, {.name = "toSmall", .onComplete = [&] {
                               seenScale = b->xScale;
                               seenAlpha = b->alpha;
                           }});
        run(150);
        EXPECT_DOUBLE_EQ(b->alpha, 1);
        run(160);
        EXPECT_NEAR(seenScale, 0.001, 1e-9);  // onComplete comes before the restore
        EXPECT_DOUBLE_EQ(seenAlpha, 1);
        EXPECT_DOUBLE_EQ(b->alpha, 0);
        EXPECT_DOUBLE_EQ(b->xScale, 0.5);
        EXPECT_DOUBLE_EQ(b->yScale, 0.8);
    }
    {  // "toBig" grows by `scale` while fading, then gets its rest scale back
        auto b = box();
        // From rest scale 1 the box grows towards 1 + 0.9 = 1.9. The check at 95 ms catches it
        // just before the 100 ms end, because afterwards the scale is back at 1.
        animation.hide(b, {.name = "toBig", .time = 100, .scale = 0.9});
        run(95);
        EXPECT_GT(b->xScale, 1.5);
        run(20);
        EXPECT_DOUBLE_EQ(b->xScale, 1);
        EXPECT_DOUBLE_EQ(b->alpha, 0);
    }
    {  // any other name only fades
        auto b = box(100, 200);
        animation.hide(b, {.name = "alpha"});
        run(310);
        EXPECT_DOUBLE_EQ(b->alpha, 0);
        EXPECT_DOUBLE_EQ(b->y, 200);
        EXPECT_DOUBLE_EQ(b->xScale, 1);
    }
    animation.show(nullptr, {});  // a missing object does nothing
    animation.hide(nullptr, {});
}

// The "_topAlpha" entry is held on the object and not in global.tween, so the sweep at 100 ms
// cannot reach it. The second show has to cancel the first by itself, and must still end at y 200
// although the box was off its rest pose when that call came.
TEST_F(AnimationTest, HeldTopAlphaEntrySurvivesTheSweepAndReplacesItself) {
    auto b = box();
    int first = 0, second = 0;
    animation.show(b, {.name = "_topAlpha", .onComplete = [&] { ++first; }});
    EXPECT_TRUE(global.tween.empty());
    run(100);
    global.sweep();
    animation.show(b, {.name = "_topAlpha", .onComplete = [&] { ++second; }});
    run(310);
    EXPECT_EQ(first, 0) << "a running one is cancelled first";
    EXPECT_EQ(second, 1);
    EXPECT_DOUBLE_EQ(b->y, 200);
}

// The pulse has three steps of 100 ms, and the busy mark covers the first two. The call at 150 ms
// is refused, so its callback never runs, yet it still stores the half-way scales as the ones to
// restore. That is why stopLoop moves the box from 1 back to midX and midY.
TEST_F(AnimationTest, PulseRefusesASecondCallAndStopLoopRestores) {
    auto b = box();
    int done = 0, refused = 0;
    animation.doScale(b, {.onComplete = [&] { ++done; }});
    EXPECT_TRUE(Animation::ani(*b).isAni);
    run(100);
    EXPECT_NEAR(b->xScale, 0.9, 1e-9);
    run(50);
    const double midX = b->xScale, midY = b->yScale;
    animation.doScale(b, {.onComplete = [&] { ++refused; }});
    run(60);  // into the third step: the busy mark is off
    EXPECT_FALSE(Animation::ani(*b).isAni);
    run(100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_DOUBLE_EQ(b->xScale, 1);
    Animation::stopLoop(*b);  // the scales read by the refused call
    EXPECT_DOUBLE_EQ(b->xScale, midX);
    EXPECT_DOUBLE_EQ(b->yScale, midY);
}

// Kind 0 is the pulse and kind 1 the shake. The sweep must clear the mark at once, before another
// frame runs: the cancelled steps never reach the point that would clear it, and every later call
// on the object would be refused.
TEST_F(AnimationTest, ASweepClearsTheBusyMark) {
    for (int kind = 0; kind < 2; ++kind) {
        auto b = box();
        auto start = [&](std::function<void()> done) {
            if (kind == 0) {
                animation.doScale(b, {.onComplete = done});
            } else {
                animation.doShake(b, {.onComplete = done});
            }
        };
        int done = 0;
        start([&] { ++done; });
        run(50);
        global.sweep();  // the lesson is left mid-pulse
        EXPECT_FALSE(Animation::ani(*b).isAni) << kind;
        run(500);
        EXPECT_EQ(done, 0) << "nothing a sweep cancelled calls back";
        start([&] { ++done; });
        run(400);
        EXPECT_EQ(done, 1) << "the object can pulse or shake again";
    }
}

// A loop of 2 means two repeats after the first pulse, starting at about 0, 800 and 1600 ms, all
// within the 3 s watched. One callback comes for the whole run, not one for each pulse.
TEST_F(AnimationTest, LoopingPulseRepeatsUntilStopped) {
    auto b = box();
    int dips = 0;
    bool below = false;
    int done = 0;
    animation.doScale(b, {.loop = 2, .onComplete = [&] { ++done; }});
    for (int i = 0; i < 300; ++i) {  // 3 s
        run(10);
        // A dip lasts several 10 ms samples, so only the crossing from above 0.95 to below it is
        // counted.
        if (b->xScale < 0.95 && !below) ++dips;
        below = b->xScale < 0.95;
    }
    EXPECT_EQ(dips, 3) << "the pulse, and two more 800 ms apart";
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(b->xScale, 1);

    auto c = box();
    animation.doScale(c, {.loop = 10});
    // At 850 ms the first repeat, begun at 800 ms, is under way. After the stop the test watches
    // from 950 to 2950 ms, a span in which repeats at 1600 and 2400 ms would have shown.
    run(850);
    Animation::stopLoop(*c);
    EXPECT_DOUBLE_EQ(c->xScale, 1);
    run(100);  // the pulse already under way may finish...
    dips = 0;
    below = false;
    for (int i = 0; i < 200; ++i) {
        run(10);
        if (c->xScale < 0.95 && !below) ++dips;
        below = c->xScale < 0.95;
    }
    EXPECT_EQ(dips, 0) << "...but no repeat starts";
}

// The shake swings to 5 at 100 ms and -5 at 200 ms, then ends at 0, not at the 30 the box started
// with. Pulse and shake share the busy mark, so both calls at 150 ms are refused. The callbacks
// add 1, 10 and 100, so a wrong total tells which of them ran.
TEST_F(AnimationTest, ShakeEndsUpright) {
    auto b = box();
    b->rotation = 30;
    int done = 0;
    animation.doShake(b, {.onComplete = [&] { ++done; }});
    run(100);
    EXPECT_NEAR(b->rotation, 5, 1e-9);
    run(50);
    animation.doShake(b, {.onComplete = [&] { done += 10; }});  // refused while busy
    animation.doScale(b, {.onComplete = [&] { done += 100; }});
    run(50);
    EXPECT_NEAR(b->rotation, -5, 1e-9);
    run(110);
    EXPECT_DOUBLE_EQ(b->rotation, 0);
    EXPECT_EQ(done, 1);
}

// At 400 ms the box stands at 0.51 by 0.47. Had the second squash taken those as its rest scale,
// the box would drift a little with every touch, so it must go back to 0.5 first. Both callbacks
// are counted, including that of the squash that was replaced.
TEST_F(AnimationTest, SquashKeepsItsFirstRestScale) {
    auto b = box();
    b->xScale = 0.5;
    b->yScale = 0.5;
    int done = 0;
    animation.doTouchSquash(b, {.onComplete = [&] { ++done; }});
    run(200);
    EXPECT_NEAR(b->xScale, 0.48, 1e-9);
    EXPECT_NEAR(b->yScale, 0.55, 1e-9);
    run(200);
    EXPECT_NEAR(b->xScale, 0.51, 1e-9);
    EXPECT_NEAR(b->yScale, 0.47, 1e-9);
    // A new squash does not wait: it starts again from the rest scale.
    animation.doTouchSquash(b, {.onComplete = [&] { ++done; }});
    EXPECT_DOUBLE_EQ(b->xScale, 0.5);
    run(650);
    EXPECT_EQ(done, 2);
    EXPECT_DOUBLE_EQ(b->xScale, 0.5);
    EXPECT_DOUBLE_EQ(b->yScale, 0.5);
}

// A cancelled blink keeps its place in global.timer, so two calls leave two handles and only the
// last is active. With 200 ms between flips, 1 s gives five changes of alpha.
TEST_F(AnimationTest, BlinkOneAtATime) {
    auto b = box();
    animation.loopAlpha(b, {.time = 200});
    animation.loopAlpha(b, {.time = 200});
    ASSERT_EQ(global.timer.size(), 2u);
    EXPECT_FALSE(global.timer.front().isActive()) << "the first blink was cancelled";
    EXPECT_TRUE(global.timer.back().isActive()) << "the running blink is the list's last";
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    int flips = 0;
    double last = b->alpha;
    for (int i = 0; i < 100; ++i) {  // 1 s
        run(10);
        if (b->alpha != last) ++flips;
        last = b->alpha;
    }
    EXPECT_EQ(flips, 5);
    // Cancelling `anitimer` leaves the alpha where the last flip put it.
    Animation::ani(*b).anitimer.cancel();
    const double kept = b->alpha;
    run(500);
    EXPECT_DOUBLE_EQ(b->alpha, kept);
    // `stop` ends it invisible.
    animation.loopAlpha(b, {.time = 100, .loop = 3});
    run(1000);
    EXPECT_FALSE(Animation::ani(*b).anitimer.isActive()) << "three flips, then it ends";
    animation.loopAlpha(b, {});
    Animation::stop(*b);
    EXPECT_DOUBLE_EQ(b->alpha, 0);
    run(1000);
    EXPECT_DOUBLE_EQ(b->alpha, 0);
}

TEST_F(AnimationTest, ArcsGoOverOrUnder) {
    struct Case {
        const char* what;
        std::optional<double> r;
        bool clockwise;
        bool over;  // passes above the line from start to target
    };
    // Start and target are 200 apart on a level line, so a half circle has radius 100. A radius of
    // 50 is too short to span them and gives the same half circle as no radius at all. Smaller y
    // is higher on the stage, so a path that goes over has the smaller values.
    const Case cases[] = {{"half circle clockwise", 50, true, true},
                          {"half circle counter-clockwise", 50, false, false},
                          {"no radius", std::nullopt, true, true},
                          {"shorter arc of radius 200, clockwise", 200, true, true},
                          {"shorter arc of radius 200, counter-clockwise", 200, false, false}};
    for (const auto& c : cases) {
        auto b = box(100, 200);
        int done = 0;
        EXPECT_TRUE(animation.transCircleTo(b, {.x = 300,
                                                .y = 200,
                                                .r = c.r,
                                                .time = 1000,
                                                .isRotationRight = c.clockwise,
                                                .onComplete = [&] { ++done; }}));
        EXPECT_TRUE(Animation::ani(*b).isTrans()) << c.what;
        double minY = 1e9, maxY = -1e9;
        for (int i = 0; i < 120 && done == 0; ++i) {
            run(10);
            minY = std::min(minY, b->y);
            maxY = std::max(maxY, b->y);
        }
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_FALSE(Animation::ani(*b).isTrans()) << c.what;
        if (c.over) {
            EXPECT_LT(minY, 190) << c.what;
            EXPECT_LE(maxY, 200.5) << c.what;
        } else {
            EXPECT_GT(maxY, 210) << c.what;
            EXPECT_GE(minY, 199.5) << c.what;
        }
        const bool half = !c.r || *c.r <= 100;
        if (half) {
            EXPECT_NEAR(c.over ? minY : maxY, c.over ? 100 : 300, 1.5) << c.what;
        } else {
            // The sagitta of a chord of 200 on a circle of radius 200.
            const double sag = 200 - std::sqrt(200.0 * 200 - 100.0 * 100);
            EXPECT_NEAR(c.over ? 200 - minY : maxY - 200, sag, 1.5) << c.what;
        }
        // No final snap: within one frame's step of the target.
        EXPECT_NEAR(b->x, 300, 6) << c.what;
        EXPECT_NEAR(b->y, 200, 6) << c.what;
    }
}

TEST_F(AnimationTest, ArcStopsAndEdgeCases) {
    auto b = box(100, 200);
    b->rotation = 0;
    int done = 0;
    animation.transCircleTo(b, {.x = 300,
                                .y = 200,
                                .time = 1000,
                                .isRotationRight = true,
                                .isRotationObj = true,
                                .onComplete = [&] { ++done; }});
    run(500);
    // Half the time is half of a 180 degree turn, so the object that turns with its path stands
    // near 90.
    EXPECT_NEAR(b->rotation, 90, 2);
    Animation::stop(*b);
    EXPECT_FALSE(Animation::ani(*b).isTrans());
    const double x = b->x;
    run(1000);
    EXPECT_EQ(done, 0);
    EXPECT_DOUBLE_EQ(b->x, x);

    // A sweep takes the arc off; the object no longer counts as moving.
    animation.transCircleTo(b, {.x = 500, .y = 200, .onComplete = [&] { ++done; }});
    run(100);
    global.sweep();
    EXPECT_FALSE(Animation::ani(*b).isTrans());
    run(3000);
    EXPECT_EQ(done, 0);

    // Without a target nothing moves, but `stop` is there.
    auto c = box(10, 10);
    EXPECT_TRUE(animation.transCircleTo(c, {.r = 40}));
    run(100);
    EXPECT_DOUBLE_EQ(c->x, 10);
    Animation::stop(*c);

    // A radius and a target on the object itself: nothing to run.
    animation.transCircleTo(c, {.x = 10, .y = 10, .r = 40, .onComplete = [&] { ++done; }});
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(c->x, 10);
    EXPECT_FALSE(std::isnan(c->y));
}

// The test still owns the box after removeSelf, so the cleanup has to follow from leaving the
// parent and not from destruction. The three zero counts show that the pulse, the blink and the
// arc have left no timer, tween or frame listener behind.
TEST_F(AnimationTest, RemovedObjectsAreLeftAlone) {
    auto parent = lk::Group::create();
    auto b = box();
    parent->insert(b);
    int done = 0;
    animation.doScale(b, {.loop = 3, .onComplete = [&] { ++done; }});
    animation.loopAlpha(b, {});
    animation.transCircleTo(b, {.x = 0, .y = 0});
    run(50);
    b->removeSelf();
    run(3000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(motion.counts().timers, 0);
    EXPECT_EQ(motion.counts().tweens, 0);
    EXPECT_EQ(motion.counts().frameListeners, 0);
}

}  // namespace
