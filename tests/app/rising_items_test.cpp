// The rising items in each category that plays them. Drops and balloons
// cross one another as they come: a tap in the clear margin of one, where
// another is drawn below it, belongs to the one below (letters' falling
// drops, numbers' falling drops, the fruit balloons of verbs and nouns). The
// start row waits within the stage's width, and the remote alone reaches the
// pop goal.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "controls/preset_controls.hpp"
#include "fixtures/category_harness.hpp"
#include "framework/control.hpp"
#include "lessons/common/rising_items.hpp"
#include "platform/display/image.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::RisingItems;
using RisingItem = RisingItems::Item;

struct RisingCase {
    const char* category;
    int lesson;
    std::uint32_t seed = 7;
    double bigY = 240;             // where the asked item stands big at the end (< 0: anywhere)
    bool replayKeepsCount = true;  // the numbers need the whole goal again
};

void PrintTo(const RisingCase& c, std::ostream* os) {
    *os << c.category << " learn" << c.lesson;
}

// Every lesson of the family, with the default seed and goal.
const RisingCase kEveryRising[] = {
    {"letters", 3},        {"letters", 4},        {"numbers", 2},        {"numbers", 5},
    {"shapes_colors", 11}, {"shapes_colors", 12}, {"shapes_colors", 13}, {"verbs_nouns", 7},
};

class RisingItemsTaps : public ::testing::TestWithParam<RisingCase> {};

bool wellInsideTheStage(const RisingItem& x) {
    const lk::Bounds b = x.group->contentBounds();
    return b.xMin > 210 && b.xMax < 790 && b.yMin > 80 && b.yMax < 420;
}

// Every sound the lesson played is a file of the asset pack.
void expectSoundsInPack(const CategoryHarness& h) {
    for (const auto& e : h.events)
        if (e.value("ev", "") == "sound") {
            const std::string f = e.value("file", "");
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::path(LessonHarness::assetDir()) / f))
                << "not in the asset pack: " << f;
        }
}

