// The number lessons the child wins by tapping numbers that stand still:
// the two numbers, one named (learn1) or both tapped (learn4), hanging tags
// (learn38), the ball kick (learn54), the train (learn60) and the count-up
// row (learn45).
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "fixtures/category_harness.hpp"
#include "framework/page.hpp"
#include "lessons/common/ball_kick.hpp"
#include "lessons/common/tap_pair.hpp"
#include "lessons/common/train.hpp"
#include "lessons/numbers/count_up_row.hpp"
#include "lessons/numbers/hanging_tags.hpp"
#include "lessons/numbers/two_numbers.hpp"

namespace lumeko::fixtures {
namespace {

using namespace lessons::numbers;
using lessons::common::BallKick;
using lessons::common::TapPair;
using NumberTrain = lessons::common::Train;

// Sounds of number voices heard on a channel, as the values said, in order.
std::vector<int> saidOn(CategoryHarness& h, int ch) {
    std::vector<int> out;
    for (const std::string& f : h.soundsOn(ch)) {
        const auto at = f.find("number/");
        if (at == std::string::npos) continue;
        out.push_back(std::stoi(f.substr(at + 7)));
    }
    return out;
}

// ---- every lesson of the family group, played by touch ------------------------------

struct TapCase {
    int number;
    // Taps the lesson to its win; the lesson is on screen and ready.
    std::function<void(CategoryHarness&, lk::Scene*)> play;
    // Keys of the shared sound table the lesson holds while it runs.
    std::function<std::vector<std::string>(lk::Scene*)> keys = {};
};

void tapAll(CategoryHarness& h, const std::vector<lk::DisplayObject*>& items) {
    for (auto* o : items) {
        ASSERT_TRUE(h.waitReady()) << "input never came back";
        h.tapOn(*o);
    }
}

const TapCase kTapCases[] = {
    {1,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<TwoNumbers*>(s);
         ASSERT_NE(l, nullptr);
         h.tapOn(*l->numbers()[0].pic);
     }},
    {4,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<TapPair*>(s);
         ASSERT_NE(l, nullptr);
         h.wait(450);  // the numbers take taps 400 ms after they have landed
         tapAll(h, {l->items()[1].pic.get(), l->items()[0].pic.get()});
     },
     [](lk::Scene* s) {
         auto* l = dynamic_cast<TapPair*>(s);
         return std::vector<std::string>{l->items()[0].name, l->items()[1].name};
     }},
    {38,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<HangingTags*>(s);
         ASSERT_NE(l, nullptr);
         std::vector<lk::DisplayObject*> items;
         for (const auto& t : l->tags()) items.push_back(t.obj.get());
         std::reverse(items.begin(), items.end());
         tapAll(h, items);
     },
     [](lk::Scene* s) {
         std::vector<std::string> keys;
         for (const auto& t : dynamic_cast<HangingTags*>(s)->tags())
             keys.push_back(std::to_string(t.value));
         return keys;
     }},
    {54,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<BallKick*>(s);
         ASSERT_NE(l, nullptr);
         const auto& b = l->balls();
         h.wait(500);  // the third ball lands a little after input is free
         tapAll(h, {b[2].group.get(), b[0].group.get(), b[1].group.get()});
     }},
    {60,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<NumberTrain*>(s);
         ASSERT_NE(l, nullptr);
         const auto& it = l->items();
         tapAll(h, {it[1].group.get(), it[2].group.get(), it[0].group.get()});
     },
     [](lk::Scene* s) {
         std::vector<std::string> keys;
         for (const auto& it : dynamic_cast<NumberTrain*>(s)->items()) keys.push_back(it.lt);
         return keys;
     }},
    {45,
     [](CategoryHarness& h, lk::Scene* s) {
         auto* l = dynamic_cast<CountUpRow*>(s);
         ASSERT_NE(l, nullptr);
         h.tapOn(*l->big());
     },
     [](lk::Scene* s) {
         std::vector<std::string> keys;
         for (int i = 1; i <= dynamic_cast<CountUpRow*>(s)->num(); ++i)
             keys.push_back(std::to_string(i));
         return keys;
     }},
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << "learn" << c.number;
}

class NumbersTapLesson : public ::testing::TestWithParam<TapCase> {};

TEST_P(NumbersTapLesson, TappedToItsWinWithItsQuestionAndNothingLeftBehind) {
    const TapCase& c = GetParam();
    CategoryHarness h("numbers");
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<Lesson>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    // learn1 names its target in the caption; the others ask as written.
    if (c.number == 1) {
        const int target = dynamic_cast<TwoNumbers*>(l)->numbers()[0].value;
        expectQuestion(h, before.caption + " " + std::to_string(target), before.voice);
    } else {
        expectQuestion(h, before.caption, before.voice);
    }
    const HeldSounds held = c.keys ? holdKeys(h, c.keys(l)) : HeldSounds{};
    const int wins = h.g().countWin;
    c.play(h, l);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.mascotWrong(), 0);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.number), before) << "the question entry is put back";
    expectReleased(h, held);
}

