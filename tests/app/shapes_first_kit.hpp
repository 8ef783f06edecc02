#pragma once
// Boots the whole app (real shapes-and-colours lessons, fixture lessons under
// the category's other scene names so a page turn has somewhere to go) and
// records every log event, for the tests of the shapes-and-colours lessons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/ranlevel.hpp"
#include "lessons/shapes_colors/table.hpp"
#include "platform/engine.hpp"
#include "platform/input/controller.hpp"

namespace lumeko::fixtures {

class ShapesKit {
  public:
    explicit ShapesKit(std::string platform = "linux", std::uint32_t seed = 7,
                       lk::BackendMode backend = lk::BackendMode::None)
        : h({.platform = std::move(platform), .seed = seed, .lessons = false, .backend = backend}) {
        LessonRegistry r;
        r.add(fixtureTable("shapes_colors"));
        r.add(lessons::shapes_colors::table());
        r.registerInto(h.app(), h.engine().scenes());
        lk::Log::setSink([this](const nlohmann::json& e) { events.push_back(e); });
    }

    ScreensHarness h;
    std::vector<nlohmann::json> events;

    Global& g() { return h.app().global(); }
    Control& control() { return h.app().control(); }

    static std::string sceneOf(int n) { return "script.shapes_colors.learn" + std::to_string(n); }

    // Enters lesson n as the category chooser does (empty parameters).
    template <class L>
    L* enter(int n) {
        // Chosen as if the chooser had drawn it, so the page turn after it
        // goes to another lesson.
        EXPECT_TRUE(h.app().ranlevel().enter("shapes_colors", n)) << n;
        entered_ = sceneOf(n);
        h.app().goToScene(sceneOf(n));
        EXPECT_TRUE(h.waitScene(sceneOf(n), 3000)) << h.scene();
        return h.current<L>();
    }

    std::vector<std::string> all(const std::string& ev, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.value("ev", "") == ev) out.push_back(e.value(field, std::string()));
        return out;
    }
    std::string lastCaption() const {
        auto c = all("caption", "text");
        return c.empty() ? "" : c.back();
    }
    // Sounds played (file names), optionally on one channel, since index `from`.
    std::vector<std::string> sounds(int ch = -1, std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.value("ev", "") != "sound") continue;
            if (ch >= 0 && e.value("ch", 0) != ch) continue;
            out.push_back(e.value("file", ""));
        }
        return out;
    }
    static bool anyEnds(const std::vector<std::string>& files, const std::string& tail) {
        for (const auto& f : files)
            if (f.size() >= tail.size() &&
                f.compare(f.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    std::size_t mark() const { return events.size(); }

    // No missing asset, no error, and every played sound is in the pack,
    // until a page turn left the lesson (what the next one does is not its
    // business).
    void expectClean() const {
        const std::size_t end = std::min(leftAt_, events.size());
        for (std::size_t i = 0; i < end; ++i) {
            const auto& e = events[i];
            const std::string ev = e.value("ev", "");
            EXPECT_NE(ev, "missing") << e.dump();
            EXPECT_NE(ev, "error") << e.dump();
            if (ev == "sound") {
                const std::string f = e.value("file", "");
                EXPECT_TRUE(
                    std::filesystem::exists(std::filesystem::path(LessonHarness::assetDir()) / f))
                    << "not in the asset pack: " << f;
            }
        }
    }

    void tapOn(const lk::DisplayObject& obj) { h.tapOn(obj); }
    void wait(double ms) { h.wait(ms); }

    // The overlay's Replay button.
    void replay() {
        h.tapOn(*control().sh->obj);
        wait(1000);
        h.tapOn(*control().replay->obj);
    }

    // Waits (up to maxMs) for the scene to leave `from`; true when it did.
    bool waitLeave(const std::string& from, double maxMs) {
        const double end = h.engine().clock().now() + maxMs;
        while (h.engine().clock().now() < end) {
            const std::size_t before = events.size();
            wait(lk::Clock::kFrameMs);
            if (h.scene() != from) {
                leftAt_ = before;
                return true;
            }
        }
        return false;
    }

    // The remote's keys.
    void button(const std::string& name) {
        ASSERT_TRUE(presetControls(h.app())->controllers().pressButton(name)) << name;
        wait(100);
    }
    PresetControls& pc() { return *presetControls(h.app()); }
    // Presses select on the focused item until `done` holds or the list is gone.
    template <class F>
    void pressUntil(F done, int maxPresses = 40, double gapMs = 1500) {
        for (int i = 0; i < maxPresses && !done(); ++i) {
            if (!pc().hasList() || !pc().focused()) {
                wait(gapMs);
                continue;
            }
            button("select");
            wait(gapMs);
        }
    }

    std::string entered_;
    std::size_t leftAt_ = std::size_t(-1);  // events before the page turn's scene change

    static std::string shotsDir() { return fixtures::shotsDir("shapes"); }
};

}  // namespace lumeko::fixtures
