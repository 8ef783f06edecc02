// The concentration lessons on the whole app: covered cards in pairs, two
// opened at a time; a pair leaves the table, a miss closes the second card
// while the first waits for its partner; the last pair wins.
#include <set>
#include <vector>

#include "app/memory_kit.hpp"
#include "lessons/memory/concentration.hpp"
#include "platform/display/texture.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::Card;
using lessons::memory::Concentration;
using lessons::memory::Content;

struct ConcentrationCase {
    int number;
    int cards;
    int perRow;  // 0: one row
    Content content;
};
const ConcentrationCase kConcentrationCases[] = {
    {5, 4, 0, Content::Vocabulary}, {6, 4, 0, Content::Shape},      {7, 4, 0, Content::Number},
    {8, 4, 0, Content::Letter},     {9, 6, 3, Content::Vocabulary}, {10, 6, 3, Content::Shape},
    {11, 6, 3, Content::Number},    {12, 6, 3, Content::Letter},    {13, 8, 4, Content::Vocabulary},
    {14, 8, 4, Content::Shape},     {15, 8, 4, Content::Number},    {16, 8, 4, Content::Letter},
};

Card* partner(Concentration& l, const Card& c) {
    for (const auto& o : l.cards())
        if (o.get() != &c && o->val == c.val) return o.get();
    return nullptr;
}
Card* other(Concentration& l, const Card& c) {
    for (const auto& o : l.cards())
        if (o.get() != &c && o->val != c.val && !o->gone) return o.get();
    return nullptr;
}

TEST(Concentration, EveryLessonDealsPairsAndIsWonByTouchAfterAMiss) {
    for (const ConcentrationCase& k : kConcentrationCases) {
        SCOPED_TRACE(k.number);
        MemoryHarness h("linux", 30u + unsigned(k.number));
        auto* l = h.enter<Concentration>(k.number);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, "Find the pairs that match", "find_the_pairs_that_match");
        ASSERT_EQ(int(l->cards().size()), k.cards);
        std::set<std::string> values;
        std::set<double> rows;
        for (std::size_t i = 0; i < l->cards().size(); i += 2) {
            EXPECT_EQ(l->cards()[i]->val, l->cards()[i + 1]->val);
            values.insert(l->cards()[i]->val);
        }
        for (const auto& c : l->cards()) rows.insert(c->y);
        EXPECT_EQ(int(values.size()), k.cards / 2);
        EXPECT_EQ(int(rows.size()), k.perRow ? 2 : 1);
        ASSERT_TRUE(h.waitReady());
        const int wins = h.g().countWin;
        // A miss first: the second card closes, the first stays open.
        Card* first = l->cards()[0].get();
        Card* wrong = other(*l, *first);
        h.tapOn(*first);
        ASSERT_TRUE(h.waitReady());
        EXPECT_EQ(l->count(), 1);
        h.tapOn(*wrong);
        EXPECT_EQ(l->count(), 2);
        ASSERT_TRUE(h.waitReady(10000));
        EXPECT_EQ(l->count(), 1);
        EXPECT_EQ(h.mascotWrong(), 1);
        EXPECT_TRUE(first->faceUp());
        EXPECT_FALSE(wrong->faceUp());
        EXPECT_FALSE(wrong->isClick);
        // Then every pair, the waiting card's partner first.
        h.tapOn(*partner(*l, *first));
        h.settle(*l);
        for (int guard = 0; guard < 20 && !l->decided(); ++guard) {
            Card* a = nullptr;
            for (const auto& c : l->cards())
                if (!c->gone && !c->isClick) a = c.get();
            ASSERT_NE(a, nullptr);
            h.tapOn(*a);
            h.settle(*l);
            h.tapOn(*partner(*l, *a));
            h.settle(*l);
        }
        EXPECT_TRUE(l->decided());
        expectCleanWin(h, h.sceneOf(k.number));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

TEST(Concentration, TwoMissesKeepTheSameFirstCardAndATouchOnAnOpenCardDoesNothing) {
    MemoryHarness h("linux", 41);
    auto* l = h.open<Concentration>(9);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    Card* first = l->cards()[2].get();
    h.tapOn(*first);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*first);  // open already
    EXPECT_FALSE(h.g().isTouch);
    for (std::size_t i : {0u, 4u}) {
        h.tapOn(*l->cards()[i]);
        ASSERT_TRUE(h.waitReady(10000));
        EXPECT_EQ(l->tmp(), first->ind);
        EXPECT_EQ(l->count(), 1);
        EXPECT_TRUE(first->faceUp());
    }
    EXPECT_EQ(h.mascotWrong(), 2);
}

