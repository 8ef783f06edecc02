// Effects of `func`: sparkle bursts, explosions, fireworks, the box star, the
// aspect correction and the sorts.
#include <algorithm>
#include <set>

#include "func_fixture.hpp"
#include "platform/display/shapes.hpp"

namespace {

using functest::FuncWorld;
using lumeko::Point;
using lumeko::Rgb;

// Exercises the effect builders of func on a virtual clock: a test builds an effect, puts it under
// root, runs whole frames and then reads positions, scales, alphas and tints. Sparkle tweens and
// fireworks timers are registered in global's shared lists, where global.sweep stops them, whereas
// explosions and box stars stay out of those lists. The leak checks compare live counters with the
// values taken in SetUp, so groups are removed and local pointers dropped before expectNoLeaks.
// The last tests cover aspect correction and sorting, which need no frames.
class FuncEffects : public FuncWorld {};

// The group's handles are weak, so lock fails for a freed picture, and isRemoved also filters out
// one that a test still holds after it left the display. The result owns its pictures and keeps
// them alive until it is cleared.
std::vector<std::shared_ptr<lk::DisplayObject>> livePictures(const lumeko::SparkleGroup& g) {
    std::vector<std::shared_ptr<lk::DisplayObject>> out;
    for (const auto& r : g.arr)
        if (auto p = r.lock(); p && !p->isRemoved()) out.push_back(p);
    return out;
}

// --- sparkle burst ---------------------------------------------------------------

TEST_F(FuncEffects, SparkleHasSlPicturesInEachQuadrantInOrder) {
    for (int sl : {1, 2, 5, 8}) {
        const Point c{400, 240};
        auto g = func.doTouch(c, {.len = 30, .sl = sl});
        root->insert(g);
        ASSERT_EQ(int(g->arr.size()), 4 * sl) << "sl " << sl;
        EXPECT_EQ(g->numChildren(), 4 * sl);
        // Quadrants in order: upper left, upper right, lower right, lower left.
        const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
        for (int q = 0; q < 4; ++q) {
            for (int i = 0; i < sl; ++i) {
                // The list is grouped by quadrant: with sl 5, the fourth picture of the lower
                // right quadrant (q 2, i 3) is entry 2 * 5 + 3 = 13.
                auto p = g->arr[std::size_t(q * sl + i)].lock();
                ASSERT_TRUE(p);
                // The sign turns each offset into a distance away from the point, so one range
                // check serves all quadrants: a picture at x 388 in the upper left gives (388 -
                // 400) * -1 = 12.
                const double dx = (p->x - c.x) * sx[q], dy = (p->y - c.y) * sy[q];
                EXPECT_GE(dx, 0);
                EXPECT_LE(dx, 30);
                EXPECT_GE(dy, 0);
                EXPECT_LE(dy, 30);
                EXPECT_EQ(dx, std::floor(dx)) << "whole-number offsets";
                EXPECT_DOUBLE_EQ(p->xScale, 0.001);
                EXPECT_EQ(p->fileImage, "image/effect/star1.png");
            }
        }
        g->removeSelf();
    }
    advance(1000);
    expectNoLeaks();
}

TEST_F(FuncEffects, SparkleTintsAllPicturesAlike) {
    // Given a colour: every picture takes it.
    auto given = func.doTouch({100, 100}, {.color = Rgb{0.2, 0.4, 0.6, 1}});
    for (auto& p : livePictures(*given)) EXPECT_EQ(p->tint, (Rgb{0.2, 0.4, 0.6, 1}));
    // Without: one of the six pastels, the same for the whole burst.
    std::set<std::tuple<double, double, double>> seen;
    for (int i = 0; i < 60; ++i) {
        auto g = func.doTouch({100, 100}, {.img = "eff2"});
        auto pics = livePictures(*g);
        ASSERT_FALSE(pics.empty());
        const Rgb t = pics.front()->tint;
        for (auto& p : pics) EXPECT_EQ(p->tint, t);
        // The tint is compared exactly, so it has to be an unchanged entry of the pastel table.
        EXPECT_NE(
            std::find(lumeko::funcrules::pastels().begin(), lumeko::funcrules::pastels().end(), t),
            lumeko::funcrules::pastels().end());
        EXPECT_EQ(pics.front()->fileImage, "image/effect/eff2.png");
        seen.insert({t.r, t.g, t.b});
    }
    EXPECT_GT(seen.size(), 3u) << "the pastel is drawn per burst";
}

TEST_F(FuncEffects, SparkleGrowsDriftsAndRemovesItselfOnTime) {
    auto g = func.doTouch({400, 240}, {.len = 20, .sl = 2, .yroi = 30, .scale = 0.5});
    root->insert(g);
    // Four quadrants with sl 2 give 8 pictures, with one grow tween each.
    EXPECT_EQ(global.tween.size(), 8u) << "every grow tween is in the shared list";
    // Taken before any frame runs. Entry i belongs to the same picture as held[i] below, because
    // both lists follow the order of arr and all eight pictures are still live at both moments.
    std::vector<double> startY;
    for (auto& p : livePictures(*g)) startY.push_back(p->y);

    advance(300 + lk::Clock::kFrameMs);  // every picture has grown (100..300 ms)
    auto pics = livePictures(*g);
    ASSERT_EQ(pics.size(), 8u);
    EXPECT_GT(global.tween.size(), 8u) << "the drift tweens join the shared list";
    for (auto& p : pics) {
        // The requested scale 0.5 is where growing ends; drifting then carries the picture on to
        // 0.6, so a picture may be anywhere between the two here.
        EXPECT_GE(p->xScale, 0.5 - 1e-9);
        EXPECT_LE(p->xScale, 0.6 + 1e-9);
    }
    // advance rounds up to whole frames, so the clock really stands at about 433 ms, still short
    // of the earliest possible end at 500 ms.
    advance(100);  // 400 ms: nothing has finished drifting yet (>= 100 + 400)
    EXPECT_EQ(livePictures(*g).size(), 8u);

    // Mid-drift: watch the last values of each picture before it goes.
    std::vector<std::shared_ptr<lk::DisplayObject>> held = livePictures(*g);
    advance(600);  // 1000 ms > 300 + 600: every picture is gone
    EXPECT_TRUE(livePictures(*g).empty());
    EXPECT_EQ(g->numChildren(), 0) << "the group stays, empty";
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_TRUE(held[i]->isRemoved());
        // A picture is taken away while still faintly visible, at alpha 0.1 rather than 0. The
        // values can be read after removal because held owns the pictures.
        EXPECT_NEAR(held[i]->alpha, 0.1, 1e-9);
        EXPECT_NEAR(held[i]->xScale, 0.6, 1e-9);
        // The drift moves a picture down by exactly yroi, here 30, from where it was created.
        EXPECT_NEAR(held[i]->y, startY[i] + 30, 1e-9);
        const double r = held[i]->rotation;
        // Turns come in steps of 10 degrees. The bound of 200 is ten times len 20, which agrees
        // with the next test, where len 0 gives no turn.
        EXPECT_EQ(std::fmod(r, 10.0), 0.0);
        EXPECT_LE(std::abs(r), 200.0);
    }
    // Both vectors own the pictures, so both must be emptied before the live object count can
    // return to its start value.
    held.clear();
    pics.clear();
    g->removeSelf();
    g.reset();
    expectNoLeaks();
}

