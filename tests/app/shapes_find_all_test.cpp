// The find-all hanging boards on the whole app: nine boards, three to six of
// them with the asked shape.
#include <set>

#include "app/shapes_first_kit.hpp"
#include "lessons/shapes_colors/find_all_boards.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::FindAllBoards;

TEST(FindAllBoards, TheBoardsAndTheQuestionForSeveralDraws) {
    std::set<int> ks;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ShapesKit k("linux", seed);
        auto* l = k.enter<FindAllBoards>(14);
        ASSERT_NE(l, nullptr);
        ks.insert(l->need());
        EXPECT_GE(l->need(), 3);
        EXPECT_LE(l->need(), 6);
        EXPECT_EQ(k.lastCaption(), "Find all the " + l->shape() + "s");
        int right = 0;
        for (const auto& b : l->boards()) {
            EXPECT_EQ(b->isOk, b->shape == l->shape());
            right += b->isOk;
        }
        EXPECT_EQ(right, l->need());
        k.h.app().goToScene("script.menu");
        k.wait(1500);
        EXPECT_EQ(k.g().question("shapes_colors", "learn14").caption, "Find all the");
        k.expectClean();
    }
    EXPECT_GT(ks.size(), 1u);
}

TEST(FindAllBoards, WrongThenEveryRightBoardByTouchToACountedWin) {
    ShapesKit k;
    auto* l = k.enter<FindAllBoards>(14);
    ASSERT_NE(l, nullptr);
    // The question voice, then the shape's name, then the boards come in.
    k.wait(1600);
    EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(), "shape/" + l->shape() + ".mp3"));
    k.wait(800);
    ASSERT_FALSE(k.g().isTouch);
    // Boards of a higher row lie over those below and come first in the list.
    for (std::size_t i = 1; i < l->boards().size(); ++i)
        EXPECT_GE(l->boards()[i - 1]->group->y, l->boards()[i]->group->y);
    const int wins = k.g().countWin;
    for (const auto& b : l->boards()) {
        if (b->isOk) continue;
        k.tapOn(*b->group);
        EXPECT_TRUE(k.g().isTouch);
        k.wait(3000);
        EXPECT_FALSE(k.g().isTouch);
        EXPECT_EQ(l->count(), 0);
        break;
    }
    for (const auto& b : l->boards()) {
        if (!b->isOk) continue;
        const auto from = k.mark();
        k.tapOn(*b->group);
        EXPECT_TRUE(b->click);
        EXPECT_TRUE(ShapesKit::anyEnds(k.sounds(3, from), "shape/" + l->shape() + ".mp3"));
        // A found board takes no second answer.
        k.wait(600);
        const int c = l->count();
        k.tapOn(*b->group);
        EXPECT_EQ(l->count(), c);
    }
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(14), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

TEST(FindAllBoards, ReplayMidTaskThenTheAutoSolveFindsOnlyWhatIsLeft) {
    ShapesKit k;
    auto* l = k.enter<FindAllBoards>(14);
    ASSERT_NE(l, nullptr);
    k.wait(2400);
    // One right board found, then Replay: all must be found again.
    for (const auto& b : l->boards())
        if (b->isOk) {
            k.tapOn(*b->group);
            break;
        }
    k.wait(1000);
    EXPECT_EQ(l->count(), 1);
    k.replay();
    EXPECT_EQ(l->count(), 0);
    k.wait(400);
    EXPECT_FALSE(k.g().isTouch);
    for (const auto& b : l->boards()) EXPECT_FALSE(b->click);
    // Find one, then leave it: the auto-solve names the others only.
    for (const auto& b : l->boards())
        if (b->isOk) {
            k.tapOn(*b->group);
            break;
        }
    k.wait(1000);
    const int wins = k.g().countWin;
    const auto from = k.mark();
    const int need = l->need();
    k.wait(31000);
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(14), 20000));
    // Each board left once, and the big shape's name once more.
    EXPECT_EQ(int(k.sounds(3, from).size()), need - 1 + 1);
    EXPECT_EQ(k.g().countWin, wins);
    k.expectClean();
}

TEST(FindAllBoards, OnTheTvTheRemoteAloneFindsThemAll) {
    ShapesKit k("tvos");
    auto* l = k.enter<FindAllBoards>(14);
    ASSERT_NE(l, nullptr);
    k.wait(2600);
    ASSERT_TRUE(k.pc().hasList());
    EXPECT_EQ(k.pc().typeView(), "zoom2");
    const int wins = k.g().countWin;
    // Walk the grid (rows of three) to a right board not yet found, select it.
    for (int step = 0; step < 120 && !l->decided(); ++step) {
        const auto list = k.pc().focusObjects();
        const auto f = k.pc().focused();
        int fi = -1, ti = -1;
        for (int i = 0; i < int(list.size()); ++i) {
            if (list[std::size_t(i)] == f) fi = i;
            for (const auto& b : l->boards())
                if (ti < 0 && b->group == list[std::size_t(i)] && b->isOk && !b->click) ti = i;
        }
        ASSERT_GE(fi, 0);
        ASSERT_GE(ti, 0);
        if (fi == ti) {
            k.button("select");
            k.wait(1000);
        } else if (fi / 3 != ti / 3) {
            k.button(fi / 3 < ti / 3 ? "down" : "up");
        } else {
            k.button(fi < ti ? "right" : "left");
        }
    }
    EXPECT_TRUE(l->decided());
    ASSERT_TRUE(k.waitLeave(ShapesKit::sceneOf(14), 15000));
    EXPECT_EQ(k.g().countWin, wins + 1);
    k.expectClean();
}

}  // namespace
}  // namespace lumeko::fixtures
