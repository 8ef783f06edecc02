// Watering the plants (learn44) and the animal parade (learn63): every pot
// or animal counted once to the win, the top row of grown plants in the
// order of watering, background touches that water the pot under them, the
// walk that takes no taps, the auto-solve counting on, Replay and the remote.
#include <set>

#include "counting_kit.hpp"
#include "lessons/counting/animal_parade.hpp"
#include "lessons/counting/watering_pots.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::AnimalParade;
using lessons::counting::WateringPots;

TEST(CountingWatering, PotsWateredInAnyOrderGrowIntoTheTopRowInThatOrder) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 44);
    auto* l = h.open<WateringPots>(44);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    const std::size_t order[] = {3, 0, 5, 1, 4, 2};
    for (int k = 0; k < 6; ++k) {
        const auto& pot = l->pots()[order[k]];
        h.tapOn(*pot.obj);
        // The can tips and pours before the count goes up.
        EXPECT_EQ(l->count(), k);
        h.wait(900);
        // A watered pot ignores touches, also while it fades.
        if (k < 5) {
            ASSERT_TRUE(h.waitReady(5000));
            h.tapOn(*pot.obj);
            EXPECT_FALSE(h.g().isTouch) << "the touch stays free";
        }
        EXPECT_EQ(l->count(), k + 1);
    }
    h.wait(2200);
    for (int k = 0; k < 6; ++k) {
        const auto& plant = l->pots()[order[k]].other;
        EXPECT_NEAR(plant->x, WateringPots::topRowPlace(k + 1).x, 0.5) << k;
        EXPECT_NEAR(plant->y, WateringPots::topRowPlace(k + 1).y, 0.5) << k;
    }
    EXPECT_TRUE(h.waitLeft(scene));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(h.heardNumber(2, std::to_string(k)), 1) << k;
}

TEST(CountingWatering, ABackgroundTouchWatersThePotUnderItAndALaterOneDropsTheEarlier) {
    CountingHarness h;
    auto* l = h.open<WateringPots>(44);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    auto& s = h.screens();
    // The background listener sees touches that reach the page; one beside
    // the pots waters nothing and the can vanishes.
    s.touch(lk::TouchPhase::Began, 40, 300);
    s.touch(lk::TouchPhase::Ended, 40, 300);
    h.wait(1500);
    EXPECT_EQ(l->count(), 0);
    EXPECT_LT(l->can()->alpha, 0.01);
    // A touch on an unwatered pot is the pot's own; the background listener
    // gets the touches that pass it (a watered pot's), here given directly.
    const auto at0 = GFunc::getGlobalXY(l->pots()[0].obj).value();
    const auto at1 = GFunc::getGlobalXY(l->pots()[1].obj).value();
    auto press = [&](Point p) {
        l->onBackground({.phase = lk::TouchPhase::Began, .x = p.x, .y = p.y});
    };
    press(at0);
    h.wait(100);
    press(at1);
    h.wait(1500);
    EXPECT_EQ(l->count(), 1);
    EXPECT_FALSE(l->pots()[0].isChoice) << "the earlier watering was dropped";
    EXPECT_TRUE(l->pots()[1].isChoice);
    EXPECT_FALSE(h.g().isTouch) << "a background watering takes no input lock";
}

TEST(CountingWatering, ReplayMidStepLeavesNoNumeralAndTheAutoSolveWatersTheRest) {
    CountingHarness h;
    auto* l = h.open<WateringPots>(44);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->pots()[2].obj);
    ASSERT_TRUE(h.waitReady(5000));
    ASSERT_NE(l->pots()[2].img, nullptr) << "the step's numeral is shown";
    h.control().pressReplay();
    EXPECT_EQ(l->pots()[2].img, nullptr);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->pots()[4].obj);
    ASSERT_TRUE(h.waitReady(5000));
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "6"), 1);
    EXPECT_EQ(h.heardNumber(2, "7"), 0);
}

