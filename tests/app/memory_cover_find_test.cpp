// The find-under-the-cover lessons on the whole app: three pictures on three
// pads, the question names one, covers come on; the named cover wins, any
// other one opens, speaks and closes again.
#include <set>

#include "app/memory_kit.hpp"
#include "framework/content.hpp"
#include "lessons/memory/cover_find.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::CoverFind;

// Takes the first item in list order that is not the answer, so repeated calls give the same item
// while the order stands. The callers use the result unchecked, so the lesson must have dealt at
// least one wrong item.
CoverFind::Item* wrongItem(CoverFind& l) {
    for (const auto& it : l.items())
        if (!it->isOk) return it.get();
    return nullptr;
}
// ran() counts from 1: a value of 1 picks items()[0]. It must have been drawn already, since 0
// would wrap to a huge index.
CoverFind::Item* named(CoverFind& l) {
    return l.items()[std::size_t(l.ran() - 1)].get();
}

TEST(CoverFind, TheCaptionNamesTheItemAndIsPutBackWhenTheLessonIsLeft) {
    for (int n : {21, 22}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(n);
            MemoryHarness h("linux", seed);
            auto* l = h.open<CoverFind>(n);
            ASSERT_NE(l, nullptr);
            std::set<std::string> words;
            for (const auto& it : l->items()) words.insert(it->word);
            // The set drops duplicates, so a size of 3 means that three different words were
            // dealt.
            EXPECT_EQ(words.size(), 3u);
            const auto& list = n == 21 ? h.g().animal : h.g().ghephinh[0];
            for (const auto& w : words)
                EXPECT_NE(std::find(list.begin(), list.end(), w), list.end()) << w;
            EXPECT_EQ(l->name(), named(*l)->word);
            // Lesson 22 capitalizes the word in the caption only; the sound is still looked up
            // under the plain name().
            const std::string shown = n == 21 ? l->name() : capitalizeFirst(l->name());
            expectQuestion(h, "Where is the " + shown + " ?", "where_is_the");
            h.wait(l->group().timeAction + 200);
            EXPECT_TRUE(h.heard("vocabulary/" + l->name()));
            ASSERT_TRUE(h.waitReady(15000));
            h.control().pressHome();
            ASSERT_TRUE(h.screens().waitScene("script.menu", 3000));
            h.wait(1000);
            // Leaving must restore the shared entry 17, or the word named here would still stand
            // in the caption later.
            EXPECT_EQ(askEntry(h, 17).caption, "Where is the");
            EXPECT_EQ(h.problems(), "");
        }
    }
}

TEST(CoverFind, AWrongCoverOpensAndClosesAgainAsOftenAsTappedThenTheNamedOneWins) {
    for (int n : {21, 22}) {
        SCOPED_TRACE(n);
        MemoryHarness h("linux", 100u + unsigned(n));
        auto* l = h.open<CoverFind>(n);
        ASSERT_NE(l, nullptr);
        // Taps before the covers are on do nothing.
        h.wait(500);
        h.tapOn(*wrongItem(*l));
        EXPECT_EQ(h.mascotWrong(), 0);
        ASSERT_TRUE(h.waitReady(15000));
        for (const auto& it : l->items()) EXPECT_EQ(it->mask1->alpha, 1);
        // Wins are compared with this starting count, so the two wrong openings below must add
        // nothing to it.
        const int wins = h.g().countWin;
        auto* wrong = wrongItem(*l);
        // The round number is also the expected running total: after the second tap there must be
        // 2 wrong reactions and 2 playings of the word. This shows that a wrong cover can be
        // tapped again.
        for (int round = 1; round <= 2; ++round) {
            h.tapOn(*wrong);
            h.tapOn(*named(*l));  // ignored while the cover opens
            EXPECT_FALSE(l->decided());
            ASSERT_TRUE(h.waitReady(10000));
            EXPECT_EQ(h.mascotWrong(), round);
            EXPECT_EQ(h.heardOn(2, "vocabulary/" + wrong->word), round);
        }
        h.wait(400);
        h.tapOn(*named(*l));
        h.settle(*l);
        EXPECT_TRUE(l->decided());
        auto* it = named(*l);
        // settle() returns as soon as the game is decided, while the picture is still being
        // scaled. The loop below therefore steps frame by frame until the final scale is reached,
        // at most 120 frames; if it is never reached, the scale check fails instead of the test
        // hanging.
        const double want = n == 21 ? 1.2 : 1.0;
        // Shown big in the middle once its pulse is over.
        for (int i = 0; i < 120 && std::abs(it->obj->xScale - want) > 1e-6; ++i)
            h.wait(lk::Clock::kFrameMs);
        EXPECT_FALSE(it->root->isVisible);
        // The item's x is relative to the group's view, so the view's own x is added before
        // comparing with 400.
        EXPECT_NEAR(it->x + l->group().view->x, 400, 1e-6);
        EXPECT_NEAR(it->obj->xScale, want, 1e-6);
        expectCleanWin(h, h.sceneOf(n));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

TEST(CoverFind, ReplayShufflesTheItemsWithTheSameWordsAndTheAutoSolveOpensTheNamedOne) {
    MemoryHarness h("linux", 111);
    auto* l = h.open<CoverFind>(21);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    const std::string name = l->name();
    h.replay();
    // Replay closes input again until the covers are back on.
    EXPECT_TRUE(h.g().isTouch);
    for (const auto& it : l->items()) EXPECT_EQ(it->obj->alpha, 1);
    ASSERT_TRUE(h.waitReady(4000));
    EXPECT_EQ(l->name(), name);
    std::set<double> xs;
    for (const auto& it : l->items()) xs.insert(it->x);
    // Three distinct x values mean that no two items share a place. A shuffle that happens to give
    // the old order passes too.
    EXPECT_EQ(xs.size(), 3u);
    expectAutoSolveWin(h, h.sceneOf(21));
    EXPECT_TRUE(h.heard("vocabulary/" + name));
}

TEST(CoverFind, OnTheTvThePressedWrongItemLeavesTheListInListOrder) {
    MemoryHarness h("tvos", 112);
    auto* l = h.open<CoverFind>(22);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    h.wait(100);
    EXPECT_EQ(h.focused(), l->items()[0].get());
    h.button("right");
    EXPECT_EQ(h.focused(), l->items()[1].get());
    // Back to the first item, so that the search below starts from a known place and needs at most
    // one step per item.
    h.button("left");
    auto* wrong = wrongItem(*l);
    for (int i = 0; i < 3 && h.focused() != wrong; ++i) h.button("right");
    h.button("select");
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(100);
    // Three looks with a move between them are more than the two items left, so the pressed item
    // would show up if it were still in the list.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(h.focused(), wrong);
        h.button("right");
    }
    for (int i = 0; i < 3 && h.focused() != named(*l); ++i) h.button("right");
    h.button("select");
    h.settle(*l);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(22));
}

}  // namespace
}  // namespace lumeko::fixtures
