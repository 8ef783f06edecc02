// The hide-and-seek lesson on the whole app: three shapes behind three
// bushes; the named one wins.
#include <set>

#include "app/shapes_first_kit.hpp"
#include "framework/content.hpp"
#include "lessons/common/hiding.hpp"

namespace lumeko::fixtures {
namespace {

using HideAndSeek = lessons::common::Hiding;

std::size_t targetIndex(const HideAndSeek& l) {
    // Exactly one hider is expected to carry res; the first one found is taken.
    for (std::size_t i = 0; i < l.hiders().size(); ++i)
        if (l.hiders()[i].res) return i;
    // 0 is also the answer when no hider has res set, so the index alone proves nothing; the
    // replay test checks res itself.
    return 0;
}

TEST(HideAndSeek, QuestionNamesTheTargetAndIsPutBackAfterTheHide) {
    for (std::uint32_t seed : {3u, 7u, 11u}) {
        ShapesKit k("linux", seed);
        auto* l = k.enter<HideAndSeek>(3);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(k.lastCaption(), "Where is the " + capitalizeFirst(l->target()) + " ?");
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(1), "title/where_is_the.mp3"));
        // Three kinds in three colours.
        std::set<std::string> kinds;
        std::set<std::string> tints;
        for (const auto& h : l->hiders()) {
            kinds.insert(h.name);
            tints.insert(std::to_string(h.obj->tint.r) + std::to_string(h.obj->tint.g) +
                         std::to_string(h.obj->tint.b));
        }
        // The sets drop duplicates, so a size of 3 means that no kind and no tint occurs twice.
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_EQ(tints.size(), 3u);
        // The target's name follows the question voice.
        k.wait(1600);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(), "shape/" + l->target() + ".mp3"));
        k.h.app().goToScene("script.menu");
        k.wait(1500);
        // The caption shown had the target's name added. After leaving, the shared question must
        // be the bare text again, or this round's name would stay in it.
        EXPECT_EQ(k.g().question("shapes_colors", "learn3").caption, "Where is the");
        k.expectClean();
    }
}

TEST(HideAndSeek, AWrongShapeDropsAndGoesBackThenTheTargetWins) {
    ShapesKit k;
    auto* l = k.enter<HideAndSeek>(3);
    ASSERT_NE(l, nullptr);
    k.wait(1100);
    ASSERT_FALSE(k.g().isTouch);
    const std::size_t t = targetIndex(*l);
    // Wraps round the three hiders: a target at 2 gives 0. The replay test adds 2 instead and so
    // takes the other wrong one.
    const std::size_t w = (t + 1) % 3;
    const auto& wrong = l->hiders()[w];
    const double y0 = wrong.obj->y;
    const int wins = k.g().countWin;
    // Two rounds show that the drop adds up: with y0 = 300 the shape stands at 310 after the first
    // wrong tap and at 320 after the second, so the 3 s between them do not undo it.
    for (int round = 1; round <= 2; ++round) {
        const auto from = k.mark();
        k.tapOn(*wrong.obj);
        EXPECT_TRUE(k.g().isTouch);
        EXPECT_NEAR(wrong.obj->y, y0 + 10 * round, 1e-6);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(2, from), "shape/" + wrong.name + ".mp3"));
        k.tapOn(*l->hiders()[t].obj);  // ignored while the answer runs
        EXPECT_FALSE(l->decided());
        // The wrong answer has to finish and reopen input within this time, or the next tap would
        // be ignored like the one above.
        k.wait(3000);
        EXPECT_FALSE(k.g().isTouch);
    }
    k.tapOn(*l->hiders()[t].obj);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(3), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

TEST(HideAndSeek, ReplayPutsEveryShapeBackAndTheAutoSolveDoesNotCount) {
    ShapesKit k;
    auto* l = k.enter<HideAndSeek>(3);
    ASSERT_NE(l, nullptr);
    k.wait(1100);
    const std::size_t t = targetIndex(*l);
    const std::size_t w = (t + 2) % 3;
    // Taken before the wrong tap, so the later comparison proves that Replay undoes the 10 units
    // of the drop.
    const double y0 = l->hiders()[w].obj->y;
    k.tapOn(*l->hiders()[w].obj);
    k.wait(3000);
    k.replay();
    k.wait(1100);
    EXPECT_FALSE(k.g().isTouch);
    EXPECT_NEAR(l->hiders()[w].obj->y, y0, 1e-6);
    // Replay keeps the round: the same target behind the same bush, so t is still valid.
    EXPECT_EQ(l->hiders()[t].name, l->target());
    EXPECT_TRUE(l->hiders()[t].res);
    // Untouched for 30 s: the auto-solve brings the target out.
    const int wins = k.g().countWin;
    // Past the 30 s limit by one second, leaving the auto-solve time to decide.
    k.wait(31000);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(3), 15000));
    EXPECT_EQ(k.g().countWin, wins);
    k.expectClean();
}

TEST(HideAndSeek, OnTheTvTheRemoteFindsTheTargetWithAVisibleHighlight) {
    ShapesKit k("tvos");
    auto* l = k.enter<HideAndSeek>(3);
    ASSERT_NE(l, nullptr);
    k.wait(1200);
    ASSERT_TRUE(k.pc().hasList());
    EXPECT_EQ(k.pc().typeView(), "zoom2");
    const int wins = k.g().countWin;
    // Right along the row until the target is focused, then select.
    const std::size_t t = targetIndex(*l);
    // At most one press per hider, so a focus that never reaches the target ends the loop and
    // fails the check below it instead of hanging.
    for (std::size_t i = 0; i < l->hiders().size() && k.pc().focused() != l->hiders()[t].obj; ++i)
        k.button("right");
    EXPECT_EQ(k.pc().focused(), l->hiders()[t].obj);
    k.button("select");
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(3), 15000));
    // A win by remote counts like one by touch; only the auto-solve leaves the number unchanged.
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

}  // namespace
}  // namespace lumeko::fixtures
