// One shape on a board (learn6) and one paint splat (learn9): the question,
// the tap to the win, the auto-solve, Replay and the remote.
#include "lessons/shapes_colors/single_shape.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::SingleItem;

// One row for each lesson played by the same class: its number, and where the item's name is to be
// heard. With {6, 5, "shape"} and an item called circle, one sound is expected on channel 5, and
// its file must contain shape/circle.
struct SingleShapeCase {
    int number;
    int nameChannel;
    std::string soundFolder;
};

class SingleItemTest : public ::testing::TestWithParam<SingleShapeCase> {};

TEST_P(SingleItemTest, TapTheItemHearsItsNameAndWins) {
    const SingleShapeCase c = GetParam();
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<SingleItem>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    // Input is held while the item comes in.
    EXPECT_TRUE(h.g().isTouch);
    ASSERT_TRUE(h.waitReady());
    EXPECT_TRUE(l->item()->alpha > 0.99);
    const int wins = h.g().countWin;
    h.tapOn(*l->item());
    // One tap decides: a second one is not taken.
    h.tapOn(*l->item());
    h.wait(50);
    // Both taps are in by now, so a single sound on the name channel shows that the second was
    // dropped.
    const auto names = h.soundsOn(c.nameChannel);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(c.soundFolder + "/" + l->itemName()), std::string::npos);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    // The question's entry must come out of the lesson as it went in.
    EXPECT_EQ(askEntry(h, c.number), before);
}

TEST_P(SingleItemTest, IdleLessonSolvesItselfWithoutCountingAWin) {
    const SingleShapeCase c = GetParam();
    ShapesHarness h;
    auto* l = h.open<SingleItem>(c.number);
    ASSERT_NE(l, nullptr);
    // Copied out before the win, so that the checks after it do not read the name through the
    // lesson.
    const std::string name = l->itemName();
    const std::string scene = h.scene();
    const HeldSounds held = holdKeys(h, {name});
    expectAutoSolveWin(h, scene);
    EXPECT_TRUE(h.heard(c.soundFolder + "/" + name));
    expectReleased(h, held);
}

TEST_P(SingleItemTest, ReplayBringsTheItemInAgainAndItStillWins) {
    const SingleShapeCase c = GetParam();
    ShapesHarness h;
    auto* l = h.open<SingleItem>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    // Replay comes before any tap on the item: input must be held again at once, and the lesson
    // stays in its scene until the tap below wins it.
    h.control().pressReplay();
    EXPECT_TRUE(h.g().isTouch) << "the item comes in again with input held";
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.scene(), scene);
    h.tapOn(*l->item());
    expectCleanWin(h, scene);
}

TEST_P(SingleItemTest, TheRemoteChoosesTheItem) {
    const SingleShapeCase c = GetParam();
    ShapesHarness h("tvos");
    auto* l = h.open<SingleItem>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    // The focus must already be on the item without a direction key, so that select alone decides.
    EXPECT_EQ(h.focused(), l->item().get());
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, SingleItemTest,
                         ::testing::Values(SingleShapeCase{6, 5, "shape"}, SingleShapeCase{9, 6, "color"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

}  // namespace
}  // namespace lumeko::fixtures