TEST_F(FuncEffects, SparkleWithLenZeroStaysOnThePointAndDoesNotTurn) {
    auto g = func.doTouch({123, 45}, {.len = 0, .sl = 3});
    root->insert(g);
    std::vector<std::shared_ptr<lk::DisplayObject>> pics = livePictures(*g);
    for (auto& p : pics) {
        EXPECT_EQ(p->x, 123);
        EXPECT_EQ(p->y, 45);
    }
    advance(950);
    for (auto& p : pics) EXPECT_EQ(p->rotation, 0);
}

TEST_F(FuncEffects, SweptBurstFreezesAndItsParentRemovalFreesIt) {
    auto g = func.doTouch({400, 240});
    root->insert(g);
    // The sweep comes at about 67 ms, before the shortest grow of 100 ms can end, so no picture
    // has started to drift.
    advance(50);
    global.sweep();
    advance(1500);
    // The 8 pictures come from the default sl of 2. Without the sweep they would all be gone by
    // 900 ms; after it nothing removes them, so the removal of the group has to free them.
    EXPECT_EQ(livePictures(*g).size(), 8u) << "a swept burst stays where it is";
    g->removeSelf();
    g.reset();
    expectNoLeaks();
}

// --- explosion ---------------------------------------------------------------------

TEST_F(FuncEffects, ExplosionGrowsFadesAndEndsOutsideTheSharedLists) {
    // Different factors per axis show that the aspect correction sits on the group, while the
    // picture inside keeps an equal scale of its own.
    global.dxScale = 1;
    global.dyScale = 0.75;
    auto g = func.eff_explosion({300, 150});
    root->insert(g);
    EXPECT_EQ(g->x, 300);
    EXPECT_EQ(g->y, 150);
    EXPECT_EQ(g->xScale, 1);
    EXPECT_EQ(g->yScale, 0.75);
    auto pic = g->picture.lock();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->fileImage, "image/effect/exp1.png");
    EXPECT_EQ(pic->alpha, 0);
    EXPECT_DOUBLE_EQ(pic->xScale, 0.01);
    EXPECT_TRUE(global.tween.empty() && global.timer.empty());

    // This runs two whole frames, about 67 ms, in which the picture grows from 0.01 to 0.3 and
    // becomes opaque.
    advance(50);
    EXPECT_NEAR(pic->xScale, 0.3, 1e-9);
    EXPECT_NEAR(pic->alpha, 1, 1e-9);
    global.sweep();  // sweeps do not stop an explosion
    // The picture is still there after 42 more frames, at about 1467 ms, and gone four frames
    // later at 1600 ms, so its end is pinned between these two times.
    advance(1400);
    EXPECT_FALSE(pic->isRemoved());
    advance(120);
    EXPECT_TRUE(pic->isRemoved());
    EXPECT_NEAR(pic->xScale, 0.8, 1e-9);
    EXPECT_NEAR(pic->alpha, 0, 1e-9);
    pic.reset();
    g->removeSelf();
    g.reset();
    expectNoLeaks();
}

