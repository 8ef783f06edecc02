// Find every splat of the asked colour (learn5): wrong and right taps, the
// finale, auto-solve after some taps, Replay, the remote.
#include "lessons/shapes_colors/colour_splats.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::ColourSplats;

// Returns indices, in board order, of the splats whose isOk equals the argument, so passing false
// gives the wrong ones. Splats already clicked are included.
std::vector<std::size_t> rightOnes(const ColourSplats& l, bool isOk) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < l.splats().size(); ++i)
        if (l.splats()[i].isOk == isOk) out.push_back(i);
    return out;
}

TEST(ColourSplats, WrongThenEveryRightSplatWins) {
    ShapesHarness h;
    // A copy taken before the lesson opens. The shown caption has the colour added to it, and the
    // last check makes sure that this addition never reached the stored entry.
    const QuestionEntry before = askEntry(h, 5);
    auto* l = h.open<ColourSplats>(5);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption + " " + capitalizeFirst(l->colorName()), before.voice);
    EXPECT_NE(l->colorName(), "white");
    EXPECT_NE(l->colorName(), "black");
    // Three to seven of the ten splats carry the asked colour, which leaves at least three wrong
    // ones, so the first wrong index used below exists.
    EXPECT_GE(l->target(), 3);
    EXPECT_LE(l->target(), 7);
    ASSERT_EQ(l->splats().size(), 10u);
    for (const auto& s : l->splats()) {
        // Black is barred only as the asked colour; among the other splats it may appear, while
        // white may not appear at all.
        EXPECT_NE(s.colour, "white");
        EXPECT_EQ(s.isOk, s.colour == l->colorName());
    }
    ASSERT_TRUE(h.waitReady());
    h.wait(300);
    const int wins = h.g().countWin;
    const auto wrong = rightOnes(*l, false);
    h.tapOn(*l->splats()[wrong[0]].obj);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->splats()[wrong[0]].obj);  // a wrong splat answers every tap
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(h.mascotWrong(), 2);
    for (std::size_t i : rightOnes(*l, true)) {
        ASSERT_TRUE(h.waitReady()) << i;
        h.tapOn(*l->splats()[i].obj);
    }
    // Neither of the two wrong taps may add to the count, and each right splat adds exactly one.
    EXPECT_EQ(l->count(), l->target());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, 5), before);
}

// Every splat lies on the big board's face, on the stage and on screens that
// narrow or flatten the pictures (and not the gaps between them).
TEST(ColourSplats, TheRowsLieOnTheBoardsFaceOnEveryScreen) {
    // Horizontal and vertical picture scales: the plain stage, one narrowed to 0.77 and one
    // flattened to 0.8. With three seeds each, that makes nine boards.
    const std::pair<double, double> aspects[] = {{1, 1}, {0.77, 1}, {1, 0.8}};
    for (const auto& [dx, dy] : aspects) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            CategoryHarness h("shapes_colors", "linux", seed);
            // The scales are set before the lesson opens, so that it is built under them.
            h.g().dxScale = dx;
            h.g().dyScale = dy;
            auto* l = h.open<ColourSplats>(5);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(h.waitReady());
            h.wait(300);
            const lk::Bounds face = l->board()->obj2->drawnBounds();
            for (std::size_t i = 0; i < l->splats().size(); ++i) {
                const lk::Bounds b = l->splats()[i].obj->drawnBounds();
                // All four edges must lie within the face; touching its border still passes.
                EXPECT_TRUE(b.xMin >= face.xMin && b.xMax <= face.xMax && b.yMin >= face.yMin &&
                            b.yMax <= face.yMax)
                    << "splat " << i + 1 << " [" << b.xMin << "," << b.yMin << "," << b.xMax
                    << "," << b.yMax << "] off the face [" << face.xMin << "," << face.yMin << ","
                    << face.xMax << "," << face.yMax << "], aspect " << dx << "x" << dy;
            }
        }
    }
}

TEST(ColourSplats, ReplayClearsTheMarksAndAutoSolveTakesTheRest) {
    ShapesHarness h;
    auto* l = h.open<ColourSplats>(5);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(300);
    // The indices are taken once and used again after the Replay, which relies on the splats
    // keeping their places and colours.
    const auto right = rightOnes(*l, true);
    h.tapOn(*l->splats()[right[0]].obj);
    ASSERT_TRUE(h.waitReady());
    h.wait(400);
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_FALSE(l->splats()[right[0]].clicked);
    ASSERT_TRUE(h.waitReady());
    h.wait(300);
    // A different splat from the one tapped before the Replay, so the count starts again from one
    // that was never marked.
    h.tapOn(*l->splats()[right[1]].obj);
    ASSERT_TRUE(h.waitReady());
    // Read after the tap above, so that splat's own naming is left out. With a target of 5, four
    // splats remain for the auto-solve, and the finale adds one more: five in all.
    const int before = h.countHeard("color/" + l->colorName());
    expectAutoSolveWin(h, scene);
    // The K - 1 left, and the last of them once more in the finale.
    EXPECT_EQ(h.countHeard("color/" + l->colorName()) - before, l->target() - 1 + 1);
}

TEST(ColourSplats, TheRemoteStartsOnAnotherColourAndFindsThemAll) {
    for (int seed : {3, 5}) {
        ShapesHarness h("tvos", std::uint32_t(seed));
        auto* l = h.open<ColourSplats>(5);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        ASSERT_TRUE(h.waitReady());
        h.wait(300);
        // A splat already clicked counts as not right, so the loop moves past it instead of
        // selecting it again. Focus on anything that is not a splat also gives false.
        auto isRight = [&](lk::DisplayObject* o) {
            for (const auto& s : l->splats())
                if (s.obj.get() == o) return s.isOk && !s.clicked;
            return false;
        };
        EXPECT_FALSE(isRight(h.focused())) << seed;
        int guard = 0;
        // The scene is compared first, so the lesson is not read once its scene has been left. The
        // guard ends the loop after 39 passes if the focus never reaches a right splat, and the
        // win check then fails instead of the test hanging.
        while (h.scene() == scene && l->count() < l->target() && ++guard < 40) {
            ASSERT_TRUE(h.waitReady()) << seed;
            if (!isRight(h.focused())) {
                // One step per pass, then back to the top to wait for input to be ready before
                // looking at the focus again.
                h.button("right");
                continue;
            }
            h.button("select");
        }
        expectCleanWin(h, scene);
        EXPECT_EQ(h.mascotRight(), 1);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
