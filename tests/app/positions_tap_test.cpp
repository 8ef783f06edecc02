// The tapping lessons of positions and size: the copy at a place (learn1-3),
// the ball on a shelf (learn4-6), the asked one of two (learn7-13) and the
// tap-every-item lessons (learn19-22, learn25): the question, wrong and right
// taps to the win, the auto-solve, Replay and the remote.
#include "lessons/positions_size/compare_two.hpp"
#include "lessons/positions_size/place_tap.hpp"
#include "lessons/positions_size/tap_all.hpp"
#include "positions_kit.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::positions_size::CompareTwo;
using lessons::positions_size::Item;
using lessons::positions_size::kGrey;
using lessons::positions_size::PlaceTap;
using lessons::positions_size::TapAll;

// Gives the index of the first item with isOk false, or -1 when the list is empty or has no such
// item. With isOk set only on the first of three, the loop skips 0 and returns 1. Callers cast the
// result straight to an index, so the lesson must be built with at least one wrong item.
int wrongIndex(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].isOk) return int(i);
    return -1;
}

// ---- the copy at a place, the ball on a shelf ------------------------------------------

struct PlaceCase {
    int number;
    // Must hold three names, as the tests read entries 0 to 2. The same names go to holdKeys.
    std::vector<std::string> order;  // build, reveal and focus order
    // Has to be one of the names in order, and it also ends the voice path that is looked for:
    // "left" gives "position/left".
    std::string asked;
};

class PlaceTapTest : public ::testing::TestWithParam<PlaceCase> {};

// Takes one lesson through its whole course: a tap that comes too early, two wrong taps, then the
// right one. The counts build up across these steps, so a step added in between changes the
// numbers expected further down.
TEST_P(PlaceTapTest, WrongTapsBlinkAndAskAgainTheRightOneNamesItsPlaceAndWins) {
    const PlaceCase c = GetParam();
    PositionsHarness h;
    // Read before the lesson opens, so that the comparison after the win can show that playing
    // left the question entry as it was.
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<PlaceTap>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->items().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(l->items()[i].name, c.order[i]);
    EXPECT_EQ(l->items()[l->askedIndex()].name, c.asked);

    // Nothing is taken while the items come in.
    h.tapOn(*l->items()[l->askedIndex()].node);
    h.wait(50);
    // The word of the asked place shows up in soundsOn(2), so an empty list proves that the early
    // tap on the right item was dropped and not merely delayed.
    EXPECT_TRUE(h.soundsOn(2).empty());
    ASSERT_TRUE(h.waitReady());

    const int w = wrongIndex(l->items());
    const auto& wrong = l->items()[std::size_t(w)];
    h.tapOn(*wrong.node);
    // 250 ms falls inside the reaction, whose try-again starts about 200 ms after the tap. A much
    // longer wait could let input open again, and the next tap on the asked item would then win
    // the game.
    h.wait(250);
    // Ignored while the try-again plays.
    h.tapOn(*l->items()[l->askedIndex()].node);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_DOUBLE_EQ(l->blinker(std::size_t(w))->alpha, 1) << "opaque again after the voice";
    EXPECT_TRUE(h.soundsOn(2).empty());
    // Still wrong the second time.
    h.tapOn(*wrong.node);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 2);

    // The win is checked as a difference from this count, so the test doesn't depend on the
    // count's starting value.
    const int wins = h.g().countWin;
    h.tapOn(*l->items()[l->askedIndex()].node);
    // Sent with no wait after the right tap. If it were taken, mascotWrong would reach 3, while
    // the check after the win expects the 2 from before.
    h.tapOn(*wrong.node);  // the game is decided
    h.wait(100);
    const auto words = h.soundsOn(2);
    // One word after five taps that should stay silent or be ignored: the early one, two wrong
    // ones, the one during the try-again and the one after the decision.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NE(words[0].find("position/" + c.asked), std::string::npos);
    for (std::size_t i = 0; i < 3; ++i) {
        if (i == l->askedIndex()) continue;
        EXPECT_EQ(l->blinker(i)->tint, kGrey) << i;
    }
    // Has to come before expectCleanWin: the page turn takes the lesson away, and expectReleased
    // then looks at the same sounds afterwards. For the same reason l isn't read past this point.
    const HeldSounds held = holdKeys(h, c.order);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.mascotWrong(), 2);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.number), before);
    expectReleased(h, held);
}

