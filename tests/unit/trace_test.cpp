// Animated tracing: the point tables, the dot timing, the pen marker and
// removal mid-trace.
#include "framework/trace.hpp"

#include <cmath>
#include <set>

#include "func_fixture.hpp"

namespace {

using functest::FuncWorld;
using lumeko::TracePoint;

// The 36 keys, a to z and 0 to 9, are built on the first call and then shared, so callers get a
// reference that stays valid.
const std::vector<std::string>& allKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
        return k;
    }();
    return keys;
}

// A mark of 1 closes a stroke and a mark of 2 may stand only shortly after such an end. The
// drawing code adds its pauses at the 1 marks, so a misplaced one would shift every later dot.
TEST(TracePoints, EveryLetterAndDigitHasAWellFormedPath) {
    for (const std::string& key : allKeys()) {
        const auto* path = lumeko::tracePath(key);
        ASSERT_NE(path, nullptr) << key;
        EXPECT_GE(path->size(), 10u) << key;
        const auto strokes = lumeko::traceStrokes(key);
        ASSERT_FALSE(strokes.empty()) << key;
        int ends = 0;
        for (std::size_t i = 0; i < path->size(); ++i) {
            const TracePoint& p = (*path)[i];
            // Inside the 400 x 400 guide centred on (305, 235).
            EXPECT_GE(p.x, 105) << key;
            EXPECT_LE(p.x, 505) << key;
            EXPECT_GE(p.y, 35) << key;
            EXPECT_LE(p.y, 435) << key;
            // The flag and the mark say the same thing twice, so whoever edits the table has to
            // change both.
            EXPECT_EQ(p.flag, p.mark == 1) << key << " " << i;
            if (p.mark == 1) ++ends;
            if (p.mark == 2) {
                // Only on the first points of a stroke that follows an end.
                bool afterEnd = false;
                // Looks back over at most three points: for i = 10 these are 9, 8 and 7. The index
                // is compared with zero before it is lowered, so the unsigned value is never used
                // after passing below zero.
                for (std::size_t j = i; j-- > 0 && j + 4 > i;)
                    if ((*path)[j].mark == 1) afterEnd = true;
                EXPECT_TRUE(afterEnd) << key << " " << i;
            }
            // Neighbouring points of one stroke stay close (an even dotted line).
            if (i > 0 && (*path)[i - 1].mark != 1) {
                // The step from the end of one stroke to the start of the next is left out by the
                // condition above, since the pen may jump there.
                const double d = std::hypot(p.x - (*path)[i - 1].x, p.y - (*path)[i - 1].y);
                EXPECT_LE(d, 25) << key << " " << i;
                EXPECT_GE(d, 4) << key << " " << i;
            }
        }
        // The last stroke ends with the path and carries no mark, so three strokes have two marks.
        EXPECT_EQ(ends, int(strokes.size()) - 1)
            << key << ": every stroke but the last ends with 1";
        EXPECT_NE(path->back().mark, 1) << key;
    }
    // The digit 1: a short rising stroke, a down-stroke and a base line.
    EXPECT_EQ(lumeko::traceStrokes("1").size(), 3u);
    EXPECT_EQ(lumeko::tracePath("A"), nullptr);
    EXPECT_EQ(lumeko::tracePath("10"), nullptr);
}

// Builds the tracing on the fixture's own motion, global and animation, so that the fixture's
// clock, its shared timer list and its leak check cover the tracing as well.
class TraceWorld : public FuncWorld {
  protected:
    lumeko::Trace trace{motion, global, animation};
};

// Positions are read relative to gtrace, because the dots are placed in the path's own coordinates
// while the whole is shifted to be centred on the group.
TEST_F(TraceWorld, GroupShowsTheGuideWithTheHiddenMarkerOnTheFirstPoint) {
    auto g = trace.number(4, {.color = lk::Color{0, 2, 0.5, 1}, .time = 500});
    EXPECT_EQ(g->value, "4");
    EXPECT_TRUE(g->isDigit);
    EXPECT_EQ(g->bg->fileImage, "trace/number/4.png");
    EXPECT_EQ(g->point->fileImage, "trace/point.png");
    EXPECT_EQ(g->point->alpha, 0);
    EXPECT_EQ(g->gtrace->numChildren(), 0);
    EXPECT_EQ(g->color, (lk::Color{0, 1, 0.5, 1})) << "above 1 counts as 1";
    // Bottom to top: the dots, the guide, the marker.
    EXPECT_EQ(g->child(0), g->gtrace);
    EXPECT_EQ(g->child(1), g->bg);
    EXPECT_EQ(g->child(2), g->point);
    // The guide at (305, 235) of the path's space.
    EXPECT_NEAR(g->bg->x - g->gtrace->x, 305, 1e-9);
    EXPECT_NEAR(g->bg->y - g->gtrace->y, 235, 1e-9);
    // The marker's lower-left corner on the first point.
    const TracePoint& p0 = g->path().front();
    // The marker is placed by its centre and y grows downwards, so half the width is taken off to
    // reach its left edge and half the height is added to reach its lower one.
    EXPECT_NEAR(g->point->x - g->point->width() / 2 - g->gtrace->x, p0.x, 1e-9);
    EXPECT_NEAR(g->point->y + g->point->height() / 2 - g->gtrace->y, p0.y, 1e-9);
    // Centred on the group's position.
    root->insert(g);
    g->x = 400;
    g->y = 240;
    const lk::Bounds b = g->contentBounds();
    EXPECT_NEAR(b.centerX(), 400, 1e-6);
    EXPECT_NEAR(b.centerY(), 240, 1e-6);

    // A capital is turned into the small letter, which is the form the point tables are keyed by.
    auto letter = trace.alphabet("B");
    EXPECT_EQ(letter->value, "b");
    EXPECT_FALSE(letter->isDigit);
    EXPECT_EQ(letter->bg->fileImage, "trace/alphabet/b.png");
    EXPECT_EQ(letter->color, (lk::Color{1, 0, 0, 1})) << "red by default";
}