bool coversPoint(const lk::Bounds& b, double x, double y) {
    return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

TEST_P(RisingItemsTaps, ATapInTheClearMarginOfOneGoesToTheOneDrawnBelow) {
    const RisingCase c = GetParam();
    CategoryHarness h(c.category, "linux", 3);
    auto* l = h.open<RisingItems>(c.lesson);
    ASSERT_NE(l, nullptr);
    // A wrong item well inside the stage and a right one beside it in the
    // same group, both taking taps.
    std::shared_ptr<RisingItem> a, b;
    for (const double end = h.now() + 60000; h.now() < end && !(a && b);) {
        h.wait(lk::Clock::kFrameMs);
        a = b = nullptr;
        if (h.g().isTouch || l->decided()) continue;
        for (const auto& x : l->items())
            if (x->live() && x->listening && !x->isOk && wellInsideTheStage(*x)) a = x;
        if (!a) continue;
        for (const auto& x : l->items())
            if (x->live() && x->listening && x->isOk && x->group->parent() == a->group->parent())
                b = x;
    }
    ASSERT_TRUE(a && b) << "no wrong and right item came together";

    // The wrong one lies on top; a point in its box's top-left corner is
    // clear of what it shows.
    lk::Group& parent = *a->group->parent();
    parent.toFront(*b->group);
    parent.toFront(*a->group);
    const lk::Bounds box = a->group->contentBounds();
    const double px = box.xMin + 3, py = box.yMin + 3;
    for (const lk::DisplayPtr& part : {lk::DisplayPtr(a->bg), a->obj}) {
        if (const auto* pic = dynamic_cast<const lk::Image*>(part.get())) {
            ASSERT_FALSE(coversPoint(pic->drawnBounds(), px, py)) << "the corner shows nothing";
        }
    }
    // The right one moves under that point with the middle of its picture.
    const lk::Bounds under = b->bg->contentBounds();
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    parent.stageToLocal(under.centerX(), under.centerY(), fromX, fromY);
    parent.stageToLocal(px, py, toX, toY);
    b->group->x += toX - fromX;
    b->group->y += toY - fromY;

    const int before = l->count();
    h.tap(px, py);
    EXPECT_EQ(l->count(), before + 1) << "the right one below was popped";
    EXPECT_FALSE(b->listening);
    EXPECT_TRUE(a->listening) << "the one on top let the tap through";
    EXPECT_EQ(h.mascotWrong(), 0);
    h.wait(3000);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingItemsTaps,
                         ::testing::Values(RisingCase{"letters", 4}, RisingCase{"numbers", 5},
                                           RisingCase{"verbs_nouns", 7}),
                         lessonRowName<RisingCase>);

// The four start items wait off the stage, above or below it, each within
// its width, so that the child sees every one as it comes in.
class RisingStartRow : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingStartRow, WaitsWithinTheStagesWidth) {
    const RisingCase c = GetParam();
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        CategoryHarness h(c.category, "linux", seed);
        auto* l = h.open<RisingItems>(c.lesson);
        ASSERT_NE(l, nullptr);
        ASSERT_GE(l->items().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const lk::Bounds b = l->items()[i]->group->contentBounds();
            EXPECT_GE(b.xMin, 0) << "seed " << seed << " item " << i + 1;
            EXPECT_LE(b.xMax, 800) << "seed " << seed << " item " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingStartRow,
                         ::testing::ValuesIn(kEveryRising),
                         lessonRowName<RisingCase>);

// On the TV platform the remote alone reaches the pop goal: the focus set
// starts on the first item (the asked one, marked once it comes into
// sight) and follows the items in the air,
// those made after the start too; select on a right one, else right to the
// next.
class RisingByRemote : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingByRemote, TheRemoteAlonePopsThePopGoal) {
    const RisingCase c = GetParam();
    CategoryHarness h(c.category, "tvos", c.seed);
    auto* l = h.open<RisingItems>(c.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    PresetControls& pc = *presetControls(h.app());
    // Offered once the first items are on their way, after the question.
    for (const double end = h.now() + 20000; h.now() < end && !pc.hasList();)
        h.wait(lk::Clock::kFrameMs);
    ASSERT_TRUE(pc.hasList());
    EXPECT_EQ(pc.typeView(), "zoom2");
    // The mark shows as the first comes into sight.
    for (const double end = h.now() + 5000; h.now() < end && !pc.focused();)
        h.wait(lk::Clock::kFrameMs);
    EXPECT_EQ(pc.focused(), l->items()[0]->group);
    const int wins = h.g().countWin;
    popByRemote(h, *l, l->need());
    ASSERT_TRUE(l->decided());
    EXPECT_EQ(l->count(), l->need()) << "won by the pops, not by the auto-solve";
    EXPECT_FALSE(l->spawning());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectSoundsInPack(h);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingByRemote,
                         ::testing::Values(RisingCase{"letters", 3, 29},
                                           RisingCase{"letters", 4, 29},
                                           RisingCase{"numbers", 2, 3}, RisingCase{"numbers", 5, 3},
                                           RisingCase{"shapes_colors", 11},
                                           RisingCase{"shapes_colors", 12},
                                           RisingCase{"shapes_colors", 13}),
                         lessonRowName<RisingCase>);

// An item that takes taps and stands well inside the stage, right or wrong.
std::shared_ptr<RisingItem> waitItem(CategoryHarness& h, const RisingItems& l, bool right) {
    for (const double end = h.now() + 30000; h.now() < end; h.wait(lk::Clock::kFrameMs)) {
        if (h.g().isTouch) continue;
        for (const auto& x : l.items())
            if (x->live() && x->listening && x->isOk == right && wellInsideTheStage(*x)) return x;
    }
    return nullptr;
}

// After a right pop, Replay clears the sky (the pop still counts, but for
// the numbers) and a new spawner frees input; then, left alone 30 s after a
// touch, the lesson solves itself whatever the count: the asked item comes
// up big in the middle of the stage, every other one has gone, and no win
// is counted.
class RisingAutoSolve : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingAutoSolve, AfterAReplayEndsWithTheAskedItemBigInTheMiddle) {
    const RisingCase c = GetParam();
    CategoryHarness h(c.category, "linux", c.seed);
    auto* l = h.open<RisingItems>(c.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto right = waitItem(h, *l, true);
    ASSERT_TRUE(right) << "no right item came";
    h.tapOn(*right->group);
    ASSERT_EQ(l->count(), 1);
    h.wait(1000);
    ASSERT_TRUE(h.waitReady());
    const int goal = l->need();
    const std::string target = l->target();
    h.replay();
    h.wait(300);
    EXPECT_TRUE(h.g().isTouch);
    for (const auto& x : l->items()) {
        EXPECT_FALSE(x->live()) << "what moved has burst";
        EXPECT_FALSE(x->listening);
    }
    EXPECT_EQ(l->count(), c.replayKeepsCount ? 1 : 0);
    ASSERT_TRUE(h.waitReady(2400)) << "the new spawner's first tick frees input";
    EXPECT_TRUE(l->spawning());
    EXPECT_EQ(l->need(), goal);
    EXPECT_EQ(l->target(), target);
    h.wait(3000);
    EXPECT_TRUE(std::any_of(l->items().begin(), l->items().end(), [](const auto& x) {
        return x->live();
    })) << "the spawner runs again";
    // A wrong one tapped re-arms the idle timers.
    const auto wrong = waitItem(h, *l, false);
    ASSERT_TRUE(wrong) << "no wrong item came";
    h.tapOn(*wrong->group);
    const double idleFrom = h.now();
    const int wins = h.g().countWin;
    h.wait(29000);
    EXPECT_FALSE(l->decided());
    h.wait(2000);
    ASSERT_TRUE(l->decided()) << h.now() - idleFrom << " ms after the touch";
    h.wait(50);
    const auto& big = l->items().back();
    EXPECT_TRUE(big->isOk) << big->name;
    EXPECT_DOUBLE_EQ(big->group->x, 400);
    if (c.bigY >= 0) {
        EXPECT_DOUBLE_EQ(big->group->y, c.bigY);
    }
    h.wait(350);
    ASSERT_EQ(h.scene(), scene);
    EXPECT_GT(big->obj->alpha, 0.99);
    for (std::size_t i = 0; i + 1 < l->items().size(); ++i) {
        EXPECT_FALSE(l->items()[i]->live()) << i;
        EXPECT_FALSE(l->items()[i]->listening) << i;
    }
    EXPECT_FALSE(l->spawning());
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins);
    expectSoundsInPack(h);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingAutoSolve,
                         ::testing::Values(RisingCase{"letters", 3}, RisingCase{"letters", 4},
                                           RisingCase{"numbers", 2, 7, 240, false},
                                           RisingCase{"numbers", 5, 7, 240, false},
                                           RisingCase{"shapes_colors", 11},
                                           RisingCase{"shapes_colors", 12},
                                           RisingCase{"shapes_colors", 13},
                                           RisingCase{"verbs_nouns", 7, 7, -1}),
                         lessonRowName<RisingCase>);

