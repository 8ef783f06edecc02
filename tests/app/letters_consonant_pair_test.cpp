// Two neighbouring consonants: each tap says one and lifts it away; the
// second different letter wins.
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/letters/consonant_pair.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::ConsonantPair;

// Opens the lesson afresh under forty seeds and looks the left letter up in the kit's run of
// consonants, so the pair is checked against that list and not against a fixed table.
TEST(ConsonantPair, ThePairIsTwoNeighboursInTheRunOfConsonants) {
    std::set<std::string> lefts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<ConsonantPair>(2);
        ASSERT_NE(l, nullptr);
        const auto run = lessons::letters::consonants(h.g());
        const auto at = std::find(run.begin(), run.end(), l->letters()[0].name);
        ASSERT_NE(at, run.end());
        // Must stay ahead of the next check, which reads the element after the left letter: if
        // that were the last of the run, the read would go past its end.
        ASSERT_NE(at + 1, run.end()) << "z is never the left letter";
        EXPECT_EQ(*(at + 1), l->letters()[1].name);
        EXPECT_NEAR(l->letters()[0].pic->x, 280, 1e-6);
        EXPECT_NEAR(l->letters()[1].pic->x, 630, 1e-6);
        lefts.insert(l->letters()[0].name);
    }
    // The set keeps each left letter once, so this counts different pairs over the forty seeds; a
    // draw stuck on a few letters fails here.
    EXPECT_GE(lefts.size(), 12u);
}

TEST(ConsonantPair, EitherOrderWinsAndATappedLetterTakesNoSecondTap) {
    // The index picks the letter tapped first and 1 - first the other: 0 taps left then right, 1
    // right then left.
    for (std::size_t first : {0u, 1u}) {
        CategoryHarness h("letters", "linux", 11);
        const int wins = h.g().countWin;
        auto* l = h.open<ConsonantPair>(2);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, askEntry(h, 2).caption, askEntry(h, 2).voice);
        ASSERT_TRUE(h.waitReady(2000));
        const auto& a = l->letters()[first];
        const auto& b = l->letters()[1 - first];
        h.tapOn(*a.pic);
        EXPECT_EQ(l->count(), 1);
        EXPECT_TRUE(h.heard("letter/" + a.name + ".mp3"));
        // Input has to be open again before the repeated tap; otherwise a general lock could
        // swallow it and the count of 1 would prove nothing about this letter.
        ASSERT_TRUE(h.waitReady(3000)) << "the first tap leaves the lesson playable";
        h.tapOn(*a.pic);
        EXPECT_EQ(l->count(), 1) << "the same letter twice";
        EXPECT_FALSE(l->decided());
        h.tapOn(*b.pic);
        EXPECT_EQ(l->count(), 2);
        EXPECT_TRUE(l->decided());
        // Both names are read through references into the lesson, so this comes before the win is
        // played out; afterwards only keys is used.
        const auto keys = holdKeys(h, {a.name, b.name});
        expectCleanWin(h, h.sceneOf(2));
        EXPECT_EQ(h.g().countWin, wins + 1);
        h.wait(1000);
        expectReleased(h, keys);
    }
}

TEST(ConsonantPair, AfterOneTapTheAutoSolveSaysOnlyTheLetterStillShown) {
    CategoryHarness h("letters", "linux", 6);
    auto* l = h.open<ConsonantPair>(2);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(2000));
    const auto& a = l->letters()[0];
    const auto& b = l->letters()[1];
    h.tapOn(*a.pic);
    h.wait(3000);
    // The baseline already holds the tap's own sound, so an equal count later means the auto-solve
    // did not say this letter again.
    const int before = h.countHeard("letter/" + a.name + ".mp3");
    h.wait(30000);
    EXPECT_TRUE(l->decided());
    EXPECT_EQ(h.countHeard("letter/" + a.name + ".mp3"), before);
    EXPECT_TRUE(h.heard("letter/" + b.name + ".mp3"));
    expectAutoSolveWin(h, h.sceneOf(2));
}

TEST(ConsonantPair, OnTheTvTheFocusStartsOnTheLeftLetter) {
    CategoryHarness h("letters", "tvos", 4);
    auto* l = h.open<ConsonantPair>(2);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(2000));
    h.wait(500);
    EXPECT_EQ(h.focused(), l->letters()[0].pic.get());
    h.button("select");
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(100);
    EXPECT_EQ(h.focused(), l->letters()[1].pic.get()) << "a chosen letter leaves the list";
    // No direction is pressed in between: the focus has moved by itself, so this second select
    // taps the right letter.
    h.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(2));
}

}  // namespace
}  // namespace lumeko::fixtures
