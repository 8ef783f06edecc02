// The pair-among-three lessons on the whole app: three covered cards, two
// alike; the child opens cards until the two alike stand open together.
#include <set>

#include "app/memory_kit.hpp"
#include "lessons/memory/pair_among_three.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::Card;
using lessons::memory::PairAmongThree;

struct PairCase {
    int number;
    const char* folder;
};
const PairCase kPairCases[] = {{1, "vocabulary/"}, {2, "shape/"}, {3, "number/"}, {4, "letter/"}};

Card* pairCard(PairAmongThree& l, int which) {
    return l.cards()[std::size_t(which)].get();
}

TEST(PairAmongThree, EveryLessonDealsAPairAndAnOddCardAndTheOddCardClosesAgain) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.number);
        MemoryHarness h("linux", 5u + unsigned(c.number));
        auto* l = h.open<PairAmongThree>(c.number);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, "Find the two that are the same", "find_the_two_that_are_the_same");
        ASSERT_EQ(l->cards().size(), 3u);
        Card* a = pairCard(*l, 0);
        Card* b = pairCard(*l, 1);
        Card* odd = pairCard(*l, 2);
        EXPECT_EQ(a->val, b->val);
        EXPECT_NE(a->val, odd->val);
        // Face up at first, covered after the preview; a touch before does nothing.
        h.wait(600);
        EXPECT_TRUE(odd->faceUp());
        h.tapOn(*odd);
        EXPECT_FALSE(odd->isOpen);
        ASSERT_TRUE(h.waitReady());
        EXPECT_FALSE(odd->faceUp());
        // Odd card first, then a pair card: the odd card closes.
        const int wins = h.g().countWin;
        h.tapOn(*odd);
        EXPECT_TRUE(h.g().isTouch);
        h.tapOn(*a);  // ignored while a pick runs
        ASSERT_TRUE(h.waitReady());
        EXPECT_TRUE(odd->isOpen);
        EXPECT_FALSE(a->isOpen);
        h.tapOn(*a);
        ASSERT_TRUE(h.waitReady(10000));
        EXPECT_EQ(h.mascotWrong(), 1);
        EXPECT_FALSE(odd->isOpen);
        EXPECT_FALSE(odd->faceUp());
        EXPECT_TRUE(a->isOpen);
        EXPECT_EQ(l->count(), 1);
        EXPECT_EQ(l->tmp(), a->ind);
        EXPECT_TRUE(h.heard(c.folder + a->val));
        // The other pair card wins; the pair ends side by side.
        h.tapOn(*b);
        h.wait(3000);
        EXPECT_TRUE(l->decided());
        EXPECT_NEAR(b->x - a->x, 200, 1e-6);
        EXPECT_NEAR((a->x + b->x) / 2 + l->group().view->x, 440, 1e-6);
        expectCleanWin(h, h.sceneOf(c.number));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

TEST(PairAmongThree, PairCardThenOddCardKeepsThePairCardOpenAndReplayDealsAgain) {
    MemoryHarness h("linux", 11);
    auto* l = h.open<PairAmongThree>(1);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    Card* a = pairCard(*l, 0);
    Card* odd = pairCard(*l, 2);
    h.tapOn(*a);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*odd);
    ASSERT_TRUE(h.waitReady(10000));
    EXPECT_TRUE(a->isOpen);
    EXPECT_FALSE(odd->isOpen);
    EXPECT_EQ(l->tmp(), a->ind);
    // Replay: all three face up again, covered after the preview, none open.
    const std::string val = a->val;
    h.replay();
    EXPECT_TRUE(a->faceUp() && odd->faceUp());
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    for (const auto& c : l->cards()) EXPECT_FALSE(c->faceUp() || c->isOpen);
    EXPECT_EQ(a->val, val);
    // Untouched, the auto-solve wins without counting.
    expectAutoSolveWin(h, h.sceneOf(1));
}

TEST(PairAmongThree, AutoSolveWithTheOddCardOpenCoversItAndOpensThePair) {
    MemoryHarness h("linux", 12);
    auto* l = h.open<PairAmongThree>(2);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    Card* odd = pairCard(*l, 2);
    h.tapOn(*odd);
    ASSERT_TRUE(h.waitReady());
    // The idle timers were re-armed when it opened: 30 s later the solve.
    h.wait(30500);
    EXPECT_TRUE(l->decided());
    h.wait(900);
    EXPECT_FALSE(odd->faceUp());
    EXPECT_TRUE(pairCard(*l, 0)->faceUp());
    EXPECT_TRUE(pairCard(*l, 1)->faceUp());
    expectAutoSolveWin(h, h.sceneOf(2));
}

TEST(PairAmongThree, ShapesShareOneTintAndNeverTheRectangleOrWhiteOrBlack) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        MemoryHarness h("linux", seed);
        auto* l = h.open<PairAmongThree>(2);
        ASSERT_NE(l, nullptr);
        std::set<std::string> kinds;
        for (const auto& c : l->cards()) {
            EXPECT_NE(c->val, "rectangle");
            EXPECT_EQ(c->obj->tint.r, l->shapeTint().r);
            EXPECT_EQ(c->obj->tint.g, l->shapeTint().g);
            EXPECT_EQ(c->obj->tint.b, l->shapeTint().b);
        }
        const auto& t = l->shapeTint();
        EXPECT_FALSE(t.r == 1 && t.g == 1 && t.b == 1) << "white";
        EXPECT_FALSE(t.r == 0 && t.g == 0 && t.b == 0) << "black";
        EXPECT_GE(l->cover(), 2);
        EXPECT_LE(l->cover(), 6);
    }
}

TEST(PairAmongThree, OnTheTvAPressedCardLeavesTheListAndThePairWinsByRemote) {
    MemoryHarness h("tvos", 13);
    auto* l = h.open<PairAmongThree>(4);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    const int wins = h.g().countWin;
    // Whatever is focused is pressed, until the game is decided.
    for (int i = 0; i < 6 && !l->decided(); ++i) {
        ASSERT_NE(h.focused(), nullptr);
        h.button("select");
        h.settle(*l);
        if (l->decided()) break;
        h.wait(100);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(4));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
