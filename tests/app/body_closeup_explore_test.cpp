// The close-up explore lessons: every point of the close-up touched once,
// in any order, wins; played by touch, by the auto-solve and by the remote.
#include <gtest/gtest.h>

#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "lessons/body_parts/closeup_explore.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::body_parts::CloseUpExplore;

struct ExploreCase {
    int n;
    std::size_t points;
};

class CloseUpExploreTest : public ::testing::TestWithParam<ExploreCase> {};

// Points touched backwards; a second touch on a named point is not counted,
// and the overlay of each named point stays shown.
TEST_P(CloseUpExploreTest, PlayedByTouchInAnyOrderToACountedWin) {
    const ExploreCase& c = GetParam();
    CategoryHarness h("body_parts");
    auto* l = h.open<CloseUpExplore>(c.n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    expectQuestion(h, "Tap each dot to hear the parts", askEntry(h, 29).voice);
    ASSERT_EQ(l->points().size(), c.points);
    const int wins = h.g().countWin;
    for (std::size_t i = c.points; i-- > 0;) {
        const auto& bp = l->points()[i];
        // A blink may have it hidden for a moment.
        for (int t = 0; t < 20 && bp.point->alpha < 0.5; ++t) h.wait(50);
        h.tapOn(*bp.point);
        EXPECT_TRUE(l->named(i));
        EXPECT_TRUE(h.heard("body/" + bp.name)) << bp.name;
        if (i + 1 == c.points) {
            h.tapOn(*bp.point);
            EXPECT_EQ(l->count(), 1) << "a named point counted twice";
        }
        EXPECT_FALSE(l->decided() && i > 0);
        h.wait(100);
    }
    EXPECT_EQ(l->count(), int(c.points));
    EXPECT_TRUE(l->decided());
    h.wait(500);
    for (const auto& bp : l->points()) EXPECT_GT(bp.obj->alpha, 0.5) << bp.name;
    expectCleanWin(h, h.sceneOf(c.n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    // The words the close-up loaded go with the lesson.
    for (const auto& bp : l->points()) EXPECT_FALSE(h.g().audio.get(bp.name)) << bp.name;
}

TEST_P(CloseUpExploreTest, AutoSolveNamesTheRestAndTurnsThePageWithoutCounting) {
    CategoryHarness h("body_parts");
    auto* l = h.open<CloseUpExplore>(GetParam().n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    h.tapOn(*l->points()[0].point);
    expectAutoSolveWin(h, h.sceneOf(GetParam().n));
    for (const auto& bp : l->points()) EXPECT_TRUE(h.heard("body/" + bp.name)) << bp.name;
}

TEST_P(CloseUpExploreTest, OnTheTvTheRemoteAloneWins) {
    const ExploreCase& c = GetParam();
    CategoryHarness h("body_parts", "tvos");
    auto* l = h.open<CloseUpExplore>(c.n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    for (int i = 0; i < 20 && !l->decided(); ++i) {
        if (h.focused()) h.button("select");
        h.wait(300);
        h.button("right");
        h.wait(300);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(c.n));
}

INSTANTIATE_TEST_SUITE_P(Lessons, CloseUpExploreTest,
                         ::testing::Values(ExploreCase{29, 5}, ExploreCase{8, 3}),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

}  // namespace
}  // namespace lumeko::fixtures