TEST(CountingWatering, TheRemoteWatersTheFocusedPot) {
    CountingHarness h("tvos");
    auto* l = h.open<WateringPots>(44);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(h.focused(), l->pots()[0].obj.get());
    h.button("select");
    h.wait(1000);
    EXPECT_EQ(l->count(), 1);
}

TEST(CountingParade, FourAnimalsWalkInAndEachTapCountsOne) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 63);
    auto* l = h.open<AnimalParade>(63);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    // Touches during the walk do nothing.
    h.wait(4000);
    h.tapOn(*l->animals()[0].obj);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady(8000));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(l->animals()[i].obj->x, 180.0 * double(i + 1) - 60, 0.5);
        EXPECT_FALSE(l->animals()[i].obj->isPlaying()) << "the walk has stopped";
    }
    const int wins = h.g().countWin;
    for (int k = 1; k <= 4; ++k) {
        h.tapOn(*l->animals()[std::size_t(k - 1)].obj);
        EXPECT_EQ(l->count(), k);
        h.tapOn(*l->animals()[std::size_t(k - 1)].obj);
        EXPECT_EQ(l->count(), k);
        if (k < 4) {
            ASSERT_TRUE(h.waitReady(5000));
        }
    }
    const double fourth = h.now();
    while (h.mascotRight() == 0 && h.now() < fourth + 10000) h.wait(lk::Clock::kFrameMs);
    // The burst 500 ms after the fourth tap, the praise 1000 ms after it.
    EXPECT_NEAR(h.now() - fourth, 1500 + 100, 120);
    EXPECT_TRUE(h.waitLeft(scene));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
}

// Whichever animal walks, the four of the row stand apart once in place.
TEST(CountingParade, TheFourStandApartWhicheverAnimalWalks) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 40 && seen.size() < 7; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<AnimalParade>(63);
        ASSERT_NE(l, nullptr);
        if (!seen.insert(l->animal().word).second) continue;
        ASSERT_TRUE(h.waitReady(12000));
        for (std::size_t i = 0; i + 1 < l->animals().size(); ++i) {
            const lk::Bounds a = l->animals()[i].obj->contentBounds();
            const lk::Bounds b = l->animals()[i + 1].obj->contentBounds();
            EXPECT_LE(a.xMax, b.xMin) << l->animal().word << " " << i + 1;
        }
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(CountingParade, TheAnimalTableWalksEachSheetThroughItsFrames) {
    for (const auto& a : lessons::common::walkingAnimals()) {
        std::vector<int> walk = {1, 2, 3, 4};
        if (a.word == "duck") walk = {1, 2, 3};
        if (a.word == "zebra" || a.word == "lion") walk = {1, 2, 3, 2};
        EXPECT_EQ(a.cycle, walk) << a.word;
        EXPECT_EQ(a.time, 900);
        EXPECT_EQ(a.loopCount, 0);
    }
    EXPECT_EQ(lessons::common::walkingAnimals().size(), 7u);
}

TEST(CountingParade, TheAutoSolveCountsTheAnimalsLeftAndReplayWalksThemInAgain) {
    CountingHarness h;
    auto* l = h.open<AnimalParade>(63);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady(12000));
    h.tapOn(*l->animals()[0].obj);
    ASSERT_TRUE(h.waitReady(5000));
    h.wait(500);
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_GT(l->animals()[0].obj->alpha, 0.99) << "a counted animal comes back";
    EXPECT_LT(l->animals()[0].obj->x, 0);
    ASSERT_TRUE(h.waitReady(12000));
    h.tapOn(*l->animals()[1].obj);
    h.tapOn(*l->animals()[1].obj);
    ASSERT_TRUE(h.waitReady(5000));
    h.tapOn(*l->animals()[3].obj);
    ASSERT_TRUE(h.waitReady(5000));
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "4"), 1);
}

TEST(CountingParade, TheRemoteFramesAndPressesAnAnimal) {
    CountingHarness h("tvos");
    auto* l = h.open<AnimalParade>(63);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(12000));
    h.wait(100);
    EXPECT_EQ(h.focused(), l->animals()[0].obj.get());
    h.button("select");
    EXPECT_EQ(l->count(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
