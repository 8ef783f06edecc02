// The dragging lessons of positions and size: ten fruits into the asked
// basket (learn14-18) and the asked ones into the corner box (learn23, 24,
// 26): taps and drags to the win, the wrong drag's return, the auto-solve
// after part of the work, Replay, the remote and leaving mid-flight.
#include <cmath>

#include "lessons/positions_size/box_drag.hpp"
#include "lessons/positions_size/fruit_baskets.hpp"
#include "positions_kit.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::positions_size::BoxDrag;
using lessons::positions_size::FruitBaskets;

bool inside(const lk::DisplayObject& inner, const lk::DisplayObject& outer, double slack = 30) {
    const lk::Bounds a = inner.contentBounds(), b = outer.contentBounds();
    return a.centerX() >= b.xMin - slack && a.centerX() <= b.xMax + slack &&
           a.centerY() >= b.yMin - slack - 120 && a.centerY() <= b.yMax + slack;
}

// ---- fruits into the asked basket ------------------------------------------------------

struct FruitCase {
    int number;
    std::string askKey;
    std::size_t basket;
};

class FruitBasketsTest : public ::testing::TestWithParam<FruitCase> {};

TEST_P(FruitBasketsTest, TapsAndDragsAllEndInTheAskedBasketAndTheTenthWins) {
    const FruitCase c = GetParam();
    PositionsHarness h;
    const QuestionEntry entry = askEntry(h, std::stoi(c.askKey.substr(5)));
    auto* l = h.open<FruitBaskets>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, entry.caption, entry.voice);
    EXPECT_EQ(l->askedBasket(), c.basket);
    ASSERT_EQ(l->fruits().size(), 10u);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    // The basket that is not asked: a drop over it still goes to the asked one.
    const std::size_t other = c.basket == 0 ? 1 : 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& fruit = *l->fruits()[i].node;
        if (i % 2 == 0) {
            h.tapOn(fruit);
        } else {
            const lk::Bounds ob = l->basketBack(other)->contentBounds();
            h.drag(fruit, ob.centerX(), ob.centerY());
        }
        if (i == 0) {
            // Nothing else is taken while a fruit is on its way.
            h.tapOn(*l->fruits()[1].node);
            h.wait(20);
            EXPECT_EQ(l->count(), 1);
        }
        if (i < 9) {
            ASSERT_TRUE(h.waitReady()) << i;
            h.wait(600);  // the longest arcs land after the count test
            EXPECT_TRUE(inside(fruit, *l->basketBack(c.basket))) << "fruit " << i;
            EXPECT_EQ(l->count(), int(i) + 1);
        }
    }
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.countHeard("/ting"), 10);
    EXPECT_EQ(h.mascotRight(), 1);
}

TEST_P(FruitBasketsTest, TheAutoSolveSendsTheRestWithoutAChime) {
    const FruitCase c = GetParam();
    PositionsHarness h;
    auto* l = h.open<FruitBaskets>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 3; ++i) {
        h.tapOn(*l->fruits()[i].node);
        ASSERT_TRUE(h.waitReady());
    }
    h.wait(600);
    EXPECT_EQ(h.countHeard("/ting"), 3);
    expectAutoSolveWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.countHeard("/ting"), 3);
}

TEST_P(FruitBasketsTest, ReplayPutsEveryFruitBackAndTheRemoteSendsThemAll) {
    const FruitCase c = GetParam();
    PositionsHarness h("tvos");
    auto* l = h.open<FruitBaskets>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    h.button("select");
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 1);
    h.control().pressReplay();
    h.wait(50);
    EXPECT_EQ(l->count(), 0);
    for (const auto& f : l->fruits()) {
        EXPECT_FALSE(f.ok);
        EXPECT_DOUBLE_EQ(f.node->x, f.x0);
        EXPECT_DOUBLE_EQ(f.node->y, f.y0);
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(h.waitReady()) << i;
        h.wait(100);
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.countHeard("/ting"), 11) << "the one sent before Replay, then ten";
}