TEST_F(FuncEffects, ExplosionIsSafeWhenItsParentGoesFirst) {
    auto parent = lk::Group::create();
    root->insert(parent);
    parent->insert(func.eff_explosion({10, 10}));
    parent->insert(func.eff_openBox(*parent));
    // One frame in, both effects are still under way when their parent goes. The long wait
    // afterwards gives any motion left behind the time to act on the removed pictures.
    advance(30);
    parent->removeSelf();
    parent.reset();
    advance(3000);
    expectNoLeaks();
}

// --- fireworks -------------------------------------------------------------------

struct Zone {
    // A point belongs to the zone when it lies within both ranges, borders included, and on the
    // grid. The x grid counts from x0 and the y grid from 0: in kZone1 x 300 fits, while x 250
    // leaves a remainder of 50 and is refused.
    double x0, x1, xStep, y0, y1;
    bool holds(double x, double y) const {
        return x >= x0 && x <= x1 && std::fmod(x - x0, xStep) == 0 && y >= y0 && y <= y1 &&
               std::fmod(y, 10) == 0;
    }
};
// Neighbouring zones share a border: (200, 150) fits both kZone1 and kZone2.
const Zone kZone1{200, 600, 100, 100, 200}, kZone2{150, 200, 10, 100, 400},
    kZone3{600, 650, 10, 100, 400};

TEST_F(FuncEffects, FireworksThreeTimersFirstFireAtTheirPeriodsInTheirZones) {
    for (double period : {300.0, 1200.0}) {
        auto fw = func.eff_mulExplosion(period);
        root->insert(fw);
        ASSERT_EQ(global.timer.size(), 3u);
        ASSERT_EQ(fw->timers.size(), 3u);
        // First firings: timer 1 at the period, timer 3 at +100, timer 2 at +200.
        struct Step {
            double at;
            const Zone* zone;
        };
        // The clock runs on between the two periods, so the due times have to be counted from
        // here.
        const double t0 = clock.now();
        for (Step s : {Step{t0 + period, &kZone1}, Step{t0 + period + 100, &kZone3},
                       Step{t0 + period + 200, &kZone2}}) {
            // One new child per step is exact even at period 300: the firings come at 300, 400 and
            // 500 ms, and the first timer is not due again before 600. New explosions are
            // appended, so the index before is the newest one.
            const int before = fw->numChildren();
            while (clock.now() < s.at - 1e-9) frame();
            ASSERT_EQ(fw->numChildren(), before + 1) << "period " << period << " at " << s.at;
            auto e = std::static_pointer_cast<lumeko::ExplosionGroup>(fw->child(before));
            EXPECT_TRUE(s.zone->holds(e->x, e->y)) << e->x << "," << e->y;
            EXPECT_EQ(e->xScale, global.dxScale);
        }
        // The sweep also empties the timer list, which the count of three at the start of the next
        // round relies on.
        global.sweep();
        fw->removeSelf();
        advance(2000);
    }
    expectNoLeaks();
}

