// The colour naming lessons on the whole app: one splat, two splats, nine
// crayons; by touch, by the auto-solve, after a Replay and by remote.
#include "app/shapes_first_kit.hpp"
#include "lessons/shapes_colors/colour_naming.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::ColourNaming;

struct NamingCase {
    int n;
    std::string caption;
    std::size_t items;
    int nameChannel;
};
const NamingCase kNamingCases[] = {
    {1, "Tap the color", 1, 6}, {10, "Tap each color", 2, 6}, {2, "Tap each crayon", 9, 2}};

class ColourNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(ColourNamingTest, QuestionThenEveryItemByTouchToACountedWin) {
    const NamingCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<ColourNaming>(c.n);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(k.lastCaption(), c.caption);
    const std::string voice = k.g().question("shapes_colors", "learn" + std::to_string(c.n)).voice;
    EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/" + voice + ".mp3"));
    ASSERT_EQ(l->items().size(), c.items);
    if (c.n == 1) {
        EXPECT_NE(l->items()[0].name, "white");
    }
    k.wait(1000);
    ASSERT_FALSE(k.g().isTouch);
    const int wins = k.g().countWin;
    for (std::size_t i = 0; i < c.items; ++i) {
        const auto from = k.mark();
        k.tapOn(*l->items()[i].obj);
        k.wait(c.n == 1 ? 1600 : 50);  // learn1 says "it is" first
        // A tapped item says its colour; a second tap on it does nothing.
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(c.nameChannel, from),
                                       "color/" + l->items()[i].name + ".mp3"));
        if (c.n == 1) break;
        const auto again = k.mark();
        k.tapOn(*l->items()[i].obj);
        EXPECT_TRUE(k.sounds(c.nameChannel, again).empty());
    }
    if (c.n == 1) {
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(6), "title/it_is.mp3"));
    }
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    // The question entry is untouched after the hide.
    EXPECT_EQ(k.g().question("shapes_colors", "learn" + std::to_string(c.n)).caption, c.caption);
    k.expectClean();
}

TEST_P(ColourNamingTest, AutoSolveAfterThirtySecondsTurnsThePageWithoutCounting) {
    const NamingCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<ColourNaming>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(1000);
    if (c.items > 1) {
        k.tapOn(*l->items()[0].obj);  // one done by the child; the rest by the auto-solve
        k.wait(100);
    }
    const int wins = k.g().countWin;
    const auto from = k.mark();
    // The idle timer runs from the page's build, just before the lesson showed.
    k.wait(28000);
    EXPECT_FALSE(l->decided());
    k.wait(2500);
    EXPECT_TRUE(l->decided());
    k.wait(6000);
    // Only the items left are named.
    const auto names = k.sounds(c.n == 1 ? 5 : c.nameChannel, from);
    EXPECT_EQ(names.size(), c.n == 1 ? 1u : c.items - 1);
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 20000));
    EXPECT_EQ(k.g().countWin, wins);
    k.expectClean();
}

TEST_P(ColourNamingTest, ReplayMidTaskBringsEveryItemBackAndNeedsThemAll) {
    const NamingCase& c = GetParam();
    ShapesKit k;
    auto* l = k.enter<ColourNaming>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(1000);
    if (c.n != 1) k.tapOn(*l->items()[0].obj);
    k.wait(1000);
    k.replay();
    // Two splats are free at once; the others while they come in.
    EXPECT_EQ(k.g().isTouch, c.n != 10);
    EXPECT_EQ(l->count(), 0);
    k.wait(1000);
    // Ready again on time, not after the 30 s idle (nothing waits on a cut pulse).
    EXPECT_FALSE(k.g().isTouch);
    for (const auto& it : l->items()) {
        EXPECT_FALSE(it.marked);
        EXPECT_NEAR(it.obj->alpha, 1, 1e-6);
    }
    const int wins = k.g().countWin;
    for (const auto& it : l->items()) k.tapOn(*it.obj);
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

TEST_P(ColourNamingTest, OnTheTvTheRemoteAloneWins) {
    const NamingCase& c = GetParam();
    ShapesKit k("tvos");
    auto* l = k.enter<ColourNaming>(c.n);
    ASSERT_NE(l, nullptr);
    k.wait(1200);
    ASSERT_TRUE(k.pc().hasList());
    EXPECT_EQ(k.pc().typeView(), "zoom2");
    EXPECT_EQ(k.pc().focused(), l->items()[0].obj);
    const int wins = k.g().countWin;
    k.pressUntil([&] { return l->decided(); }, 12, 300);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(c.n), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

// A start cut short while its pulse runs (the app went away and came back)
// must not leave the next start waiting on that pulse's end.
TEST(ColourNamingOneSplat, AResumeDuringTheStartsPulseStillFreesInputOnTime) {
    ShapesKit k;
    auto* l = k.enter<ColourNaming>(1);
    ASSERT_NE(l, nullptr);
    k.wait(380);  // the splat has dropped in and pulses
    ASSERT_TRUE(k.g().isTouch);
    k.h.app().onSuspend();
    k.h.app().onResume();
    k.wait(200 + 600);
    EXPECT_FALSE(k.g().isTouch);
    const int wins = k.g().countWin;
    k.tapOn(*l->items()[0].obj);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(1), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

INSTANTIATE_TEST_SUITE_P(Lessons, ColourNamingTest, ::testing::ValuesIn(kNamingCases),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

}  // namespace
}  // namespace lumeko::fixtures
