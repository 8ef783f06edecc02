// Collect the alphabet: drops carrying letters fall; each tapped one flies
// onto its silhouette on the board; all 26 placed, the board calls the
// alphabet from a to z.
#include <set>

#include "fixtures/category_harness.hpp"
#include "framework/func.hpp"
#include "lessons/letters/alphabet_board.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::AlphabetBoard;
using Drop = AlphabetBoard::Drop;

// A falling drop well on the stage, away from the mascot and the board's
// letters it could be confused with; optionally one whose letter is `want`.
std::shared_ptr<Drop> waitDrop(CategoryHarness& h, const AlphabetBoard& l,
                               const std::string& want = "", double maxMs = 30000) {
    const double end = h.now() + maxMs;
    while (h.now() < end) {
        if (!h.g().isTouch && !l.decided()) {
            for (const auto& d : l.drops()) {
                if (!d->live() || !d->listening) continue;
                if (!want.empty() && d->name != want) continue;
                const auto b = d->group->contentBounds();
                const bool byTheMascot = b.xMin < 200 && b.yMax > 330;
                if (b.yMin > 60 && b.yMax < 470 && b.xMax < 800 && !byTheMascot) return d;
            }
        }
        h.wait(lk::Clock::kFrameMs);
    }
    return nullptr;
}

int silhouettes(const AlphabetBoard& l) {
    int n = 0;
    for (const auto& [k, s] : l.slots()) n += s.group->alpha > 0;
    return n;
}

TEST(AlphabetBoard, StartDropsCarryFourConsonantsAndTheSpawnRunsThroughTheAlphabet) {
    CategoryHarness h("letters", "linux", 4);
    auto* l = h.open<AlphabetBoard>(8);
    ASSERT_NE(l, nullptr);
    // The question of the letter bubbles.
    expectQuestion(h, askEntry(h, 3).caption, askEntry(h, 3).voice);
    ASSERT_GE(l->drops().size(), 4u);
    std::set<std::string> start;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Func::isVowel(l->drops()[i]->name));
        start.insert(l->drops()[i]->name);
    }
    EXPECT_EQ(start.size(), 4u);
    EXPECT_EQ(l->slots().size(), 26u);
    // Untouched until just before the auto-solve.
    h.wait(29000);
    EXPECT_FALSE(l->decided());
    // The spawned drops: each letter once before any comes again.
    std::vector<std::string> spawned;
    for (std::size_t i = 4; i < l->drops().size(); ++i) spawned.push_back(l->drops()[i]->name);
    ASSERT_GE(spawned.size(), 12u);
    EXPECT_EQ(std::set<std::string>(spawned.begin(), spawned.end()).size(), spawned.size());
    EXPECT_EQ(h.problems(), "");
}

bool onStage(const Drop& d) {
    const auto b = d.group->contentBounds();
    const bool byTheMascot = b.xMin < 200 && b.yMax > 330;
    return d.live() && d.listening && b.yMin > 0 && b.yMax < 475 && b.xMax < 800 && !byTheMascot;
}

// The drops fall beside the board, never over it: while the board is
// filled, no falling drop's picture meets the board's, and every drop
// keeps on the stage from side to side (the start drops and those the
// spawner brings, on the stage and on the tablet).
TEST(AlphabetBoard, TheDropsFallBesideTheBoardAndOnTheStage) {
    for (const char* model : {"Linux", "iPad"}) {
        SCOPED_TRACE(model);
        CategoryHarness h("letters", "linux", 4, lk::BackendMode::None, model);
        auto* l = h.open<AlphabetBoard>(8);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        const auto& board = *l->board()->child(0);
        std::size_t seen = 0;
        for (double end = h.now() + 20000; h.now() < end; h.wait(200)) {
            const lk::Bounds bb = board.contentBounds();
            for (const auto& d : l->drops()) {
                if (!d->live() || !d->falling) continue;
                ++seen;
                const lk::Bounds b = d->bg->contentBounds();
                EXPECT_TRUE(b.xMin >= bb.xMax || b.yMax <= bb.yMin || b.yMin >= bb.yMax)
                    << d->name << " [" << b.xMin << "," << b.yMin << "," << b.xMax << ","
                    << b.yMax << "] over the board, whose right edge is " << bb.xMax;
                EXPECT_LE(b.xMax, 800) << d->name;
            }
        }
        EXPECT_GT(seen, 100u);
    }
}

