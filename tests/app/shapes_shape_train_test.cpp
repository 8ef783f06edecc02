// The shape train: find the asked shape (learn4), or tap each of the three
// (learn61); the ride, wrong and right taps, Replay, the remote finding the
// asked one. Tapping each by remote and the auto-solve after some taps, as
// the other categories play them too: each_once_test.
#include "lessons/common/train.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using ShapeTrain = lessons::common::Train;

TEST(ShapeTrain, FindTheAskedShapeAfterAWrongOne) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 3);
    auto* l = h.open<ShapeTrain>(4);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_GE(l->asked(), 0);
    const auto& items = l->items();
    const std::string asked = items[std::size_t(l->asked())].value;
    int oks = 0;
    for (const auto& it : items) oks += it.ok;
    EXPECT_EQ(oks, 1);
    // The caption carries the asked name; the voice is learn3's, then the name.
    expectQuestion(h, before.caption + " " + capitalizeFirst(asked) + " ?", before.voice);
    h.wait(1600);
    EXPECT_EQ(h.countHeard("shape/" + asked), 1);
    // A tap during the ride does nothing.
    h.tapOn(*items[0].group);
    EXPECT_TRUE(h.control().isTouch);
    ASSERT_TRUE(h.waitReady());
    EXPECT_FALSE(l->train()->isRunning());
    for (const auto& it : items) EXPECT_LT(it.group->contentBounds().xMax, 800);
    const std::size_t wrong = (std::size_t(l->asked()) + 1) % 3;
    const double y = items[wrong].group->y;
    const int wins = h.g().countWin;
    for (int round = 0; round < 2; ++round) {
        h.tapOn(*items[wrong].group);
        ASSERT_TRUE(h.waitReady()) << round;
        h.wait(400);
        EXPECT_NEAR(items[wrong].group->y, y, 1e-6) << "sank back";
    }
    EXPECT_EQ(h.mascotWrong(), 2);
    h.tapOn(*items[std::size_t(l->asked())].group);
    expectWonOnce(h, scene, wins);
    EXPECT_EQ(askEntry(h, 3), before) << "the caption is put back";
}

TEST(ShapeTrain, TapEachShapeOnceAndTheThirdNameWins) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 7);
    auto* l = h.open<ShapeTrain>(61);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i : {1u, 0u, 2u}) {
        ASSERT_TRUE(h.waitReady(2000)) << i;
        h.tapOn(*l->items()[i].group);
        h.wait(100);
        h.tapOn(*l->items()[i].group);  // once only
    }
    EXPECT_EQ(l->count(), 3);
    const HeldSounds held =
        holdKeys(h, {l->items()[0].value, l->items()[1].value, l->items()[2].value});
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    expectReleased(h, held);
}

TEST(ShapeTrain, ReplayRunsTheRideAgainKeepingTheAskedShape) {
    ShapesHarness h;
    auto* l = h.open<ShapeTrain>(4);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const int asked = l->asked();
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    EXPECT_TRUE(l->train()->isRunning());
    EXPECT_EQ(l->asked(), asked);
    ASSERT_TRUE(h.waitReady());
    expectAutoSolveWin(h, scene);
}

TEST(ShapeTrain, TheRemoteStartsBesideTheAskedShapeAndReachesIt) {
    for (int seed : {1, 2, 3, 4}) {
        ShapesHarness h("tvos", std::uint32_t(seed));
        auto* l = h.open<ShapeTrain>(4);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        ASSERT_TRUE(h.waitReady());
        h.wait(100);
        const auto* asked = l->items()[std::size_t(l->asked())].group.get();
        EXPECT_NE(h.focused(), asked) << seed;
        // A wrong pick, then right until the asked shape.
        h.button("select");
        ASSERT_TRUE(h.waitReady()) << seed;
        h.wait(500);
        while (h.focused() != asked) h.button("right");
        h.button("select");
        expectCleanWin(h, scene);
        EXPECT_EQ(h.mascotWrong(), 1);
        EXPECT_EQ(h.mascotRight(), 1);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
