// Animal parade (learn62): three animals walk in for 9 s; each tapped one
// says its name and cry and floats away; the third wins without waiting for
// its cry.
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/animal_parade.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::AnimalParade;

// Runs one whole visit by touch: the question, a walk that takes no input, then the three animals
// in list order. The first two are followed to the end of their naming, the third only as far as
// the win.
TEST(AnimalParade, ThreeAnimalsWalkInAndEachTapNamesOne) {
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 62);
    auto* l = h.open<AnimalParade>(62);
    ASSERT_NE(l, nullptr);
    const double opened = h.now();
    expectQuestion(h, before.caption, before.voice);
    std::set<std::string> names;
    std::vector<std::string> keys;
    // Two keys go in for each animal, the name and the name with an "s" in front, so three animals
    // give six keys to follow until the release check at the end.
    for (const auto& a : l->animals()) {
        names.insert(a.name);
        keys.push_back(a.name);
        keys.push_back("s" + a.name);
    }
    EXPECT_EQ(names.size(), 3u);
    const HeldSounds held = holdKeys(h, keys);
    // Nothing takes a tap during the walk.
    h.wait(4000);
    // At 4 s the animals are still under way, so this tap must leave channel 2 silent and the
    // sprite walking.
    h.tapOn(*l->animals()[0].sprite);
    h.wait(50);
    EXPECT_TRUE(h.soundsOn(2).empty());
    EXPECT_TRUE(l->animals()[0].sprite->isPlaying()) << "walking";
    ASSERT_TRUE(h.waitReady(15000));
    // The start time was read after the lesson opened, so the 9 s walk is given 100 ms of slack.
    EXPECT_GE(h.now() - opened, 8900) << "the walk takes 9 s";
    for (const auto& a : l->animals()) {
        EXPECT_NEAR(a.sprite->x, a.dx, 0.5);
        EXPECT_FALSE(a.sprite->isPlaying()) << "standing on frame 1";
        EXPECT_EQ(a.sprite->frame(), 1);
    }
    const int wins = h.g().countWin;
    for (std::size_t k = 0; k < 3; ++k) {
        // Input is closed while an animal is being named, so each round waits until it is free; a
        // tap sent earlier would be lost like the one during the walk.
        ASSERT_TRUE(h.waitReady(15000)) << k;
        const auto& a = l->animals()[k];
        h.tapOn(*a.sprite);
        h.wait(50);
        EXPECT_TRUE(a.sprite->isPlaying()) << "walks on the spot while named";
        // The third animal is left out because its tap leads straight to the win, so a wait for
        // its cry and its fade does not belong here.
        if (k < 2) {
            ASSERT_TRUE(h.waitReady(15000));
            h.wait(400);
            EXPECT_LT(a.sprite->alpha, 0.01) << "floated away";
            const auto ch2 = h.soundsOn(2);
            ASSERT_GE(ch2.size(), 2u);
            // Channel 2 keeps its whole history, so the newest two entries belong to this animal:
            // the name first, then the cry.
            EXPECT_NE(ch2[ch2.size() - 2].find("vocabulary/" + a.name), std::string::npos);
            EXPECT_NE(ch2.back().find("sound_animal/" + a.name), std::string::npos);
        }
    }
    expectCleanWin(h, h.sceneOf(62));
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectReleased(h, held);
}

// The middle animal is tapped first, so the ones left over are the first and the third, and the
// auto-solve has to step over a gap.
TEST(AnimalParade, TheAutoSolveNamesOnlyTheAnimalsNotTapped) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<AnimalParade>(62);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    h.tapOn(*l->animals()[1].sprite);
    ASSERT_TRUE(h.waitReady(15000));
    // Counted only once input is free again, when the tapped animal's name and cry are both in the
    // list; what is added afterwards comes from the auto-solve alone.
    const std::size_t from = h.soundsOn(2).size();
    expectAutoSolveWin(h, h.sceneOf(62));
    const auto ch2 = h.soundsOn(2);
    ASSERT_EQ(ch2.size(), from + 2) << "two names, no cry";
    EXPECT_NE(ch2[from].find(l->animals()[0].name), std::string::npos);
    EXPECT_NE(ch2[from + 1].find(l->animals()[2].name), std::string::npos);
}

TEST(AnimalParade, ReplayWalksAllThreeInAgain) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<AnimalParade>(62);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    h.tapOn(*l->animals()[0].sprite);
    ASSERT_TRUE(h.waitReady(15000));
    h.control().pressReplay();
    h.wait(100);
    // The tapped animal had floated away, so a replay must reset the count, put its sprite over
    // 700 units left of its resting place and make it visible again.
    EXPECT_EQ(l->count(), 0);
    EXPECT_LT(l->animals()[0].sprite->x, l->animals()[0].dx - 700);
    EXPECT_GT(l->animals()[0].sprite->alpha, 0.99);
    // The animal named before the replay has to be tapped again, as its earlier tap no longer
    // counts.
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady(15000)) << k;
        h.tapOn(*l->animals()[k].sprite);
    }
    expectCleanWin(h, h.sceneOf(62));
}

TEST(AnimalParade, TheRemoteNamesTheAnimals) {
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<AnimalParade>(62);
    ASSERT_NE(l, nullptr);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady(15000)) << k;
        h.wait(100);
        // No direction button is pressed: after each select the focus must move by itself to the
        // next animal in the list.
        EXPECT_EQ(h.focused(), l->animals()[k].sprite.get()) << k;
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(62));
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