// After the marker's arrival, dot k comes at time + 50 * k plus one pause for each stroke end
// before it. For the digit 1 with time 800 the first dot comes 300 + 800 = 1100 ms after play(),
// and its two stroke ends move the last stroke back by 2 * 400 ms.
TEST_F(TraceWorld, DotsFollowTheTimingFormulaAndTheCallbackComesOnce) {
    struct Case {
        bool digit;
        std::string key;
        double time;
        double pause;
    };
    for (const Case& c : {Case{true, "1", 800, 400}, Case{false, "m", 300, 450}}) {
        auto g = c.digit ? trace.number(std::stoi(c.key), {.time = c.time})
                         : trace.alphabet(c.key, {.time = c.time});
        root->insert(g);
        const auto& path = g->path();
        const double start = clock.now();
        int called = 0;
        g->play([&] { ++called; });
        // The marker comes in (300 ms) before the running delay starts.
        const double total = 300 + c.time + 50.0 * path.size();
        std::vector<double> at;
        int seen = 0;
        double calledAt = -1;
        // The total leaves out the pauses and the marker's leaving. The extra 3000 ms have to
        // cover both, for the digit 1 that is 800 + 300 ms, and also show that no further dot or
        // second callback comes later.
        while (clock.now() - start < total + 3000) {
            frame();
            // Dots can only appear during a frame, so each new one gets the time of the frame that
            // brought it, and two in one frame get the same time.
            while (seen < g->gtrace->numChildren()) {
                at.push_back(clock.now() - start);
                ++seen;
            }
            if (called && calledAt < 0) calledAt = clock.now() - start;
        }
        ASSERT_EQ(at.size(), path.size()) << c.key;
        int marks = 0;
        for (std::size_t k = 0; k < path.size(); ++k) {
            const double want = c.time + 50.0 * double(k) + c.pause * marks;
            // Counted from the marker's arrival (300 ms, on a frame boundary).
            const double got = at[k] - 300;
            // A timer never fires early, but it waits for the next frame, so the lower limit is
            // exact and the upper one allows two frames.
            EXPECT_GE(got, want - 1e-6) << c.key << " dot " << k;
            EXPECT_LE(got, want + 2 * lk::Clock::kFrameMs) << c.key << " dot " << k;
            // Counted after the check, because the pause holds back the dots behind the stroke's
            // end and not the end point itself.
            if (path[k].mark == 1) ++marks;
        }
        // The marker leaves after the last delay and the callback follows it.
        EXPECT_EQ(called, 1) << c.key;
        // This is the marker's arrival of 300 ms, the whole running delay and the marker's leaving
        // of 300 ms. The delay counts 50 ms for every dot, so there is still a step of 50 ms after
        // the last one.
        const double end = 300 + c.time + 50.0 * path.size() + c.pause * marks + 300;
        EXPECT_GE(calledAt, end - 1e-6) << c.key;
        EXPECT_LE(calledAt, end + 3 * lk::Clock::kFrameMs) << c.key;
        EXPECT_EQ(g->point->alpha, 0);
        EXPECT_NEAR(g->runningDelay(), c.time + 50.0 * path.size() + c.pause * marks, 1e-9);
        // Every dot: the stamp at 1.4, turned by a multiple of 10 from 10 to 360.
        std::set<double> turns;
        for (const auto& d : g->gtrace->children()) {
            EXPECT_EQ(d->fileImage, "trace/trace.png");
            EXPECT_DOUBLE_EQ(d->xScale, 1.4);
            EXPECT_EQ(d->tint, (lk::Color{1, 0, 0, 1}));
            EXPECT_EQ(std::fmod(d->rotation, 10), 0);
            EXPECT_GE(d->rotation, 10);
            EXPECT_LE(d->rotation, 360);
            turns.insert(d->rotation);
        }
        // The angles must vary from dot to dot; a constant turn would pass the range checks above.
        EXPECT_GT(turns.size(), 5u);
        g->remove();
    }
    // Sweeping comes after the tracings are removed and their handles gone, so that entries left
    // in the shared timer list do not count as leaks.
    global.sweep();
    expectNoLeaks();
}

