// Whack-a-letter (learn26): consonants rise out of three holes for 16 s; a hit
// names the letter and its word and refills the hole; the background swings
// the hammer; resume, auto-solve. The game's end, Replay and the remote, as
// the numbers play them too: whack_test.
#include <map>

#include "fixtures/category_harness.hpp"
#include "lessons/common/whack.hpp"

namespace lumeko::fixtures {
namespace {

using WhackALetter = lessons::common::Whack;

TEST(WhackALetter, WordsAreDrawnFromTheLettersListAndOnlyTheFirstHasOtherLooks) {
    const WordList words = {"ball", "bear", "boat"};
    Random rnd(5);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) {
        const auto [word, look] = WhackALetter::drawWord(rnd, words);
        if (word != "ball") {
            EXPECT_EQ(look, "") << word;
        }
        ++seen[word + "/" + look];
    }
    // ball 1/3 (plain 1/2, "1" 1/4, "2" 1/4), bear 1/3, boat 1/3.
    EXPECT_NEAR(seen["ball/"], 500, 90);
    EXPECT_NEAR(seen["ball/1"], 250, 70);
    EXPECT_NEAR(seen["ball/2"], 250, 70);
    EXPECT_NEAR(seen["bear/"], 1000, 120);
    EXPECT_NEAR(seen["boat/"], 1000, 120);
    EXPECT_EQ(WhackALetter::drawWord(rnd, {}).first, "");
}

TEST(WhackALetter, QuickHitsShowTheirWordsAndEachHoleRefillsOnItsOwn) {
    CategoryHarness h("letters");
    auto* l = h.open<WhackALetter>(26);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 3; ++i) {
        h.tapOn(*l->moles()[i].pic);
        h.tapOn(*l->moles()[i].pic);  // a hit letter takes no more hits
        h.wait(30);
    }
    EXPECT_EQ(h.soundsOn(2).size(), 3u);
    for (const auto& m : l->moles()) {
        EXPECT_FALSE(m.armed);
        EXPECT_NEAR(m.pic->alpha, 0.7, 1e-6);
    }
    h.wait(1500);
    int words = 0;
    for (std::size_t i = 0; i < 3; ++i) words += l->moles()[i].img->alpha > 0.9;
    EXPECT_EQ(words, 3) << "three word pictures at once";
    EXPECT_EQ(h.soundsOn(3).size(), 3u);
    h.wait(4000);
    ASSERT_EQ(l->moles().size(), 6u) << "every hole got a new letter";
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_TRUE(l->moles()[i].armed) << i;
    }
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(l->moles()[i].pic->alpha == 0);
    // The new letters are hit like the first.
    h.tapOn(*l->moles()[4].pic);
    EXPECT_FALSE(l->moles()[4].armed);
    expectCleanWin(h, scene);
}

TEST(WhackALetter, TheSameConsonantAtTwoHolesKeepsEachOnesSounds) {
    // A draw that puts one consonant at two of the first three holes.
    for (std::uint32_t seed = 1; seed < 400; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<WhackALetter>(26);
        ASSERT_NE(l, nullptr);
        const auto& m = l->moles();
        std::size_t a = 3, b = 3;
        for (std::size_t i = 0; i < 3 && a == 3; ++i)
            for (std::size_t k = i + 1; k < 3; ++k)
                if (m[i].name == m[k].name) {
                    a = i;
                    b = k;
                    break;
                }
        if (a == 3) continue;
        const std::string scene = h.scene();
        ASSERT_TRUE(h.waitReady());
        h.tapOn(*m[a].pic);
        h.wait(6000);
        ASSERT_EQ(l->moles().size(), 4u) << "the hit hole was refilled";
        EXPECT_FALSE(l->moles()[a].sound->loaded()) << "the one that left let its sounds go";
        EXPECT_TRUE(l->moles()[b].sound->loaded()) << "the other keeps its own";
        EXPECT_TRUE(l->moles()[b].wordSound->loaded());
        h.tapOn(*l->moles()[b].pic);
        const auto ch2 = h.soundsOn(2);
        ASSERT_EQ(ch2.size(), 2u);
        EXPECT_EQ(ch2[0], ch2[1]) << "both said the same letter";
        expectCleanWin(h, scene);
        return;
    }
    FAIL() << "no draw with one consonant at two holes";
}

TEST(WhackALetter, TheBackgroundSwingsTheHammerEvenDuringTheQuestion) {
    CategoryHarness h("letters");
    auto* l = h.open<WhackALetter>(26);
    ASSERT_NE(l, nullptr);
    h.wait(150);
    // A letter still rising lets the touch through: only the hammer swings.
    ASSERT_FALSE(l->moles()[1].armed);
    h.tapOn(*l->moles()[1].pic);
    EXPECT_GT(l->hammer()->obj->alpha, 0.5) << "swinging";
    EXPECT_EQ(h.soundsOn(2).size(), 0u);
    h.wait(300);
    EXPECT_EQ(l->hammer()->obj->alpha, 0) << "the swing is over";
    ASSERT_TRUE(h.g().isTouch) << "still coming in";
    h.tap(120, 200);
    EXPECT_GT(l->hammer()->obj->alpha, 0.5);
    const lk::Bounds b = l->hammer()->contentBounds();
    EXPECT_GT(b.xMax, 120);
    EXPECT_LT(b.yMin, 200);
    ASSERT_TRUE(h.waitReady());
    EXPECT_TRUE(l->moles()[1].armed);
}

TEST(WhackALetter, AResumeDoesNotLetTheEarlierStartEndTheGame) {
    CategoryHarness h("letters");
    auto* l = h.open<WhackALetter>(26);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(8000);
    // What the framework does 200 ms after the app resumes: a start without a sweep.
    h.control().actionView();
    h.wait(9000);
    EXPECT_FALSE(l->decided()) << "the first start's end timer is void";
    h.wait(8000);
    EXPECT_TRUE(l->decided());
}

TEST(WhackALetter, AfterTheAutoSolveNoHitIsTakenAndTheEndTimerStillEndsIt) {
    CategoryHarness h("letters");
    auto* l = h.open<WhackALetter>(26);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.g().auto_ = true;
    h.g().effwin();
    EXPECT_TRUE(h.g().isTouch);
    h.tapOn(*l->moles()[0].pic);
    EXPECT_TRUE(l->moles()[0].armed);
    expectAutoSolveWin(h, scene);
}

}  // namespace
}  // namespace lumeko::fixtures
