// Shape drawing with a real-life picture (learn47): the tap names the shape,
// the pencil draws it through every point, the picture slides in, the win.
#include "lessons/shapes_colors/real_life_drawing.hpp"
#include "shapes_lesson_harness.hpp"

#include <set>

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::RealLifeDrawing;

// Seeds that give each of the four shapes at least once.
constexpr int kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

TEST(RealLifeDrawing, TheTapDrawsTheShapeAndShowsItsPicture) {
    std::set<std::string> seen;
    for (int seed : kSeeds) {
        ShapesHarness h("linux", std::uint32_t(seed));
        const QuestionEntry before = askEntry(h, 47);
        auto* l = h.open<RealLifeDrawing>(47);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        seen.insert(l->shapeName());
        expectQuestion(h, before.caption, before.voice);
        ASSERT_TRUE(h.waitReady());
        const int wins = h.g().countWin;
        // Only the shape takes the tap; the points stay hidden until drawn.
        for (const auto& p : l->drawing()->arr) EXPECT_EQ(p->alpha, 0);
        h.tapOn(*l->drawing()->obj);
        h.tapOn(*l->drawing()->obj);
        h.wait(50);
        EXPECT_EQ(h.soundsOn(2).size(), 1u);
        const std::size_t points = std::size_t(l->drawing()->len);
        EXPECT_EQ(points, l->shapeName() == "circle" ? 6u : l->shapeName() == "triangle" ? 3u : 4u);
        // Drawing: a trail of dots appears.
        double end = h.now() + 20000;
        while (!l->drawn() && h.now() < end) h.wait(33);
        ASSERT_TRUE(l->drawn()) << seed;
        EXPECT_GT(l->dots(), 10u);
        h.wait(2500);
        EXPECT_GT(l->picture()->alpha, 0.99) << "the real-life picture is in";
        EXPECT_GT(l->picture()->x, l->drawing()->obj->contentBounds().xMax - 1);
        expectCleanWin(h, scene);
        EXPECT_EQ(h.countHeard("shape/" + l->shapeName()), 2);
        EXPECT_EQ(h.mascotRight(), 1);
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
    EXPECT_EQ(seen.size(), 4u) << "rectangle, square, triangle and circle";
}

TEST(RealLifeDrawing, ReplayBringsTheShapeInAgainAndIdleDrawsItByItself) {
    ShapesHarness h;
    auto* l = h.open<RealLifeDrawing>(47);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    EXPECT_TRUE(h.g().isTouch);
    ASSERT_TRUE(h.waitReady());
    for (const auto& p : l->drawing()->arr) EXPECT_EQ(p->alpha, 0);
    expectAutoSolveWin(h, scene);
    EXPECT_TRUE(l->drawn());
}

TEST(RealLifeDrawing, TheRemoteStartsTheDrawing) {
    ShapesHarness h("tvos");
    auto* l = h.open<RealLifeDrawing>(47);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(h.focused(), l->drawing()->obj.get());
    h.button("select");
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
