// Gift box countdown (learn2): the tap opens the box, every number from the
// big one down to 0 comes out said aloud and lands on its slot, then the win;
// the grid's rows, a second tap, the auto-solve, the back key mid-sequence
// and the remote.
#include "counting_kit.hpp"
#include "lessons/counting/gift_box_countdown.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::GiftBoxCountdown;

// Rows of the grid by their distinct y values.
std::vector<int> rowsOf(const std::vector<Point>& slots) {
    std::vector<int> rows;
    double y = -1e9;
    for (const auto& s : slots) {
        if (std::abs(s.y - y) > 1) {
            rows.push_back(0);
            y = s.y;
        }
        ++rows.back();
    }
    return rows;
}

TEST(CountingGiftBox, TheTapSendsOutEveryNumberDownToZeroOntoItsSlot) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 2);
    auto* l = h.open<GiftBoxCountdown>(2);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const int n = l->bigNumber();
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 20);
    ASSERT_EQ(l->slots().size(), std::size_t(n + 1));
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    h.tapOn(*l->img());
    h.wait(200);
    // A second tap and a tap on the box do nothing.
    h.tapOn(*l->img());
    h.tapOn(*l->clip());
    EXPECT_EQ(h.countHeard("click1"), 1);
    // By the praise every number rests on its own slot (the last one lands
    // while the box closes).
    const double end = h.now() + 60000;
    while (h.now() < end && h.mascotRight() == 0) h.wait(lk::Clock::kFrameMs);
    h.wait(600);
    ASSERT_EQ(h.scene(), scene);
    for (int k = 0; k <= n; ++k) {
        const auto& p = l->numbers()[std::size_t(n - k)];
        EXPECT_NEAR(p->x, l->slots()[std::size_t(k)].x, 1) << n - k;
        EXPECT_NEAR(p->y, l->slots()[std::size_t(k)].y, 1) << n - k;
        EXPECT_GT(p->alpha, 0.99);
    }
    // N is heard twice: at the tap and as it leaves the box; every other number once.
    EXPECT_EQ(h.heardNumber(2, std::to_string(n)), 2);
    for (int v = 0; v < n; ++v) EXPECT_EQ(h.heardNumber(2, std::to_string(v)), 1) << v;
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST(CountingGiftBox, TheGridHasOneRowUpToTenAndRowsOfEightAbove) {
    // Seeds give different big numbers; each grid follows the row rule.
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<GiftBoxCountdown>(2);
        ASSERT_NE(l, nullptr);
        const int n = l->bigNumber();
        seen.insert(n);
        const auto rows = rowsOf(l->slots());
        std::vector<int> expected;
        if (n <= 10) {
            expected = {n + 1};
        } else {
            for (int left = n + 1; left > 0; left -= 8) expected.push_back(std::min(8, left));
        }
        EXPECT_EQ(rows, expected) << "N = " << n;
    }
    EXPECT_GT(seen.size(), 3u);
}

TEST(CountingGiftBox, IdleLessonOpensTheBoxItselfAndWinsUncounted) {
    CountingHarness h;
    auto* l = h.open<GiftBoxCountdown>(2);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "0"), 1);
    EXPECT_EQ(h.countHeard("click1"), 0);
}

TEST(CountingGiftBox, TheBackKeyMidSequenceLeavesNoBurstOrTrail) {
    CountingHarness h;
    auto* l = h.open<GiftBoxCountdown>(2);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->img());
    h.wait(3500);
    h.pressBack();
    ASSERT_TRUE(h.screens().waitScene(kMenuScene, 5000));
    h.wait(2000);
    const auto timers = h.screens().engine().counts().motion.timers;
    const std::size_t heard = h.soundsOn(2).size();
    h.wait(20000);
    EXPECT_EQ(h.soundsOn(2).size(), heard);
    EXPECT_LE(h.screens().engine().counts().motion.timers, timers);
    EXPECT_EQ(h.problems(), "");
}

TEST(CountingGiftBox, TheRemotePressesTheBigNumber) {
    CountingHarness h("tvos");
    auto* l = h.open<GiftBoxCountdown>(2);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(h.focused(), l->img().get());
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
