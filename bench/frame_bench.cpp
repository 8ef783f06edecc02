// The whole app in a real window (run it under a virtual X server:
// bench/run.sh starts one): whole-process CPU per frame on the menu and in
// the costliest lessons, the longest update at a scene change, and the
// resident memory after a long run of lessons with rendering.
//
// "Whole-process CPU" is getrusage(RUSAGE_SELF): our thread and the GL
// driver's rasteriser threads. Frames run back to back (no 30 fps sleep),
// which changes nothing of the work a frame takes; "% of a core" is that
// work at 30 frames a second.
//
//   bench_frame_bench                         menu, the five lessons, 15 minutes of lessons,
//                                             then every lesson entered once
//   bench_frame_bench --soak-ms 60000         a shorter memory run
//   bench_frame_bench --lessons , --soak-ms 0 every lesson entered once alone
//   bench_frame_bench --lessons , --soak-ms 0 --every-shown 400
//                                             ... and every scene change it made
//   bench_frame_bench --scan                  every lesson briefly, costliest first
//   bench_frame_bench --lessons script.letters.learn26,script.numbers.learn3
//   bench_frame_bench --lessons , --soak-ms 0 --no-every --menu-frames 3000
//                                             the idle menu alone (profiling)
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boot/boot.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/loading.hpp"
#include "framework/ranlevel.hpp"
#include "platform/backend/backend.hpp"
#include "platform/display/texture.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace {

// The costliest lessons measured on this machine (bench_frame_bench --scan):
// the three with masks (the holes of the whack lessons, the silhouettes),
// then the busiest of the rest.
const std::vector<std::string> kCostliest = {
    "script.letters.learn26", "script.numbers.learn27",      "script.verbs_nouns.learn48",
    "script.puzzles.learn1",  "script.shapes_colors.learn1",
};

// More than the frames after a scene change at which the engine gives freed
// memory back.
constexpr int kSettleFrames = 60;

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The main thread's own CPU: a slow update that spent little of it waited.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in MiB ("VmRSS", "RssAnon").
double statusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream ss(line.substr(field.size() + 1));
            double kb = 0;
            ss >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

std::string categoryOf(const std::string& scene) {
    // "script.<category>.learnN"
    const auto a = scene.find('.'), b = scene.rfind('.');
    return (a == std::string::npos || b <= a) ? "" : scene.substr(a + 1, b - a - 1);
}

class Bench {
  public:
    Bench(lk::Engine& engine, lumeko::App& app) : engine_(engine), app_(app) {}

    // One frame as the window's loop runs it; returns the update's wall time.
    double frame() {
        const double t0 = wallMs(), c0 = threadCpuMs(), p0 = cpuMs();
        engine_.step(1);
        const double update = wallMs() - t0, updateCpu = threadCpuMs() - c0,
                     updateProcess = cpuMs() - p0;
        engine_.drawFrame();
        const double whole = wallMs() - t0;
        changed_ += engine_.backend()->stats().lastChangedFraction;
        if (engine_.scenes().current() != lastScene_ || engine_.scenes().isTransitioning()) {
            lastScene_ = engine_.scenes().current();
            sceneChangeFrames_ = 3;
        }
        // The frame that starts a change and the few after it (the new scene's
        // create, its first steps) count as the scene change.
        if (changing_ || sceneChangeFrames_ > 0) {
            if (update > longestChange_) longestAt_ = engine_.scenes().current();
            longestChange_ = std::max(longestChange_, update);
            if (update > worst_.wall)
                worst_ = {engine_.scenes().current(), update, updateCpu, updateProcess};
            longestChangeFrame_ = std::max(longestChangeFrame_, whole);
            changeCpu_ += updateCpu;
            if (sceneChangeFrames_ > 0) --sceneChangeFrames_;
        }
        return update;
    }
    void frames(int n) {
        for (int i = 0; i < n && !engine_.quitRequested(); ++i) frame();
    }
    // n frames that still count as the scene change before them.
    void changesFor(int n) {
        changing_ = true;
        frames(n);
        changing_ = false;
    }

