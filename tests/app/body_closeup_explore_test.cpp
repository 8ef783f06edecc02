// The close-up explore lessons: every point of the close-up touched once,
// in any order, wins (on the leg, after every word said again in order);
// played by touch, by the auto-solve and by the remote. Also what all six
// close-up lessons share: each point sits on the part it names, and the
// pictures at the question and mid-task.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/body_parts_kit.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/global.hpp"
#include "lessons/body_parts/closeup_explore.hpp"
#include "lessons/body_parts/find_on_closeup.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::body_parts::CloseUpExplore;
using lessons::body_parts::CloseUpLesson;

struct ExploreCase {
    int n;
    std::size_t points;
};

class CloseUpExploreTest : public ::testing::TestWithParam<ExploreCase> {};
class CloseUpExploreTouchTest : public ::testing::TestWithParam<ExploreCase> {};

// Points touched backwards; a second touch on a named point is not counted,
// and the overlay of each named point stays shown.
TEST_P(CloseUpExploreTouchTest, PlayedByTouchInAnyOrderToACountedWin) {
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
    std::vector<std::string> names;
    for (const auto& bp : l->points()) names.push_back(bp.name);
    const HeldSounds held = holdKeys(h, names);
    expectCleanWin(h, h.sceneOf(c.n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    // The words the close-up loaded go with the lesson (the next one may
    // load its own under the same names).
    expectReleased(h, held);
}

// The leg's points each hold input until their word ends; after the last,
// every word is said again in the close-up's order while each part's
// picture goes, and then the win.
TEST(CloseUpExploreLeg, EveryPointTouchedThenTheRecitalInOrder) {
    CategoryHarness h("body_parts");
    auto* l = h.open<CloseUpExplore>(10);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    expectQuestion(h, askEntry(h, 28).caption, askEntry(h, 28).voice);
    ASSERT_EQ(l->points().size(), 3u);
    const int wins = h.g().countWin;
    // Touched out of order; a touch while a word plays does nothing.
    const std::size_t order[] = {1, 2, 0};
    std::size_t before = 0;
    for (std::size_t i : order) {
        ASSERT_TRUE(h.waitReady(8000)) << i;
        before = h.soundsOn(2).size();
        h.tapOn(*l->points()[i].point);
        EXPECT_TRUE(l->named(i));
        EXPECT_TRUE(h.g().isTouch) << "input waits for the word";
        if (i != 0) {
            h.tapOn(*l->points()[(i + 1) % 3].point);
            EXPECT_FALSE(l->named((i + 1) % 3));
        }
    }
    EXPECT_TRUE(l->decided());
    EXPECT_EQ(l->count(), 3);
    ++before;  // the last touch's own word
    h.wait(3000);
    const auto ch2 = h.soundsOn(2);
    ASSERT_GE(ch2.size(), before + 3);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NE(ch2[before + k].find("body/" + l->points()[k].name + "."), std::string::npos)
            << "recital word " << k << ": " << ch2[before + k];
        EXPECT_LT(l->points()[k].obj->alpha, 0.1) << "its picture went";
    }
    expectCleanWin(h, h.sceneOf(10));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

// A point touched before a Replay stays named: the auto-solve names only the
// others.
TEST(CloseUpExploreLeg, AfterAReplayTheAutoSolveNamesOnlyTheUntouched) {
    CategoryHarness h("body_parts");
    auto* l = h.open<CloseUpExplore>(10);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    h.tapOn(*l->points()[0].point);
    ASSERT_TRUE(h.waitReady(8000));
    h.tapOn(*h.control().sh->obj);
    h.wait(1000);
    h.tapOn(*h.control().replay->obj);
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_TRUE(l->named(0));
    EXPECT_GT(l->points()[0].obj->alpha, 0.5) << "its picture stays";
    const std::size_t before = h.soundsOn(2).size();
    expectAutoSolveWin(h, h.sceneOf(10));
    auto ch2 = h.soundsOn(2);
    ch2.erase(ch2.begin(), ch2.begin() + std::ptrdiff_t(before));
    ASSERT_EQ(ch2.size(), 2u);
    EXPECT_NE(ch2[0].find("body/" + l->points()[1].name + "."), std::string::npos) << ch2[0];
    EXPECT_NE(ch2[1].find("body/" + l->points()[2].name + "."), std::string::npos) << ch2[1];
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

INSTANTIATE_TEST_SUITE_P(Lessons, CloseUpExploreTouchTest,
                         ::testing::Values(ExploreCase{29, 5}, ExploreCase{8, 3}),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });
INSTANTIATE_TEST_SUITE_P(Lessons, CloseUpExploreTest,
                         ::testing::Values(ExploreCase{29, 5}, ExploreCase{8, 3},
                                           ExploreCase{10, 3}),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

const int kCloseUps[] = {5, 6, 7, 29, 8, 10};

// Whether anything of a picture is drawn on its outermost pixels: a part
// cut off by the edge of the picture it is drawn in.
bool drawnToItsEdge(const lk::Image& pic) {
    const lk::PixelBuffer px = pic.texture() ? pic.texture()->pixels() : lk::PixelBuffer();
    for (int x = 0; x < px.width; ++x)
        if (px.at(x, 0).a > 64 || px.at(x, px.height - 1).a > 64) return true;
    for (int y = 0; y < px.height; ++y)
        if (px.at(0, y).a > 64 || px.at(px.width - 1, y).a > 64) return true;
    return false;
}

// Each point sits on the part it names: under its centre the part's picture
// (and in the plural lesson the plural picture) is drawn, and the point lies
// on the stage clear of the question bar, whole on its board's cream face
// (the shelf board's face: 0.05 to 0.95 of its width, 0.08 to 0.92 of its
// height). The part, lit, is drawn whole: nothing of it runs to the edge of
// its picture, where it would be cut off.
TEST(CloseUpPoints, EachSitsOnItsPart) {
    for (int n : kCloseUps) {
        CategoryHarness h("body_parts");
        auto* l = h.open<CloseUpLesson>(n);
        ASSERT_NE(l, nullptr) << n;
        ASSERT_TRUE(h.waitReady(8000));
        const lk::Bounds bb = l->board()->contentBounds();
        const lk::Bounds face{bb.xMin + 0.05 * bb.width(), bb.yMin + 0.08 * bb.height(),
                              bb.xMax - 0.05 * bb.width(), bb.yMax - 0.08 * bb.height()};
        for (const auto& p : l->points()) {
            const lk::Bounds b = p.point->contentBounds();
            EXPECT_TRUE(onStage(b) && b.yMin > 53) << "learn" << n << " " << p.name;
            EXPECT_TRUE(b.xMin >= face.xMin && b.yMin >= face.yMin && b.xMax <= face.xMax &&
                        b.yMax <= face.yMax)
                << "learn" << n << " the " << p.name << " point lies over the board's frame";
            for (const auto& pic : {p.obj, p.obj2}) {
                if (!pic) continue;
                const PictureProbe probe(*pic);
                EXPECT_GT(probe.at(b.centerX(), b.centerY()).a, 128)
                    << "learn" << n << " the " << p.name << " point is off its part";
                EXPECT_FALSE(drawnToItsEdge(*pic))
                    << "learn" << n << " the " << p.name << " is cut off at its picture's edge";
            }
        }
        EXPECT_EQ(h.problems(), "");
    }
}

// Pictures of each close-up lesson at its question and mid-task (a point
// named), rendered headless.
TEST(CloseUpShots, EachLessonAtItsQuestionAndMidTask) {
    const std::string out = shotsDir("body_parts");
    for (int n : kCloseUps) {
        CategoryHarness h("body_parts", "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        auto* l = h.open<CloseUpLesson>(n);
        ASSERT_NE(l, nullptr);
        h.waitReady(10000);
        h.wait(700);
        const std::string base = out + "/learn" + std::to_string(n);
        EXPECT_TRUE(h.screens().engine().screenshot(base + "_question.png"));
        // A point whose part is not asked: its word and, where it is shown,
        // its picture.
        auto* find = dynamic_cast<lessons::body_parts::FindOnCloseUp*>(l);
        std::size_t k = 0;
        while (find && find->asked(k)) ++k;
        for (int t = 0; t < 20 && l->points()[k].point->alpha < 0.5; ++t) h.wait(50);
        h.tapOn(*l->points()[k].point);
        h.wait(300);
        EXPECT_TRUE(h.screens().engine().screenshot(base + "_midtask.png"));
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
