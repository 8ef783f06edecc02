// The bubble box under the physics world: pop the asked colour and shape
// (learn8) or pop all three (learn51); the world runs only with the lesson.
// Replay and the remote over all three, as the other categories play them
// too: each_once_test.
#include "lessons/common/bubble_box.hpp"
#include "platform/physics/physics.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::BubbleBox;

TEST(BubbleBox, WrongBubbleThenTheAskedOneWinsAndTheWorldStops) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 4);
    EXPECT_FALSE(h.app().physics().isRunning()) << "paused since start-up";
    const auto gravity = h.app().physics().gravity();
    auto* l = h.open<BubbleBox>(8);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& bb = l->bb();
    ASSERT_EQ(bb.size(), 3u);
    expectQuestion(h, before.caption + " " + bb[0].colour + " " + bb[0].name + " ?", before.voice);
    EXPECT_TRUE(h.app().physics().isRunning());
    EXPECT_EQ(h.app().physics().counts().bodies, 8);
    // Neither other bubble shares the asked shape or colour.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NE(bb[i].name, bb[0].name);
        EXPECT_NE(bb[i].colour, bb[0].colour);
        EXPECT_FALSE(bb[i].isOk);
    }
    EXPECT_TRUE(bb[0].isOk);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.app().physics().counts().bodies, 11) << "each bubble got its body";
    const double y0 = bb[0].group->y;
    h.wait(500);
    EXPECT_NE(bb[0].group->y, y0) << "the bubbles drift";
    const int wins = h.g().countWin;
    h.tapOn(*bb[1].group);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 1);
    h.tapOn(*bb[0].group);
    EXPECT_TRUE(l->decided());
    expectWonOnce(h, scene, wins);
    EXPECT_EQ(h.countHeard("color/" + bb[0].colour), 3) << "question, pop and the big shape";
    EXPECT_EQ(askEntry(h, 4), before);
    // Nothing of the world outlives the lesson.
    EXPECT_FALSE(h.app().physics().isRunning());
    EXPECT_EQ(h.app().physics().counts().bodies, 0);
    EXPECT_EQ(h.app().physics().gravity(), gravity);
}

TEST(BubbleBox, PopAllThreeQuicklyAndTheThirdWins) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 51);
    auto* l = h.open<BubbleBox>(51);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    // Taps before the bubbles have faded in are not taken.
    h.wait(300);
    h.tapOn(*l->bb()[0].group);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 3; ++i) {
        h.tapOn(*l->bb()[i].group);
        h.wait(50);
    }
    EXPECT_EQ(l->count(), 3);
    EXPECT_EQ(h.soundsOn(3).size(), 3u);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.app().physics().counts().bodies, 0);
}

// Two fingers on two bubbles in one frame: the second name waits for the
// first instead of cutting it before a sound of it is heard; the fireworks
// of the third come after its name.
TEST(BubbleBox, TwoBubblesPoppedInOneFrameAreBothNamed) {
    ShapesHarness h;
    auto* l = h.open<BubbleBox>(51);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const auto& bb = l->bb();
    h.events.clear();
    h.tapOn(*bb[0].group);
    h.tapOn(*bb[1].group);
    EXPECT_EQ(l->count(), 2);
    h.wait(h.g().audio.length(bb[0].name) + h.g().audio.length(bb[1].name) + 100);
    EXPECT_EQ(h.cutAsTheyBegan(3), std::vector<std::string>{});
    EXPECT_EQ(h.countHeard("shape/" + bb[0].name + "."), 1) << bb[0].name;
    EXPECT_EQ(h.countHeard("shape/" + bb[1].name + "."), 1) << bb[1].name;
    h.tapOn(*bb[2].group);
    EXPECT_EQ(h.soundsOn(3).size(), 3u);
    expectCleanWin(h, scene);
}

TEST(BubbleBox, AutoSolveOfTheAskedBubble) {
    ShapesHarness h;
    auto* l = h.open<BubbleBox>(8);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectAutoSolveWin(h, scene);
    EXPECT_FALSE(h.app().physics().isRunning());
}

TEST(BubbleBox, TheRemotePopsByFocusNeverStartingOnTheAskedBubble) {
    ShapesHarness h("tvos");
    auto* l = h.open<BubbleBox>(8);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_NE(h.focused(), l->bb()[0].group.get());
    while (h.focused() != l->bb()[0].group.get()) h.button("right");
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
