// Start-up timing (a benchmark, not a timed test):
//  1. process start to the loading screen's first frame (target: < 150 ms);
//  2. the loading screen's first frame to the menu's first frame after its
//     fade, in real time at 30 frames a second (design: 12 steps of 50 ms,
//     100 ms, a 200 ms fade = 900 ms; target: within 100 ms of it);
//  3. the cost of one start-up on a fresh engine without a display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "framework/app.hpp"
#include "framework/loading.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;

// Milliseconds since this process started, from the kernel's record of it.
double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // Field 22 (starttime, in clock ticks after boot) follows the command
    // name, which is in parentheses and may hold spaces.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double startS = std::stod(field) / double(::sysconf(_SC_CLK_TCK));
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + now.tv_nsec / 1e9 - startS) * 1000.0;
}

// CPU time this process has used so far (all threads, the loader's included).
// On a busy machine the wall figures above also hold time spent waiting for a
// core; this one does not.
double cpuMsSinceProcessStart() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double(t.tv_sec) + t.tv_nsec / 1e9) * 1000.0;
}

std::string freshDocuments(const char* tag) {
    auto dir = fs::temp_directory_path() /
               (std::string("lumeko_bench_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void measureRealTimeBoot() {
    const std::string docs = freshDocuments("boot");
    lk::Log::setDiagnostics(false);
    lk::Engine engine({.system = {.environment = "device"},
                       .assetDir = LUMEKO_ASSET_DIR,
                       .documentsDir = docs,
                       .backend = lk::BackendMode::Headless});
    const double engineReady = msSinceProcessStart();
    const double engineReadyCpu = cpuMsSinceProcessStart();
    lumeko::App app(engine, {.seed = 1});
    app.start();
    const bool rendered = engine.renderFrame();
    const double firstFrame = msSinceProcessStart();
    const double firstFrameCpu = cpuMsSinceProcessStart();
    // Where start-up spends its time: each step's share.
    double prev = 0;
    std::printf("startup: engine (and renderer) ready %.0f ms after process start (%.0f ms CPU)\n",
                engineReady, engineReadyCpu);
    for (std::size_t i = 0; i < app.startupLog().size(); ++i) {
        const double t = app.startupTimes()[i];
        if (t - prev >= 2)
            std::printf("startup:   %-24s %6.1f ms\n", app.startupLog()[i].c_str(), t - prev);
        prev = t;
    }
    using Clock = std::chrono::steady_clock;
    const auto loadingShown = Clock::now();

    double menuMs = -1;
    const auto frame = std::chrono::microseconds(1000000 / 30);
    auto next = Clock::now();
    for (int i = 0; i < 120 && menuMs < 0; ++i) {
        next += frame;
        std::this_thread::sleep_until(next);
        engine.step();
        engine.renderFrame();
        if (engine.scenes().current() == lumeko::kMenuScene && !engine.scenes().isTransitioning())
            menuMs = std::chrono::duration<double, std::milli>(Clock::now() - loadingShown).count();
    }
    std::printf(
        "startup: process start to the loading screen's first frame: %.0f ms (target < 150), "
        "%.0f ms CPU%s\n",
        firstFrame, firstFrameCpu, rendered ? "" : " [no renderer]");
    std::printf(
        "startup: loading screen to the menu's first frame after its fade: %.0f ms "
        "(design 900, target within 100)\n",
        menuMs);
    fs::remove_all(docs);
}

void BM_StartUp(benchmark::State& state) {
    const std::string docs = freshDocuments("bm");
    lk::Log::setDiagnostics(false);
    for (auto _ : state) {
        lk::Engine engine({.system = {.environment = "device"},
                           .assetDir = LUMEKO_ASSET_DIR,
                           .documentsDir = docs});
        lumeko::App app(engine, {.seed = 1});
        app.start();
        benchmark::DoNotOptimize(app.global().maxWin);
    }
    fs::remove_all(docs);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    measureRealTimeBoot();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
