// Countdown cards (learn1) and the unlisted second module (learn9a): every
// card counted down to the win, the row of each card, taps ignored during a
// countdown, Replay, the auto-solve, leaving mid-countdown and the remote.
#include <algorithm>

#include "counting_kit.hpp"
#include "lessons/counting/countdown_cards.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::CountdownCards;

struct CountdownCase {
    std::string scene;
    bool unlisted;
};

class CountdownCardsTest : public ::testing::TestWithParam<CountdownCase> {
  protected:
    CountdownCards* open(CountingHarness& h) {
        return h.openScene<CountdownCards>(GetParam().scene);
    }
};

int shownInRow(const CountdownCards& l) {
    int n = 0;
    if (!l.row()) return 0;
    for (const auto& c : l.row()->children()) n += c->alpha > 0.99;
    return n;
}

TEST_P(CountdownCardsTest, EachCardCountsDownFromItsNumberAndTheThirdWins) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 1);
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    std::set<int> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& card = l->cards()[i];
        EXPECT_GE(card.value, 2);
        EXPECT_LE(card.value, 10);
        values.insert(card.value);
        h.tapOn(*card.obj);
        EXPECT_EQ(l->count(), int(i) + 1);
        // A tap on another card during the countdown is not taken.
        if (i < 2) {
            h.wait(400);
            h.tapOn(*l->cards()[i + 1].obj);
            EXPECT_EQ(l->count(), int(i) + 1);
        }
        if (i < 2) {
            ASSERT_TRUE(h.waitReady(30000));
            // The row holds 0 up to the card's number, all shown, each said once.
            EXPECT_EQ(int(l->row()->numChildren()), card.value + 1);
            EXPECT_EQ(shownInRow(*l), card.value + 1);
            EXPECT_EQ(card.obj->alpha, 0) << "the counted card dropped away";
        }
    }
    EXPECT_EQ(values.size(), 3u) << "three different numbers";
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    // Each card's number: once for the card and once in each countdown that reaches it.
    for (int v : values) {
        int countdowns = 0;
        for (int w : values) countdowns += w >= v;
        EXPECT_EQ(h.heardNumber(2, std::to_string(v)), 1 + countdowns) << v;
    }
    EXPECT_EQ(h.heardNumber(2, "0"), 3);
    EXPECT_EQ(h.countHeard("click1") > 0, !GetParam().unlisted);
}

TEST_P(CountdownCardsTest, AShorterRowThenALongerOneShowsEveryNumber) {
    CountingHarness h;
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    // The highest card, then the lowest, then the middle one: the second row
    // leaves out numbers that the third needs again.
    std::vector<std::size_t> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return l->cards()[a].value < l->cards()[b].value;
    });
    order = {order[2], order[0], order[1]};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& card = l->cards()[order[k]];
        h.tapOn(*card.obj);
        h.wait(1500);
        if (k == 2) break;
        ASSERT_TRUE(h.waitReady(30000));
        EXPECT_EQ(shownInRow(*l), card.value + 1) << k;
    }
    // The third countdown is over just before the praise.
    const double end = h.now() + 30000;
    while (h.mascotRight() == 0 && h.now() < end) h.wait(lk::Clock::kFrameMs);
    const auto& last = l->cards()[order[2]];
    EXPECT_EQ(shownInRow(*l), last.value + 1);
    for (const auto& p : l->numbers()) EXPECT_FALSE(p->isRemoved());
}

TEST_P(CountdownCardsTest, IdleLessonCountsEveryCardDownAndWinsUncounted) {
    CountingHarness h;
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cards()[0].obj);
    ASSERT_TRUE(h.waitReady(30000));
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "0"), 3);
}

TEST_P(CountdownCardsTest, ReplayDuringACountdownStopsItAndStartsAgain) {
    CountingHarness h;
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cards()[0].obj);
    // The overlay is free again once the card's voice ended.
    h.wait(1500);
    ASSERT_FALSE(h.control().isTouch);
    const std::size_t heard = h.soundsOn(2).size();
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    h.wait(5000);
    EXPECT_LE(h.soundsOn(2).size(), heard + 1) << "the countdown stopped";
    ASSERT_TRUE(h.waitReady());
    for (const auto& c : l->cards()) EXPECT_GT(c.obj->alpha, 0.99);
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "0"), 3);
}

TEST_P(CountdownCardsTest, LeavingMidCountdownLeavesNothingRunning) {
    CountingHarness h;
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cards()[0].obj);
    h.wait(1500);
    h.control().pressHome();
    ASSERT_TRUE(h.screens().waitScene(kMenuScene, 5000));
    const std::size_t heard = h.soundsOn(2).size();
    h.wait(20000);
    EXPECT_EQ(h.soundsOn(2).size(), heard);
    EXPECT_EQ(h.mascotRight(), 0);
    EXPECT_EQ(h.problems(), "");
}

TEST_P(CountdownCardsTest, TheRemotePressesTheFocusedCard) {
    CountingHarness h("tvos");
    auto* l = open(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(h.focused(), nullptr);
        h.button("select");
        EXPECT_EQ(l->count(), i + 1);
        if (i < 2) {
            ASSERT_TRUE(h.waitReady(30000));
        }
    }
    expectCleanWin(h, scene);
}

// Stumps or lily pads, the three cards stand on the stage and clear of the
// mascot.
TEST_P(CountdownCardsTest, TheRowStandsOnTheStageRightOfTheMascot) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = open(h);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        h.wait(1000);
        const lk::Bounds m = h.control().tumbi->group->contentBounds();
        for (std::size_t i = 0; i < l->cards().size(); ++i) {
            const lk::Bounds b = l->cards()[i].obj->contentBounds();
            EXPECT_GE(b.xMin, m.xMax) << "card " << i + 1 << ", seed " << seed;
            EXPECT_LE(b.xMax, 800) << "card " << i + 1 << ", seed " << seed;
            EXPECT_LE(b.yMax, 480) << "card " << i + 1 << ", seed " << seed;
        }
    }
}

// The row of a high card (up to eleven numbers, 0 to 10) stands on the
// stage, its numbers apart, once its countdown has shown them all.
TEST_P(CountdownCardsTest, TheRowOfTheHighestCardStandsOnTheStage) {
    int highest = 0;
    // Draws until one gives a card of 9 or 10.
    for (std::uint32_t seed = 1; seed <= 40 && highest < 9; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = open(h);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        const auto top = std::max_element(
            l->cards().begin(), l->cards().end(),
            [](const auto& a, const auto& b) { return a.value < b.value; });
        highest = std::max(highest, top->value);
        h.tapOn(*top->obj);
        h.wait(1500);
        ASSERT_TRUE(h.waitReady(30000));
        double right = -1e9;
        for (const auto& c : l->row()->children()) {
            const lk::Bounds b = c->contentBounds();
            EXPECT_GE(b.xMin, 0) << "seed " << seed;
            EXPECT_LE(b.xMax, 800) << "seed " << seed;
            EXPECT_GE(b.xMin, right) << "seed " << seed << ": a number on the one before";
            right = b.xMax;
        }
    }
    EXPECT_GE(highest, 9) << "no long row was looked at";
}

INSTANTIATE_TEST_SUITE_P(Lessons, CountdownCardsTest,
                         ::testing::Values(CountdownCase{"script.counting.learn1", false},
                                           CountdownCase{"script.counting.learn9a", true}),
                         [](const auto& i) { return i.param.unlisted ? "learn9a" : "learn1"; });

}  // namespace
}  // namespace lumeko::fixtures