TEST(AlphabetBoard, ALetterCountsOnceEvenWhenTwoOfItsDropsAreTappedBeforeItLands) {
    // Two drops of one letter on the stage at once, neither placed yet, the
    // second high enough to be still on the stage once the first has been
    // taken; other drops are tapped now and then, so the idle timer does not
    // end the game.
    std::shared_ptr<Drop> a, b;
    for (std::uint32_t seed = 1; seed <= 12 && !a; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<AlphabetBoard>(8);
        ASSERT_NE(l, nullptr);
        double lastTap = h.now();
        for (double end = h.now() + 300000; h.now() < end && !a && !l->decided();
             h.wait(lk::Clock::kFrameMs)) {
            if (h.g().isTouch) continue;
            for (const auto& x : l->drops())
                for (const auto& y : l->drops())
                    if (x != y && x->name == y->name && onStage(*x) && onStage(*y) &&
                        y->group->contentBounds().yMax < 300 &&
                        l->slots().at(x->name).group->alpha > 0) {
                        a = x;
                        b = y;
                    }
            if (a || h.now() - lastTap < 10000) continue;
            for (const auto& x : l->drops()) {
                if (!onStage(*x)) continue;
                h.tapOn(*x->group);
                lastTap = h.now();
                break;
            }
        }
        if (!a) continue;
        ASSERT_FALSE(l->decided());
        const int before = l->count();
        h.tapOn(*a->group);
        EXPECT_EQ(l->count(), before + 1);
        // Input comes free as the first one starts its flight; the second drop of
        // the letter is tapped before the first has landed.
        while (h.g().isTouch) h.wait(lk::Clock::kFrameMs);
        ASSERT_GT(l->slots().at(a->name).group->alpha, 0) << "the first has not landed yet";
        ASSERT_TRUE(onStage(*b));
        h.tapOn(*b->group);
        EXPECT_FALSE(b->listening) << "it pops all the same";
        EXPECT_EQ(l->count(), before + 1);
        h.wait(3000);
        EXPECT_EQ(silhouettes(*l), 26 - l->count());
    }
    ASSERT_NE(a, nullptr) << "no two drops of one letter came together";
}

TEST(AlphabetBoard, AllTwentySixPlacedTheBoardCallsTheAlphabetAndWins) {
    CategoryHarness h("letters", "linux", 9);
    const int wins = h.g().countWin;
    auto* l = h.open<AlphabetBoard>(8);
    ASSERT_NE(l, nullptr);
    while (l->count() < 26) {
        auto d = waitDrop(h, *l, "", 60000);
        ASSERT_NE(d, nullptr) << "count " << l->count();
        h.tapOn(*d->group);
    }
    EXPECT_TRUE(l->decided());
    const std::size_t from = h.events.size();
    h.wait(3000);
    EXPECT_FALSE(l->spawning());
    for (const auto& d : l->drops()) EXPECT_FALSE(d->listening);
    EXPECT_NEAR(l->board()->x, 410, 1e-6);
    EXPECT_NEAR(l->board()->y, 190, 1e-6);
    // The roll call: a to z in order.
    ASSERT_TRUE(h.waitLeft(h.sceneOf(8), 40000));
    std::vector<std::string> called;
    for (std::size_t i = from; i < h.events.size(); ++i) {
        const auto& e = h.events[i];
        const std::string f = e.value("file", "");
        const auto at = f.find("letter/");
        if (e.value("ev", "") == "sound" && at != std::string::npos)
            called.push_back(f.substr(at + 7, f.size() - at - 11));
    }
    std::vector<std::string> abc = h.g().letter;
    ASSERT_GE(called.size(), 26u);
    called.erase(called.begin(), called.end() - 26);
    EXPECT_EQ(called, abc);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.problems(), "");
}

TEST(AlphabetBoard, ReplayDarkensTheBoardAndTheAutoSolveCallsTheWholeAlphabet) {
    CategoryHarness h("letters", "linux", 10);
    auto* l = h.open<AlphabetBoard>(8);
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto d = waitDrop(h, *l);
        ASSERT_NE(d, nullptr);
        h.tapOn(*d->group);
        h.wait(1500);
    }
    ASSERT_EQ(l->count(), 2);
    ASSERT_EQ(silhouettes(*l), 24);
    h.replay();
    h.wait(300);
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(silhouettes(*l), 26);
    for (const auto& d : l->drops()) EXPECT_FALSE(d->listening);
    h.wait(1600);
    EXPECT_TRUE(l->spawning());
    EXPECT_FALSE(h.g().isTouch);
    const std::size_t from = h.events.size();
    h.wait(31000);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(h.waitLeft(h.sceneOf(8), 40000));
    int letters = 0;
    for (std::size_t i = from; i < h.events.size(); ++i)
        letters += h.events[i].value("ev", "") == "sound" &&
                   h.events[i].value("file", "").find("letter/") != std::string::npos;
    EXPECT_GE(letters, 26);
    EXPECT_EQ(h.problems(), "");
}

TEST(AlphabetBoard, OnTheTvTheRemoteReachesDropsMadeAfterTheStartAndWins) {
    CategoryHarness h("letters", "tvos", 12);
    const int wins = h.g().countWin;
    auto* l = h.open<AlphabetBoard>(8);
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < 2000 && !l->decided(); ++i) {
        h.wait(200);
        if (h.g().isTouch || !h.focused()) continue;
        h.button("select");
    }
    EXPECT_TRUE(l->decided());
    EXPECT_EQ(l->count(), 26) << "won by the remote, not by the auto-solve";
    expectCleanWin(h, h.sceneOf(8));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
