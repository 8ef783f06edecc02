// Three action-word cards one after another, on a board (learn1) or without
// (learn2): each tap says the showing card's verb and brings the next; the
// third wins. The auto-solve plays only the cards not heard; Replay starts
// over; the remote plays it too.
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/verb_flashcards.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::VerbFlashcards;

// The card that shows now (the one a tap at the spot reaches).
const lk::DisplayObject& showing(const VerbFlashcards& l) {
    // The count of cards done is also the index of the one showing. After the last card it would
    // run past the end, so it is capped: with three cards a count of 3 gives index 2. The list
    // must not be empty.
    const auto& cards = l.cards();
    return *cards[std::size_t(std::min<int>(l.count(), int(cards.size()) - 1))].pic;
}

// The parameter is the lesson number, used to open the lesson and to find its question and scene,
// so both lessons must meet the same expectations.
class VerbFlashcardsTest : public ::testing::TestWithParam<int> {};

TEST_P(VerbFlashcardsTest, EachTapSaysTheShowingVerbAndTheThirdWins) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, n);
    auto* l = h.open<VerbFlashcards>(n);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->cards().size(), 3u);
    std::set<std::string> verbs;
    for (const auto& c : l->cards()) verbs.insert(c.verb);
    EXPECT_EQ(verbs.size(), 3u) << "three different verbs";
    const int wins = h.g().countWin;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        EXPECT_GT(showing(*l).alpha, 0.99) << k;
        // The showing card is looked up again in each round because the count moves on with the
        // taps.
        h.tapOn(showing(*l));
        h.wait(50);
        const auto said = h.soundsOn(4);
        // Channel 4 keeps the earlier verbs, so the list grows by exactly one for each tap and the
        // newest entry is this card's.
        ASSERT_EQ(said.size(), std::size_t(k + 1));
        EXPECT_NE(said.back().find("vocabulary/verb/" + l->cards()[std::size_t(k)].verb),
                  std::string::npos);
        // This holds 50 ms after the third tap too: the praise belongs to the win that follows,
        // not to the tap itself.
        EXPECT_EQ(h.mascotRight(), 0) << "no praise before the third card";
    }
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST_P(VerbFlashcardsTest, TheAutoSolvePlaysOnlyTheCardsNotHeard) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<VerbFlashcards>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(showing(*l));
    const auto first = l->cards()[0].verb;
    ASSERT_TRUE(h.waitReady());
    expectAutoSolveWin(h, h.sceneOf(n));
    const auto said = h.soundsOn(4);
    // One verb from the tap and two from the auto-solve make three; repeating the first card would
    // make four.
    ASSERT_EQ(said.size(), 3u) << "the first card is not said again";
    EXPECT_NE(said[0].find(first), std::string::npos);
}

TEST_P(VerbFlashcardsTest, ReplayBetweenCardsStartsOverWithThreeTaps) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<VerbFlashcards>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(showing(*l));
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    // The count is read before any time passes, so the replay must reset it at once and not at the
    // end of an animation.
    EXPECT_EQ(l->count(), 0);
    h.wait(50);
    EXPECT_LT(l->cards()[1].pic->alpha, 0.01) << "every card hidden, the first grows in";
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        // If the tap from before the replay still counted, the second tap here would already win,
        // and the praise would show up before the third.
        EXPECT_EQ(h.mascotRight(), 0);
        h.tapOn(showing(*l));
    }
    expectCleanWin(h, h.sceneOf(n));
}

TEST_P(VerbFlashcardsTest, TheRemotePlaysTheCards) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<VerbFlashcards>(n);
    ASSERT_NE(l, nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        h.wait(100);
        // The focus must follow the cards without a direction button, since each select brings up
        // the next one.
        EXPECT_EQ(h.focused(), l->cards()[std::size_t(k)].pic.get()) << k;
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.mascotRight(), 1);
}

// Runs every test above for both lessons and names the cases learn1 and learn2.
INSTANTIATE_TEST_SUITE_P(Lessons, VerbFlashcardsTest, ::testing::Values(1, 2),
                         [](const auto& i) { return "learn" + std::to_string(i.param); });

}  // namespace
}  // namespace lumeko::fixtures