INSTANTIATE_TEST_SUITE_P(Lessons, FruitBasketsTest,
                         ::testing::Values(FruitCase{14, "learn14", 0}, FruitCase{15, "learn15", 1},
                                           FruitCase{16, "learn16", 1}, FruitCase{17, "learn14", 0},
                                           FruitCase{18, "learn16", 2}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

TEST(FruitBaskets, LeavingWhileAFruitFliesLeavesNoChimeBehind) {
    PositionsHarness h;
    auto* l = h.open<FruitBaskets>(15);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->fruits()[0].node);
    h.wait(200);
    // The overlay is locked while a fruit flies; the back key is not.
    h.screens().key(h.app().engine().system().backKeyName());
    h.wait(3000);
    EXPECT_NE(h.scene(), h.sceneOf(15));
    EXPECT_EQ(h.countHeard("/ting"), 0);
    EXPECT_EQ(h.problems(), "");
}

// The idle auto-solve can start while the child still holds a fruit: the
// fruit is let go into the basket after it, and the game is won once.
TEST(FruitBaskets, AFruitHeldWhenTheAutoSolveStartsLandsQuietlyAndTheGameWinsOnce) {
    PositionsHarness h;
    auto* l = h.open<FruitBaskets>(16);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    const auto& fruit = *l->fruits()[4].node;
    const lk::Bounds b = fruit.contentBounds();
    h.screens().touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    h.screens().touch(lk::TouchPhase::Moved, b.centerX() + 20, b.centerY() + 20);
    h.g().auto_ = true;
    h.g().effwin();
    h.wait(200);
    h.screens().touch(lk::TouchPhase::Ended, b.centerX() + 20, b.centerY() + 20);
    h.wait(500);
    EXPECT_TRUE(inside(fruit, *l->basketBack(1)));
    expectCleanWin(h, h.sceneOf(16));
    EXPECT_EQ(h.mascotRight(), 1);
}

// ---- into the corner box -----------------------------------------------------------------

struct BoxCase {
    int number;
    std::string usual;    // the word the entry asks for
    std::string swapped;  // the other word
};

class BoxDragTest : public ::testing::TestWithParam<BoxCase> {};

std::vector<std::size_t> targetsOf(const BoxDrag& l) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < l.pieces().size(); ++i)
        if (l.pieces()[i].item.isOk) out.push_back(i);
    return out;
}

int firstOther(const BoxDrag& l) {
    for (std::size_t i = 0; i < l.pieces().size(); ++i)
        if (!l.pieces()[i].item.isOk) return int(i);
    return -1;
}

TEST_P(BoxDragTest, TheQuestionNamesTheDrawnWordAndIsPutBackAfterward) {
    const BoxCase c = GetParam();
    bool sawUsual = false, sawSwapped = false;
    for (std::uint32_t seed = 1; seed <= 8 && !(sawUsual && sawSwapped); ++seed) {
        PositionsHarness h("linux", seed);
        const QuestionEntry before = askEntry(h, c.number);
        auto* l = h.open<BoxDrag>(c.number);
        ASSERT_NE(l, nullptr);
        const bool swapped = l->askedWord() == c.swapped;
        (swapped ? sawSwapped : sawUsual) = true;
        QuestionEntry expected = before;
        if (swapped) {
            auto swap = [&](std::string& s) {
                for (std::size_t at; (at = s.find(c.usual)) != std::string::npos;)
                    s.replace(at, c.usual.size(), c.swapped);
            };
            swap(expected.caption);
            swap(expected.voice);
        }
        expectQuestion(h, expected.caption, expected.voice);
        for (auto i : targetsOf(*l)) {
            if (!l->pieces()[i].item.name.empty()) {
                EXPECT_EQ(l->pieces()[i].item.name, l->askedWord());
            }
        }
        ASSERT_TRUE(h.waitReady());
        h.control().pressHome();
        h.wait(1000);
        EXPECT_NE(h.scene(), h.sceneOf(c.number));
        EXPECT_EQ(askEntry(h, c.number), before);
        EXPECT_EQ(h.problems(), "");
    }
    EXPECT_TRUE(sawUsual && sawSwapped);
}

