// The rising bubbles lessons on the whole app: pop the bubbles that carry a
// shape (learn11), a colour (learn12) or a shape in a colour (learn13). The
// remote and the auto-solve's big bubble, as the other categories play them
// too: rising_items_test.
#include <map>

#include "app/shapes_first_kit.hpp"
#include "lessons/common/rising_items.hpp"

namespace lumeko::fixtures {
namespace {

using RisingBubbles = lessons::common::RisingItems;
using BubblePtr = std::shared_ptr<RisingBubbles::Item>;

struct RisingCase {
    int n;
    std::string caption;  // before the target
};
const RisingCase kRisingCases[] = {
    {11, "Pop the bubbles with"}, {12, "Pop the bubbles that are"}, {13, "Pop the"}};

std::string expectedCaption(const RisingCase& c, const RisingBubbles& l) {
    if (c.n == 11) return c.caption + " " + l.target() + "s";
    if (c.n == 12) return c.caption + " " + l.targetColour().name;
    return c.caption + " " + l.target() + "s that are the color " + l.targetColour().name;
}

// A live bubble that takes touches and lies fully on the stage.
BubblePtr findBubble(const RisingBubbles& l, bool target) {
    for (const auto& b : l.items()) {
        if (!b->live() || !b->listening || b->isOk != target) continue;
        const lk::Bounds bx = b->group->contentBounds();
        if (bx.centerY() > 60 && bx.centerY() < 440) return b;
    }
    return nullptr;
}

class RisingBubblesTest : public ::testing::TestWithParam<RisingCase> {};

TEST_P(RisingBubblesTest, QuestionThenFourStartBubblesWithOneTarget) {
    const RisingCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<RisingBubbles>(c.n);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(k.lastCaption(), expectedCaption(c, *l));
    const std::string voice = k.g().question("shapes_colors", "learn" + std::to_string(c.n)).voice;
    EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/" + voice + ".mp3"));
    EXPECT_GE(l->need(), 5);
    EXPECT_LE(l->need(), 10);
    ASSERT_EQ(l->items().size(), 4u);
    int targets = 0;
    for (const auto& b : l->items()) targets += b->isOk;
    EXPECT_EQ(targets, 1);
    EXPECT_TRUE(l->items()[0]->isOk);
    // After the question voice: the words, then the start, 1 s later free input.
    k.wait(1600);
    if (c.n == 13) {
        k.wait(1200);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(), "title/that_are_the_color.mp3"));
    }
    k.wait(1100);
    EXPECT_FALSE(k.g().isTouch);
    EXPECT_TRUE(l->spawning());
    // Leaving puts the entry back and lets go of every shape's sound.
    k.h.app().goToScene("script.menu");
    k.wait(1500);
    EXPECT_EQ(k.g().question("shapes_colors", "learn" + std::to_string(c.n)).caption, c.caption);
    for (const auto& s : k.g().shape) EXPECT_FALSE(k.g().audio.has(s)) << s;
    k.expectClean();
}

TEST_P(RisingBubblesTest, AWrongPopThenNTargetPopsWin) {
    const RisingCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<RisingBubbles>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(4000);
    ASSERT_FALSE(k.g().isTouch);
    const int wins = k.g().countWin;
    // A wrong bubble: the mascot, no count; it rises on and can be tapped again.
    BubblePtr wrong;
    for (int i = 0; i < 100 && !(wrong = findBubble(*l, false)); ++i) k.wait(100);
    ASSERT_TRUE(wrong);
    k.tapOn(*wrong->group);
    EXPECT_TRUE(k.g().isTouch);
    EXPECT_EQ(l->count(), 0);
    k.wait(2500);
    EXPECT_FALSE(k.g().isTouch);
    // Targets as they come, until the N-th.
    for (int guard = 0; guard < 2000 && !l->decided(); ++guard) {
        if (!k.g().isTouch) {
            if (auto b = findBubble(*l, true)) {
                const int before = l->count();
                const auto from = k.mark();
                k.tapOn(*b->group);
                EXPECT_EQ(l->count(), before + 1);
                EXPECT_FALSE(k.sounds(3, from).empty());
                EXPECT_FALSE(k.sounds(14, from).empty());
            }
        }
        k.wait(100);
    }
    ASSERT_TRUE(l->decided());
    int spawned = 0, targets = 0;
    for (const auto& b : l->items()) {
        ++spawned;
        targets += b->isOk;
    }
    EXPECT_EQ(l->count(), l->need()) << spawned << " bubbles, " << targets << " targets";
    EXPECT_FALSE(l->spawning());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

// Bubbles of one shape share its sound in the shared table: a bubble that
// leaves the top lets go of it only when no bubble carrying that shape is
// left on the stage.
TEST(RisingBubblesSounds, AShapesSoundGoesWithTheLastBubbleThatCarriesIt) {
    ShapesKit k;
    auto* l = k.enter<RisingBubbles>(11);
    ASSERT_NE(l, nullptr);
    std::map<const RisingBubbles::Item*, bool> wasLive;
    int kept = 0, released = 0;
    for (int frame = 0; frame < 1200; ++frame) {  // until the idle auto-solve ends it
        for (const auto& b : l->items()) {
            const bool live = b->live();
            auto it = wasLive.find(b.get());
            if (it != wasLive.end() && it->second && !live) {
                bool another = false;
                for (const auto& o : l->items())
                    if (o != b && o->live() && o->name == b->name) another = true;
                EXPECT_EQ(k.g().audio.has(b->name), another) << b->name;
                (another ? kept : released) += 1;
            }
            wasLive[b.get()] = live;
        }
        if (l->decided()) break;
        k.wait(lk::Clock::kFrameMs);
    }
    // The target shape has six entries in thirteen: both cases come up.
    EXPECT_GT(kept, 0);
    EXPECT_GT(released, 0);
    k.expectClean();
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingBubblesTest, ::testing::ValuesIn(kRisingCases),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

}  // namespace
}  // namespace lumeko::fixtures
