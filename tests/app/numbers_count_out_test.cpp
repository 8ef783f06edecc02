// The two count-out lessons on the whole app: one tap on a number from 1 to
// 10, then that many fruits from a magic box or animals onto a board,
// counted aloud in order, and the win.
#include <cmath>
#include <set>

#include "app/numbers_second_kit.hpp"
#include "lessons/numbers/animal_board_count.hpp"
#include "lessons/numbers/magic_box_count.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::numbers::AnimalBoardCount;
using lessons::numbers::MagicBoxCount;

std::vector<int> upTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST(MagicBoxCount, OneTapSaysTheNumberAndTheBoxCountsOutThatManyFruitsIntoRows) {
    std::set<int> targets;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<MagicBoxCount>(3);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 3);
        const int n = l->target();
        targets.insert(n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        ASSERT_EQ(int(l->fruits().size()), n);
        ASSERT_TRUE(k.waitReady());
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const auto from = k.mark();
        k.tapOn(*l->number());
        EXPECT_TRUE(l->decided());
        EXPECT_EQ(k.said(3, from), std::vector<int>{n});
        k.tapOn(*l->number());  // a second tap does nothing
        EXPECT_EQ(k.said(3, from), std::vector<int>{n});
        // The count: a chime before each number, the numbers 1..N in order.
        k.waitUntil([&] { return int(k.said(3, from).size()) > n; });
        std::vector<int> expect{n};
        for (int i : upTo(n)) expect.push_back(i);
        EXPECT_EQ(k.said(3, from), expect);
        EXPECT_EQ(k.countHeard("ting1", from), n);
        k.wait(1600);  // the last fruit lands
        for (int i = 1; i <= n; ++i) {
            const auto& f = l->fruits()[std::size_t(i - 1)];
            const Point at = MagicBoxCount::place(i, n);
            EXPECT_NEAR(f.obj->x, at.x, 25) << "fruit " << i << " of " << n;
            EXPECT_NEAR(f.obj->y, at.y, 25) << "fruit " << i << " of " << n;
        }
        expectCleanWin(k, k.sceneOf(3));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
    EXPECT_FALSE(targets.count(0));
    EXPECT_GE(targets.size(), 3u);
}

TEST(MagicBoxCount, RowsOfFiveCentredOnTheMiddle) {
    struct Case {
        int n;
        std::vector<Point> places;
    };
    const Case cases[] = {
        {1, {{400, 100}}},
        {3, {{300, 100}, {400, 100}, {500, 100}}},
        {5, {{200, 100}, {300, 100}, {400, 100}, {500, 100}, {600, 100}}},
        {7, {{200, 100}, {300, 100}, {400, 100}, {500, 100}, {600, 100}, {200, 180}, {300, 180}}},
    };
    for (const auto& c : cases)
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const Point p = MagicBoxCount::place(int(i + 1), c.n);
            EXPECT_EQ(p.x, c.places[i].x) << c.n << " #" << i + 1;
            EXPECT_EQ(p.y, c.places[i].y) << c.n << " #" << i + 1;
        }
}

TEST(MagicBoxCount, ReplayBeforeTheTapDropsTheNumberAgainAndTheAutoSolveDoesNotCount) {
    NumbersKit k;
    auto* l = k.open<MagicBoxCount>(3);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    k.replay();
    k.wait(100);
    EXPECT_TRUE(k.g().isTouch);  // the number drops in again
    ASSERT_TRUE(k.waitReady());
    EXPECT_NEAR(l->number()->x, 400, 1e-6);
    EXPECT_NEAR(l->number()->y, 330, 1e-6);
    EXPECT_EQ(l->box()->parent()->alpha, 0);  // the box is not there yet
    const auto voices = heldVoices(*l);
    expectAutoSolveWin(k, k.sceneOf(3));
    expectLeftClean(k, voices);
}

