// Letter sequence slots (learn58): three cards in alphabet order come one at a
// time and fly into the slots left to right; Replay, auto-solve. The remote,
// as the numbers play it too: each_once_test.
#include <cmath>
#include <set>
#include <tuple>

#include "fixtures/category_harness.hpp"
#include "lessons/common/sequence_slots.hpp"

namespace lumeko::fixtures {
namespace {

using LetterSequence = lessons::common::SequenceSlots;

// How far a card (its picture, without the letter on it) lies from a slot.
double distance(const lk::Group& card, const lk::DisplayObject& b) {
    const lk::DisplayObject& a = *card.child(0);
    const lk::Bounds p = a.contentBounds(), q = b.contentBounds();
    return std::hypot(p.centerX() - q.centerX(), p.centerY() - q.centerY());
}

// A card's letter or number lies on the card's face, inside its blue rim:
// the tall letters (a "j" reaches from its dot to below the line) ran over
// the rim at the card's one scale. Every run of the letters is drawn in
// turn, and the numbers' cards too.
TEST(LetterSequence, EachCardsLetterOrNumberLiesInsideTheCardsRim) {
    std::set<std::string> seen;
    for (const auto& [category, number, seeds] :
         {std::tuple{"letters", 58, 80}, std::tuple{"numbers", 57, 6}}) {
        for (int seed = 1; seed <= seeds; ++seed) {
            CategoryHarness h(category, "linux", std::uint32_t(seed));
            auto* l = h.open<LetterSequence>(number);
            ASSERT_NE(l, nullptr);
            for (const auto& c : l->cards()) {
                SCOPED_TRACE(c.value);
                seen.insert(c.value);
                ASSERT_EQ(c.group->numChildren(), 2);
                const lk::Bounds card = c.group->child(0)->contentBounds();
                const double rim = 0.08 * card.width();
                const auto* pic = dynamic_cast<const lk::Image*>(c.group->child(1).get());
                ASSERT_NE(pic, nullptr);
                const lk::Bounds d = pic->drawnBounds();
                EXPECT_GE(d.xMin, card.xMin + rim - 0.5);
                EXPECT_GE(d.yMin, card.yMin + rim - 0.5);
                EXPECT_LE(d.xMax, card.xMax - rim + 0.5);
                EXPECT_LE(d.yMax, card.yMax - rim + 0.5);
            }
        }
    }
    EXPECT_TRUE(seen.count("j")) << "a run with the j was drawn";
}

TEST(LetterSequence, SlotsComeInOneByOneAndTheCardsFillThemInOrder) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 58);
    auto* l = h.open<LetterSequence>(58);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const auto& cards = l->cards();
    const auto& slots = l->slots();
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(cards[1].value[0], cards[0].value[0] + 1);
    EXPECT_EQ(cards[2].value[0], cards[1].value[0] + 1);
    // Left to right, above the middle; the pile below it.
    EXPECT_LT(slots[0]->contentBounds().xMax, slots[1]->contentBounds().xMin);
    EXPECT_LT(slots[1]->contentBounds().xMax, slots[2]->contentBounds().xMin);
    EXPECT_LT(slots[1]->contentBounds().centerY(), 240);
    EXPECT_NEAR(slots[1]->contentBounds().centerX(), 400, 1);
    EXPECT_GT(cards[0].group->contentBounds().centerY(), 240);
    h.wait(150);
    EXPECT_GT(slots[0]->alpha, 0);
    EXPECT_EQ(slots[2]->alpha, 0) << "the third slot comes at 600 ms";
    ASSERT_TRUE(h.waitReady(500)) << "the first card is in after 300 ms";
    EXPECT_GT(cards[0].group->alpha, 0.9);
    EXPECT_EQ(cards[1].group->alpha, 0) << "the next card comes only after this one";
    const int wins = h.g().countWin;
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.waitReady(4000)) << i;
        h.tapOn(*cards[i].group);
        h.tapOn(*cards[i].group);  // once only
        EXPECT_EQ(l->count(), int(i + 1));
        h.wait(2000);
        EXPECT_LT(distance(*cards[i].group, *slots[i]), 1) << "in slot " << i;
        EXPECT_NEAR(cards[i].group->xScale, 0.9, 1e-6);
        EXPECT_EQ(slots[i]->alpha, 0) << "the slot faded under its card";
    }
    expectWonOnce(h, scene, wins);
    const auto ch2 = h.soundsOn(2);
    ASSERT_EQ(ch2.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(ch2[i].find("letter/" + cards[i].value + "."), std::string::npos);
}

TEST(LetterSequence, ReplayAfterOneCardPutsEverythingBackAndAutoSolveFinishes) {
    CategoryHarness h("letters");
    auto* l = h.open<LetterSequence>(58);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const std::string first = l->cards()[0].value;
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cards()[0].group);
    ASSERT_TRUE(h.waitReady(4000));
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(l->cards()[0].value, first);
    for (const auto& s : l->slots()) EXPECT_EQ(s->alpha, 0);
    for (const auto& c : l->cards()) EXPECT_FALSE(c.isClick);
    // Back on the pile (the first one comes in again from above it).
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(l->cards()[i].group->x, 0, 1e-6);
        EXPECT_NEAR(l->cards()[i].group->y, 0, 1e-6);
    }
    EXPECT_NEAR(l->cards()[0].group->x, 0, 1e-6);
    EXPECT_NEAR(l->cards()[0].group->xScale, 0.9, 1e-6) << "a placed card keeps its size";
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cards()[0].group);
    ASSERT_TRUE(h.waitReady(4000));
    // The auto-solve places the two cards left and wins.
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(l->count(), 3);
}

TEST(LetterSequence, AutoSolveFromTheStartFillsEverySlot) {
    CategoryHarness h("letters");
    auto* l = h.open<LetterSequence>(58);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.g().auto_ = true;
    h.g().effwin();
    // Every card reaches its slot before the page turns.
    bool placed = false;
    for (int f = 0; f < 300 && !placed && h.scene() == scene; ++f) {
        placed = true;
        for (std::size_t i = 0; i < 3; ++i)
            placed = placed && distance(*l->cards()[i].group, *l->slots()[i]) < 1;
        if (!placed) h.wait(lk::Clock::kFrameMs);
    }
    EXPECT_TRUE(placed);
    expectAutoSolveWin(h, scene);
}

}  // namespace
}  // namespace lumeko::fixtures