// No tap or key is sent after the lesson opens, so the win has to come from the idle timers alone,
// and the word must still be spoken on that path.
TEST_P(PlaceTapTest, TheAutoSolveNamesTheAskedPlaceWithoutCountingAWin) {
    const PlaceCase c = GetParam();
    PositionsHarness h;
    auto* l = h.open<PlaceTap>(c.number);
    ASSERT_NE(l, nullptr);
    expectAutoSolveWin(h, h.sceneOf(c.number));
    EXPECT_TRUE(h.heard("position/" + c.asked));
    EXPECT_EQ(h.mascotWrong(), 0);
}

TEST_P(PlaceTapTest, TheRemoteWalksTheItemsInBuildOrderAndPressesTheAskedOne) {
    const PlaceCase c = GetParam();
    PositionsHarness h("tvos");
    auto* l = h.open<PlaceTap>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    // Breaks before pressing right once the asked item has the focus, so select lands on it.
    // Lesson 1 asks for index 0 and needs no step; lesson 2 asks for index 2 and needs two.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h.focused(), l->items()[i].node.get()) << i;
        if (i == l->askedIndex()) break;
        h.button("right");
    }
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

// The lesson number becomes the test's name, such as learn4. GoogleTest wants these names unique
// within a suite, so a second case for the same lesson needs another naming rule.
INSTANTIATE_TEST_SUITE_P(Lessons, PlaceTapTest,
                         ::testing::Values(PlaceCase{1, {"left", "right", "middle"}, "left"},
                                           PlaceCase{2, {"left", "middle", "right"}, "right"},
                                           PlaceCase{3, {"left", "middle", "right"}, "middle"},
                                           PlaceCase{4, {"top", "middle", "bottom"}, "top"},
                                           PlaceCase{5, {"top", "middle", "bottom"}, "middle"},
                                           PlaceCase{6, {"top", "middle", "bottom"}, "bottom"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

// Both lessons build three stumps and tint two of them; they differ in alpha, 0 in lesson 1 and 1
// in lesson 3. The tint is therefore expected on stumps that can't be seen as well.
TEST(PlaceTap, OnlyTheThirdLessonShowsItsStumpsAndGreysThoseUnderTheWrongCopies) {
    for (int n : {1, 3}) {
        PositionsHarness h;
        auto* l = h.open<PlaceTap>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        h.tapOn(*l->items()[l->askedIndex()].node);
        h.wait(100);
        const auto& stumps = l->stumpPictures();
        ASSERT_EQ(stumps.size(), 3u);
        int grey = 0;
        for (const auto& s : stumps) {
            EXPECT_DOUBLE_EQ(s->alpha, n == 3 ? 1 : 0) << n;
            // The comparison adds 1 for a grey stump and 0 otherwise, so three stumps less the one
            // under the asked copy make 2.
            grey += s->tint == kGrey;
        }
        EXPECT_EQ(grey, 2) << n;
    }
}

// The idle auto-solve can fire while a wrong tap's try-again still plays:
// that reaction's end must not open input in the middle of the win.
TEST(PlaceTap, AnAutoSolveDuringTheTryAgainIsNotUndoneByItsEnd) {
    PositionsHarness h;
    auto* l = h.open<PlaceTap>(4);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->items()[std::size_t(wrongIndex(l->items()))].node);
    h.wait(300);
    // Starts the auto-solve by hand at a chosen moment, 300 ms into the wrong tap's reaction,
    // instead of waiting for the idle timers.
    h.g().auto_ = true;
    h.g().effwin();
    // Long enough for the try-again to end, yet short enough that the win is still running; the
    // next check means something only between the two.
    h.wait(3000);
    EXPECT_TRUE(h.g().isTouch) << "input stays shut after the reaction's end";
    expectCleanWin(h, h.sceneOf(4));
    EXPECT_EQ(h.mascotRight(), 1);
}

// A wrong shelf re-arms the idle timers only when its try-again ends, so the
// 10 s encouragement can fall inside that reaction: the try-again still ends
// in the child's turn, and the right shelf then wins.
TEST(PlaceTap, TheEncouragementDuringATryAgainLeavesTheShelvesOpen) {
    PositionsHarness h;
    auto* l = h.open<PlaceTap>(4);
    ASSERT_NE(l, nullptr);
    const double armed = h.now();  // the page armed the idle timers
    ASSERT_TRUE(h.waitReady());
    // The try-again (200 ms later, then its voice) spans the 10 s mark.
    h.wait(armed + 10000 - 600 - h.now());
    h.tapOn(*l->items()[std::size_t(wrongIndex(l->items()))].node);
    // Carries the clock from 9400 to 12500 ms after arming, past both the 10 s mark and the end of
    // the try-again.
    h.wait(600 + 2500);
    EXPECT_EQ(h.mascotWrong(), 1);
    ASSERT_FALSE(h.g().isTouch) << "no tap is taken after the try-again";
    h.tapOn(*l->items()[l->askedIndex()].node);
    expectCleanWin(h, h.sceneOf(4));
}

// ---- the asked one of two ----------------------------------------------------------------

struct CompareCase {
    int number;
    std::string asked;
};

class CompareTwoTest : public ::testing::TestWithParam<CompareCase> {};

// Taps go to an item's pic, while the remote test compares the focus with its node; the two are
// separate members, so don't swap them.
TEST_P(CompareTwoTest, TheOtherOneBringsTryAgainTheAskedOneSaysItsWordAndWins) {
    const CompareCase c = GetParam();
    PositionsHarness h;
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<CompareTwo>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    EXPECT_EQ(l->asked().name, c.asked);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->other().pic);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_EQ(l->other().pic->tint, lessons::positions_size::kNoTint) << "a wrong tap leaves it";
    const int wins = h.g().countWin;
    h.tapOn(*l->asked().pic);
    h.wait(100);
    const auto words = h.soundsOn(2);
    // Also covers the wrong tap before it: had the other item spoken its word, there would be two
    // entries here.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NE(words[0].find("compare/" + c.asked), std::string::npos);
    EXPECT_EQ(l->other().pic->tint, lessons::positions_size::kDarkened);
    const HeldSounds held = holdKeys(h, {l->asked().name, l->other().name});
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.number), before);
    expectReleased(h, held);
}

