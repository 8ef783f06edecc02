// Every built lesson whose wrong answer locks input until the mascot's
// try-again voice ends: the idle timers run on through that reaction, and the
// talk of an encouragement that falls inside it must not keep the child
// locked out. Each lesson is played by taps on what it offers until a tap
// brings the try-again; the talk then comes, as the idle timers call it.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "fixtures/category_harness.hpp"
#include "framework/lesson_registry.hpp"
#include "platform/input/input.hpp"

namespace lumeko::fixtures {
namespace {

// What a tap there would reach in the lesson: visible, on the stage, with a listener.
void touchables(const lk::Input& input, const lk::DisplayObject& obj,
                std::vector<lk::Bounds>& out) {
    if (!obj.isVisible) return;
    if (input.hasTouchListener(obj) && obj.takesTouches()) {
        const lk::Bounds b = obj.contentBounds();
        const double cx = b.centerX(), cy = b.centerY();
        if (cx > 0 && cx < 800 && cy > 0 && cy < 480 && b.width() * b.height() < 0.5 * 800 * 480)
            out.push_back(b);
    }
    if (auto* g = dynamic_cast<const lk::Group*>(&obj))
        for (const auto& c : g->children()) touchables(input, *c, out);
}

struct Outcome {
    bool tryAgain = false;  // a tap brought the try-again
    bool freed = false;     // and input was free once its voice had ended
    std::string note;
};

// Taps what the lesson offers until one brings the try-again (or the game is
// decided, or the taps run out).
Outcome playWrong(CategoryHarness& h, Lesson& l, std::mt19937& rng) {
    Outcome out;
    const std::string scene = h.scene();
    for (int tap = 0; tap < 40; ++tap) {
        if (!h.waitReady(10000) || h.scene() != scene || l.decided()) return out;
        std::vector<lk::Bounds> items;
        touchables(h.app().engine().input(), l.group(), items);
        if (items.empty()) return out;
        const lk::Bounds b =
            items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
        const int before = h.mascotWrong();
        h.tap(b.centerX(), b.centerY());
        // The try-again voice starts 200 ms after the tap.
        for (int f = 0; f < 15 && h.mascotWrong() == before; ++f) h.wait(lk::Clock::kFrameMs);
        if (h.mascotWrong() == before) continue;
        out.tryAgain = true;
        h.control().runtalk({.time = 0.0, .ran = 1});  // the encouragement's talk
        h.wait(2500);                                  // every try-again voice has ended
        out.freed = h.scene() != scene || l.decided() || (!h.g().isTouch && !h.control().isTouch);
        if (!out.freed) out.note = "input still locked after the try-again";
        return out;
    }
    return out;
}

// Categories whose lessons bring the try-again from a tap (the others are
// answered by drags, or have no wrong answer).
TEST(WrongAnswerSweep, TheTryAgainAlwaysGivesTheLessonBack) {
    const LessonRegistry built = lessons::allTables();
    std::mt19937 rng(19);
    std::vector<std::string> proved, locked;
    for (const auto& [category, rows] : Ranlevel::lessonTable()) {
        for (const auto& row : rows) {
            const std::string name = "script." + category + ".learn" + std::to_string(row.lesson);
            if (!built.has(name)) continue;
            // A lesson won by a lucky tap is opened again, up to four times.
            for (int attempt = 0; attempt < 4; ++attempt) {
                CategoryHarness h(category, "linux", 7 + std::uint32_t(attempt));
                auto* l = h.open<Lesson>(row.lesson);
                if (!l) break;
                const Outcome o = playWrong(h, *l, rng);
                if (!o.tryAgain) continue;
                proved.push_back(name);
                if (!o.freed) locked.push_back(name + ": " + o.note);
                break;
            }
        }
    }
    EXPECT_EQ(locked, std::vector<std::string>{});
    // Most lessons with a wrong answer by tap are reached.
    EXPECT_GE(proved.size(), 20u);
    std::cout << proved.size() << " lessons answered wrongly:";
    for (const auto& p : proved) std::cout << " " << p;
    std::cout << "\n";
}

}  // namespace
}  // namespace lumeko::fixtures
