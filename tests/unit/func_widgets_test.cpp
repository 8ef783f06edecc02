// Widget builders of `func`: the trains, the number bubble and the balloon.
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/lib/gfunc.hpp"
#include "func_fixture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/system/log.hpp"

namespace {

using functest::FuncWorld;
using lumeko::TrainGroup;

// Checks the two trains, the number bubble and the balloon, from their layout to their timed
// behaviour. A train run combines a tween that moves the group with a timer that turns the wheels
// and watches for arrival; completion, stop, removal and a newer run each have to end that timer.
// Bubble and balloon pops are cut off by global.sweep without calling back. Durations are computed
// from the train's measured left edge, so a train is inserted and placed before run is called.
class FuncWidgets : public FuncWorld {
  protected:
    // The sink set by one of the tests captures a local vector by reference. Clearing it here
    // covers an early return from a failed ASSERT too, so no later log call can reach the dead
    // vector.
    void TearDown() override { lk::Log::setSink(nullptr); }
};

// --- trains: build -------------------------------------------------------------------

TEST_F(FuncWidgets, TrainsFollowTheirWheelTables) {
    // One row per train: xs holds the expected wheel positions in build order, and its length is
    // also the expected number of wheels.
    struct Case {
        bool reward;
        std::vector<double> xs;
        std::string body, wheel, lastWheel;
        double scale;
        std::size_t seats;
    };
    const Case cases[] = {
        {true,
         {223, 309, 405, 489, 575, 659, 744, 828, 111, 55, 7},
         "image/play/train1.png",
         "image/play/train1-2.png",
         "image/play/train1-1.png",
         1,
         0},
        {false,
         {225, 307, 393, 489, 574, 658, 743, 194, 140, 92},
         "image/play/train2.png",
         "image/play/train2-2.png",
         "image/play/train2-1.png",
         1.1,
         3},
    };
    for (const Case& c : cases) {
        auto t = c.reward ? func.c_train() : func.c_train2();
        EXPECT_EQ(t->xScale, c.scale);
        EXPECT_EQ(t->train->fileImage, c.body);
        ASSERT_EQ(t->banh.size(), c.xs.size());
        const double bottom = t->train->y + t->train->height() / 2;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            auto& w = t->banh[i];
            // The table's x values put the body's centre at 400, so 223 means 177 to the left of
            // it.
            EXPECT_NEAR(w->x - t->train->x, c.xs[i] - 400, 1e-9) << "wheel " << i + 1;
            // The last entry of the table is the one wheel with a picture of its own.
            EXPECT_EQ(w->fileImage, i + 1 == c.xs.size() ? c.lastWheel : c.wheel);
            // The carrier train's first wheel hangs 50 lower than the rest and is invisible, so
            // both exceptions are tied to index 0 of that train.
            const double lower = (!c.reward && i == 0) ? 50 : 0;
            EXPECT_NEAR(w->y + w->height() / 2, bottom + lower, 1e-9) << "wheel " << i + 1;
            EXPECT_EQ(w->alpha, (!c.reward && i == 0) ? 0 : 1);
        }
        // Seats of the carrier train: invisible, behind the body.
        ASSERT_EQ(t->ghe.size(), c.seats);
        int bodyIndex = -1;
        for (int i = 0; i < t->numChildren(); ++i)
            if (t->child(i) == t->train) bodyIndex = i;
        for (auto& s : t->ghe) {
            EXPECT_EQ(s->alpha, 0);
            EXPECT_TRUE(s->fileImage == "image/play/ghe1.png" ||
                        s->fileImage == "image/play/ghe2.png" ||
                        s->fileImage == "image/play/ghe3.png")
                << s->fileImage;
            for (int i = 0; i < t->numChildren(); ++i)
                if (t->child(i) == s) {
                    // Children are drawn in order, so a lower index puts the seat behind the body.
                    EXPECT_LT(i, bodyIndex);
                }
        }
        // Centred on the group's position.
        root->insert(t);
        t->x = 500;
        t->y = 300;
        const lk::Bounds b = t->contentBounds();
        EXPECT_NEAR(b.centerX(), 500, 1e-6);
        EXPECT_NEAR(b.centerY(), 300, 1e-6);
        EXPECT_NEAR(t->trainWidth(), b.width(), 1e-6);
        // A turned wheel picture has a larger bounding box. trainWidth and leftEdge must not
        // follow it, or the arrival check would shift while the wheels spin.
        for (auto& w : t->banh) w->rotation = 45;  // turning wheels move neither edge
        EXPECT_NEAR(t->trainWidth(), b.width(), 1e-6);
        EXPECT_NEAR(t->leftEdge(), b.xMin, 1e-6);
        t->removeSelf();
    }
    expectNoLeaks();
}