TEST_F(TraceWorld, StrokeEndsAddTheirPauseForLettersAndDigits) {
    // The same path length with and without marks: three marks cost 3 x P.
    for (bool digit : {true, false}) {
        auto g = digit ? trace.number(1) : trace.alphabet("k");
        const double P = g->strokePause();
        EXPECT_EQ(P, digit ? 400 : 450);
        int marks = 0;
        for (const auto& p : g->path()) marks += p.mark == 1;
        root->insert(g);
        g->play();
        // One frame after the marker's arrival the running delay already holds the full sum,
        // although hardly any dot is drawn yet: all delays are laid out at once.
        advance(300 + lk::Clock::kFrameMs);
        EXPECT_NEAR(g->runningDelay(), 800 + 50.0 * g->path().size() + P * marks, 1e-9);
        g->remove();
    }
    global.sweep();
}

// The running delay is not set back between plays. With time 200 and n points it stands at 200 +
// 50 * n after the first play, and the second play's first dot waits that long after the marker.
TEST_F(TraceWorld, SecondPlayGoesOnFromTheRunningDelayAndKeepsTheFirstDots) {
    auto g = trace.alphabet("l", {.time = 200});
    root->insert(g);
    int called = 0;
    g->play([&] { ++called; });
    // The last 400 ms cover the marker's leaving of 300 ms and a margin. No pause is added, so the
    // wait relies on this letter being a single stroke.
    advance(300 + 200 + 50.0 * g->path().size() + 400);
    ASSERT_EQ(called, 1);
    const int firstDots = g->gtrace->numChildren();
    EXPECT_EQ(firstDots, int(g->path().size()));
    const double delay = g->runningDelay();
    const double start = clock.now();
    g->play([&] { ++called; });
    while (g->gtrace->numChildren() == firstDots && clock.now() - start < 10000) frame();
    const double firstAt = clock.now() - start;
    EXPECT_GE(firstAt, 300 + delay - 1e-6) << "not `time` after the marker, but the running delay";
    EXPECT_LE(firstAt, 300 + delay + 3 * lk::Clock::kFrameMs);
    advance(delay + 2000);
    EXPECT_EQ(called, 2);
    // The second play adds its dots to those of the first, so the group holds each point twice.
    EXPECT_EQ(g->gtrace->numChildren(), 2 * firstDots);
    g->remove();
    g.reset();
    global.sweep();
    expectNoLeaks();
}

// The three moments fall in different phases for the default time of 800: at 100 the marker is
// still coming in, at 900 it has arrived but the first dot is due only at 1100, and at 1500 dots
// are being drawn.
TEST_F(TraceWorld, RemoveMidTraceLeavesNothingRunning) {
    for (double removeAt : {100.0, 900.0, 1500.0}) {
        auto g = trace.number(8);
        root->insert(g);
        int called = 0;
        g->play([&] { ++called; });
        advance(removeAt);
        const int dots = g->gtrace->numChildren();
        // This handle keeps the group of dots alive past remove(), so that its count can still be
        // read. It is released again before the leak check, which would otherwise find it.
        lk::GroupPtr dotsGroup = g->gtrace;
        g->remove();
        EXPECT_EQ(dotsGroup->numChildren(), dots) << "no further dot";
        EXPECT_TRUE(g->isRemoved());
        EXPECT_TRUE(g->arrtimer.empty());
        g.reset();
        // Long enough for timers that had been left running to fire, which would show as a new dot
        // or a callback.
        advance(8000);
        EXPECT_EQ(dotsGroup->numChildren(), dots) << "no further dot";
        dotsGroup.reset();
        EXPECT_EQ(called, 0) << "a removed tracing calls nobody back";
        // The writing's end still stands in the shared list, inert.
        EXPECT_EQ(global.timer.size(), removeAt >= 300 ? 1u : 0u);
        // Clears the leftover entry of a writing that had got past the marker's arrival, so that
        // the leak check finds an empty list.
        global.sweep();
        expectNoLeaks();
    }
}

// The point tables have single characters as keys, so 12 finds no path, and neither does a letter
// outside a to z. The path is then empty and not null, and play() runs through to its callback
// without drawing a dot.
TEST_F(TraceWorld, UnknownCharactersGiveASafeEmptyTracing) {
    auto g = trace.number(12);
    root->insert(g);
    EXPECT_TRUE(g->path().empty());
    int called = 0;
    g->play([&] { ++called; });
    advance(2000);
    EXPECT_EQ(called, 1) << "nothing to write, but the caller still hears the end";
    EXPECT_EQ(g->gtrace->numChildren(), 0);
    g->remove();
    auto l = trace.alphabet("ß");
    EXPECT_TRUE(l->path().empty());
}

}  // namespace