TEST(AnimalBoardCount, TheAnimalsDropInReadingOrderEachWithItsCountThenOnlyTheBoardStays) {
    std::set<int> targets;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<AnimalBoardCount>(56);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 56);
        const int n = l->target();
        targets.insert(n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        ASSERT_TRUE(k.waitReady());
        const auto pics = l->counted();
        ASSERT_EQ(int(pics.size()), n);
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        const double x0 = l->number()->x;
        const auto from = k.mark();
        k.tapOn(*l->number());
        EXPECT_TRUE(l->decided());
        k.waitUntil([&] {
            // Taps on the animals shown so far do nothing.
            for (const auto& p : pics)
                if (p->alpha == 1) k.tapOn(*p);
            return int(k.said(-1, from).size()) > n;
        });
        std::vector<int> expect{n};
        for (int i : upTo(n)) expect.push_back(i);
        EXPECT_EQ(k.said(-1, from), expect);
        EXPECT_NEAR(l->number()->x, x0 - 190, 1e-6);
        k.wait(400);
        // Reading order: top row left to right, then the second row from the left.
        for (int c = 1; c <= n; ++c) {
            const auto b = pics[std::size_t(c - 1)]->contentBounds();
            if (c > 1) {
                const auto prev = pics[std::size_t(c - 2)]->contentBounds();
                if ((c - 1) % 5 == 0) {
                    EXPECT_GT(b.centerY(), prev.centerY() + 40);
                } else {
                    EXPECT_NEAR(b.centerX(), prev.centerX() + 80, 1);
                }
            }
        }
        if (n == 1) {
            EXPECT_NEAR(pics[0]->contentBounds().centerX(), 480, 1);
            EXPECT_NEAR(pics[0]->contentBounds().centerY(), 192, 1);
        }
        // After the praise only the board remains until the page turns.
        k.waitUntil([&] { return k.scene() != k.sceneOf(56) || l->number()->alpha == 0; }, 15000);
        if (k.scene() == k.sceneOf(56)) {
            EXPECT_EQ(l->board()->alpha, 1);
            for (auto& p : pics) EXPECT_LT(p->alpha, 0.5);
        }
        expectCleanWin(k, k.sceneOf(56));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
    EXPECT_FALSE(targets.count(0));
}

// The animals to count stand apart, each whole, on the board's face: at the
// pack's size, 80 points apart, neighbours ran into one another (a row of
// zebras could not be counted). Every count the lesson draws, every animal,
// on the stage and on the tablet.
TEST(AnimalBoardCount, TheAnimalsStandApartOnTheBoardsFace) {
    std::set<int> counts;
    for (const char* model : {"Linux", "iPad"}) {
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            NumbersKit k("linux", seed, model);
            auto* l = k.open<AnimalBoardCount>(56);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(k.waitReady());
            const auto pics = l->counted();
            counts.insert(int(pics.size()));
            const lk::Bounds b = l->board()->contentBounds();
            const lk::Bounds face{b.xMin + 0.05 * b.width(), b.yMin + 0.21 * b.height(),
                                  b.xMax - 0.05 * b.width(), b.yMax - 0.07 * b.height()};
            for (std::size_t i = 0; i < pics.size(); ++i) {
                SCOPED_TRACE(std::string(model) + " " + pics[i]->fileImage + " " +
                             std::to_string(i + 1) + " of " + std::to_string(pics.size()));
                const lk::Bounds d = pics[i]->drawnBounds();
                EXPECT_GE(d.xMin, face.xMin);
                EXPECT_LE(d.xMax, face.xMax);
                EXPECT_GE(d.yMin, face.yMin);
                EXPECT_LE(d.yMax, face.yMax);
                for (std::size_t j = i + 1; j < pics.size(); ++j) {
                    const lk::Bounds e = pics[j]->drawnBounds();
                    EXPECT_TRUE(d.xMax <= e.xMin || e.xMax <= d.xMin || d.yMax <= e.yMin ||
                                e.yMax <= d.yMin)
                        << "meets animal " << j + 1;
                }
            }
        }
    }
    EXPECT_TRUE(counts.count(10)) << "two full rows were drawn";
}

TEST(AnimalBoardCount, TheTabletLayoutLiftsTheAnimalsAndTheAutoSolveCountsNoWin) {
    NumbersKit k("linux", 9, "iPad");
    auto* l = k.open<AnimalBoardCount>(56);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    EXPECT_NEAR(l->counted()[0]->parent()->y, 144, 1e-6);
    const auto voices = heldVoices(*l);
    expectAutoSolveWin(k, k.sceneOf(56));
    expectLeftClean(k, voices);
}

// The remote focuses the number alone; pressing it is the one tap.
template <class L>
void expectRemoteTap(int n) {
    NumbersKit k("tvos");
    auto* l = k.open<L>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    k.wait(200);
    EXPECT_EQ(k.focused(), l->number().get());
    k.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(k, k.sceneOf(n));
}

TEST(CountOut, OnTheTvTheRemotePressesTheNumber) {
    expectRemoteTap<MagicBoxCount>(3);
    expectRemoteTap<AnimalBoardCount>(56);
}

}  // namespace
}  // namespace lumeko::fixtures