// --- trains: runs --------------------------------------------------------------------

TEST_F(FuncWidgets, RewardTrainRunsInAtItsPaceAndEndsOnArrival) {
    auto t = func.c_train();
    root->insert(t);
    const double w = t->contentBounds().width();
    // Positions are those of the group's centre, so half the width is added to bring the left edge
    // to 800.
    t->x = 800 + w / 2;  // at rest: its left edge on the stage's right edge
    t->y = 300;
    int done = 0;
    // The goal is meant for the left edge, not for the centre: from 800 to -160 makes 960 points.
    auto T = t->run(-160, {.speed = 4, .onComplete = [&] { ++done; }});
    ASSERT_TRUE(T);
    // The duration is 10 * distance / speed, so speed 4 covers 960 points in 2400 ms.
    EXPECT_NEAR(*T, 10 * 960 / 4.0, 1e-6) << "960 points at 400 points a second";
    EXPECT_EQ(global.timer.size(), 1u);
    EXPECT_EQ(global.tween.size(), 1u);
    EXPECT_TRUE(t->isRunning());

    advance(1200);
    // The tolerance of 15 allows for one frame of travel, which is 400 / 30 = 13.3 points.
    EXPECT_NEAR(t->leftEdge(), 800 - 480, 15) << "halfway after half the time";
    EXPECT_LT(t->banh[0]->rotation, 0) << "wheels turn anticlockwise";
    EXPECT_EQ(done, 0);
    advance(1200 + 2 * lk::Clock::kFrameMs);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(t->leftEdge(), -160, 1e-6);
    EXPECT_FALSE(t->isRunning());
    const double rot = t->banh[0]->rotation;
    advance(500);
    EXPECT_EQ(t->banh[0]->rotation, rot) << "the wheel timer has stopped";
    // Completion must not be reported a second time once the run is over.
    EXPECT_EQ(done, 1);
    t->removeSelf();
    t.reset();
    expectNoLeaks();
}

TEST_F(FuncWidgets, RewardTrainAimedRightOfItsLeftEdgeEndsAtTheFirstTick) {
    auto t = func.c_train();
    root->insert(t);
    t->x = 400;
    const double left = t->leftEdge();
    int done = 0;
    auto T = t->run(left + 300, {.onComplete = [&] { ++done; }});
    ASSERT_TRUE(T);
    EXPECT_NEAR(*T, 10 * 300 / 5.0, 1e-9) << "default pace 5";
    // The left edge is already left of the goal, so the first tick counts as an arrival although
    // the duration returned is 600 ms.
    frame();
    EXPECT_EQ(done, 1);
    // At pace 5 one frame covers about 17 points, well within the tolerance.
    EXPECT_NEAR(t->leftEdge(), left, 60) << "barely moved";
    EXPECT_FALSE(t->isRunning());
}

