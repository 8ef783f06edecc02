// Every lesson of the nine tables won by the remote alone on the TV platform:
// whatever is focused is pressed, and when input is free again the focus
// moves on; lessons that bring items in while they play offer those too, and
// the demonstrations run to their win whatever the remote presses.
#include <algorithm>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controls/preset_controls.hpp"
#include "fixtures/category_harness.hpp"
#include "fixtures/remote_walk.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"

namespace lumeko::fixtures {
namespace {

struct Row {
    std::string category;
    int lesson = 0;
};

// Shown by the test runner for a failing row, instead of the row's bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.category << " learn" << row.lesson;
}

std::vector<Row> everyRow() {
    std::vector<Row> rows;
    for (const auto& [category, table] : Ranlevel::lessonTable())
        for (const auto& row : table) rows.push_back({category, row.lesson});
    return rows;
}

// The demonstrations: the letter and the digit writing and the dot-to-dot of
// learn37 write or draw by themselves while the child watches. They offer
// nothing to choose, so the remote has nothing to press; with the remote as
// the only thing in the child's hand they still run to a win that counts.
bool demonstration(const Row& row) {
    static const std::vector<std::pair<std::string, int>> demos = {
        {"letters", 43}, {"numbers", 42}, {"shapes_colors", 37}};
    for (const auto& [category, lesson] : demos)
        if (row.category == category && row.lesson == lesson) return true;
    return false;
}

// Presses of the remote while a demonstration runs neither stop it nor open
// anything; nothing takes the focus, input and the overlay stay locked (its
// buttons do nothing until the page turns), and the win is the child's.
void watchDemonstration(CategoryHarness& h, const Lesson& l, const Row& row) {
    const std::string scene = h.sceneOf(row.lesson);
    const int wins = h.g().countWin;
    const double end = h.now() + 60000;
    h.wait(1000);
    while (h.now() < end && !l.decided()) {
        EXPECT_EQ(h.focused(), nullptr) << scene << " offers nothing to the remote";
        EXPECT_TRUE(h.g().isTouch && h.control().isTouch) << scene << " unlocked";
        h.button("select");
        h.button("right");
        h.wait(1000);
    }
    ASSERT_TRUE(l.decided()) << scene << " did not run to its end";
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1) << "a demonstration's win counts";
}

// One lesson of a row opened on the TV platform.
class RemoteLesson : public ::testing::TestWithParam<Row> {
  protected:
    CategoryHarness h{GetParam().category, "tvos", 300u + unsigned(GetParam().lesson)};
    Lesson* l = h.open<Lesson>(GetParam().lesson);
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.category + "_learn" + std::to_string(info.param.lesson);
}

class RemoteWinsEveryLesson : public RemoteLesson {};

TEST_P(RemoteWinsEveryLesson, ByFocusAndPressAlone) {
    const Row& row = GetParam();
    ASSERT_NE(l, nullptr) << h.sceneOf(row.lesson);
    // What tools that wait for a lesson to take taps ask of it.
    EXPECT_EQ(l->watchOnly(), demonstration(row)) << h.sceneOf(row.lesson);
    if (demonstration(row)) {
        watchDemonstration(h, *l, row);
        return;
    }
    ASSERT_TRUE(h.waitReady(20000));
    h.wait(100);
    const int wins = h.g().countWin;
    for (int guard = 0; guard < 200 && !l->decided(); ++guard) {
        if (h.focused() == nullptr) {
            // Nothing to choose yet (items still on their way in).
            h.wait(200);
            continue;
        }
        h.button("select");
        const double end = h.now() + 20000;
        while (h.now() < end && (h.g().isTouch || h.control().isTouch) && !l->decided())
            h.wait(lk::Clock::kFrameMs);
        if (l->decided()) break;
        h.wait(100);
        h.button("right");
    }
    ASSERT_TRUE(l->decided()) << h.sceneOf(row.lesson) << " not won by the remote";
    expectCleanWin(h, h.sceneOf(row.lesson));
    EXPECT_EQ(h.g().countWin, wins + 1) << "won by the child, not the auto-solve";
}

INSTANTIATE_TEST_SUITE_P(Lessons, RemoteWinsEveryLesson, ::testing::ValuesIn(everyRow()), rowName);

// The lessons whose items come and go while they play (rising balloons and
// bubbles, falling drops, the alphabet board's letters) offer them to the
// remote again at every change. A child who presses right slowly, with the
// set offered anew between two presses, still walks on to the next item on
// the right each time (round to the leftmost past the last one), so every
// item in sight is reached.
const Row kLiveOfferRows[] = {{"numbers", 2}, {"numbers", 5},        {"letters", 3},
                              {"letters", 8}, {"shapes_colors", 11}, {"verbs_nouns", 7}};

class RemoteWalksLiveItems : public RemoteLesson {};

