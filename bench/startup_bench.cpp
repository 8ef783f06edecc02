// Start-up timing (a benchmark, not a timed test):
//  1. process start to the loading screen's first frame (target: < 150 ms);
//  2. the loading screen's first frame to the menu's first frame after its
//     fade, in real time at 30 frames a second (design: 12 steps of 50 ms,
//     100 ms, a 200 ms fade = 900 ms; target: within 100 ms of it);
//  3. the cost of one start-up on a fresh engine without a display.
// The first two are taken in fresh processes (the program runs itself with
// "--boot-once"), five times, since a single start varies by tens of
// milliseconds with the machine's load. Each run also shows what the process
// spent before main (loading shared libraries) and in making the window and
// renderer, which are the platform's and not the app's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "boot/boot.hpp"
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

// Taken as the program's globals are made, before main.
const double gMainEntered = msSinceProcessStart();

void measureRealTimeBoot() {
    const std::string docs = freshDocuments("boot");
    lk::Log::setDiagnostics(false);
    const double engineStart = msSinceProcessStart();
    lk::Engine engine({.system = {.environment = "device"},
                       .assetDir = LUMEKO_ASSET_DIR,
                       .documentsDir = docs,
                       .backend = lk::BackendMode::Headless});
    const double engineReady = msSinceProcessStart();
    const double engineReadyCpu = cpuMsSinceProcessStart();
    lumeko::App app(engine, {.seed = 1, .parts = lumeko::appParts()});
    app.start();
    const bool rendered = engine.renderFrame();
    const double firstFrame = msSinceProcessStart();
    const double firstFrameCpu = cpuMsSinceProcessStart();
    // Where start-up spends its time: each step's share.
    double prev = 0;
    std::printf(
        "startup: main entered %.0f ms after process start (shared libraries); engine (window "
        "and renderer) made in %.0f ms, ready at %.0f ms (%.0f ms CPU)\n",
        gMainEntered, engineReady - engineStart, engineReady, engineReadyCpu);
    for (std::size_t i = 0; i < app.startupLog().size(); ++i) {
        const double t = app.startupTimes()[i];
        if (t - prev >= 0.5)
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
        "%.0f ms CPU%s; the app's share (start-up and first frame) %.0f ms\n",
        firstFrame, firstFrameCpu, rendered ? "" : " [no renderer]", firstFrame - engineReady);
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
        lumeko::App app(engine, {.seed = 1, .parts = lumeko::appParts()});
        app.start();
        benchmark::DoNotOptimize(app.global().maxWin);
    }
    fs::remove_all(docs);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs this program again with "--boot-once" and reads the figure it prints
// for the loading screen's first frame.
double bootInFreshProcess() {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        char self[] = "/proc/self/exe";
        char flag[] = "--boot-once";
        char* argv[] = {self, flag, nullptr};
        ::execv(self, argv);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fputs(text.c_str(), stdout);
    const std::string key = "loading screen's first frame: ";
    const auto at = text.find(key);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size());
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--boot-once") {
        measureRealTimeBoot();
        return 0;
    }
    std::vector<double> firstFrames;
    for (int i = 0; i < 5; ++i) {
        const double ms = bootInFreshProcess();
        if (ms >= 0) firstFrames.push_back(ms);
    }
    if (!firstFrames.empty()) {
        std::sort(firstFrames.begin(), firstFrames.end());
        std::printf(
            "startup: process start to the loading screen's first frame over %zu runs: best %.0f "
            "ms, median %.0f ms (target < 150)\n",
            firstFrames.size(), firstFrames.front(), firstFrames[firstFrames.size() / 2]);
    }
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