TEST_F(FuncEffects, FireworksKeepGoingUntilSweptAndEveryExplosionStaysInItsZone) {
    auto fw = func.eff_mulExplosion();
    root->insert(fw);
    int made = 0;
    for (int f = 0; f < 30 * 12; ++f) {  // 12 s
        frame();
        for (const auto& c : fw->children()) {
            // An explosion stays a child for many frames, so it is marked when first seen and
            // counted once.
            if (!c->hasField("counted")) {
                c->setField("counted", true);
                ++made;
                EXPECT_TRUE(kZone1.holds(c->x, c->y) || kZone2.holds(c->x, c->y) ||
                            kZone3.holds(c->x, c->y))
                    << c->x << "," << c->y;
            }
        }
    }
    // About 12000/300 + 12000/500 + 12000/400 ticks (one frame of slack each).
    EXPECT_GE(made, 40 + 24 + 30 - 12);
    EXPECT_LE(made, 40 + 24 + 30);
    // An explosion lasts at most about 1600 ms, so the three timers keep roughly 5.3 + 3.2 + 4 =
    // 12.5 of them in play at once; 16 leaves some room.
    EXPECT_LE(fw->numChildren(), 16) << "finished explosions do not pile up";

    // A second call starts three more timers beside the first three.
    auto fw2 = func.eff_mulExplosion();
    root->insert(fw2);
    EXPECT_EQ(global.timer.size(), 6u);

    global.sweep();
    // The sweep ends the timers but not the explosions already playing, which need this time to
    // finish. The second wait then shows that no new one appears.
    advance(2000);
    EXPECT_EQ(fw->numChildren(), 0);
    const int after = fw->numChildren() + fw2->numChildren();
    advance(2000);
    EXPECT_EQ(fw->numChildren() + fw2->numChildren(), after) << "no tick after the sweep";
    fw->removeSelf();
    fw2->removeSelf();
    fw.reset();
    fw2.reset();
    expectNoLeaks();
}

TEST_F(FuncEffects, FireworksGroupRemovedBeforeTheSweepStopsItsTimers) {
    auto lesson = lk::Group::create();
    root->insert(lesson);
    lesson->insert(func.eff_mulExplosion());
    advance(1000);
    lesson->removeSelf();
    lesson.reset();
    advance(2000);
    // Checked before the sweep, so it is the removal of the parent that must have stopped the
    // timers.
    expectNoLeaks();
    global.sweep();  // the dead handles in the list are harmless
}

// --- box star -----------------------------------------------------------------------

TEST_F(FuncEffects, BoxStarRisesFallsAndGoes) {
    auto box = lk::Rect::create(300, 350, 80, 80);
    root->insert(box);
    for (double len : {40.0, 20.0}) {
        auto g = func.eff_openBox(*box, {.len = len});
        root->insert(g);
        auto star = g->star.lock();
        ASSERT_TRUE(star);
        EXPECT_EQ(star->fileImage, "image/effect/star1.png");
        EXPECT_GE(star->x, 280);
        EXPECT_LE(star->x, 320);
        // The star starts 5 below the box's centre at y 350, whatever len is, and at most 20 to
        // either side of it.
        EXPECT_EQ(star->y, 355);
        EXPECT_DOUBLE_EQ(star->alpha, 0.8);
        EXPECT_DOUBLE_EQ(star->xScale, 0.4);
        EXPECT_NE(std::find(lumeko::funcrules::pastels().begin(),
                            lumeko::funcrules::pastels().end(), star->tint),
                  lumeko::funcrules::pastels().end());
        EXPECT_TRUE(global.tween.empty()) << "not in the shared lists";
        const double startX = star->x;

        advance(800 - lk::Clock::kFrameMs);
        EXPECT_LT(star->xScale, 0.7) << "still rising";
        // The top of the rise, whenever it comes (800, 900 or 1000 ms).
        double topY = star->y, topX = star->x;
        // Stepping frame by frame catches the top to within one frame. Eight frames from about 767
        // ms reach 1033 ms, past the latest possible top at 1000.
        for (int f = 0; f < 8 && star->xScale < 0.7 - 1e-9; ++f) {
            frame();
            topY = star->y;
            topX = star->x;
        }
        EXPECT_NEAR(star->xScale, 0.7, 1e-9);
        // The rise consists of len plus a random part of 80 to 120: with len 40, a top at y 235
        // gives 355 - 235 - 40 = 80.
        const double rise = 355 - topY - len;
        EXPECT_GE(rise, 80 - 12);  // the first fall frame may have begun
        EXPECT_LE(rise, 120);
        EXPECT_LE(std::abs(topX - startX), 45);
        advance(1100);
        EXPECT_TRUE(star->isRemoved());
        EXPECT_NEAR(star->alpha, 0.1, 1e-9);
        g->removeSelf();
    }
    box->removeSelf();
    box.reset();
    expectNoLeaks();
}