// The pairs of the auto-solve follow one another by each pair's word plus
// 1300 ms; the fireworks after the last.
TEST(Concentration, AutoSolveOpensThePairsInTurnAndCountsNoWin) {
    MemoryHarness h("linux", 42);
    auto* l = h.open<Concentration>(5);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    while (!l->decided()) h.wait(lk::Clock::kFrameMs);
    const double t0 = h.now();
    double words = 0;
    for (std::size_t i = 0; i < l->cards().size(); i += 2)
        words += lk::Audio::getDuration(l->cards()[i]->sound);
    while (l->group().geff->numChildren() == 0 && h.now() < t0 + 20000) h.wait(lk::Clock::kFrameMs);
    EXPECT_NEAR(h.now() - t0, 100 + words + 2 * 1300, 2 * lk::Clock::kFrameMs);
    expectAutoSolveWin(h, h.sceneOf(5));
}

TEST(Concentration, AutoSolveWithAFirstCardOpenFinishesItsPairFirst) {
    MemoryHarness h("linux", 43);
    auto* l = h.open<Concentration>(10);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    Card* first = l->cards()[3].get();
    Card* twin = partner(*l, *first);
    h.tapOn(*first);
    ASSERT_TRUE(h.waitReady());
    while (!l->decided()) h.wait(lk::Clock::kFrameMs);
    h.wait(700);
    EXPECT_TRUE(twin->faceUp());
    for (const auto& c : l->cards())
        if (c.get() != first && c.get() != twin) {
            EXPECT_FALSE(c->faceUp());
        }
    expectAutoSolveWin(h, h.sceneOf(10));
}

TEST(Concentration, ReplayAfterAFoundPairBringsEveryCardBack) {
    MemoryHarness h("linux", 44);
    auto* l = h.open<Concentration>(11);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    Card* a = l->cards()[0].get();
    h.tapOn(*a);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*partner(*l, *a));
    ASSERT_TRUE(h.waitReady(10000));
    EXPECT_TRUE(a->gone);
    h.replay();
    EXPECT_EQ(l->count(), 0);
    for (const auto& c : l->cards()) {
        EXPECT_FALSE(c->gone || c->isClick);
        EXPECT_TRUE(c->faceUp());
    }
    ASSERT_TRUE(h.waitReady());
    for (const auto& c : l->cards()) EXPECT_FALSE(c->faceUp());
}

TEST(Concentration, CardContentsFollowTheirKindsRules) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        MemoryHarness h("linux", seed);
        auto* num = h.open<Concentration>(11);
        ASSERT_NE(num, nullptr);
        for (const auto& c : num->cards()) {
            const int v = std::stoi(c->val);
            EXPECT_LE(v, 20);
            // Two digits smaller; the aspect correction is the same for both.
            EXPECT_NEAR(c->obj->xScale / c->bg->xScale, (v >= 10 ? 0.45 : 0.6) / 0.6, 1e-9) << v;
        }
        auto* shapes = h.openScene<Concentration>(10);
        ASSERT_NE(shapes, nullptr);
        for (const auto& c : shapes->cards()) {
            EXPECT_NE(c->val, "rectangle");
            // The row's scale, or smaller where that would reach the plate's edge.
            const double want = c->val == "triangle" ? 0.55 : 0.6;
            EXPECT_LE(c->obj->xScale / c->bg->xScale, want / 0.6 + 1e-9) << c->val;
            EXPECT_GT(c->obj->xScale / c->bg->xScale, 0.8 * want / 0.6) << c->val;
        }
        auto* words = h.openScene<Concentration>(13);
        ASSERT_NE(words, nullptr);
        for (const auto& c : words->cards()) {
            for (const auto& z : h.g().wordsOf("z")) EXPECT_NE(c->val, z);
        }
        EXPECT_EQ(h.problems(), "");
    }
}

// The card lessons, each opened afresh by `check` in a harness of each seed
// from 1 to `seeds`.
const std::vector<int> kCardLessons = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                       10, 11, 12, 13, 14, 15, 16, 17, 18};
template <class Check>
void eachDraw(const std::vector<int>& lessons, std::uint32_t seeds, Check check) {
    for (int n : lessons)
        for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE("learn" + std::to_string(n) + " seed " + std::to_string(seed));
            MemoryHarness h("linux", seed);
            check(h, n);
        }
}

// A shut card hides its picture: the picture lies within the plate, clear of
// its edge, so none shows around the cover (the wide shapes in the grids of
// six reached past it). Measuring the pictures for it reads none of their
// pixels: that held the scene change up. Every card lesson, with draws that
// bring up each kind.
TEST(CardLessons, EveryPictureLiesWithinItsPlate) {
    eachDraw(kCardLessons, 6, [](MemoryHarness& h, int n) {
        const long copies = lk::Texture::pixelCopies();
        auto* l = h.openScene<lessons::memory::CardLesson>(n);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(lk::Texture::pixelCopies(), copies);
        for (const auto& c : l->cards()) {
            const lk::Bounds p = c->bg->drawnBounds(), o = c->obj->drawnBounds();
            ASSERT_GT(o.width(), 0) << c->val;
            const double margin = 0.02 * p.width();
            EXPECT_GE(o.xMin, p.xMin + margin) << c->val;
            EXPECT_LE(o.xMax, p.xMax - margin) << c->val;
            EXPECT_GE(o.yMin, p.yMin + margin) << c->val;
            EXPECT_LE(o.yMax, p.yMax - margin) << c->val;
        }
    });
}

