#pragma once
// The real shapes-and-colours lessons on the headless app and the virtual
// clock: enter one by its scene name, tap what it shows, press the remote,
// and keep every log event (captions, sounds, missing files, errors).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "framework/control.hpp"
#include "framework/lesson.hpp"
#include "framework/ranlevel.hpp"
#include "platform/input/controller.hpp"

namespace lumeko::fixtures {

class ShapesHarness {
  public:
    explicit ShapesHarness(const std::string& platform = "linux", std::uint32_t seed = 7,
                           lk::BackendMode backend = lk::BackendMode::None,
                           const std::string& model = "Linux")
        : h_({.platform = platform,
              .model = model,
              .seed = seed,
              .lessons = false,
              .backend = backend}) {
        lk::Log::setSink([this](const nlohmann::json& e) { events.push_back(e); });
        // Lessons of the category that are not built yet: the fixture family
        // stands in, so a page turn always lands on a lesson.
        const LessonRegistry built = LessonRegistry::builtIn();
        LessonTable standIns{.category = "shapes_colors", .lessons = {}};
        for (const auto& row : Ranlevel::lessonTable().at("shapes_colors"))
            if (!built.has("script.shapes_colors.learn" + std::to_string(row.lesson)))
                standIns.lessons.push_back({row.lesson, family<FixtureLesson>()});
        LessonRegistry extra;
        extra.add(standIns);
        extra.registerInto(app(), h_.engine().scenes());
    }
    ~ShapesHarness() { lk::Log::setSink(nullptr); }

    ScreensHarness& screens() { return h_; }
    App& app() { return h_.app(); }
    Global& g() { return h_.g(); }
    Control& control() { return h_.app().control(); }
    const std::string& scene() { return h_.scene(); }
    void wait(double ms) { h_.wait(ms); }
    double now() { return h_.engine().clock().now(); }

    // Opens a lesson of the category by its number, as the chooser would.
    template <class L>
    L* open(int number) {
        // Drawn as the chooser would draw it, so the page turn avoids it next.
        Ranlevel& r = app().ranlevel();
        r.oneasy("shapes_colors");
        for (int i = 0; i < 500 && r.getcurlevel() != number; ++i) r.loadnextlevel();
        const std::string name = "script.shapes_colors.learn" + std::to_string(number);
        h_.engine().scenes().goTo(name);
        h_.waitScene(name, 3000);
        return dynamic_cast<L*>(h_.engine().scenes().currentScene());
    }
    // Waits until the lesson takes taps (input and overlay free).
    bool waitReady(double maxMs = 8000) {
        const double end = now() + maxMs;
        while (now() < end) {
            if (!g().isTouch && !control().isTouch) return true;
            wait(lk::Clock::kFrameMs);
        }
        return false;
    }
    bool waitLeft(const std::string& from, double maxMs = 30000) {
        const double end = now() + maxMs;
        while (now() < end) {
            wait(lk::Clock::kFrameMs);
            if (scene() != from) return true;
        }
        return false;
    }
    void tapOn(const lk::DisplayObject& obj) { h_.tapOn(obj); }
    void tap(double x, double y) { h_.tap(x, y); }
    void button(const std::string& name) {
        ASSERT_TRUE(app().presetControls()->controllers().pressButton(name)) << name;
        wait(100);
    }
    lk::DisplayObject* focused() { return app().presetControls()->focused().get(); }

    std::vector<nlohmann::json> events;
    int count(const std::string& ev) const {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const nlohmann::json& e) { return e.value("ev", "") == ev; }));
    }
    std::vector<std::string> soundsOn(int ch) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.value("ev", "") == "sound" && e.value("ch", 0) == ch)
                out.push_back(e.value("file", ""));
        return out;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.value("ev", "") == "caption") out.push_back(e.value("text", ""));
        return out;
    }
    bool heard(const std::string& part) const {
        return std::any_of(events.begin(), events.end(), [&](const nlohmann::json& e) {
            return e.value("ev", "") == "sound" &&
                   e.value("file", "").find(part) != std::string::npos;
        });
    }
    // Every problem event, for a message.
    std::string problems() const {
        std::string out;
        for (const auto& e : events) {
            const std::string ev = e.value("ev", "");
            if (ev == "missing" || ev == "error") out += e.dump() + "\n";
        }
        return out;
    }
    int mascotRight() const { return countHeard("tumbi/true/"); }
    int mascotWrong() const { return countHeard("tumbi/false/"); }
    int countHeard(const std::string& part) const {
        return int(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
            return e.value("ev", "") == "sound" &&
                   e.value("file", "").find(part) != std::string::npos;
        }));
    }

  private:
    ScreensHarness h_;
};

// What every lesson of the share must show after its win: it turned the page
// without a missing file or an error.
inline void expectCleanWin(ShapesHarness& h, const std::string& from) {
    EXPECT_TRUE(h.waitLeft(from)) << "no page turn from " << from;
    EXPECT_EQ(h.problems(), "");
}

}  // namespace lumeko::fixtures

namespace lumeko::fixtures {

// The question bar showed `caption` and its voice played on channel 1; the
// entry of `ask` reads `stored` again once the lesson has gone.
inline void expectQuestion(ShapesHarness& h, const std::string& caption, const std::string& voice) {
    const auto caps = h.captions();
    ASSERT_FALSE(caps.empty());
    EXPECT_EQ(caps.back(), caption);
    const auto ch1 = h.soundsOn(1);
    EXPECT_TRUE(std::any_of(ch1.begin(), ch1.end(), [&](const std::string& f) {
        return f.find("title/" + voice) != std::string::npos;
    })) << voice;
}

inline const QuestionEntry& askEntry(ShapesHarness& h, int number) {
    return h.g().question("shapes_colors", "learn" + std::to_string(number));
}

// Idle until the overlay's idle timer has run the auto-solve and the page turned.
inline void expectAutoSolveWin(ShapesHarness& h, const std::string& from) {
    const int wins = h.g().countWin;
    EXPECT_TRUE(h.waitLeft(from, 60000)) << from;
    EXPECT_EQ(h.g().countWin, wins) << "an auto-solved lesson counts no win";
    EXPECT_EQ(h.problems(), "");
}

}  // namespace lumeko::fixtures

namespace lumeko::fixtures {

// The sounds a lesson holds under keys of the shared table, to check after it
// has gone that none of them is left there (the next lesson may hold a sound
// of its own under the same key).
using HeldSounds = std::vector<std::pair<std::string, const lk::Sound*>>;

inline HeldSounds holdKeys(ShapesHarness& h, const std::vector<std::string>& keys) {
    HeldSounds out;
    for (const auto& k : keys) out.push_back({k, h.g().audio.get(k).get()});
    return out;
}

inline void expectReleased(ShapesHarness& h, const HeldSounds& held) {
    for (const auto& [key, sound] : held) {
        EXPECT_NE(sound, nullptr) << key << " was not held";
        EXPECT_NE(h.g().audio.get(key).get(), sound) << key << " outlived its lesson";
    }
}

}  // namespace lumeko::fixtures
