/*
 * Plays the app frame by frame, going round menu, chooser and lessons until a deadline set at
 * construction. Each visit to a category opens its lessons in turn and calls the win handler held
 * in the shared Global to get the page turned. All time passes through frame(); its false travels
 * up through dwell, waitFor and playCategory and ends run(). A wait that times out returns the
 * same false, so a stuck screen ends the tour as well.
 */
#include "tour.hpp"

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/loading.hpp"
#include "framework/ranlevel.hpp"
#include "platform/system/log.hpp"
#include "runner.hpp"
#include "screens/screens.hpp"

namespace lumeko {

namespace {

constexpr int kLessonsPerCategory = 3;

class Tour {
  public:
    Tour(lk::Engine& engine, App& app, Runner& runner, double durationMs, double shotEveryMs)
        : engine_(engine),
          app_(app),
          runner_(runner),
          end_(engine.clock().now() + durationMs),
          shotEvery_(shotEveryMs) {}

    void run() {
        const auto categories = categoriesWithLessons();
        if (!waitFor([&] { return onScreen(kMenuScene); }, 5000)) return;
        if (!dwell(2000)) return;
        // The loop further down takes i modulo the number of categories, so an empty list has to
        // be turned away here. The menu then simply runs on until frame() reports the end.
        if (categories.empty() || !app_.contentLoaded()) {
            lk::Log::info("autoplay: no lesson can be played; staying on the menu");
            while (frame()) {
            }
            return;
        }
        for (std::size_t i = 0;; i = (i + 1) % categories.size()) {
            if (!playCategory(categories[i])) return;
        }
    }

  private:
    // False once the tour's time is up (or the app quit).
    bool frame() { return runner_.autoplayFrame(end_, shotEvery_); }
    // The tolerance lets a clock that rounding left just short of end_ count as finished, so a
    // normal end is not logged as an error.
    bool timeUp() const { return engine_.clock().now() + 1e-6 >= end_ || engine_.quitRequested(); }
    bool dwell(double ms) {
        const double until = engine_.clock().now() + ms;
        while (engine_.clock().now() < until) {
            if (!frame()) return false;
        }
        return true;
    }
    // done is tested before the clock, so a condition already met costs no frame. False means
    // either a timeout or the end of the tour; timeUp() tells the two apart.
    bool waitFor(const std::function<bool()>& done, double maxMs) {
        const double until = engine_.clock().now() + maxMs;
        while (!done()) {
            if (engine_.clock().now() >= until || !frame()) return false;
        }
        return true;
    }
    bool onScreen(const std::string& scene) {
        return engine_.scenes().current() == scene && !engine_.scenes().isTransitioning();
    }

    std::vector<std::string> categoriesWithLessons() const {
        std::vector<std::string> out;
        for (const auto& [category, rows] : Ranlevel::lessonTable()) {
            for (const auto& row : rows) {
                // One registered lesson is enough, and the break keeps a category from being
                // listed once for each of its lessons.
                if (engine_.scenes().isRegistered("script." + category + ".learn" +
                                                  std::to_string(row.lesson))) {
                    out.push_back(category);
                    break;
                }
            }
        }
        return out;
    }

    // The chooser, then a few lessons of the category in the order the page
    // turns bring them, then home.
    bool playCategory(const std::string& category) {
        lk::Log::event("autoplay", {{"category", category}});
        app_.goToScene(kSelectGradeScene);
        if (!waitFor([&] { return onScreen(kSelectGradeScene); }, 3000) || !dwell(1500))
            return false;
        Global& g = app_.global();
        // What a tap on the category's tile does.
        app_.ranlevel().oneasy(category);
        app_.ranlevel().loadnextlevel();
        app_.goToScene(g.levelpath + std::to_string(app_.ranlevel().getnextlevel()));
        for (int k = 0; k < kLessonsPerCategory; ++k) {
            if (!waitFor([&] { return readyLesson() != nullptr; }, 20000)) {
                if (!timeUp())
                    lk::Log::error("autoplay: no lesson ready on " + engine_.scenes().current());
                return false;
            }
            // The question is asked and the child looks a while.
            if (!dwell(3000)) return false;
            if (!g.effwin) break;
            // Taken before solving, because the wait below recognises a page turn only by the
            // scene name differing from this one.
            const std::string from = engine_.scenes().current();
            g.auto_ = true;
            // The local copy is what runs, so it does not matter if g.effwin is reassigned during
            // the call.
            auto solve = g.effwin;
            solve();
            if (!waitFor([&] { return engine_.scenes().current() != from; }, 60000)) {
                if (!timeUp()) lk::Log::error("autoplay: " + from + " did not turn its page");
                return false;
            }
        }
        // Home with the back key, as a child leaves a lesson.
        const std::string back = engine_.system().backKeyName();
        engine_.input().key(back, "down");
        engine_.input().key(back, "up");
        return waitFor([&] { return onScreen(kMenuScene); }, 5000) && dwell(1500);
    }

    // Null while the current scene is not a Lesson, and also while either isTouch flag is set, so
    // polling this waits out pages between lessons.
    Lesson* readyLesson() {
        auto* l = dynamic_cast<Lesson*>(engine_.scenes().currentScene());
        if (l && !app_.global().isTouch && !app_.control().isTouch) return l;
        return nullptr;
    }

    lk::Engine& engine_;
    App& app_;
    Runner& runner_;
    // An absolute time on the engine clock, not a length.
    double end_;
    double shotEvery_;
};

}  // namespace

void runTour(lk::Engine& engine, App& app, Runner& runner, double durationMs, double shotEveryMs) {
    Tour(engine, app, runner, durationMs, shotEveryMs).run();
}

}  // namespace lumeko