// An opened card's picture pulses, and stays on its card through the pulse:
// the kite of the two-card lesson, its tail near the plate's edge, ran past
// it, and so did most pictures of the rows at their scale; they keep that
// scale at rest. Every card lesson, its widest picture for the plate tapped once input
// is open, watched frame by frame through the opening.
TEST(CardLessons, AnOpenedPictureStaysOnItsCardThroughThePulse) {
    eachDraw(kCardLessons, 4, [](MemoryHarness& h, int n) {
        auto* l = h.openScene<lessons::memory::CardLesson>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(30000));
        Card* widest = nullptr;
        double share = 0;
        for (const auto& c : l->cards()) {
            const double s = c->obj->drawnBounds().width() / c->bg->drawnBounds().width();
            if (s > share) share = s, widest = c.get();
        }
        ASSERT_NE(widest, nullptr);
        const double rest = widest->obj->drawnBounds().width();
        h.tapOn(*widest);
        double largest = 0;
        for (double t = 0; t < 1200; t += lk::Clock::kFrameMs) {
            h.wait(lk::Clock::kFrameMs);
            if (!widest->faceUp() || widest->alpha <= 0) continue;
            const lk::Bounds p = widest->bg->drawnBounds(), o = widest->obj->drawnBounds();
            largest = std::max(largest, o.width());
            EXPECT_GE(o.xMin, p.xMin - 1e-6) << widest->val << " at " << t;
            EXPECT_LE(o.xMax, p.xMax + 1e-6) << widest->val << " at " << t;
            EXPECT_GE(o.yMin, p.yMin - 1e-6) << widest->val << " at " << t;
            EXPECT_LE(o.yMax, p.yMax + 1e-6) << widest->val << " at " << t;
        }
        EXPECT_GT(largest, rest + 1) << "the picture pulsed";
    });
}

// The deal moves the cards between the places, so every place has the same
// room: a card drawn smaller (the triangle of the six shapes, the two-digit
// numbers) neither narrows its own nor pushes the cards after it out of
// their columns. Draws that bring up those cards, and one place each.
TEST(CardLessons, EveryCardHasTheSameRoomAndTheGridsColumnsLineUp) {
    std::set<int> smaller;  // lessons where a draw brought up a card drawn smaller
    eachDraw({3, 7, 9, 10, 11, 12, 13, 14, 15, 16}, 6, [&smaller](MemoryHarness& h, int n) {
        auto* l = h.openScene<lessons::memory::CardLesson>(n);
        ASSERT_NE(l, nullptr);
        for (const auto& c : l->cards())
            if (c->val == "triangle" || c->val.size() == 2) smaller.insert(n);
        const auto& at = l->places();
        ASSERT_EQ(at.size(), l->cards().size());
        const std::size_t per = l->look().perRow > 0 ? std::size_t(l->look().perRow) : at.size();
        const double step = at[1].x - at[0].x;
        for (std::size_t i = 0; i + 1 < at.size(); ++i) {
            if ((i + 1) % per != 0) {
                EXPECT_NEAR(at[i + 1].x - at[i].x, step, 1e-6) << "after card " << i + 1;
            }
            if (i + per < at.size()) {
                EXPECT_NEAR(at[i].x, at[i + per].x, 1e-6) << "column of card " << i + 1;
            }
        }
        // Neighbouring plates leave a gap between them (in the row's points).
        const auto& bg = *l->cards()[0]->bg;
        const double plate = bg.width() * bg.xScale;
        EXPECT_GE(step, plate + l->look().gap - 1e-6);
    });
    EXPECT_EQ(smaller.count(10) + smaller.count(11) + smaller.count(15), 3u);
}

TEST(Concentration, OnTheTvAClosedCardCanBeChosenAgainAndTheRemoteFinishesTheGame) {
    MemoryHarness h("tvos", 45);
    auto* l = h.open<Concentration>(7);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    const int wins = h.g().countWin;
    // Focus runs left to right over the cards.
    std::vector<Card*> order;
    for (int i = 0; i < 4; ++i) {
        order.push_back(dynamic_cast<Card*>(h.focused()));
        h.button("right");
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(order[i], nullptr);
        EXPECT_LT(order[i - 1]->x, order[i]->x);
    }
    // First and second from the left, pressed again and again: every pick
    // is judged, a closed card comes back, and the game ends.
    for (int guard = 0; guard < 40 && !l->decided(); ++guard) {
        h.button("select");
        h.settle(*l);
        if (l->decided()) break;
        h.wait(100);
        h.button("right");
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(7));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
