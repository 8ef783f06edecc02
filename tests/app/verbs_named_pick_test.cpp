// Two action words; the question names one (learn6). A wrong pick brings the
// try-again and can be followed by the right one; the right pick says the
// verb twice and wins; the caption carries the verb once per visit.
#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/named_verb_pick.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::NamedVerbPick;

// The entry is copied into a value before the lesson opens, so the last check compares it with an
// untouched original and not with whatever the lesson left in place.
TEST(NamedVerbPick, TheQuestionNamesTheAskedVerbAndItFollowsTheVoice) {
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 6);
    auto* l = h.open<NamedVerbPick>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->cards().size(), 2u);
    EXPECT_NE(l->cards()[0].verb, l->cards()[1].verb);
    const auto& asked = l->cards()[l->asked()];
    EXPECT_TRUE(asked.isOk);
    EXPECT_FALSE(l->cards()[1 - l->asked()].isOk);
    // Spaces stand on both sides of the verb, so a verb "jump" must end the caption with " Jump
    // ?", while the voice key stays the entry's own.
    expectQuestion(h, before.caption + " " + capitalizeFirst(asked.verb) + " ?", before.voice);
    // The asked verb follows the question voice.
    ASSERT_TRUE(h.waitReady());
    h.wait(6000);
    EXPECT_TRUE(h.heard("vocabulary/verb/" + asked.verb));
    h.control().pressHome();
    ASSERT_TRUE(h.waitLeft(h.sceneOf(6)));
    h.wait(1000);
    EXPECT_EQ(askEntry(h, 6), before) << "the caption is put back";
}

TEST(NamedVerbPick, AWrongPickThenTheRightOneWinsWithTheVerbSaidTwice) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<NamedVerbPick>(6);
    ASSERT_NE(l, nullptr);
    // Both cards are copied, not referenced, because the verb and the picture are still read after
    // the win has taken the scene away. With two cards, 1 - asked() is always the other index.
    const auto asked = l->cards()[l->asked()];
    const auto other = l->cards()[1 - l->asked()];
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    h.tapOn(*other.pic);
    h.wait(50);
    // A true isTouch means input is blocked, the reverse of what the name suggests.
    EXPECT_TRUE(h.g().isTouch) << "input held during the try-again";
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_GT(other.pic->alpha, 0.99) << "the wrong card stays";
    h.tapOn(*other.pic);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 2) << "every wrong pick has its reaction";
    // Counted just before the right tap, so the saying that follows the question is left out: 1
    // before and 3 after would give the expected 2.
    const int said = h.countHeard("vocabulary/verb/" + asked.verb);
    h.tapOn(*asked.pic);
    expectCleanWin(h, h.sceneOf(6));
    EXPECT_EQ(h.countHeard("vocabulary/verb/" + asked.verb) - said, 2);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST(NamedVerbPick, TheAutoSolveSaysTheVerbOnce) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<NamedVerbPick>(6);
    ASSERT_NE(l, nullptr);
    // The strings are copied now, since the cards are not to be read once the auto-solve has ended
    // the lesson.
    const std::string verb = l->cards()[l->asked()].verb;
    const std::string wrong = l->cards()[1 - l->asked()].verb;
    expectAutoSolveWin(h, h.sceneOf(6));
    // Once after the question voice and once in the auto-solve, on channel 4.
    int onFour = 0;
    for (const auto& f : h.soundsOn(4)) onFour += f.find("verb/" + verb) != std::string::npos;
    EXPECT_EQ(onFour, 1);
    EXPECT_EQ(h.countHeard("verb/" + wrong), 0);
}

TEST(NamedVerbPick, ReplayRegrowsTheCardsAndTakesTapsAfterTheEntrance) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<NamedVerbPick>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    const double at = h.now();
    // Checked with no wait after the press, so Replay has to hold input at once and not on a later
    // frame.
    EXPECT_TRUE(h.g().isTouch);
    ASSERT_TRUE(h.waitReady());
    EXPECT_GE(h.now() - at, 790);
    h.tapOn(*l->cards()[l->asked()].pic);
    expectCleanWin(h, h.sceneOf(6));
}

TEST(NamedVerbPick, OnTheRemoteAWrongCardLeavesTheChoice) {
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<NamedVerbPick>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(h.focused(), l->cards()[0].pic.get());
    h.button("select");
    // Which card is asked varies. When it is card 0, the first select has already won; when it is
    // card 1, that select was a wrong pick and a second one is needed. Either way the mascot
    // praises once.
    if (l->asked() == 1) {
        ASSERT_TRUE(h.waitReady());
        EXPECT_EQ(h.mascotWrong(), 1);
        h.wait(100);
        EXPECT_EQ(h.focused(), l->cards()[1].pic.get()) << "only the asked card is left";
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(6));
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