TEST_P(RemoteWalksLiveItems, RightGoesOnToTheNextItemOnTheRight) {
    const Row& row = GetParam();
    ASSERT_NE(l, nullptr) << h.sceneOf(row.lesson);
    ASSERT_TRUE(h.waitReady(20000));
    PresetControls* pc = presetControls(h.app());
    auto centreX = [](const lk::DisplayObject& o) { return o.contentBounds().centerX(); };
    auto inSight = [&] {
        std::vector<lk::DisplayPtr> out;
        for (auto& o : pc->focusObjects())
            if (o && pc->inSight(*o)) out.push_back(o);
        return out;
    };
    int walked = 0;
    for (int step = 0; step < 12 && walked < 5 && !l->decided(); ++step) {
        // Longer than the gap between two items coming in.
        h.wait(2700);
        const auto shown = inSight();
        const lk::DisplayPtr from = pc->focused();
        if (shown.size() < 2 || !from || !pc->inSight(*from)) continue;
        const double x = centreX(*from);
        const lk::DisplayObject* next = nullptr;
        const lk::DisplayObject* leftmost = nullptr;
        for (auto& o : shown) {
            const double ox = centreX(*o);
            if (ox > x && (!next || ox < centreX(*next))) next = o.get();
            if (!leftmost || ox < centreX(*leftmost)) leftmost = o.get();
        }
        h.button("right");
        EXPECT_EQ(h.focused(), next ? next : leftmost)
            << h.sceneOf(row.lesson) << ": right from the item at x " << x << ", step " << step;
        ++walked;
    }
    EXPECT_GE(walked, 3) << h.sceneOf(row.lesson) << " showed too few items to walk";
}

INSTANTIATE_TEST_SUITE_P(Lessons, RemoteWalksLiveItems, ::testing::ValuesIn(kLiveOfferRows),
                         rowName);

// The remote's walk goes the way the child presses: right moves the mark on
// to the right along a line of items and down to the next line only at its
// end (back to the first past the last); in a grid, down moves it down its
// column and up moves it up (round again at the column's end). Each step of
// one lap is taken from the marked item's middle as it stands on the stage.
struct WalkStep {
    std::string press;
    lk::Bounds from, to;
};

std::string walkStepText(const WalkStep& s) {
    auto at = [](const lk::Bounds& b) {
        return "(" + std::to_string(int(b.centerX())) + "," + std::to_string(int(b.centerY())) +
               ")";
    };
    return s.press + " " + at(s.from) + " -> " + at(s.to);
}

class RemoteWalksThePressedWay : public RemoteLesson {};

TEST_P(RemoteWalksThePressedWay, EachStepGoesTheWayPressed) {
    const Row& row = GetParam();
    ASSERT_NE(l, nullptr) << h.sceneOf(row.lesson);
    if (demonstration(row)) GTEST_SKIP() << "offers nothing to the remote";
    ASSERT_TRUE(h.waitReady(20000));
    PresetControls* pc = presetControls(h.app());
    for (int t = 0; t < 200 && !h.focused(); ++t) h.wait(lk::Clock::kFrameMs);
    ASSERT_NE(h.focused(), nullptr) << h.sceneOf(row.lesson) << " offers nothing";
    std::vector<WalkStep> against;
    int steps = 0;
    // One press and the step it made, when the list stood still meanwhile
    // and the press moved on through it rather than round to its start.
    auto press = [&](const std::string& b) {
        const auto list = pc->focusObjects();
        const lk::DisplayPtr a = pc->focused();
        ASSERT_TRUE(pc->controllers().pressButton(b));
        h.wait(lk::Clock::kFrameMs);
        const lk::DisplayPtr z = pc->focused();
        if (!a || !z || a == z || pc->focusObjects() != list) return;
        const auto from = std::find(list.begin(), list.end(), a);
        const auto to = std::find(list.begin(), list.end(), z);
        const bool round = b == "up" ? to > from : to < from;
        if (round) return;
        ++steps;
        const WalkStep s{b, a->contentBounds(), z->contentBounds()};
        if (againstPress(b, s.from, s.to)) against.push_back(s);
    };
    const int n = int(pc->focusObjects().size());
    for (int k = 0; k < n && !l->decided(); ++k) press("right");
    const int r = pc->numberRow();
    if (r > 1) {
        const int rows = (n + r - 1) / r;
        for (int c = 0; c < r && !l->decided(); ++c) {
            for (int k = 0; k < rows; ++k) press("down");
            for (int k = 0; k < rows; ++k) press("up");
            press("right");
        }
    }
    // One line for a table of the walks.
    std::cout << "remote walk: " << h.sceneOf(row.lesson) << " items " << n << " row " << r
              << " steps " << steps << " against " << against.size() << "\n";
    std::string text;
    for (const auto& s : against) text += "  " + walkStepText(s) + "\n";
    EXPECT_TRUE(against.empty()) << h.sceneOf(row.lesson) << ": " << against.size() << " of "
                                 << steps << " steps go against the press (" << n << " items, row "
                                 << r << ")\n"
                                 << text;
}

INSTANTIATE_TEST_SUITE_P(Lessons, RemoteWalksThePressedWay, ::testing::ValuesIn(everyRow()),
                         rowName);

}  // namespace
}  // namespace lumeko::fixtures