    // CPU ms per frame over n frames; what the renderer did in them goes to `drawn`.
    double measure(int n) {
        const lk::RenderStats s0 = engine_.backend()->stats();
        const double c0 = cpuMs();
        changed_ = 0;
        frames(n);
        const double ms = (cpuMs() - c0) / n;
        const lk::RenderStats s1 = engine_.backend()->stats();
        char b[160];
        std::snprintf(b, sizeof b,
                      "%ld unchanged, %ld changed areas only, %ld whole (%ld straight to the "
                      "window), %.1f %% of the stage redrawn a frame",
                      s1.unchanged - s0.unchanged, s1.partial - s0.partial, s1.full - s0.full,
                      s1.direct - s0.direct, changed_ * 100 / n);
        drawn = b;
        return ms;
    }
    std::string drawn;

    bool onScreen(const std::string& scene) {
        return engine_.scenes().current() == scene && !engine_.scenes().isTransitioning();
    }
    bool waitFor(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // The lesson on screen once it has started and takes taps; a lesson the
    // child only watches keeps both locks set until its page turns, so it
    // counts as ready once it is on screen.
    lumeko::Lesson* readyLesson() {
        auto* l = dynamic_cast<lumeko::Lesson*>(engine_.scenes().currentScene());
        if (!l || !l->onScreen()) return nullptr;
        if (l->watchOnly() || (!app_.global().isTouch && !app_.control().isTouch)) return l;
        return nullptr;
    }

    // Runs fn inside the next frame's update, as a tap or a key handled there
    // would: what it builds is then part of that update.
    void inNextUpdate(std::function<void()> fn) { engine_.motion().after(0, std::move(fn)); }

    // Goes to a lesson as the chooser does; false when it never got ready.
    bool enter(const std::string& scene) {
        changing_ = true;
        inNextUpdate([this, scene] {
            app_.ranlevel().oneasy(categoryOf(scene));
            app_.goToScene(scene);
        });
        const bool ok = waitFor([&] { return onScreen(scene) && readyLesson(); }, 600);
        changing_ = false;
        return ok;
    }
    // Wins the lesson by its auto-solve and waits for the page to turn.
    bool solve() {
        auto& g = app_.global();
        if (!g.effwin) return false;
        const std::string from = engine_.scenes().current();
        g.auto_ = true;
        auto win = g.effwin;
        win();
        return waitFor([&] { return engine_.scenes().current() != from; }, 1800);
    }
    bool home() {
        changing_ = true;
        inNextUpdate([this] {
            const std::string back = engine_.system().backKeyName();
            engine_.input().key(back, "down");
            engine_.input().key(back, "up");
        });
        const bool ok = waitFor([&] { return onScreen(lumeko::kMenuScene); }, 300);
        changing_ = false;
        return ok;
    }

    double longestChange() const { return longestChange_; }
    // With the drawing: what waits for pictures still being decoded.
    double longestChangeFrame() const { return longestChangeFrame_; }
    // The scene current after the longest update.
    const std::string& longestAt() const { return longestAt_; }
    void resetLongestChange() { longestChange_ = longestChangeFrame_ = 0; }

    // The longest update of the scene changes since the last take, with the
    // main thread's CPU in it, and the whole process's (the workers' too).
    struct Change {
        std::string into;
        double wall = 0, cpu = 0, process = 0;
    };
    Change takeWorst() { return std::exchange(worst_, {}); }
    // The main thread's CPU in every update counted as a scene change since the last take.
    double takeChangeCpu() { return std::exchange(changeCpu_, 0); }

  private:
    lk::Engine& engine_;
    lumeko::App& app_;
    std::string lastScene_;
    int sceneChangeFrames_ = 0;
    bool changing_ = false;
    double longestChange_ = 0, longestChangeFrame_ = 0;
    std::string longestAt_;
    Change worst_;
    double changeCpu_ = 0;
    double changed_ = 0;
};

std::vector<std::string> allLessons(lk::Engine& engine) {
    std::vector<std::string> out;
    for (const auto& [category, rows] : lumeko::Ranlevel::lessonTable()) {
        for (const auto& row : rows) {
            const std::string name = "script." + category + ".learn" + std::to_string(row.lesson);
            if (engine.scenes().isRegistered(name) &&
                std::find(out.begin(), out.end(), name) == out.end()) {
                out.push_back(name);
            }
        }
    }
    return out;
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string item; std::getline(ss, item, ',');) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// Every lesson entered once from the menu, in the table's order, and left
// again: the soak's run of lessons reaches only a third of them. Each entry
// counts up to the engine's tidy after the scene settled; its way home is a
// change of its own. The worst few are printed with the main thread's CPU in
// that update, which tells work from waiting, and the whole process's, which
// holds what the workers did meanwhile.
void everyLesson(Bench& b, const std::vector<std::string>& all, std::size_t shown) {
    constexpr int kAfterArrival = 60;  // past the tidy a scene change schedules
    std::vector<Bench::Change> changes;
    const double w0 = wallMs();
    b.takeWorst();
    for (const auto& scene : all) {
        const bool ok = b.enter(scene);
        b.changesFor(kAfterArrival);
        auto in = b.takeWorst();
        in.into = scene;
        changes.push_back(in);
        if (!ok) std::printf("%s: never got ready\n", scene.c_str());
        b.home();
        b.changesFor(kAfterArrival);
        auto out = b.takeWorst();
        out.into = "menu from " + scene;
        changes.push_back(out);
    }
    std::sort(changes.begin(), changes.end(),
              [](const auto& x, const auto& y) { return x.wall > y.wall; });
    std::printf("every lesson entered once (%zu, %.0f s): the longest updates at a scene change\n",
                all.size(), (wallMs() - w0) / 1000);
    for (std::size_t i = 0; i < std::min(shown, changes.size()); ++i) {
        std::printf("  %5.1f ms (%4.1f ms CPU of the main thread, %4.1f of the process)  %s\n",
                    changes[i].wall, changes[i].cpu, changes[i].process, changes[i].into.c_str());
    }
}

// Lessons one after another, each won by its auto-solve after a while,
// every frame drawn, until soakMs of app time have passed: the memory run.
void soak(lk::Engine& engine, Bench& b, const std::vector<std::string>& all, double soakMs) {
    const double start = engine.clock().now();
    // Both ends are read on the menu once it has settled: the engine gives
    // back what a scene change freed a moment after it, so a reading taken
    // just after arriving holds the last lesson's leftovers or not by chance.
    b.frames(kSettleFrames);
    b.takeWorst();
    const double rss0 = statusMiB("VmRSS");
    double peak = rss0;
    const double w0 = wallMs();
    std::size_t k = 0;
    while (engine.clock().now() - start < soakMs && !all.empty() && !engine.quitRequested()) {
        const std::string scene = all[k++ % all.size()];
        if (b.enter(scene)) {
            b.frames(90);
            b.solve();
        }
        b.home();
        peak = std::max(peak, statusMiB("VmRSS"));
    }
    b.frames(kSettleFrames);
    const double rss1 = statusMiB("VmRSS");
    std::printf(
        "lessons for %.0f min of app time (%zu entered, %.0f s): RSS %.1f -> %.1f MiB "
        "(growth %.1f, peak %.1f), anonymous %.1f MiB\n",
        (engine.clock().now() - start) / 60000, k, (wallMs() - w0) / 1000, rss0, rss1, rss1 - rss0,
        peak, statusMiB("RssAnon"));
    std::printf(
        "longest update at a scene change (all): %.1f ms (into %s); frame with its drawing %.1f "
        "ms\n",
        b.longestChange(), b.longestAt().c_str(), b.longestChangeFrame());
    const auto worst = b.takeWorst();
    std::printf("  longest in these lessons: %.1f ms (%.1f ms CPU of the main thread) into %s\n",
                worst.wall, worst.cpu, worst.into.c_str());
}

std::string pct(double msPerFrame) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f %%", msPerFrame * 30 / 10);  // 30 frames in 1000 ms
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    double soakMs = 15 * 60 * 1000;
    bool scan = false, everyPass = true;
    int menuFrames = 300;
    std::size_t everyShown = 8;
    std::vector<std::string> lessons = kCostliest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--soak-ms" && i + 1 < argc) {
            soakMs = std::atof(argv[++i]);
        } else if (a == "--menu-frames" && i + 1 < argc) {
            menuFrames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--every-shown" && i + 1 < argc) {
            everyShown = std::size_t(std::max(1, std::atoi(argv[++i])));
        } else if (a == "--no-every") {
            everyPass = false;
        } else if (a == "--scan") {
            scan = true;
        } else if (a == "--lessons" && i + 1 < argc) {
            lessons = split(argv[++i]);
        } else {
            std::cerr << "usage: bench_frame_bench [--scan] [--lessons a,b] [--soak-ms MS] "
                         "[--menu-frames N] [--no-every] [--every-shown N]\n";
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::cout
            << "bench_frame_bench: no X display (bench/run.sh starts a virtual one); skipped\n";
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    lk::Log::setSink([](const nlohmann::json&) {});

    lk::EngineOptions eo;
    eo.backend = lk::BackendMode::Window;
    eo.assetDir = LUMEKO_ASSET_DIR;
    lk::Engine engine(eo);
    if (!engine.backend() || engine.backend()->isHeadless()) {
        std::cout << "bench_frame_bench: no window could be opened; skipped\n";
        return 0;
    }
    auto booted = lumeko::bootApp(engine, {.seed = 1});
    auto* app = static_cast<lumeko::App*>(booted.get());  // the boot's object is the App
    Bench b(engine, *app);
    std::printf("renderer: %s, %dx%d window, %s\n", engine.backend()->rendererName().c_str(),
                engine.backend()->outputWidth(), engine.backend()->outputHeight(),
                engine.backend()->keepsWindowPixels()
                    ? "keeps its pixels (only changed parts are drawn and shown)"
                    : "swaps whole frames (changed parts are drawn on a kept canvas)");

    if (!b.waitFor([&] { return b.onScreen(lumeko::kMenuScene); }, 900)) {
        std::printf("the menu never came\n");
        return 1;
    }
    b.frames(kSettleFrames);
    std::printf("after start: RSS %.1f MiB, anonymous %.1f MiB\n", statusMiB("VmRSS"),
                statusMiB("RssAnon"));
    std::printf("  held by nobody: %d pictures (%.1f MiB), sounds %.1f MiB; %d atlas pages\n",
                lk::TextureCache::idleCount(), lk::TextureCache::idleBytes() / 1048576.0,
                app->audio().cachedBytes() / 1048576.0, engine.backend()->stats().atlasPages);
    const double menu = b.measure(menuFrames);
    std::printf("menu idle: %.2f ms CPU a frame (%s of a core at 30 fps)\n  %s\n", menu,
                pct(menu).c_str(), b.drawn.c_str());

    if (scan) lessons = allLessons(engine);
    struct Row {
        std::string scene;
        double ms;
    };
    std::vector<Row> rows;
    b.resetLongestChange();
    for (const auto& scene : lessons) {
        b.takeWorst();
        b.takeChangeCpu();
        if (!b.enter(scene)) {
            std::printf("%s: never got ready\n", scene.c_str());
            b.home();
            continue;
        }
        b.frames(scan ? 15 : 30);
        const auto entry = b.takeWorst();
        const double entryCpu = b.takeChangeCpu();
        const double ms = b.measure(scan ? 60 : 240);
        rows.push_back({scene, ms});
        if (!scan) {
            std::printf("%s: %.2f ms CPU a frame\n  %s\n", scene.c_str(), ms, b.drawn.c_str());
            std::printf(
                "  entering: longest update %.1f ms (%.1f ms CPU of the main thread), %.1f ms "
                "main-thread CPU in all its updates; RSS in the lesson %.1f MiB\n",
                entry.wall, entry.cpu, entryCpu, statusMiB("VmRSS"));
            b.solve();  // the page turn is a scene change too
        }
        b.home();
    }
    if (scan) {
        std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.ms > y.ms; });
        for (const auto& r : rows) std::printf("%-34s %.2f ms\n", r.scene.c_str(), r.ms);
    }
    std::printf(
        "longest update at a scene change: %.1f ms (into %s); frame with its drawing %.1f ms\n",
        b.longestChange(), b.longestAt().c_str(), b.longestChangeFrame());
    if (scan) return 0;

    const auto all = allLessons(engine);
    if (soakMs > 0) soak(engine, b, all, soakMs);
    if (everyPass) everyLesson(b, all, everyShown);
    booted.reset();
    return 0;
}