TEST_P(NumbersTapLesson, LeftAloneItSolvesItselfWithoutCountingAWin) {
    CategoryHarness h("numbers", "linux", 11);
    auto* l = h.open<Lesson>(GetParam().number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

TEST_P(NumbersTapLesson, WonByTheRemotesFireKeyAlone) {
    CategoryHarness h("numbers", "tvos");
    auto* l = h.open<Lesson>(GetParam().number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    // The pressed item leaves the focus set, so fire alone walks through all
    // of them (learn1's focus starts on the named number).
    for (int i = 0; i < 12 && !l->decided(); ++i) {
        ASSERT_TRUE(h.waitReady()) << i;
        h.wait(100);
        h.button("select");
        h.wait(300);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotWrong(), 0);
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, NumbersTapLesson, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) {
                             return "learn" + std::to_string(info.param.number);
                         });

// ---- two numbers, one named ---------------------------------------------------------

TEST(TwoNumbers, AWrongTapOnlyCostsATryAndTheTargetIsSaidTwiceInTheMiddle) {
    CategoryHarness h("numbers");
    auto* l = h.open<TwoNumbers>(1);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& n = l->numbers();
    ASSERT_NE(n[0].value, n[1].value);
    EXPECT_TRUE(n[0].isOk);
    EXPECT_FALSE(n[1].isOk);
    // A tap in the first 500 ms does nothing.
    h.wait(200);
    h.tapOn(*n[1].pic);
    h.wait(50);
    EXPECT_EQ(h.countHeard("click1"), 0);
    ASSERT_TRUE(h.waitReady());
    for (int round = 0; round < 2; ++round) {
        h.tapOn(*n[1].pic);
        ASSERT_TRUE(h.waitReady()) << round;
    }
    EXPECT_EQ(h.mascotWrong(), 2);
    EXPECT_FALSE(l->decided());
    h.tapOn(*n[0].pic);
    EXPECT_TRUE(l->decided());
    // The other number goes and the target moves to the middle of the stage.
    const double end = h.now() + 6000;
    while (h.now() < end && h.scene() == scene &&
           !(n[1].pic->alpha < 0.01 && std::abs(n[0].pic->contentBounds().centerX() - 400) < 1))
        h.wait(lk::Clock::kFrameMs);
    ASSERT_EQ(h.scene(), scene);
    EXPECT_LT(n[1].pic->alpha, 0.01);
    EXPECT_NEAR(n[0].pic->contentBounds().centerX(), 400, 1);
    expectCleanWin(h, scene);
    const std::vector<int> said = saidOn(h, 2);
    EXPECT_EQ(said, (std::vector<int>{n[0].value, n[0].value}));
}

TEST(TwoNumbers, TheNamedTargetStandsLeftOrRightAndTheRemoteStartsOnIt) {
    std::set<double> places;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CategoryHarness h("numbers", "tvos", seed);
        auto* l = h.open<TwoNumbers>(1);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        h.wait(100);
        places.insert(l->numbers()[0].pic->x);
        EXPECT_EQ(h.focused(), l->numbers()[0].pic.get()) << seed;
    }
    EXPECT_EQ(places, (std::set<double>{280, 630}));
}

// ---- hanging tags -------------------------------------------------------------------

TEST(HangingTags, NineDifferentNumbersAndATappedOneStaysGoneThroughReplay) {
    CategoryHarness h("numbers");
    auto* l = h.open<HangingTags>(38);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    std::set<int> values;
    for (const auto& t : l->tags()) values.insert(t.value);
    EXPECT_EQ(values.size(), 9u);
    // The top row hangs from the top edge of the stage.
    for (std::size_t k : {6u, 7u, 8u}) EXPECT_LT(l->tags()[k].board->contentBounds().yMin, 0);
    ASSERT_TRUE(h.waitReady());
    const auto& tags = l->tags();
    h.tapOn(*tags[4].obj);
    h.tapOn(*tags[0].obj);  // while the first is said: nothing
    EXPECT_EQ(l->count(), 1);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*tags[0].obj);
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    EXPECT_EQ(l->count(), 2);
    EXPECT_LT(tags[4].obj->alpha, 0.01) << "a tapped number stays gone";
    // An empty tag takes no tap.
    h.tapOn(*tags[4].board);
    EXPECT_EQ(l->count(), 2);
    expectAutoSolveWin(h, scene);
    // The rest, from the smallest to the largest, each said once.
    std::vector<int> rest;
    for (std::size_t k = 1; k < 9; ++k)
        if (k != 4) rest.push_back(tags[k].value);
    std::sort(rest.begin(), rest.end());
    std::vector<int> said = saidOn(h, 3);
    ASSERT_EQ(said.size(), 9u);
    EXPECT_EQ(std::vector<int>(said.begin() + 2, said.end()), rest);
}

// ---- ball kick ----------------------------------------------------------------------

