// The number and dot card match on the whole app: tapping a number or its
// dot card pairs the two; the card lands on the number's frame and the
// number rises out of it.
#include <set>

#include "app/numbers_second_kit.hpp"
#include "lessons/numbers/dot_card_match.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::numbers::DotCardMatch;

// Checks both halves of a finished pair: the card centred on the frame, and the picture risen by
// more than 0.9 of its own height. A picture 100 high must have its centre over 90 above the
// frame's. Call it only once the movement has ended.
void expectPaired(const DotCardMatch::Pair& p) {
    const Point c = centre(*p.card);
    const Point f = centre(*p.frame);
    EXPECT_NEAR(c.x, f.x, 1) << p.value;
    EXPECT_NEAR(c.y, f.y, 1) << p.value;
    EXPECT_LT(centre(*p.picture).y, f.y - 0.9 * p.picture->contentBounds().height()) << p.value;
}

TEST(DotCardMatch, ANumberOrItsCardMakesTheSamePairAndThreePairsWin) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<DotCardMatch>(30);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 30);
        const auto& pairs = l->pairs();
        std::set<int> values;
        for (const auto& p : pairs) {
            EXPECT_GE(p.value, 1);
            EXPECT_LE(p.value, 9);
            values.insert(p.value);
        }
        // A set drops duplicates, so a size of three means no two pairs share a number.
        EXPECT_EQ(values.size(), 3u);
        ASSERT_TRUE(k.waitReady());
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const auto from = k.mark();
        // The first by its number, the second by its card, the third by its number.
        k.tapOn(*pairs[0].num);
        // The flag goes up with the first pair, and the tap on the second card falls into that
        // pause, so it is lost and not queued.
        EXPECT_TRUE(k.g().isTouch);
        k.tapOn(*pairs[1].card);  // within the 300 ms after a pair: nothing
        EXPECT_EQ(l->count(), 1);
        k.wait(1500);
        expectPaired(pairs[0]);
        ASSERT_TRUE(k.waitReady());
        // Input is free again here, so it is the pair's own state that makes this tap do nothing.
        k.tapOn(*pairs[0].card);  // paired already
        EXPECT_EQ(l->count(), 1);
        k.tapOn(*pairs[1].card);
        k.wait(1500);
        expectPaired(pairs[1]);
        ASSERT_TRUE(k.waitReady());
        k.tapOn(*pairs[2].num);
        // The third pair decides the lesson at once, before its card has landed.
        EXPECT_TRUE(l->decided());
        k.wait(600);
        expectPaired(pairs[2]);
        // One voice for each pair, in the order they were made, whether by number or by card. The
        // two ignored taps must have added none.
        EXPECT_EQ(k.said(-1, from),
                  (std::vector<int>{pairs[0].value, pairs[1].value, pairs[2].value}));
        EXPECT_EQ(k.countHeard("ting4", from), 3);
        expectCleanWin(k, k.sceneOf(30));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

TEST(DotCardMatch, ReplayDealsTheCardsAgainOntoTheSameSlotsWithTheSameNumbers) {
    NumbersKit k("linux", 5);
    auto* l = k.open<DotCardMatch>(30);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    std::vector<int> values;
    for (const auto& p : l->pairs()) values.push_back(p.value);
    for (int round = 0; round < 3; ++round) {
        // Makes one pair before each replay, so that there is a moved card, a raised picture and a
        // count of 1 to undo.
        k.tapOn(*l->pairs()[0].card);
        k.wait(1500);
        ASSERT_TRUE(k.waitReady());
        k.replay();
        ASSERT_TRUE(k.waitReady());
        EXPECT_EQ(l->count(), 0);
        // Sets are compared because the cards may be dealt to the slots in another order. Two
        // cards on one slot would leave only two values here.
        std::set<double> xs;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& p = l->pairs()[i];
            EXPECT_FALSE(p.ok);
            EXPECT_EQ(p.value, values[i]);
            xs.insert(p.card->x);
            EXPECT_NEAR(p.picture->y, p.frame->y, 1e-6);
        }
        std::set<double> slots;
        for (const auto& s : l->cardSlots()) slots.insert(s.x);
        EXPECT_EQ(xs, slots);
    }
    const auto voices = heldVoices(*l);
    // The last replay cleared the count, so the lesson has to make all three pairs by itself.
    expectAutoSolveWin(k, k.sceneOf(30));
    expectLeftClean(k, voices);
}

TEST(DotCardMatch, OnTheTvTheFocusGoesThroughTheCardsInTheOrderOfTheirNumbers) {
    NumbersKit k("tvos", 3);
    auto* l = k.open<DotCardMatch>(30);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    k.wait(200);
    // The focus follows the index in pairs(), so one press to the right goes from the first pair's
    // card to the second's.
    EXPECT_EQ(k.focused(), l->pairs()[0].card.get());
    k.button("right");
    EXPECT_EQ(k.focused(), l->pairs()[1].card.get());
    k.button("select");
    EXPECT_TRUE(l->pairs()[1].ok);
    // One pair is already made by remote, so the lesson completes the other two from a half-played
    // state.
    expectAutoSolveWin(k, k.sceneOf(30));
}

}  // namespace
}  // namespace lumeko::fixtures