// --- aspect correction and sorts -------------------------------------------------------

TEST_F(FuncEffects, ScalseObjCorrectsTheStretchedAxis) {
    // The axis with the larger content scale shrinks by smaller / larger and the other stays. For
    // 0.625 and 0.8 the x factor is 0.78125, so xScale 2 becomes 1.5625.
    struct Case {
        double sx, sy;          // content scale per axis
        double xScale, yScale;  // after one call on a picture at (2, 3)
    };
    // 800:480 on a 800x480 screen: equal scales. A wider screen (1280x600):
    // 800/1280 across, 480/600 down. A taller one (800x600): 1 and 0.8.
    const Case cases[] = {{1, 1, 2, 3},
                          {800.0 / 1280, 480.0 / 600, 2 * (0.625 / 0.8), 3},
                          {1, 0.8, 2, 3 * 0.8},
                          {0.5, 0.5, 2, 3}};
    for (const Case& c : cases) {
        func.setContentScaleSource([c] { return std::pair{c.sx, c.sy}; });
        auto pic = lk::Rect::create(0, 0, 10, 10);
        pic->xScale = 2;
        pic->yScale = 3;
        func.ScalseObj(*pic);
        EXPECT_NEAR(pic->xScale, c.xScale, 1e-12) << c.sx << "x" << c.sy;
        EXPECT_NEAR(pic->yScale, c.yScale, 1e-12) << c.sx << "x" << c.sy;
        // The same as multiplying by the aspect factors.
        auto [dx, dy] = lumeko::funcrules::aspectFactors(c.sx, c.sy);
        EXPECT_NEAR(pic->xScale, 2 * dx, 1e-12);
        EXPECT_NEAR(pic->yScale, 3 * dy, 1e-12);
        // Applied twice, it corrects twice.
        func.ScalseObj(pic);
        // The correction multiplies the current scale and remembers nothing, so a caller must
        // apply it once per object. This second call also goes through the overload that takes a
        // pointer.
        EXPECT_NEAR(pic->xScale, 2 * dx * dx, 1e-12);
        EXPECT_NEAR(pic->yScale, 3 * dy * dy, 1e-12);
    }
}

// With no content scale source set, the factors are taken from global as they stand, not worked
// out again.
TEST_F(FuncEffects, ScalseObjWithoutASourceUsesTheFactorsOfGlobal) {
    global.dxScale = 0.75;
    global.dyScale = 1;
    auto pic = lk::Rect::create(0, 0, 10, 10);
    func.ScalseObj(*pic);
    EXPECT_DOUBLE_EQ(pic->xScale, 0.75);
    EXPECT_DOUBLE_EQ(pic->yScale, 1);
}

TEST_F(FuncEffects, SortsOrderByXOrY) {
    std::vector<lk::DisplayPtr> none;
    // Empty and single-item lists must come through unchanged.
    lumeko::Func::sortWithX(none);
    EXPECT_TRUE(none.empty());
    std::vector<lk::DisplayPtr> one{lk::Rect::create(5, 5, 1, 1)};
    lumeko::Func::sortWithY(one);
    EXPECT_EQ(one[0]->x, 5);

    std::vector<lk::DisplayPtr> items;
    // Sorting by y gives exactly the reverse of the order by x, so a sort that used the wrong axis
    // could not pass.
    for (auto [x, y] : {std::pair{300.0, 10.0}, {100.0, 30.0}, {200.0, 20.0}, {50.0, 40.0}})
        items.push_back(lk::Rect::create(x, y, 1, 1));
    lumeko::Func::sortWithX(items);
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1]->x, items[i]->x);
    lumeko::Func::sortWithY(items);
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1]->y, items[i]->y);
    EXPECT_EQ(items.front()->x, 300);
}

}  // namespace
