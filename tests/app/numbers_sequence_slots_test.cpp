// The number sequence slots on the whole app: three consecutive numbers come
// one at a time as cards; each tap says the waiting card and sends it into
// the next free slot from the left. The remote, as the letters play it too:
// each_once_test.
#include "app/numbers_second_kit.hpp"
#include "lessons/common/sequence_slots.hpp"

namespace lumeko::fixtures {
namespace {

using SequenceSlots = lessons::common::SequenceSlots;

std::vector<lk::SoundPtr> heldVoices(const SequenceSlots& l) {
    std::vector<lk::SoundPtr> out;
    for (const auto& c : l.cards()) out.push_back(c.sound);
    return out;
}

// Waits until card i has landed in slot i.
void expectInSlot(NumbersKit& k, const SequenceSlots& l, std::size_t i) {
    k.wait(3000);
    const Point c = centre(*l.cards()[i].group);
    const Point s = centre(*l.slots()[i]);
    EXPECT_NEAR(c.x, s.x, 1) << "card " << i;
    EXPECT_NEAR(c.y, s.y, 1) << "card " << i;
}

TEST(SequenceSlots, EachTapSendsTheWaitingCardIntoTheNextSlot) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<SequenceSlots>(57);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 57);
        const auto& cards = l->cards();
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_GE(std::stoi(cards[0].value), 0);
        EXPECT_LE(std::stoi(cards[2].value), 20);
        EXPECT_EQ(std::stoi(cards[1].value), std::stoi(cards[0].value) + 1);
        EXPECT_EQ(std::stoi(cards[2].value), std::stoi(cards[0].value) + 2);
        ASSERT_TRUE(k.waitReady());
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const auto from = k.mark();
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(k.waitReady()) << i;
            // The cards still to come wait unseen under the waiting one: a
            // tap there takes the waiting card.
            k.tapOn(*cards[2].group);
            EXPECT_EQ(l->count(), int(i + 1));
            EXPECT_TRUE(cards[i].isClick);
            for (std::size_t j = i + 1; j < 3; ++j) EXPECT_FALSE(cards[j].isClick);
            k.tapOn(*cards[i].group);  // tapped already
            EXPECT_EQ(l->count(), int(i + 1));
            expectInSlot(k, *l, i);
        }
        EXPECT_TRUE(l->decided());
        EXPECT_EQ(k.said(-1, from),
                  (std::vector<int>{std::stoi(cards[0].value), std::stoi(cards[1].value),
                                    std::stoi(cards[2].value)}));
        expectCleanWin(k, k.sceneOf(57));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

TEST(SequenceSlots, ReplayInTheMiddleSendsEveryCardBackAtItsOwnSize) {
    NumbersKit k;
    auto* l = k.open<SequenceSlots>(57);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    const double scale0 = l->cards()[0].group->xScale;
    const double x0 = l->cards()[0].group->x, y0 = l->cards()[0].group->y;
    k.tapOn(*l->cards()[0].group);
    expectInSlot(k, *l, 0);
    ASSERT_TRUE(k.waitReady());
    k.replay();
    ASSERT_TRUE(k.waitReady());
    EXPECT_EQ(l->count(), 0);
    for (const auto& c : l->cards()) {
        EXPECT_FALSE(c.isClick);
        EXPECT_NEAR(c.group->xScale, scale0, 1e-9);
        EXPECT_NEAR(c.group->x, x0, 1e-6);
        EXPECT_NEAR(c.group->y, y0, 1e-6);
    }
    EXPECT_EQ(l->cards()[0].group->alpha, 1);
    EXPECT_EQ(l->cards()[1].group->alpha, 0);
    // Left alone, the lesson puts the cards in place by itself.
    const auto voices = heldVoices(*l);
    expectAutoSolveWin(k, k.sceneOf(57));
    expectLeftClean(k, voices);
}

}  // namespace
}  // namespace lumeko::fixtures
