#include "monkey.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/movieludra.hpp"
#include "framework/ranlevel.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

constexpr double kStageW = 800, kStageH = 480;
// A lesson change (or at least a caption) comes well within this much app
// time, whatever a child does; longer means the app is stuck.
constexpr double kStuckMs = 120000;

const char* const kRemoteButtons[] = {"up", "down", "left", "right", "select", "menu", "playpause"};

// Things a touch there would reach: visible, on the stage, with a listener.
void touchables(const lk::Input& input, const lk::DisplayObject& obj,
                std::vector<lk::Bounds>& out) {
    if (!obj.isVisible) return;
    if (input.hasTouchListener(obj) && obj.takesTouches()) {
        lk::Bounds b = obj.contentBounds();
        b.xMin = std::max(b.xMin, 0.0);
        b.yMin = std::max(b.yMin, 0.0);
        b.xMax = std::min(b.xMax, kStageW);
        b.yMax = std::min(b.yMax, kStageH);
        if (b.xMax > b.xMin && b.yMax > b.yMin) out.push_back(b);
    }
    if (auto* g = dynamic_cast<const lk::Group*>(&obj)) {
        for (const auto& c : g->children()) touchables(input, *c, out);
    }
}

double round1(double v) {
    return std::round(v * 10) / 10;
}

}  // namespace

namespace {

// Movie clips decode a frame when it first shows, so the live objects and
// textures grow while the mascot plays runs it has not played before; the
// counters decode every clip frame first, so only what lessons leave shows.
void decodeEveryClipFrame(const lk::Group& root) {
    for (const auto& child : root.children()) {
        if (auto* clip = dynamic_cast<MovieClip*>(child.get())) {
            for (int n = 1; n <= clip->frameCount(); ++n) clip->frameImage(n);
        } else if (auto* group = dynamic_cast<const lk::Group*>(child.get())) {
            decodeEveryClipFrame(*group);
        }
    }
}

}  // namespace

nlohmann::json liveCounters(lk::Engine& engine, App* app) {
    decodeEveryClipFrame(engine.stage().root());
    const lk::EngineCounts c = engine.counts();
    nlohmann::json j = {{"displayObjects", lk::DisplayObject::liveCount()},
                        {"textures", lk::Texture::liveCount()},
                        {"timers", c.motion.timers},
                        {"tweens", c.motion.tweens},
                        {"frameListeners", c.motion.frameListeners},
                        {"touchListeners", c.input.touchListeners},
                        {"keyListeners", c.input.keyListeners},
                        {"sounds", lk::Sound::liveCount()},
                        {"scenes", c.scenes}};
    j["channels"] = app ? app->audio().playingChannels() : 0;
    return j;
}

void RunWatch::observe(const nlohmann::json& ev) {
    const std::string kind = ev.value("ev", "");
    const double t = ev.value("t", 0.0);
    if (kind == "scene" || kind == "caption") {
        longestQuiet = std::max(longestQuiet, t - lastProgress);
        lastProgress = t;
        if (kind == "scene") ++scenes;
    } else if (kind == "error") {
        ++errors;
    }
}

void RunWatch::finish(double now) {
    longestQuiet = std::max(longestQuiet, now - lastProgress);
}

Monkey::Monkey(lk::Engine& engine, App* app, MonkeyOptions options, RunWatch& watch)
    : engine_(engine), app_(app), options_(options), watch_(watch), rng_(options.seed) {}