// A start cut short by the app going to the background and coming back (the
// resume starts the task again) in the second before the first items are
// offered: the items that come next still include the asked one, so the
// child can still win.
class RisingCutStart : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingCutStart, AResumeInTheFirstSecondStillBringsTheAskedItem) {
    const RisingCase c = GetParam();
    CategoryHarness h(c.category, "linux", c.seed);
    auto* l = h.open<RisingItems>(c.lesson);
    ASSERT_NE(l, nullptr);
    ASSERT_FALSE(l->items().empty());
    // The first items come in: the start has begun, its first second runs.
    for (const double end = h.now() + 10000;
         h.now() < end && l->items()[0]->group->alpha <= 0;)
        h.wait(lk::Clock::kFrameMs);
    ASSERT_GT(l->items()[0]->group->alpha, 0);
    auto& sys = h.screens().engine().system();
    sys.suspend();
    h.wait(100);
    sys.resume();
    ASSERT_TRUE(h.waitReady(5000));
    EXPECT_TRUE(waitItem(h, *l, true)) << "the asked " << l->target() << " never came again";
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingCutStart,
                         ::testing::ValuesIn(kEveryRising),
                         lessonRowName<RisingCase>);

// On the TV the remote's mark rides an item only while the child can see
// it: one that floats under the question bar or off the stage hands the
// mark on to an item in sight, and with none in sight no item is marked
// until one comes. Only the marked item pulses. Judged here by where the
// middle of an item's balloon, bubble or drop lies.
class RisingMark : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingMark, NeverRestsOnAnItemTheChildCannotSee) {
    const RisingCase c = GetParam();
    CategoryHarness h(c.category, "tvos", 5);
    auto* l = h.open<RisingItems>(c.lesson);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    PresetControls* pc = presetControls(h.app());
    ASSERT_NE(pc, nullptr);
    const Control& ctl = h.app().control();
    auto barBox = [&]() -> std::optional<lk::Bounds> {
        if (!ctl.title || !ctl.title->worldVisible() || ctl.title->worldAlpha() < 0.9) return {};
        for (const auto& part : ctl.title->children())
            if (auto* pic = dynamic_cast<const lk::Image*>(part.get())) return pic->drawnBounds();
        return {};
    };
    auto itemOf = [&](const lk::DisplayObject* o) -> const RisingItem* {
        for (const auto& x : l->items())
            if (x->group.get() == o) return x.get();
        return nullptr;
    };
    // +1 plainly in sight, -1 plainly out of it, 0 on the way.
    auto sight = [&](const RisingItem& x) {
        const lk::Bounds b = x.bg->drawnBounds();
        const double cx = b.centerX(), cy = b.centerY(), m = b.height() / 4;
        const auto bar = barBox();
        const bool overBar = bar && cx > bar->xMin && cx < bar->xMax;
        if (x.group->worldAlpha() <= 0.02 || cx < -m || cx > 800 + m || cy < -m || cy > 480 + m ||
            (overBar && cy < bar->yMax - m))
            return -1;
        if (x.group->worldAlpha() > 0.3 && cx > m && cx < 800 - m && cy > m && cy < 480 - m &&
            !(overBar && cy < bar->yMax + m))
            return 1;
        return 0;
    };
    int handed = 0, unmarked = 0;
    const lk::DisplayObject* before = nullptr;
    for (const double end = h.now() + 20000; h.now() < end && !l->decided();) {
        h.wait(lk::Clock::kFrameMs);
        if (!pc->hasList() || h.g().isTouch) continue;
        const lk::DisplayObject* on = h.focused();
        if (on) {
            const RisingItem* x = itemOf(on);
            ASSERT_NE(x, nullptr);
            EXPECT_NE(sight(*x), -1) << "the mark on an item out of sight at " << h.now();
            if (before && on != before) ++handed;
            unmarked = 0;
        } else {
            // A list's first item may come into sight a few frames after
            // another; else no mark means nothing in sight.
            bool shown = false;
            for (const auto& o : pc->focusObjects())
                if (const RisingItem* x = o ? itemOf(o.get()) : nullptr) shown |= sight(*x) == 1;
            unmarked = shown ? unmarked + 1 : 0;
            EXPECT_LT(unmarked, 20) << "no mark with an item in sight at " << h.now();
        }
        for (const auto& o : pc->focusObjects()) {
            if (o && o.get() != on) {
                EXPECT_FALSE(PresetControls::isPulsing(*o));
            }
        }
        before = on;
    }
    EXPECT_GT(handed, 0) << "the marked item never left the child's sight";
    EXPECT_FALSE(l->decided());
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingMark,
                         ::testing::ValuesIn(kEveryRising),
                         lessonRowName<RisingCase>);

}  // namespace
}  // namespace lumeko::fixtures