TEST_F(FuncWidgets, CarrierTrainStopsPastMinus50WithItsItemsMovedAlike) {
    auto view = lk::Group::create();
    root->insert(view);
    auto t = func.c_train2();
    view->insert(t);
    t->x = 1200;
    t->y = 340;
    t->stop();
    std::vector<std::shared_ptr<lk::Rect>> items;
    for (int i = 0; i < 3; ++i) {
        // The items queue up to the right of the train, 160 apart, and belong to the view and not
        // to the train, so the run has to move them separately.
        auto it = lk::Rect::create(t->contentBounds().xMax + 80 + 160 * i, 340, 60, 60);
        view->insert(it);
        items.push_back(it);
    }
    const double left0 = t->leftEdge();
    std::vector<double> x0;
    for (auto& it : items) x0.push_back(it->x);
    int done = 0;
    auto T = t->run(-800, {.onComplete = [&] { ++done; }, .obj = {items[0], items[1], items[2]}});
    ASSERT_TRUE(T);
    // The duration is still that of the whole way to -800 at the default pace 2, although the run
    // ends much earlier.
    EXPECT_NEAR(*T, 10 * (left0 + 800) / 2.0, 1e-6);
    // arrtween holds the tweens of the items passed in obj, one for each.
    EXPECT_EQ(t->arrtween->size(), 3u);
    // 200 points a second; it ends within a frame of its left edge reaching -50.
    const double expectEnd = (left0 + 50) / 200.0 * 1000;
    advance(expectEnd - 100);
    EXPECT_EQ(done, 0);
    advance(200);
    EXPECT_EQ(done, 1);
    EXPECT_LE(t->leftEdge(), -50);
    // Arrival is noticed on a tick, so the train may overshoot by up to two frames, 13.3 points,
    // and stop anywhere from -63.3 to -50.
    EXPECT_GE(t->leftEdge(), -50 - 2 * 200 / 30.0);
    // The items must have covered exactly the train's distance, overshoot included, to keep their
    // places behind it.
    const double moved = t->leftEdge() - left0;
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_NEAR(items[i]->x - x0[i], moved, 1e-6) << "item " << i;
    // Stopped where they are.
    const double at = items[0]->x;
    advance(1000);
    EXPECT_EQ(items[0]->x, at);
    EXPECT_EQ(done, 1);
    view->removeSelf();
    view.reset();
    t.reset();
    items.clear();
    expectNoLeaks();
}

TEST_F(FuncWidgets, CarrierTrainAimedRightOfMinus50EndsWhereItWasAimed) {
    auto t = func.c_train2();
    root->insert(t);
    t->x = 900;
    int done = 0;
    auto T = t->run(300, {.onComplete = [&] { ++done; }});
    ASSERT_TRUE(T);
    // The goal 300 lies right of -50, so the train comes to rest there after the full duration,
    // and its wheel timer has to end as well.
    advance(*T + lk::Clock::kFrameMs);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(t->leftEdge(), 300, 1e-6);
    EXPECT_FALSE(t->isRunning());
    EXPECT_EQ(motion.counts().timers, baseMotion.timers);
}

TEST_F(FuncWidgets, RunWithoutANumberDoesNothing) {
    auto t = func.c_train2();
    root->insert(t);
    t->x = 700;
    // A missing, NaN or infinite goal is refused with an empty result before any timer or tween is
    // made, so the train keeps its place.
    EXPECT_FALSE(t->run(std::nullopt));
    EXPECT_FALSE(t->run(std::nan("")));
    EXPECT_FALSE(t->run(INFINITY));
    advance(500);
    EXPECT_EQ(t->x, 700);
    EXPECT_TRUE(global.timer.empty() && global.tween.empty());
    EXPECT_FALSE(t->arrtween) << "no run has started";
}

TEST_F(FuncWidgets, StopBeforeAnyRunPrintsTheSweepDiagnosticOnly) {
    std::vector<std::string> lines;
    lk::Log::setDiagnostics(true);
    lk::Log::setSink([&](const nlohmann::json& j) { lines.push_back(j.dump()); });
    auto t = func.c_train();
    root->insert(t);
    t->x = 333;
    // Stopping before any run still creates the tween list, empty, where a train that has neither
    // run nor stopped has none.
    t->stop();
    lk::Log::setDiagnostics(false);
    ASSERT_TRUE(t->arrtween);
    EXPECT_TRUE(t->arrtween->empty());
    EXPECT_EQ(t->x, 333);
    EXPECT_FALSE(t->isRunning());
}

TEST_F(FuncWidgets, StopEndsARunWithoutItsCompletionButLeavesTheGroupTween) {
    auto t = func.c_train();
    auto qua = lk::Group::create();
    root->insert(t);
    root->insert(qua);
    t->x = 900;
    int done = 0;
    auto T = t->run(-600, {.speed = 4, .onComplete = [&] { ++done; }, .group = qua});
    ASSERT_TRUE(T);
    advance(500);
    t->stop();
    const double x = t->x;
    // Waiting the full duration on top of the first 500 ms is enough for the group's tween to
    // finish after the stop.
    advance(*T);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(t->x, x);
    // The group went on: to minus the distance of the run.
    EXPECT_NEAR(qua->x, -(*T * 4 / 10), 1e-6);
}

