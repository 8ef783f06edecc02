// The letter bubble box (learn24): three consonant bubbles afloat in an unseen
// box under the physics world; pop all three, one name at a time. Replay and
// the remote, as the other categories play them too: each_once_test.
#include "fixtures/category_harness.hpp"
#include "lessons/common/bubble_box.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::BubbleBox;

TEST(LetterBubbleBox, BubblesHangStillWhileTheyFadeInThenFloatAndPopOneNameAtATime) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 24);
    const auto gravity = h.app().physics().gravity();
    auto* l = h.open<BubbleBox>(24);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const auto& bb = l->bb();
    ASSERT_EQ(bb.size(), 3u);
    EXPECT_EQ(l->box().size(), 8u);
    EXPECT_TRUE(h.app().physics().isRunning());
    EXPECT_EQ(h.app().physics().counts().bodies, 8);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Func::isVowel(bb[i].name));
        for (std::size_t k = 0; k < i; ++k) EXPECT_NE(bb[i].name, bb[k].name);
        EXPECT_NEAR(bb[i].group->x, 100 + 180.0 * double(i + 1), 1e-6);
        EXPECT_NEAR(bb[i].group->y, 200 + 20.0 * double(i + 1), 1e-6);
    }
    h.wait(600);
    EXPECT_NEAR(bb[0].group->y, 220, 1e-6) << "still while fading in";
    h.tapOn(*bb[0].group);
    EXPECT_EQ(l->count(), 0) << "taps count from 1000 ms";
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.app().physics().counts().bodies, 11);
    h.wait(300);
    EXPECT_NE(bb[0].group->y, 220) << "afloat";
    const int wins = h.g().countWin;
    const HeldSounds held = holdKeys(h, {bb[0].name, bb[1].name, bb[2].name});
    h.tapOn(*bb[0].group);
    h.tapOn(*bb[1].group);  // not before the first name has ended
    EXPECT_EQ(l->count(), 1);
    h.wait(500);
    EXPECT_FALSE(bb[0].isBody);
    EXPECT_EQ(bb[0].obj->alpha, 0) << "burst";
    for (std::size_t i : {1u, 2u}) {
        ASSERT_TRUE(h.waitReady(3000)) << i;
        h.tapOn(*bb[i].group);
    }
    EXPECT_TRUE(l->decided());
    expectWonOnce(h, scene, wins);
    EXPECT_EQ(h.soundsOn(3).size(), 3u);
    EXPECT_EQ(h.countHeard("bbn"), 3);
    expectReleased(h, held);
    EXPECT_FALSE(h.app().physics().isRunning());
    EXPECT_EQ(h.app().physics().counts().bodies, 0);
    EXPECT_EQ(h.app().physics().gravity(), gravity);
}

TEST(LetterBubbleBox, TheBubblesStayInsideTheBoxUntilTheAutoSolve) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<BubbleBox>(24);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        // Sampled every 200 ms for the whole idle time: a bubble the child
        // cannot reach would leave the lesson to its auto-solve.
        for (int t = 0; t < 140; ++t) {
            h.wait(200);
            if (h.scene() != scene || l->decided()) break;
            for (const auto& b : l->bb()) {
                EXPECT_GT(b.group->x, 0) << seed << " at " << t;
                EXPECT_LT(b.group->x, 800) << seed << " at " << t;
                EXPECT_GT(b.group->y, 0) << seed << " at " << t;
                EXPECT_LT(b.group->y, 480) << seed << " at " << t;
            }
        }
        expectAutoSolveWin(h, scene);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