int Monkey::roll(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

double Monkey::rollReal(double lo, double hi) {
    // Whole tenths, so the log reads the same on every machine.
    return round1(std::uniform_real_distribution<double>(lo, hi)(rng_));
}

void Monkey::pause() {
    engine_.advance(roll(20, 300));
}

void Monkey::randomPoint(double& x, double& y) {
    x = rollReal(0, kStageW);
    y = rollReal(0, kStageH);
}

bool Monkey::pickTarget(double& x, double& y) {
    std::vector<lk::Bounds> all;
    touchables(engine_.input(), engine_.stage().root(), all);
    // The stage-wide backgrounds take touches too; prefer what is smaller.
    std::vector<lk::Bounds> items;
    for (const auto& b : all)
        if (b.width() * b.height() < 0.5 * kStageW * kStageH) items.push_back(b);
    if (items.empty()) return false;
    const lk::Bounds& b = items[std::size_t(roll(0, int(items.size()) - 1))];
    // Near the middle, where a child aims.
    x = round1(b.centerX() + rollReal(-0.3, 0.3) * b.width());
    y = round1(b.centerY() + rollReal(-0.3, 0.3) * b.height());
    return true;
}

void Monkey::answerAlert() {
    auto buttons = engine_.system().alertButtons();
    std::vector<std::string> choices;
    for (const auto& b : buttons)
        if (b != "Ok") choices.push_back(b);
    if (choices.empty()) choices = buttons;
    if (choices.empty()) return;
    const std::string pick = choices[std::size_t(roll(0, int(choices.size()) - 1))];
    lk::Log::event("monkey", {{"n", sent_}, {"do", "alert"}, {"button", pick}});
    engine_.system().answerAlert(pick);
    engine_.step(1);
}

void Monkey::one() {
    auto& in = engine_.input();
    auto log = [&](nlohmann::json f) {
        f["n"] = sent_;
        lk::Log::event("monkey", std::move(f));
    };
    // While an alert is open it takes every touch: a tap could land on its
    // "Ok", so the monkey answers it instead.
    if (engine_.system().hasAlert()) {
        answerAlert();
        return;
    }
    int r = roll(0, 99);
    lk::Controllers* pads = options_.remote ? lk::Controllers::attachedTo(engine_) : nullptr;
    if (pads && r < 30) {
        const char* b = kRemoteButtons[roll(0, int(std::size(kRemoteButtons)) - 1)];
        log({{"do", "button"}, {"name", b}});
        pads->pressButton(b);
        engine_.step(1);
        return;
    }
    if (pads) r = roll(0, 99);
    double x, y;
    if (r < 55) {
        // A tap, mostly on something that takes it.
        if (r < 45 && pickTarget(x, y)) {
        } else {
            randomPoint(x, y);
        }
        log({{"do", "tap"}, {"x", x}, {"y", y}});
        in.touch(lk::TouchPhase::Began, x, y, 0);
        engine_.step(1);
        in.touch(lk::TouchPhase::Ended, x, y, 0);
        engine_.step(1);
    } else if (r < 75) {
        // A drag from something, to anywhere (pieces to their slots, scrolls).
        if (!pickTarget(x, y)) randomPoint(x, y);
        double x2, y2;
        randomPoint(x2, y2);
        const int frames = roll(2, 20);
        log({{"do", "drag"}, {"x", x}, {"y", y}, {"x2", x2}, {"y2", y2}, {"frames", frames}});
        in.touch(lk::TouchPhase::Began, x, y, 0);
        for (int i = 1; i <= frames; ++i) {
            engine_.step(1);
            const double k = double(i) / frames;
            in.touch(lk::TouchPhase::Moved, x + (x2 - x) * k, y + (y2 - y) * k, 0);
        }
        engine_.step(1);
        in.touch(lk::TouchPhase::Ended, x2, y2, 0);
        engine_.step(1);
    } else if (r < 85) {
        // Two to four fingers, down one after the other, moved a little, let
        // go in another order (one of them sometimes cancelled).
        const int n = roll(2, 4);
        std::vector<std::pair<double, double>> at(static_cast<std::size_t>(n));
        for (auto& p : at)
            if (roll(0, 1) == 0 || !pickTarget(p.first, p.second)) randomPoint(p.first, p.second);
        log({{"do", "fingers"}, {"count", n}, {"x", at[0].first}, {"y", at[0].second}});
        for (int i = 0; i < n; ++i) {
            in.touch(lk::TouchPhase::Began, at[std::size_t(i)].first, at[std::size_t(i)].second,
                     i + 1);
            if (roll(0, 1)) engine_.step(1);
        }
        for (int i = 0; i < n; ++i) {
            auto& p = at[std::size_t(i)];
            p.first = std::clamp(p.first + rollReal(-40, 40), 0.0, kStageW);
            p.second = std::clamp(p.second + rollReal(-40, 40), 0.0, kStageH);
            in.touch(lk::TouchPhase::Moved, p.first, p.second, i + 1);
        }
        engine_.step(1);
        const bool cancel = roll(0, 4) == 0;
        for (int i = n - 1; i >= 0; --i) {
            const auto& p = at[std::size_t(i)];
            in.touch(cancel && i == 0 ? lk::TouchPhase::Cancelled : lk::TouchPhase::Ended, p.first,
                     p.second, i + 1);
            if (roll(0, 1)) engine_.step(1);
        }
        engine_.step(1);
    } else if (r < 91) {
        // A finger held down on something.
        if (!pickTarget(x, y)) randomPoint(x, y);
        const int ms = roll(300, 3000);
        log({{"do", "hold"}, {"x", x}, {"y", y}, {"ms", ms}});
        in.touch(lk::TouchPhase::Began, x, y, 0);
        engine_.advance(ms);
        in.touch(lk::TouchPhase::Ended, x, y, 0);
        engine_.step(1);
    } else if (r < 97) {
        const std::string key = engine_.system().backKeyName();
        log({{"do", "key"}, {"name", key}});
        in.key(key, "down");
        engine_.step(1);
        in.key(key, "up");
        engine_.step(1);
    } else {
        const int ms = roll(20, 3000);
        log({{"do", "suspend"}, {"ms", ms}});
        engine_.system().suspend();
        engine_.step(1);
        engine_.advance(ms);
        engine_.system().resume();
        engine_.step(1);
    }
}

namespace {

constexpr const char* kHome = "script.menu";

// The topmost visible picture that takes touches and whose file name holds
// `pattern`, when its centre lies on the stage.
const lk::DisplayObject* findPicture(const lk::DisplayObject& obj, const std::string& pattern,
                                     const lk::DisplayObject* found = nullptr) {
    if (!obj.isVisible) return found;
    if (!obj.fileImage.empty() && obj.fileImage.find(pattern) != std::string::npos &&
        obj.takesTouches()) {
        const lk::Bounds b = obj.contentBounds();
        if (b.centerX() >= 0 && b.centerX() <= kStageW && b.centerY() >= 0 &&
            b.centerY() <= kStageH)
            found = &obj;
    }
    if (auto* g = dynamic_cast<const lk::Group*>(&obj))
        for (const auto& c : g->children()) found = findPicture(*c, pattern, found);
    return found;
}

}  // namespace

bool Monkey::tapPicture(const std::string& pattern) {
    const lk::DisplayObject* obj = findPicture(engine_.stage().root(), pattern);
    if (!obj) return false;
    const lk::Bounds b = obj->contentBounds();
    const double x = round1(b.centerX()), y = round1(b.centerY());
    lk::Log::event("monkey",
                   {{"n", sent_}, {"do", "homeTap"}, {"file", obj->fileImage}, {"x", x}, {"y", y}});
    auto& in = engine_.input();
    in.touch(lk::TouchPhase::Began, x, y, 0);
    engine_.step(1);
    in.touch(lk::TouchPhase::Ended, x, y, 0);
    engine_.step(1);
    return true;
}

void Monkey::oneWayHome() {
    auto& sys = engine_.system();
    if (sys.hasAlert()) {
        // The exit question: its cancel button keeps the app open.
        for (const auto& b : sys.alertButtons()) {
            if (b == "Ok") continue;
            lk::Log::event("monkey", {{"n", sent_}, {"do", "homeAlert"}, {"button", b}});
            sys.answerAlert(b);
            engine_.step(1);
            return;
        }
    }
    // A screen's back button: the settings screen, the album, the more-apps
    // screen and the parental gate ("bt_back"), the chooser's arrow.
    if (tapPicture("bt_back") || tapPicture("select_grade/bt_next")) return;
    // In a lesson: the overlay's Home (open the column first), or the back key.
    if (app_ && app_->hasControl() && app_->control().group->isVisible && roll(0, 1) == 0) {
        Control& c = app_->control();
        if (c.columnOpen() && tapPicture("control/btn_home")) return;
        if (!c.columnOpen() && tapPicture("control/btn_sh")) return;
    }
    const std::string key = sys.backKeyName();
    lk::Log::event("monkey", {{"n", sent_}, {"do", "homeKey"}, {"name", key}});
    engine_.input().key(key, "down");
    engine_.step(1);
    engine_.input().key(key, "up");
    engine_.step(1);
}

bool Monkey::goHome() {
    const double start = engine_.clock().now();
    const double deadline = start + kHomeWithinMs;
    lk::Log::event("monkey", {{"n", sent_}, {"do", "home"}, {"scene", engine_.scenes().current()}});
    while (!engine_.quitRequested()) {
        const bool home = engine_.scenes().current() == kHome &&
                          !engine_.scenes().isTransitioning() && !engine_.system().hasAlert();
        if (home) {
            lk::Log::event("home", {{"n", sent_}, {"ms", engine_.clock().now() - start}});
            return true;
        }
        if (engine_.clock().now() >= deadline) break;
        oneWayHome();
        // A child waits a moment to see what the press did.
        engine_.advance(roll(400, 900));
    }
    std::string state = "on " + engine_.scenes().current();
    if (app_) {
        state += std::string(", input ") + (app_->global().isTouch ? "locked" : "free");
        if (app_->hasControl())
            state += std::string(", overlay ") + (app_->control().isTouch ? "locked" : "free");
    }
    failure_ = "event " + std::to_string(sent_) + ": the main menu was not reached within " +
               std::to_string(int(kHomeWithinMs)) + " ms (" + state + ")";
    lk::Log::error("monkey: " + failure_);
    return false;
}

bool Monkey::run() {
    for (sent_ = 0; sent_ < options_.events; ++sent_) {
        if (engine_.quitRequested()) return false;
        one();
        pause();
        if (options_.homeEvery > 0 && (sent_ + 1) % options_.homeEvery == 0 && !goHome())
            return false;
    }
    return !engine_.quitRequested();
}

namespace {

// The lesson on screen once it takes input, within maxMs of app time.
Lesson* waitLessonReady(lk::Engine& engine, App& app, double maxMs) {
    const double end = engine.clock().now() + maxMs;
    while (engine.clock().now() < end && !engine.quitRequested()) {
        auto* l = dynamic_cast<Lesson*>(engine.scenes().currentScene());
        if (l && !app.global().isTouch && !app.control().isTouch) return l;
        engine.step(1);
    }
    return nullptr;
}

bool waitSceneChange(lk::Engine& engine, const std::string& from, double maxMs) {
    const double end = engine.clock().now() + maxMs;
    while (engine.clock().now() < end && !engine.quitRequested()) {
        engine.step(1);
        if (engine.scenes().current() != from) return true;
    }
    return false;
}

// Wins the lesson on screen by its auto-solve (the idle timer's, without its
// wait) and waits for its page turn; false when it has none or got stuck.
bool solveAndTurn(lk::Engine& engine, App& app, nlohmann::json ev, std::set<std::string>& seen) {
    auto& scenes = engine.scenes();
    Global& g = app.global();
    // Settle: the question ends, the old scene's removal is due.
    engine.advance(2000);
    ev["scene"] = scenes.current();
    ev["counters"] = liveCounters(engine, &app);
    lk::Log::event("soak", ev);
    seen.insert(scenes.current());
    if (!g.effwin) {
        lk::Log::error("soak: " + scenes.current() + " has no auto-solve");
        return false;
    }
    g.auto_ = true;
    auto solve = g.effwin;
    solve();
    const std::string from = scenes.current();
    if (!waitSceneChange(engine, from, kStuckMs)) {
        lk::Log::error("soak: " + from + " did not turn its page within two minutes");
        return false;
    }
    return true;
}

// Plays `count` lessons of a category by their auto-solve, from its first
// lesson as the chooser draws it; false when the app got stuck or quit.
bool soakCategory(lk::Engine& engine, App& app, const std::string& category, int count, int turns,
                  int& done, std::set<std::string>& seen) {
    auto& scenes = engine.scenes();
    Global& g = app.global();
    app.ranlevel().oneasy(category);
    app.ranlevel().loadnextlevel();
    app.goToScene(g.levelpath + std::to_string(app.ranlevel().getnextlevel()));
    for (int k = 0; k < count && done < turns; ++k) {
        if (!waitLessonReady(engine, app, kStuckMs)) {
            lk::Log::error("soak: no lesson ready within two minutes on " + scenes.current());
            return false;
        }
        if (!solveAndTurn(engine, app, {{"turn", done}, {"category", category}}, seen))
            return false;
        ++done;
    }
    return true;
}

bool waitScene(lk::Engine& engine, const std::string& name, double maxMs) {
    const double end = engine.clock().now() + maxMs;
    while (engine.scenes().current() != name) {
        if (engine.clock().now() >= end || engine.quitRequested()) return false;
        engine.step(1);
    }
    return true;
}

void backToMenu(lk::Engine& engine) {
    engine.input().key(engine.system().backKeyName(), "down");
    engine.input().key(engine.system().backKeyName(), "up");
    engine.advance(2000);
}

}  // namespace

bool runSoak(lk::Engine& engine, App& app, int turns, RunWatch& watch) {
    (void)watch;
    auto& scenes = engine.scenes();
    // The lessons in this build, by category, in table order.
    std::map<std::string, std::vector<std::string>> built;
    int lessons = 0;
    for (const auto& [category, rows] : Ranlevel::lessonTable()) {
        for (const auto& row : rows) {
            const std::string name = "script." + category + ".learn" + std::to_string(row.lesson);
            if (!scenes.isRegistered(name)) continue;
            built[category].push_back(name);
            ++lessons;
        }
    }
    if (built.empty()) {
        lk::Log::error("soak: no category has lessons in this build");
        return false;
    }
    if (!app.contentLoaded()) {
        lk::Log::error("soak: the content tables were not loaded; no lesson can be played");
        return false;
    }
    // The loading screen opens the menu.
    engine.advance(3000);
    // Two passes over the categories, each ending at the menu: what the app
    // keeps for good after a first visit (the menu as it stands after a
    // return, the overlay's reactions) is in both, so the second pass must
    // leave no more behind than the first. Each category takes its share of
    // the turns by the size of its table, so that a run of two turns a
    // lesson gives every category a page turn per lesson in each pass.
    const int passes = 2;
    int done = 0;
    std::set<std::string> seen;
    for (int pass = 0; pass < passes && done < turns; ++pass) {
        for (const auto& [category, names] : built) {
            if (done >= turns) break;
            const int share = std::max(1, int(std::ceil(double(turns) * double(names.size()) /
                                                        double(passes * lessons))));
            if (!soakCategory(engine, app, category, share, turns, done, seen)) return false;
            // Back to the menu, as a child leaves a category for another.
            backToMenu(engine);
        }
        lk::Log::event("soak", {{"turn", done},
                                {"pass", pass},
                                {"scene", scenes.current()},
                                {"counters", liveCounters(engine, &app)}});
    }
    // A run of at least a turn a lesson plays every lesson: the page turns
    // draw at random, so the lessons they did not reach are opened as the
    // chooser would open them and won the same way.
    if (turns < lessons) return !engine.quitRequested();
    for (const auto& [category, names] : built) {
        for (const auto& name : names) {
            if (seen.count(name)) continue;
            // Entered as the runner's goto enters it: the chooser then knows
            // which lesson is on screen, so its page turn draws another.
            app.ranlevel().enter(category, std::stoi(name.substr(name.rfind("learn") + 5)));
            app.goToScene(name);
            if (!waitScene(engine, name, kStuckMs)) {
                lk::Log::error("soak: " + name + " did not open within two minutes");
                return false;
            }
            nlohmann::json ev = {{"category", category}, {"opened", true}};
            if (!waitLessonReady(engine, app, kStuckMs)) {
                lk::Log::error("soak: no lesson ready within two minutes on " + scenes.current());
                return false;
            }
            if (scenes.current() != name) {
                // A lesson that plays itself and turns its own page.
                ev["scene"] = name;
                lk::Log::event("soak", ev);
                seen.insert(name);
            } else if (!solveAndTurn(engine, app, ev, seen)) {
                return false;
            }
            backToMenu(engine);
        }
    }
    return !engine.quitRequested();
}

}  // namespace lumeko