TEST_P(BoxDragTest, AMovedWrongOneReturnsATappedOneOnlyClicksTheAskedOnesGoInAndWin) {
    const BoxCase c = GetParam();
    PositionsHarness h;
    auto* l = h.open<BoxDrag>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const int o = firstOther(*l);
    ASSERT_GE(o, 0);
    const auto& other = *l->pieces()[std::size_t(o)].item.node;
    const double x0 = other.x, y0 = other.y;
    // A tap on another one: the click, no reaction, input back after 300 ms.
    h.tapOn(other);
    h.wait(200);
    EXPECT_TRUE(h.g().isTouch);
    h.wait(200);
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_EQ(h.mascotWrong(), 0);
    // Moved, even over the box: the try-again, then back to where it was.
    const lk::Bounds box = l->theBox().back->contentBounds();
    h.drag(other, box.centerX(), box.centerY());
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_NEAR(other.x, x0, 0.01);
    EXPECT_NEAR(other.y, y0, 0.01);

    const int wins = h.g().countWin;
    const auto targets = targetsOf(*l);
    ASSERT_EQ(int(targets.size()), l->toMove());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const auto& t = *l->pieces()[targets[k]].item.node;
        // Let go far from the box (or just pressed): it still flies in.
        if (k % 2 == 0) {
            h.drag(t, 60, 420);
        } else {
            h.tapOn(t);
        }
        if (k + 1 < targets.size()) {
            ASSERT_TRUE(h.waitReady());
            EXPECT_EQ(l->count(), int(k) + 1);
            EXPECT_TRUE(inside(t, *l->theBox().back)) << k;
            // In the box it takes no more touches.
            h.tapOn(t);
            h.wait(20);
            EXPECT_FALSE(h.g().isTouch);
        }
    }
    h.wait(700);
    EXPECT_TRUE(inside(*l->pieces()[targets.back()].item.node, *l->theBox().back));
    const std::string word = l->askedWord();  // the lesson goes after the page turn
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.mascotWrong(), 1);
    if (c.number != 26) {
        EXPECT_TRUE(h.heard("compare/" + word));
    }
}

TEST_P(BoxDragTest, TheAutoSolveFliesEveryAskedOneInAfterReplay) {
    const BoxCase c = GetParam();
    PositionsHarness h;
    auto* l = h.open<BoxDrag>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    const auto targets = targetsOf(*l);
    if (c.number == 26) {
        h.tapOn(*l->pieces()[targets[0]].item.node);
        ASSERT_TRUE(h.waitReady());
        EXPECT_EQ(l->count(), 1);
    }
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 0);
    for (const auto& p : l->pieces()) EXPECT_FALSE(p.isClick);
    // Idle from here: the idle timers were armed again by Replay.
    expectAutoSolveWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.countHeard("/ting"), 1 + int(targets.size()) - (c.number == 26 ? 0 : 1));
}

TEST_P(BoxDragTest, TheRemotePressesTheAskedOnesIntoTheBox) {
    const BoxCase c = GetParam();
    PositionsHarness h("tvos");
    auto* l = h.open<BoxDrag>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    int guard = 0;
    while (!l->decided() && guard++ < 20) {
        // Not past the decision: the page turn then takes the lesson away.
        for (int k = 0; k < 80 && !l->decided() && (h.g().isTouch || h.control().isTouch); ++k)
            h.wait(100);
        if (l->decided()) break;
        h.wait(100);
        const auto* f = h.focused();
        bool target = false;
        for (const auto& p : l->pieces())
            if (p.item.node.get() == f) target = p.item.isOk && !p.isClick;
        if (target) {
            h.button("select");
        } else {
            h.button("right");
        }
    }
    expectCleanWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, BoxDragTest,
                         ::testing::Values(BoxCase{23, "longer", "shorter"},
                                           BoxCase{24, "taller", "shorter"},
                                           BoxCase{26, "bigger", "smaller"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

// The auto-solve takes over an asked bar the child is still holding: the
// release gives way to it, and the word and the praise come once.
TEST(BoxDrag, ABarHeldWhenTheAutoSolveStartsIsFlownInByItOnce) {
    PositionsHarness h;
    auto* l = h.open<BoxDrag>(23);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    const auto& t = *l->pieces()[targetsOf(*l)[0]].item.node;
    const lk::Bounds b = t.contentBounds();
    h.screens().touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    h.screens().touch(lk::TouchPhase::Moved, 200, 400);
    h.g().auto_ = true;
    h.g().effwin();
    h.screens().touch(lk::TouchPhase::Moved, 100, 420);
    h.screens().touch(lk::TouchPhase::Ended, 100, 420);
    h.wait(1200);
    EXPECT_TRUE(inside(t, *l->theBox().back));
    const std::string word = l->askedWord();
    expectCleanWin(h, h.sceneOf(23));
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.countHeard("compare/" + word), 1);
}

TEST(BoxDrag, TheTallerOneStandsUpOutOfTheBox) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        PositionsHarness h("linux", seed);
        auto* l = h.open<BoxDrag>(24);
        ASSERT_NE(l, nullptr);
        if (l->askedWord() != "taller") continue;
        ASSERT_TRUE(h.waitReady());
        const auto& t = l->pieces()[targetsOf(*l)[0]].item;
        h.tapOn(*t.node);
        h.wait(800);
        const double boxY = l->theBox().back->contentBounds().centerY();
        const double y = t.node->contentBounds().centerY();
        EXPECT_NEAR(boxY - y, 100, 2);
        return;
    }
    FAIL() << "no seed asked for the taller one";
}

}  // namespace
}  // namespace lumeko::fixtures
