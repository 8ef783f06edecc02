// The single letter lesson: a tap says the letter; its first word comes in
// beside it with the clip that says both.
#include <map>

#include "fixtures/category_harness.hpp"
#include "lessons/letters/single_letter.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::SingleLetter;

// Checks the lesson by tap, by waiting and by remote, and samples its random draw over many seeds.
// A tap counts once the letter has landed, which waitReady waits for; it decides the lesson, plays
// the letter's clip on channel 2, and later the joint clip on channel 4 as the word appears. The
// win is checked last, because the lesson's objects must be read before the page turns.
TEST(SingleLetter, ATapSaysTheLetterThenItsWordComesInBesideIt) {
    for (std::uint32_t seed : {2u, 9u, 14u}) {
        CategoryHarness h("letters", "linux", seed);
        const int wins = h.g().countWin;
        auto* l = h.open<SingleLetter>(1);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, askEntry(h, 1).caption, askEntry(h, 1).voice);
        // Copies, so that both names can still be used after the lesson has gone.
        const std::string letter = l->letterName(), word = l->word();
        EXPECT_EQ(word, h.g().wordsOf(letter).front());
        // Input opens when the letter has landed, while the question may still play.
        h.tapOn(*l->letter());
        EXPECT_FALSE(l->decided()) << "a tap while it drops in";
        ASSERT_TRUE(h.waitReady(1000));
        h.tapOn(*l->letter());
        EXPECT_TRUE(l->decided());
        h.tapOn(*l->letter());  // a second tap does nothing
        const auto ch2 = h.soundsOn(2);
        // Exactly one clip proves both that the accepted tap spoke and that the early and the
        // repeated tap added nothing.
        ASSERT_EQ(std::count_if(ch2.begin(), ch2.end(),
                                [&](const std::string& f) {
                                    return f.find("letter/" + letter + ".mp3") != std::string::npos;
                                }),
                  1);
        h.wait(2500);
        const auto ch4 = h.soundsOn(4);
        ASSERT_FALSE(ch4.empty());
        // The clip name joins both parts: letter b with the word ball would give alp_voc/b_ball.
        EXPECT_NE(ch4.back().find("alp_voc/" + letter + "_" + word), std::string::npos);
        // The word stands right of the letter, bottom edges level; the letter
        // has stepped 100 points left of the middle.
        const lk::Bounds lb = l->letter()->contentBounds(), wb = l->wordPicture()->contentBounds();
        EXPECT_NEAR(l->letter()->x, 300, 1e-6);
        EXPECT_GT(wb.xMin, lb.xMin);
        EXPECT_NEAR(wb.yMax, lb.yMax, 1e-6);
        // Taken while the lesson is still open, so that expectReleased can check these two keys
        // after the win.
        const auto keys = holdKeys(h, {letter, word});
        expectCleanWin(h, h.sceneOf(1));
        EXPECT_EQ(h.g().countWin, wins + 1);
        h.wait(1000);
        expectReleased(h, keys);
    }
}

TEST(SingleLetter, UntouchedTheAutoSolveShowsTheWordWithoutCountingAWin) {
    CategoryHarness h("letters", "linux", 5);
    auto* l = h.open<SingleLetter>(1);
    ASSERT_NE(l, nullptr);
    // Brackets the auto-solve: still undecided at 29 s, decided by 33 s.
    h.wait(29000);
    EXPECT_FALSE(l->decided());
    h.wait(4000);
    EXPECT_TRUE(l->decided());
    // Here the letter is expected at 350, not at the 300 of the tapped case.
    EXPECT_NEAR(l->letter()->x, 350, 1e-6);
    EXPECT_TRUE(h.heard("alp_voc/" + l->letterName() + "_" + l->word()));
    expectAutoSolveWin(h, h.sceneOf(1));
}

// Each seed gives one draw. Sixty draws need not hit every letter, so 20 different ones are
// enough, but all three variants must turn up.
TEST(SingleLetter, EveryLetterAndEveryVariantCanCome) {
    std::map<std::string, int> letters, variants;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<SingleLetter>(1);
        ASSERT_NE(l, nullptr);
        ++letters[l->letterName()];
        ++variants[l->variant()];
        EXPECT_EQ(h.problems(), "") << seed;
    }
    EXPECT_GE(letters.size(), 20u);
    EXPECT_EQ(variants.size(), 3u);
}

TEST(SingleLetter, OnTheTvTheRemoteChoosesTheLetter) {
    CategoryHarness h("letters", "tvos", 3);
    const int wins = h.g().countWin;
    auto* l = h.open<SingleLetter>(1);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(1000));
    h.wait(100);
    // The letter must already hold the focus, as select is pressed without moving first.
    EXPECT_EQ(h.focused(), l->letter().get());
    h.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(1));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
