// The tap-to-count lessons: fruits spilled from the box (learn5), blooming
// pots (learn8) and fruits flown into the box (learn40). Every item tapped
// once counts on to N and wins; a counted item and a tap while the count is
// said do nothing; the numeral on show says its number again; the
// auto-solve counts on from the child's count; Replay starts from zero.
#include <functional>

#include "counting_kit.hpp"
#include "lessons/counting/blooming_pots.hpp"
#include "lessons/counting/box_fruit_count.hpp"
#include "lessons/counting/fruits_into_box.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::BloomingPots;
using lessons::counting::BoxFruitCount;
using lessons::counting::FruitsIntoBox;

// What a test needs of one lesson, whatever its family.
struct Probe {
    std::function<int()> n, count;
    std::function<std::size_t()> items;
    std::function<lk::DisplayPtr(std::size_t)> item;
    std::function<lk::DisplayPtr(int)> numeral;  // 1..N
    int countChannel = 3;                        // the tap's voice
    int autoChannel = 3;                         // the auto-solve's voice
};

struct TapCountCase {
    int number;
    std::function<Probe(CountingHarness&)> open;
};

Probe probeOf(BoxFruitCount* l) {
    return {[l] { return l->asked(); },
            [l] { return l->count(); },
            [l] { return l->fruits().size(); },
            [l](std::size_t i) { return l->fruits()[i].obj; },
            [l](int k) { return lk::DisplayPtr(l->numerals()[std::size_t(k - 1)]); },
            3,
            2};
}
Probe probeOf(BloomingPots* l) {
    return {[l] { return l->asked(); },
            [l] { return l->count(); },
            [l] { return l->pots().size(); },
            [l](std::size_t i) { return l->pots()[i].obj; },
            [l](int k) { return lk::DisplayPtr(l->numerals()[std::size_t(k - 1)]); },
            3,
            2};
}
Probe probeOf(FruitsIntoBox* l) {
    return {[l] { return l->asked(); },
            [l] { return l->count(); },
            [l] { return l->fruits().size(); },
            [l](std::size_t i) { return l->fruits()[i].obj; },
            [l](int k) { return lk::DisplayPtr(l->bubble().num[std::size_t(k - 1)]); },
            3,
            3};
}

template <class L>
std::function<Probe(CountingHarness&)> opener(int number) {
    return [number](CountingHarness& h) -> Probe {
        auto* l = h.open<L>(number);
        if (!l) return {};
        return probeOf(l);
    };
}

class TapToCountTest : public ::testing::TestWithParam<TapCountCase> {};

TEST_P(TapToCountTest, EveryItemTappedOnceCountsOnToTheWin) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, GetParam().number);
    Probe p = GetParam().open(h);
    ASSERT_TRUE(p.n);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_TRUE(h.waitReady(20000));
    const int n = p.n();
    ASSERT_EQ(int(p.items()), n);
    const int wins = h.g().countWin;
    for (int k = 1; k <= n; ++k) {
        h.tapOn(*p.item(std::size_t(k - 1)));
        EXPECT_EQ(p.count(), k);
        // The same item again, or the next one while the count is said: nothing.
        h.tapOn(*p.item(std::size_t(k - 1)));
        if (k < n) h.tapOn(*p.item(std::size_t(k)));
        EXPECT_EQ(p.count(), k);
        if (k < n) {
            ASSERT_TRUE(h.waitReady(10000));
            // A fruit still in flight would take the next tap.
            h.wait(1500);
            EXPECT_GT(p.numeral(k)->alpha, 0.99);
            h.tapOn(*p.item(std::size_t(k - 1)));
            EXPECT_EQ(p.count(), k) << "a counted item counts once";
        }
    }
    EXPECT_TRUE(h.waitLeft(scene));
    // The final count says N again where the numeral flies to the middle.
    EXPECT_EQ(h.heardNumber(p.countChannel, std::to_string(n)), 1 + (GetParam().number != 40));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST_P(TapToCountTest, TheNumeralOnShowSaysItsNumberAgain) {
    CountingHarness h;
    Probe p = GetParam().open(h);
    ASSERT_TRUE(p.n);
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(*p.item(0));
    h.tapOn(*p.item(0));
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(400);
    const int heard = h.heardNumber(3, "1");
    h.tapOn(*p.numeral(1));
    EXPECT_EQ(h.heardNumber(3, "1"), heard + 1);
    EXPECT_EQ(p.count(), 1);
    ASSERT_TRUE(h.waitReady(10000));
}

