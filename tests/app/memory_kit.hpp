#pragma once
// The memory lessons' tests: the category harness set to "memory", and the
// few steps their tests share.
#include <string>

#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"

namespace lumeko::fixtures {

class MemoryHarness : public CategoryHarness {
  public:
    explicit MemoryHarness(const std::string& platform = "linux", std::uint32_t seed = 7,
                           lk::BackendMode backend = lk::BackendMode::None,
                           const std::string& model = "Linux")
        : CategoryHarness("memory", platform, seed, backend, model) {}

    // A scene of the category opened by its name (also one no row lists).
    template <class L>
    L* openScene(int number) {
        const std::string name = sceneOf(number);
        app().ranlevel().oneasy("memory");  // the page turn draws from the category
        screens().engine().scenes().goTo(name);
        screens().waitScene(name, 3000);
        return dynamic_cast<L*>(screens().engine().scenes().currentScene());
    }
    // Opens a lesson as the chooser would where a row lists it.
    template <class L>
    L* enter(int number) {
        for (const auto& row : Ranlevel::lessonTable().at("memory"))
            if (row.lesson == number) return open<L>(number);
        return openScene<L>(number);
    }
    // Waits until input is free again, or the game is decided (the lesson
    // is still on screen then: the page turns seconds later).
    void settle(const Lesson& l, double maxMs = 20000) {
        const double end = now() + maxMs;
        while (now() < end && (g().isTouch || control().isTouch) && !l.decided())
            wait(lk::Clock::kFrameMs);
    }
    void replay() {
        control().pressReplay();
        wait(100);
    }
    void back() {
        auto& in = screens().engine().input();
        in.key("escape", "down");
        in.key("escape", "up");
        wait(100);
    }
    // How many sounds of a channel end with `file` (from event `from` on).
    int heardOn(int ch, const std::string& part) const {
        int n = 0;
        for (const auto& f : soundsOn(ch))
            if (f.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace lumeko::fixtures