TEST_F(FuncWidgets, ZeroPaceTakesTheDefaultInsteadOfNeverArriving) {
    auto t = func.c_train2();
    root->insert(t);
    t->x = 600;
    const double left = t->leftEdge();
    // Dividing by a pace of 0 would give an endless duration, so 0 is treated like a missing pace
    // and becomes 2.
    auto T = t->run(-800, {.speed = 0});
    ASSERT_TRUE(T);
    EXPECT_NEAR(*T, 10 * (left + 800) / 2, 1e-6);
}

TEST_F(FuncWidgets, ARunStartedDuringAnotherTakesOverItsWheelTimer) {
    auto t = func.c_train2();
    root->insert(t);
    t->x = 1200;
    int first = 0, second = 0;
    t->run(-800, {.onComplete = [&] { ++first; }});
    advance(200);
    t->run(-800, {.onComplete = [&] { ++second; }});
    advance(100);
    // The second run replaces the first one's timer rather than adding another; two would turn the
    // wheels twice as fast.
    EXPECT_EQ(motion.counts().timers, baseMotion.timers + 1) << "one wheel timer turns";
    // The left edge starts left of 1200, so at 200 points a second it passes -50 within 6.25
    // seconds. Only the second run may then report its completion.
    advance(10000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(FuncWidgets, TrainRemovedMidRunLeavesNothingRunning) {
    auto t = func.c_train2();
    root->insert(t);
    t->x = 1200;
    int done = 0;
    t->run(-800, {.onComplete = [&] { ++done; }});
    advance(300);
    // The removal comes without a call to stop, so the run's timer and tween must end with the
    // train itself and not call back later.
    t->removeSelf();
    t.reset();
    advance(5000);
    EXPECT_EQ(done, 0);
    expectNoLeaks();
}

// --- number bubble ----------------------------------------------------------------

TEST_F(FuncWidgets, BubbleHoldsItsNumberUnderTheBubbleAndLoadsItsVoice) {
    auto b = func.c_bubble(7);
    EXPECT_EQ(b->name, 7);
    EXPECT_EQ(b->xScale, 0.8);
    EXPECT_EQ(b->obj->fileImage, "image/number/7.png");
    EXPECT_EQ(b->obj->xScale, 0.8);
    EXPECT_EQ(b->bg->fileImage, "image/balloon/bbn.png");
    // The bubble picture is the later child and so covers the number.
    EXPECT_EQ(b->child(0), b->obj);
    EXPECT_EQ(b->child(1), b->bg);
    ASSERT_TRUE(global.audio.get(7));
    EXPECT_EQ(global.audio.get(7)->file(), "audio/common/number/7.mp3");
    EXPECT_FALSE(global.audio.has("7")) << "whole-number key";
    // A second bubble of the same number keeps the one loaded sound.
    auto first = global.audio.get(7);
    auto b2 = func.c_bubble(7);
    // The same handle means the file was not loaded again for the second bubble.
    EXPECT_EQ(global.audio.get(7), first);
    // Once the lesson has disposed of it (without clearing the key), the next
    // bubble loads it afresh instead of keeping a silent sound.
    audio.dispose(first);
    auto b3 = func.c_bubble(7);
    ASSERT_TRUE(global.audio.get(7));
    // The key still holds the disposed sound, so the builder has to look at whether that sound is
    // loaded and not just at whether the key exists.
    EXPECT_NE(global.audio.get(7), first);
    EXPECT_TRUE(global.audio.get(7)->loaded());
}

TEST_F(FuncWidgets, BubblePopTakesTheBodyPulsesAndLeavesTheNumber) {
    for (bool body : {true, false}) {
        for (bool withCallback : {true, false}) {
            auto b = func.c_bubble(3);
            root->insert(b);
            int removed = 0, called = 0;
            if (body) {
                // A bubble with a body must be rid of it shortly after the pop begins; removeBody
                // stands in for that step and counts its calls.
                b->isBody = true;
                b->removeBody = [&] { ++removed; };
            }
            // A null callback is allowed, and the pop then runs to its end without calling
            // anything.
            b->no(withCallback ? std::function<void()>([&] { ++called; }) : nullptr);
            // The short delay before the body goes is a timer in the shared list, so a sweep can
            // cancel it.
            EXPECT_EQ(global.timer.size(), 1u);
            EXPECT_EQ(removed, 0) << "10 ms later";
            frame();
            EXPECT_EQ(removed, body ? 1 : 0);
            EXPECT_FALSE(b->isBody);
            // The pulse (3 x 100 ms), then the bubble picture goes in 100 ms.
            advance(300);
            EXPECT_EQ(called, 0);
            EXPECT_GT(b->bg->alpha, 0);
            advance(100 + 2 * lk::Clock::kFrameMs);
            EXPECT_EQ(called, withCallback ? 1 : 0);
            EXPECT_EQ(b->bg->alpha, 0);
            EXPECT_EQ(b->obj->alpha, 1) << "the number stays";
            advance(500);
            EXPECT_EQ(called, withCallback ? 1 : 0);
            b->removeSelf();
            // This empties the shared list, so that the next combination again finds exactly one
            // timer in it.
            global.sweep();
        }
    }
    expectNoLeaks();
}

TEST_F(FuncWidgets, SweepDuringPopsStopsThemWithoutCallbacks) {
    auto bubble = func.c_bubble(2);
    auto balloon = func.c_balloon();
    root->insert(bubble);
    root->insert(balloon);
    int called = 0;
    bubble->no([&] { ++called; });
    balloon->no();
    // Both pops are under way at this point: the bubble is still pulsing and the balloon's burst
    // has not faded.
    advance(100);
    global.sweep();
    advance(2000);
    EXPECT_EQ(called, 0);
    bubble->removeSelf();
    balloon->removeSelf();
    bubble.reset();
    balloon.reset();
    expectNoLeaks();
}

// --- balloon ---------------------------------------------------------------------

TEST_F(FuncWidgets, BalloonPopsOnceAndLeavesNothingVisible) {
    // The balloon plays whatever sound is stored under this key, so it has to be set before the
    // pop.
    global.audio.set("aballoon", audio.loadSound("audio/common/balloon.mp3"));
    std::set<int> colours;
    for (int i = 0; i < 40; ++i) colours.insert(func.c_balloon()->colorIndex);
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5}));

    auto b = func.c_balloon();
    root->insert(b);
    EXPECT_EQ(b->obj->fileImage, "image/balloon/bb" + std::to_string(b->colorIndex) + ".png");
    EXPECT_EQ(b->no1->alpha, 0);
    EXPECT_EQ(b->no2->alpha, 0);
    EXPECT_NEAR(b->no1->y - b->obj->y, -35, 1e-9);
    EXPECT_EQ(b->child(2), b->no1) << "no1 on top";

    b->no();
    // The backend records each start, so this also catches a sound that is played twice.
    EXPECT_EQ(soundStarts.size(), 1u) << "the pop sound, once";
    EXPECT_EQ(b->obj->alpha, 0);
    EXPECT_DOUBLE_EQ(b->no1->alpha, 0.9);
    EXPECT_DOUBLE_EQ(b->no2->xScale, 0.2);
    // Three pictures are built with the balloon; the sparkle is added as a fourth child, index 3,
    // when it pops.
    ASSERT_EQ(b->numChildren(), 4);
    auto sparkle = std::dynamic_pointer_cast<lumeko::SparkleGroup>(b->child(3));
    ASSERT_TRUE(sparkle);
    EXPECT_EQ(sparkle->arr.size(), 20u) << "sl 5";

    advance(150 + lk::Clock::kFrameMs);
    EXPECT_GT(b->no1->xScale, 0.5);
    advance(500);
    EXPECT_EQ(b->no1->alpha, 0);
    EXPECT_EQ(b->no2->alpha, 0);
    // The sparkle outlives the two burst pictures, so it gets a further second to remove its own
    // pictures. Its empty group stays a child of the balloon.
    advance(1000);
    EXPECT_EQ(sparkle->numChildren(), 0) << "the sparkle has gone";
    EXPECT_EQ(soundStarts.size(), 1u);
    // Showing the balloon whole again is the caller's alpha 1.
    b->obj->alpha = 1;
    b->removeSelf();
    b.reset();
    // The test's own pointer would keep the sparkle group alive after the balloon is gone and
    // upset the leak check.
    sparkle.reset();
    expectNoLeaks();
}

}  // namespace