TEST_P(TapToCountTest, TheAutoSolveCountsOnAndReplayStartsFromZero) {
    CountingHarness h;
    Probe p = GetParam().open(h);
    ASSERT_TRUE(p.n);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(*p.item(0));
    ASSERT_TRUE(h.waitReady(10000));
    h.control().pressReplay();
    EXPECT_EQ(p.count(), 0);
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(*p.item(1));
    ASSERT_TRUE(h.waitReady(10000));
    EXPECT_EQ(p.count(), 1);
    expectAutoSolveWin(h, scene);
    // The auto-solve said 2 to N, each once, and never N + 1.
    const int n = p.n();
    for (int k = 2; k <= n; ++k) EXPECT_GE(h.heardNumber(p.autoChannel, std::to_string(k)), 1) << k;
    EXPECT_EQ(h.heardNumber(p.autoChannel, std::to_string(n + 1)), 0);
}

TEST_P(TapToCountTest, TheRemotePressesTheFocusedItem) {
    CountingHarness h("tvos");
    Probe p = GetParam().open(h);
    ASSERT_TRUE(p.n);
    ASSERT_TRUE(h.waitReady(20000));
    h.wait(100);
    EXPECT_EQ(h.focused(), p.item(0).get());
    h.button("select");
    EXPECT_EQ(p.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, TapToCountTest,
                         ::testing::Values(TapCountCase{5, opener<BoxFruitCount>(5)},
                                           TapCountCase{8, opener<BloomingPots>(8)},
                                           TapCountCase{40, opener<FruitsIntoBox>(40)}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

TEST(CountingBoxFruits, TheFruitsSettleInTheirRows) {
    // Seeds with different counts: the rows follow the places of the count.
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<BoxFruitCount>(5);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(20000));
        // The last fruit lands a little after the box has gone.
        h.wait(700);
        const int n = l->asked();
        seen.insert(n);
        for (int i = 1; i <= n; ++i) {
            const auto& f = l->fruits()[std::size_t(i - 1)];
            const double x = i <= 5 ? 120.0 * i - 50 : 120.0 * (i - 5) - 50 + 60.0 * (10 - n);
            const double y = i <= 5 ? (n == 5 ? 180 : 100) : 220;
            // An arc ends on the first frame past its target (a step of ~20 points).
            EXPECT_NEAR(f.obj->x, x, 25) << "N " << n << " fruit " << i;
            EXPECT_NEAR(f.obj->y, y, 25) << "N " << n << " fruit " << i;
        }
    }
    EXPECT_GT(seen.size(), 2u);
}

TEST(CountingBloomingPots, PotsStandInARowCentredUnderTheNumeral) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<BloomingPots>(8);
        ASSERT_NE(l, nullptr);
        const int n = l->asked();
        ASSERT_TRUE(h.waitReady(5000));
        double sum = 0;
        for (const auto& p : l->pots()) sum += p.obj->x;
        // Centred under the numeral, unless that puts the first pot beside
        // the mascot: then the row stands right of it, wholly on the stage,
        // or, when the room there is too narrow for it, as far right as the
        // stage allows.
        const lk::Bounds mascot = h.control().tumbi->group->contentBounds();
        const lk::Bounds first = l->pots().front().obj->contentBounds();
        const lk::Bounds last = l->pots().back().obj->contentBounds();
        const bool fits = last.xMax - first.xMin <= 796 - (mascot.xMax + 4);
        if (std::abs(sum / n - 430) <= 0.5) {
            EXPECT_GE(first.xMin, mascot.xMax) << n;
        } else if (fits) {
            EXPECT_NEAR(first.xMin, mascot.xMax + 4, 0.5) << n;
        } else {
            EXPECT_NEAR(last.xMax, 796, 0.5) << n;
        }
        EXPECT_LE(last.xMax, 800) << n;
        EXPECT_NEAR(l->pots()[1].obj->x - l->pots()[0].obj->x, 120, 0.5);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
