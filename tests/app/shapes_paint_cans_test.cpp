// Paint cans (learn55): three cans poured into the bucket, in any order. The
// remote, as the other each-once games play it: each_once_test.
#include "lessons/shapes_colors/paint_cans.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::PaintCans;

// The cans stand below the board, clear of its frame: their handles came
// up over the board's lower edge. On the stage and on the tablet.
TEST(PaintCans, TheCansStandBelowTheBoard) {
    for (const char* model : {"Linux", "iPad"}) {
        SCOPED_TRACE(model);
        ShapesHarness h("linux", 7, lk::BackendMode::None, model);
        auto* l = h.open<PaintCans>(55);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        h.wait(400);
        const auto* board = dynamic_cast<const lk::Image*>(l->group().bg->child(0).get());
        ASSERT_NE(board, nullptr);
        const double foot = board->drawnBounds().yMax;
        for (const auto& c : l->cans()) {
            const lk::Bounds d = c.thung->drawnBounds();
            EXPECT_GE(d.yMin, foot) << c.name;
            EXPECT_LE(d.yMax, 480) << c.name;
        }
    }
}

TEST(PaintCans, ThreePoursInAnyOrderWinOnceAfterTheLastName) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 55);
    auto* l = h.open<PaintCans>(55);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->cans().size(), 3u);
    EXPECT_NE(l->cans()[0].name, l->cans()[1].name);
    EXPECT_NE(l->cans()[1].name, l->cans()[2].name);
    EXPECT_NE(l->cans()[0].name, l->cans()[2].name);
    // Taps during the drop are not taken.
    h.wait(150);
    h.tapOn(*l->cans()[0].group);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    for (int i : {2, 0, 1}) {
        h.tapOn(*l->cans()[std::size_t(i)].group);
        EXPECT_TRUE(h.g().isTouch) << "one pour at a time";
        h.wait(950);
    }
    EXPECT_EQ(l->count(), 3);
    for (const auto& b : l->blobs()) EXPECT_GT(b->alpha, 0.99);
    expectWonOnce(h, scene, wins);
    for (const auto& c : l->cans()) EXPECT_EQ(h.countHeard("color/" + c.name), 1) << c.name;
}

TEST(PaintCans, ReplayAfterOnePourBringsTheCansBackAndAutoSolvePoursTheRest) {
    ShapesHarness h;
    auto* l = h.open<PaintCans>(55);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->cans()[1].group);
    h.wait(1000);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 0);
    for (const auto& b : l->blobs()) EXPECT_EQ(b->alpha, 0);
    for (const auto& c : l->cans()) {
        EXPECT_EQ(c.group->alpha, 1);
        EXPECT_NEAR(c.group->x, c.rest.x, 1e-9);
    }
    h.tapOn(*l->cans()[0].group);
    h.wait(1000);
    const HeldSounds held = holdKeys(h, {l->cans()[0].name, l->cans()[1].name, l->cans()[2].name});
    expectAutoSolveWin(h, scene);
    expectReleased(h, held);
}

}  // namespace
}  // namespace lumeko::fixtures