TEST_P(CompareTwoTest, TheAutoSolveAndTheRemoteBothReachTheWin) {
    const CompareCase c = GetParam();
    {
        // Each half has its own block, so the first harness is destroyed before the one for tvos
        // is built.
        PositionsHarness h;
        auto* l = h.open<CompareTwo>(c.number);
        ASSERT_NE(l, nullptr);
        expectAutoSolveWin(h, h.sceneOf(c.number));
        EXPECT_TRUE(h.heard("compare/" + c.asked));
    }
    {
        PositionsHarness h("tvos");
        auto* l = h.open<CompareTwo>(c.number);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        h.wait(100);
        EXPECT_EQ(h.focused(), l->shownPair().first.node.get()) << "the first item first";
        // One press at most is enough with two items. Whether it is needed depends on which item
        // comes first in the pair, so the test asks rather than fixing a number of steps.
        if (h.focused() != l->asked().node.get()) h.button("right");
        EXPECT_EQ(h.focused(), l->asked().node.get());
        h.button("select");
        expectCleanWin(h, h.sceneOf(c.number));
        EXPECT_EQ(h.mascotRight(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, CompareTwoTest,
                         ::testing::Values(CompareCase{7, "taller"}, CompareCase{8, "shorter"},
                                           CompareCase{9, "longer"}, CompareCase{10, "bigger"},
                                           CompareCase{11, "smaller"}, CompareCase{12, "bigger"},
                                           CompareCase{13, "smaller"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

TEST(CompareTwo, TheLongerBarIsAlwaysTheLowerOne) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        PositionsHarness h("linux", seed);
        auto* l = h.open<CompareTwo>(9);
        ASSERT_NE(l, nullptr);
        // y grows downward, so the greater centre is the lower bar. The width check below makes
        // sure that the asked bar really is the longer one.
        EXPECT_GT(l->asked().pic->contentBounds().centerY(),
                  l->other().pic->contentBounds().centerY());
        EXPECT_GT(l->asked().pic->contentBounds().width(), l->other().pic->contentBounds().width());
    }
}

// ---- tap every item --------------------------------------------------------------------

struct TapAllCase {
    int number;
    std::vector<std::string> words;  // build order
    // Joined in front of a word to form the path looked for: "position/" and "left" give
    // "position/left".
    std::string folder;
};

class TapAllTest : public ::testing::TestWithParam<TapAllCase> {};

TEST_P(TapAllTest, EachItemSaysItsWordOnceAndTheLastNewOneWins) {
    const TapAllCase c = GetParam();
    PositionsHarness h;
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<TapAll>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->items().size(), c.words.size());
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    for (std::size_t i = 0; i < c.words.size(); ++i) {
        EXPECT_EQ(l->items()[i].name, c.words[i]);
        h.tapOn(*l->items()[i].node);
        // The last item is left out of the repeat taps because its first tap already decides the
        // game, and waiting for input there would run into the win.
        if (i + 1 < c.words.size()) {
            // A second tap, while the word plays and after it, is not taken.
            h.tapOn(*l->items()[i].node);
            ASSERT_TRUE(h.waitReady());
            h.tapOn(*l->items()[i].node);
            h.wait(50);
            // isTouch is true while input is shut, so false shows that the repeat tap started no
            // reaction.
            EXPECT_FALSE(h.g().isTouch);
            EXPECT_EQ(l->count(), int(i) + 1);
        }
    }
    h.wait(50);
    const auto words = h.soundsOn(2);
    // The repeats must add no word: lesson 21 gets 3 + 3 + 1 = 7 taps and still has three entries.
    ASSERT_EQ(words.size(), c.words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_NE(words[i].find(c.folder + c.words[i]), std::string::npos) << words[i];
    const HeldSounds held = holdKeys(h, c.words);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.mascotWrong(), 0);
    expectReleased(h, held);
}

TEST_P(TapAllTest, AfterOneTapTheAutoSolveSaysOnlyTheOthers) {
    const TapAllCase c = GetParam();
    PositionsHarness h;
    auto* l = h.open<TapAll>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    // Takes the second item on purpose. The auto-solve starts from the front, so the words begin
    // with index 1 and then 0; tapping the first item would not show that order apart from plain
    // build order.
    h.tapOn(*l->items()[1].node);
    expectAutoSolveWin(h, h.sceneOf(c.number));
    const auto words = h.soundsOn(2);
    ASSERT_EQ(words.size(), c.words.size());
    EXPECT_NE(words[0].find(c.words[1]), std::string::npos);
    EXPECT_NE(words[1].find(c.words[0]), std::string::npos);
}

// The press before Replay leaves a mark that Replay has to clear. Without it the checks for a zero
// count, no taken items and no tint would pass on a fresh lesson too.
TEST_P(TapAllTest, ReplayClearsTheMarksAndTheRemoteTakesEveryItem) {
    const TapAllCase c = GetParam();
    PositionsHarness h("tvos");
    auto* l = h.open<TapAll>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    h.button("select");
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 1);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(l->count(), 0);
    for (const auto& it : l->items()) {
        EXPECT_FALSE(it.taken);
        EXPECT_EQ(it.pic->tint, lessons::positions_size::kNoTint);
    }
    // A pressed item leaves the focus list, so pressing on takes each in turn.
    for (std::size_t i = 0; i < c.words.size(); ++i) {
        // Input is shut while the previous item's word plays, so a press sent without this wait
        // could be lost and the loop would end one item short.
        ASSERT_TRUE(h.waitReady());
        h.wait(100);
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(c.number));
}

// The words stand in build order, not in order of size or place: lesson 22 has "shorter" first and
// lesson 21 has "middle" last. Sorting them would break the name checks.
INSTANTIATE_TEST_SUITE_P(Lessons, TapAllTest,
                         ::testing::Values(TapAllCase{19, {"taller", "shorter"}, "compare/"},
                                           TapAllCase{20, {"bigger", "smaller"}, "compare/"},
                                           TapAllCase{21, {"left", "right", "middle"}, "position/"},
                                           TapAllCase{22, {"shorter", "longer"}, "compare/"},
                                           TapAllCase{
                                               25, {"top", "middle", "bottom"}, "position/"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

}  // namespace
}  // namespace lumeko::fixtures
