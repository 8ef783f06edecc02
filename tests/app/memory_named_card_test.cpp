// The named-card lessons on the whole app: the question names the word of
// one card; the cards are covered (in the two-card lesson also swapped about)
// and the child taps the named one.
#include <algorithm>

#include "app/memory_kit.hpp"
#include "lessons/memory/named_card.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::Card;
using lessons::memory::NamedCard;

// Gives the first card in list order that is not the target. In the three-card lesson the other
// wrong card is never returned, so repeated taps hit the same card.
Card* wrongCard(NamedCard& l) {
    for (const auto& c : l.cards())
        if (!c->isOk) return c.get();
    return nullptr;
}

// One row per lesson, so both run through the same checks despite different card counts and
// captions.
struct NamedCardCase {
    int number;
    std::size_t cards;
    // Text after the word in the caption: for the word "cat", lesson 17 expects "Where is the cat
    // ?" and lesson 18 "Where is the cat".
    const char* tail;
};
const NamedCardCase kNamedCardCases[] = {{17, 2, " ?"}, {18, 3, ""}};

TEST(NamedCard, TheQuestionNamesTheTargetAndTheEntryReadsAsBeforeAfterTheBackKey) {
    for (const NamedCardCase& k : kNamedCardCases) {
        SCOPED_TRACE(k.number);
        MemoryHarness h("linux", 50u + unsigned(k.number));
        auto* l = h.open<NamedCard>(k.number);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->cards().size(), k.cards);
        std::vector<std::string> words;
        for (const auto& c : l->cards()) words.push_back(c->val);
        std::sort(words.begin(), words.end());
        // std::unique only finds equal neighbours, hence the sort before it. Getting end() back
        // means nothing was removed, so all the words differ.
        EXPECT_EQ(std::unique(words.begin(), words.end()), words.end());
        const std::string word = l->target()->val;
        expectQuestion(h, "Where is the " + word + k.tail, "where_is_the");
        // The word follows the question voice.
        h.wait(l->group().timeAction + 200);
        EXPECT_TRUE(h.heard("vocabulary/" + word));
        // The lesson is left without waiting for input to open, so the caption must be restored
        // even when the child goes back during the introduction.
        h.back();
        ASSERT_TRUE(h.screens().waitScene("script.menu", 3000));
        h.wait(1000);
        EXPECT_EQ(askEntry(h, 17).caption, "Where is the");
        EXPECT_EQ(h.problems(), "");
    }
}

TEST(NamedCard, AWrongCardClosesAgainAndTheTargetWinsBigInTheMiddle) {
    for (const NamedCardCase& k : kNamedCardCases) {
        SCOPED_TRACE(k.number);
        MemoryHarness h("linux", 60u + unsigned(k.number));
        auto* l = h.open<NamedCard>(k.number);
        ASSERT_NE(l, nullptr);
        // Input stays closed through the preview (and the shuffle).
        h.wait(l->group().timeAction + 500);
        EXPECT_TRUE(h.g().isTouch);
        ASSERT_TRUE(h.waitReady(20000));
        const int wins = h.g().countWin;
        Card* wrong = wrongCard(*l);
        for (int round = 1; round <= 2; ++round) {
            h.tapOn(*wrong);
            // A tap closes input at once and it reopens when the pick is over, so waitReady()
            // marks the end of each round. Only then can the card be expected to be covered again.
            EXPECT_TRUE(h.g().isTouch);
            ASSERT_TRUE(h.waitReady(10000));
            EXPECT_FALSE(wrong->faceUp());
            EXPECT_EQ(h.mascotWrong(), round);
        }
        Card* t = l->target();
        h.tapOn(*t);
        h.settle(*l);
        EXPECT_TRUE(l->decided());
        // The decision comes before the closing movement ends; position and scale are read only
        // after this pause.
        h.wait(2500);
        EXPECT_FALSE(t->bg->isVisible);
        EXPECT_NEAR(t->x + l->group().view->x, 440, 1e-6);
        EXPECT_NEAR(t->obj->xScale, 1.5, 1e-6);
        expectCleanWin(h, h.sceneOf(k.number));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

TEST(NamedCard, TheShuffleEndsWithOneCardAtEachPlace) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        MemoryHarness h("linux", seed);
        auto* l = h.open<NamedCard>(17);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(20000));
        // The number of swaps is the same for each seed; only the resulting order may differ.
        EXPECT_EQ(l->times(), 3);
        // The positions are read after input opens, when the cards have stopped moving.
        const double a = l->cards()[0]->x, b = l->cards()[1]->x;
        const double p0 = l->places()[0].x, p1 = l->places()[1].x;
        // Either order is accepted, but the comparison is exact: a card must land on the very
        // coordinates of its place, and two cards on one place fail.
        EXPECT_TRUE((a == p0 && b == p1) || (a == p1 && b == p0)) << a << " " << b;
        EXPECT_EQ(h.problems(), "");
    }
}

TEST(NamedCard, TheAutoSolveAfterAWrongCardOpensOnlyTheTargetAndCountsNoWin) {
    MemoryHarness h("linux", 71);
    auto* l = h.open<NamedCard>(18);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*wrongCard(*l));
    ASSERT_TRUE(h.waitReady(10000));
    while (!l->decided()) h.wait(lk::Clock::kFrameMs);
    // Gives the target time to turn after the decision. The check below then wants each card face
    // up exactly when it is the target, so the wrong card tapped earlier must be covered too.
    h.wait(550);
    for (const auto& c : l->cards()) EXPECT_EQ(c->faceUp(), c->isOk) << c->val;
    expectAutoSolveWin(h, h.sceneOf(18));
}

TEST(NamedCard, OnTheTvAPressedWrongCardLeavesTheFocusList) {
    MemoryHarness h("tvos", 72);
    auto* l = h.open<NamedCard>(18);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    // To a wrong card, press it; it is never focused again.
    Card* wrong = nullptr;
    // Which card gets the focus first depends on the draw, so the test walks on until it meets a
    // wrong one. A focused object that is not a card casts to null and is passed over.
    for (int i = 0; i < 3 && !wrong; ++i) {
        auto* f = dynamic_cast<Card*>(h.focused());
        if (f && !f->isOk) {
            wrong = f;
        } else {
            h.button("right");
        }
    }
    ASSERT_NE(wrong, nullptr);
    h.button("select");
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(100);
    // Four looks for the two cards left, so a pressed card that was still listed would be met
    // again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(h.focused(), wrong);
        h.button("right");
    }
    // Limited to six moves, so that a target which can't be reached ends in a failed check below
    // and not in an endless loop.
    for (int i = 0; i < 6 && dynamic_cast<Card*>(h.focused()) != l->target(); ++i)
        h.button("right");
    h.button("select");
    h.settle(*l);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(18));
}

}  // namespace
}  // namespace lumeko::fixtures
