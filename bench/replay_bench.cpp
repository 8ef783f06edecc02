// An hour of app time, update-only (no rendering), as the headless runner
// replays it: the app boots, opens the first category that has lessons and
// plays it by itself (each lesson's idle timer solves it after a while and
// turns the page). Target: under 30 s of wall time, so that long monkey and
// soak runs keep CI short.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "boot/boot.hpp"
#include "framework/app.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kHourMs = 3600.0 * 1000.0;

// Opens a lesson of the first category with lessons in this build; false
// when there is none.
bool openLesson(lk::Engine& engine, lumeko::App& app) {
    for (const auto& [category, rows] : lumeko::Ranlevel::lessonTable()) {
        lumeko::Ranlevel& r = app.ranlevel();
        r.oneasy(category);
        for (int i = 0; i < 200; ++i) {
            r.loadnextlevel();
            const std::string name = app.global().levelpath + std::to_string(r.getnextlevel());
            if (engine.scenes().isRegistered(name) && name != engine.scenes().current()) {
                app.goToScene(name);
                return true;
            }
        }
    }
    return false;
}

struct Hour {
    double wallMs = 0;
    int sceneChanges = 0;
};

Hour playAnHour() {
    const auto docs =
        fs::temp_directory_path() / ("lumeko_bench_replay_" + std::to_string(::getpid()));
    fs::remove_all(docs);
    fs::create_directories(docs);
    lk::Log::setDiagnostics(false);
    lk::Log::setSink([](const nlohmann::json&) {});
    Hour h;
    {
        lk::Engine engine({.system = {.environment = "device"},
                           .assetDir = LUMEKO_ASSET_DIR,
                           .documentsDir = docs.string(),
                           .backend = lk::BackendMode::Headless});
        lumeko::App app(engine, {.seed = 1, .parts = lumeko::appParts()});
        app.start();
        const auto start = std::chrono::steady_clock::now();
        engine.advance(3000);
        openLesson(engine, app);
        std::string scene = engine.scenes().current();
        double since = engine.clock().now();
        while (engine.clock().now() < kHourMs) {
            engine.advance(1000);
            if (engine.scenes().current() != scene) {
                scene = engine.scenes().current();
                since = engine.clock().now();
                ++h.sceneChanges;
            } else if (engine.clock().now() - since > 90000) {
                // The page would turn to a lesson this build lacks.
                openLesson(engine, app);
                since = engine.clock().now();
            }
        }
        h.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    lk::Log::setSink(nullptr);
    fs::remove_all(docs);
    return h;
}

void BM_ReplayAnHour(benchmark::State& state) {
    Hour h;
    for (auto _ : state) h = playAnHour();
    state.counters["sceneChanges"] = h.sceneChanges;
    state.counters["appTimePerWall"] = kHourMs / h.wallMs;
    std::printf(
        "replay: an hour of app time in %.1f s of wall time (target < 30 s), %d scene "
        "changes\n",
        h.wallMs / 1000, h.sceneChanges);
}
BENCHMARK(BM_ReplayAnHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
