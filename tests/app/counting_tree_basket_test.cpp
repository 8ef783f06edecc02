// Fruits into the basket from the tree: learn6 (N asked of ten, by tap or
// drag) and learn41 (every one of the N fruits on the tree, by tap). The
// caption's number, the count in the bubble, drags that always land, the
// auto-solve counting on, Replay and the remote.
#include "counting_kit.hpp"
#include "lessons/counting/tree_basket.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::TreeBasket;

struct BasketCase {
    int number;
    bool everyFruit;
};

class TreeBasketTest : public ::testing::TestWithParam<BasketCase> {};

std::vector<std::size_t> takeable(const TreeBasket& l) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < l.fruits().size(); ++i)
        if (l.fruits()[i].shown && !l.fruits()[i].taken) out.push_back(i);
    return out;
}

TEST_P(TreeBasketTest, TappingFruitsCountsThemIntoTheBasketUpToN) {
    const BasketCase c = GetParam();
    CountingHarness h;
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<TreeBasket>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const int n = l->asked();
    EXPECT_GE(n, 6);
    EXPECT_LE(n, 10);
    if (c.everyFruit) {
        expectQuestion(h, before.caption, before.voice);
        EXPECT_EQ(int(takeable(*l).size()), n) << "only N fruits grow";
    } else {
        // The caption's marker becomes the asked number; the voice says it after.
        expectQuestion(h, replaceCountPlaceholder(before.caption, std::to_string(n)), before.voice);
        EXPECT_EQ(takeable(*l).size(), 10u);
    }
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    for (int k = 1; k <= n; ++k) {
        const auto free = takeable(*l);
        ASSERT_FALSE(free.empty());
        h.tapOn(*l->fruits()[free.front()].obj);
        EXPECT_EQ(l->count(), k);
        // A second fruit while the count is said is not taken.
        if (k < n && free.size() > 1) {
            h.tapOn(*l->fruits()[free[1]].obj);
            EXPECT_EQ(l->count(), k);
        }
        if (k < n) {
            ASSERT_TRUE(h.waitReady(10000)) << k;
        }
        if (k == n) h.wait(400);
        EXPECT_GT(l->bubble().num[std::size_t(k - 1)]->alpha, 0.99) << k;
    }
    EXPECT_EQ(h.heardNumber(3, std::to_string(n)), 1);
    EXPECT_TRUE(h.waitLeft(scene)) << "no page turn";
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    if (!c.everyFruit) {
        EXPECT_EQ(h.countHeard("ting."), n) << "a chime for every fruit in";
    }
    EXPECT_EQ(askEntry(h, c.number), before) << "the caption is given back";
}

TEST_P(TreeBasketTest, TheAutoSolveCountsOnFromTheChildsCount) {
    const BasketCase c = GetParam();
    CountingHarness h;
    auto* l = h.open<TreeBasket>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->fruits()[takeable(*l).back()].obj);
    ASSERT_TRUE(h.waitReady(10000));
    expectAutoSolveWin(h, scene);
    for (int k = 1; k <= l->asked(); ++k) EXPECT_EQ(h.heardNumber(3, std::to_string(k)), 1) << k;
    EXPECT_EQ(h.heardNumber(3, std::to_string(l->asked() + 1)), 0) << "the count stops at N";
}

TEST_P(TreeBasketTest, ReplayPutsEveryFruitBackAndCountsFromZero) {
    const BasketCase c = GetParam();
    CountingHarness h;
    auto* l = h.open<TreeBasket>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const int n = l->asked();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->fruits()[takeable(*l).front()].obj);
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(2000);
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    EXPECT_EQ(int(takeable(*l).size()), c.everyFruit ? n : 10);
    for (const auto& f : l->fruits()) {
        if (!f.shown) continue;
        EXPECT_NEAR(f.obj->x, f.home.x, 0.5);
        EXPECT_NEAR(f.obj->y, f.home.y, 0.5);
    }
    for (const auto& num : l->bubble().num) EXPECT_LT(num->alpha, 0.01);
    EXPECT_EQ(l->asked(), n);
    expectAutoSolveWin(h, scene);
}

TEST_P(TreeBasketTest, TheRemoteTakesTheFocusedFruit) {
    const BasketCase c = GetParam();
    CountingHarness h("tvos");
    auto* l = h.open<TreeBasket>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    auto* f = h.focused();
    ASSERT_NE(f, nullptr);
    bool shownFruit = false;
    for (const auto& fr : l->fruits()) shownFruit |= fr.obj.get() == f && fr.shown;
    EXPECT_TRUE(shownFruit) << "a hidden fruit is never focused";
    h.button("select");
    EXPECT_EQ(l->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, TreeBasketTest, ::testing::Values(BasketCase{6, false}, BasketCase{41, true}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

// A fruit dragged away and let go anywhere flies straight into the basket.
TEST(CountingTreeBasket, ADraggedFruitAlwaysLandsInTheBasket) {
    CountingHarness h;
    auto* l = h.open<TreeBasket>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    const auto& f = l->fruits()[0];
    const auto at = GFunc::getGlobalXY(f.obj).value();
    auto& s = h.screens();
    s.touch(lk::TouchPhase::Began, at.x, at.y);
    s.touch(lk::TouchPhase::Moved, at.x - 40, at.y + 20);
    // Let go below the basket's centre: set into it at once, with the chime.
    s.touch(lk::TouchPhase::Moved, 200, 470);
    s.touch(lk::TouchPhase::Ended, 200, 470);
    h.wait(100);
    EXPECT_EQ(l->count(), 1);
    const auto basket = GFunc::getGlobalXY(l->basketBack()).value();
    const auto landed = GFunc::getGlobalXY(f.obj).value();
    EXPECT_NEAR(landed.x, basket.x, 25);
    EXPECT_NEAR(landed.y, basket.y - 30, 10);
    EXPECT_EQ(h.countHeard("ting."), 1);
    // A second drag after Replay keeps the finger where it grabbed the fruit.
    ASSERT_TRUE(h.waitReady(10000));
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    const auto home = GFunc::getGlobalXY(f.obj).value();
    s.touch(lk::TouchPhase::Began, home.x + 5, home.y + 5);
    EXPECT_EQ(l->count(), 1) << "the press takes the fruit";
    // The offset is taken at the first move; the fruit then follows the finger.
    s.touch(lk::TouchPhase::Moved, home.x + 15, home.y + 5);
    s.touch(lk::TouchPhase::Moved, home.x + 25, home.y + 35);
    const auto moved = GFunc::getGlobalXY(f.obj).value();
    EXPECT_NEAR(moved.x, home.x + 10, 2);
    EXPECT_NEAR(moved.y, home.y + 30, 2);
    s.touch(lk::TouchPhase::Ended, home.x + 25, home.y + 35);
    EXPECT_EQ(h.problems(), "");
}

}  // namespace
}  // namespace lumeko::fixtures
