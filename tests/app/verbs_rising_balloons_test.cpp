// Rising fruit balloons (learn7): the question names a fruit, balloons carry
// fruits up across the stage, and N right pops (5 to 10) end the lesson with
// the fruit big in the middle. Wrong fruits bring the try-again; Replay keeps
// the count. The auto-solve's big fruit and the remote, as the other
// categories play them too: rising_items_test.
#include <algorithm>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/common/rising_items.hpp"

namespace lumeko::fixtures {
namespace {

using RisingBalloons = lessons::common::RisingItems;
using Balloon = RisingBalloons::Item;

// A balloon that takes taps and stands well inside the stage, right or wrong.
std::shared_ptr<Balloon> findOnStage(const RisingBalloons& l, bool right) {
    for (const auto& b : l.items()) {
        if (!b->listening || b->isOk != right || b->group->isRemoved()) continue;
        const lk::Bounds box = b->group->contentBounds();
        const double y = (box.yMin + box.yMax) / 2;
        if (y > 120 && y < 420) return b;
    }
    return nullptr;
}

// Pops `pops` right balloons as they come by; false when none came in time.
bool popRight(CategoryHarness& h, const RisingBalloons& l, int pops) {
    for (int done = 0; done < pops;) {
        const double end = h.now() + 20000;
        std::shared_ptr<Balloon> b;
        while (h.now() < end && !(b = findOnStage(l, true))) h.wait(lk::Clock::kFrameMs);
        if (!b) return false;
        if (!h.waitReady(5000)) return false;
        if (!b->listening) continue;
        h.tapOn(*b->group);
        ++done;
        if (done < pops && !h.waitReady(5000)) return false;
    }
    return true;
}

TEST(RisingBalloons, TheQuestionNamesTheFruitOnOneOfTheFourStartBalloons) {
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 7);
    auto* l = h.open<RisingBalloons>(7);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, before.caption + " " + capitalizeFirst(l->target()), before.voice);
    ASSERT_GE(l->items().size(), 4u);
    std::set<std::string> fruits;
    int targets = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& b = l->items()[k];
        fruits.insert(b->name);
        targets += b->isOk;
        EXPECT_EQ(b->isOk, b->name == l->target());
        // Waiting below the stage while the question plays.
        EXPECT_LT(b->group->alpha, 0.01);
        EXPECT_GE(b->group->contentBounds().yMin, 479);
    }
    EXPECT_EQ(fruits.size(), 4u);
    EXPECT_EQ(targets, 1);
    EXPECT_GE(l->need(), 5);
    EXPECT_LE(l->need(), 10);
    ASSERT_TRUE(h.waitReady(20000));
    EXPECT_TRUE(h.heard("vocabulary/" + l->target())) << "the fruit follows the question";
    // The pool: every fruit once and the target as many more times.
    const WordList& fruit = h.g().fruit;
    EXPECT_EQ(l->pool().size(), 2 * fruit.size());
    EXPECT_EQ(std::count(l->pool().begin(), l->pool().end(), l->target()),
              std::ptrdiff_t(fruit.size() + 1));
    for (std::size_t k = 0; k < 4; ++k) EXPECT_GT(l->items()[k]->obj->alpha, 0.99);
    h.wait(5000);
    ASSERT_GT(l->items().size(), 4u) << "balloons keep coming";
    EXPECT_NEAR(l->items()[4]->obj->alpha, 0.7, 0.01);
    h.control().pressHome();
    ASSERT_TRUE(h.waitLeft(h.sceneOf(7)));
    h.wait(1000);
    EXPECT_EQ(askEntry(h, 7), before);
}

TEST(RisingBalloons, AWrongFruitThenNRightPopsWin) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<RisingBalloons>(7);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    const int wins = h.g().countWin;
    std::shared_ptr<Balloon> wrong;
    const double end = h.now() + 20000;
    while (h.now() < end && !(wrong = findOnStage(*l, false))) h.wait(lk::Clock::kFrameMs);
    ASSERT_NE(wrong, nullptr);
    h.tapOn(*wrong->group);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_TRUE(wrong->listening) << "a wrong balloon rises on and can be tapped again";
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(popRight(h, *l, l->need()));
    h.wait(1500);
    EXPECT_EQ(l->count(), l->need());
    const std::size_t made = l->items().size();
    for (const auto& b : l->items())
        EXPECT_FALSE(b->listening)
            << b->name << " removed " << b->group->isRemoved() << " parent "
            << (b->group->parent() != nullptr) << " saying " << b->saying << " y " << b->group->y;
    h.wait(3000);
    EXPECT_EQ(l->items().size(), made) << "no new balloon after the last pop";
    expectWonOnce(h, h.sceneOf(7), wins);
}

TEST(RisingBalloons, ReplayKeepsTheCountAndWaitsForTheFirstNewBalloon) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<RisingBalloons>(7);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    ASSERT_TRUE(popRight(h, *l, 2));
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    const double at = h.now();
    h.wait(300);
    for (const auto& b : l->items()) EXPECT_FALSE(b->listening) << "every balloon popped away";
    ASSERT_TRUE(h.waitReady());
    EXPECT_GE(h.now() - at, 2490) << "input opens with the first new balloon";
    EXPECT_EQ(l->count(), 2);
    ASSERT_TRUE(popRight(h, *l, l->need() - 2));
    expectCleanWin(h, h.sceneOf(7));
}

// Replay while the question still plays runs the first start.
TEST(RisingBalloons, ReplayBeforeTheFirstStartRunsIt) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<RisingBalloons>(7);
    ASSERT_NE(l, nullptr);
    h.wait(300);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady(5000));
    EXPECT_EQ(l->pool().size(), 2 * h.g().fruit.size());
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(l->items()[k]->tween.isActive()) << k;
    ASSERT_TRUE(popRight(h, *l, l->need()));
    expectCleanWin(h, h.sceneOf(7));
}

TEST(RisingBalloons, TheRemoteStartsOnTheTargetBalloon) {
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<RisingBalloons>(7);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    // The balloons rise in from below the stage together: the mark shows as
    // they come into sight, on the target.
    for (int k = 0; k < 150 && !h.focused(); ++k) h.wait(lk::Clock::kFrameMs);
    EXPECT_EQ(h.focused(), l->items()[0]->group.get());
    h.button("select");
    h.wait(200);
    EXPECT_EQ(l->count(), 1);
    expectAutoSolveWin(h, h.sceneOf(7));
}

}  // namespace
}  // namespace lumeko::fixtures