TEST(BallKick, BallsLandInTheirRowAndATappedBallIsSaidOnce) {
    CategoryHarness h("numbers");
    auto* l = h.open<BallKick>(54);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& b = l->balls();
    // Touches wait for the third ball's kick.
    h.wait(2500);
    h.tapOn(*b[0].group);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    h.wait(800);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(b[i].group->x, 250 + 200.0 * double(i), 1e-6);
        EXPECT_NEAR(b[i].group->xScale, 0.6, 1e-6);
    }
    h.tapOn(*b[1].group);
    h.wait(200);
    h.tapOn(*b[1].group);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*b[1].group);
    EXPECT_EQ(l->count(), 1) << "a ball counts once";
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(saidOn(h, 2),
              (std::vector<int>{std::stoi(b[1].name), std::stoi(b[0].name), std::stoi(b[2].name)}));
}

TEST(BallKick, NumbersAboveTenAreDrawnSmallerOnTheirBall) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        CategoryHarness h("numbers", "linux", seed);
        auto* l = h.open<BallKick>(54);
        ASSERT_NE(l, nullptr);
        for (const auto& b : l->balls()) {
            const double s = std::max(b.obj->xScale, b.obj->yScale);
            EXPECT_NEAR(s, std::stoi(b.name) > 10 ? 0.9 : 1.0, 1e-6) << b.name;
        }
    }
}

// ---- number train -------------------------------------------------------------------

TEST(NumberTrain, ThreeNumbersInARowRideInAndWaitForTheTrainToStop) {
    CategoryHarness h("numbers");
    auto* l = h.open<NumberTrain>(60);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& it = l->items();
    const int k = std::stoi(it[0].value);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 18);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::stoi(it[i].value), k + int(i));
        // The voice's key is the number's letter.
        EXPECT_EQ(it[i].lt, std::string(1, char('a' + k + int(i) - 1)));
        EXPECT_NE(h.g().audio.get(it[i].lt), nullptr);
    }
    h.wait(1000);
    ASSERT_TRUE(l->train()->isRunning());
    h.tapOn(*it[0].group);
    EXPECT_EQ(l->count(), 0) << "a tap during the ride";
    ASSERT_TRUE(h.waitReady());
    EXPECT_FALSE(l->train()->isRunning());
    EXPECT_NEAR(it[1].group->x - it[0].group->x, 160, 1e-6);
    EXPECT_NEAR(it[2].group->x - it[1].group->x, 160, 1e-6);
    for (const auto& item : it) EXPECT_LT(item.group->contentBounds().xMax, 800);
    h.tapOn(*it[2].group);
    // The next number is taken 800 ms after the tap, while this one may still be said.
    h.wait(850);
    h.tapOn(*it[0].group);
    EXPECT_EQ(l->count(), 2);
    ASSERT_TRUE(h.waitReady());
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(saidOn(h, 2), (std::vector<int>{k + 2, k, k + 1}));
}

// ---- count-up row -------------------------------------------------------------------

TEST(CountUpRow, RowPlacesCentreTheRowForEveryN) {
    EXPECT_DOUBLE_EQ(CountUpRow::rowPlace(1, 1).x, 360);
    EXPECT_DOUBLE_EQ(CountUpRow::rowPlace(1, 10).x, 45);
    EXPECT_DOUBLE_EQ(CountUpRow::rowPlace(9, 10).x, 645);
    EXPECT_DOUBLE_EQ(CountUpRow::rowPlace(10, 10).x, 720);
    for (int n = 1; n <= 10; ++n) EXPECT_DOUBLE_EQ(CountUpRow::rowPlace(n, n).y, 150);
}

TEST(CountUpRow, OneTapSaysNThenCountsUpAndNLandsAtTheEndOfTheRow) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        CategoryHarness h("numbers", "linux", seed);
        auto* l = h.open<CountUpRow>(45);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        const int n = l->num();
        seen.insert(n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        ASSERT_TRUE(h.waitReady());
        h.tapOn(*l->big());
        h.wait(100);
        h.tapOn(*l->big());  // a second tap changes nothing
        expectCleanWin(h, scene);
        std::vector<int> expected{n};
        for (int i = 1; i < n; ++i) expected.push_back(i);
        expected.push_back(n);
        EXPECT_EQ(saidOn(h, 2), expected) << "seed " << seed;
        const Point end = CountUpRow::rowPlace(n, n);
        EXPECT_NEAR(l->big()->x, end.x, 1e-6);
        EXPECT_NEAR(l->big()->y, end.y, 1e-6);
    }
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

// The sticker reward counts with voices it keeps under the whole numbers 1
// to 10 of the shared table while a lesson is still on screen; the count-up
// keeps its voices apart from those, so neither replaces or frees the other's.
TEST(CountUpRow, ItsVoicesNeverMeetTheStickerRewardsCountingVoices) {
    CategoryHarness h("numbers");
    auto* l = h.open<lessons::numbers::CountUpRow>(45);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    std::vector<const lk::Sound*> reward;
    for (int k = 1; k <= 10; ++k) reward.push_back(h.g().audio.get(k).get());
    for (int i = 1; i <= l->num(); ++i) EXPECT_NE(h.g().audio.get(std::to_string(i)), nullptr) << i;
    expectAutoSolveWin(h, scene);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(h.g().audio.get(k).get(), reward[std::size_t(k - 1)]);
}

}  // namespace
}  // namespace lumeko::fixtures
