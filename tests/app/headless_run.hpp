/*
 * Builds a shell command for the runner, waits for it to finish and parses its log into a
 * HeadlessRun, which the other helpers only read. Events keep the order of the log, and
 * longestQuiet relies on this to measure gaps. The run's files are deleted before the result is
 * returned, so a test has only the exit code and the parsed events to judge by.
 */
#pragma once
// Runs the headless runner as a child process (as a developer or CI would)
// and reads back its JSON-lines log.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumeko::testing {

struct HeadlessRun {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    // Stays null when the log holds no such event, for example after a run that died early.
    nlohmann::json end;  // the runner's "end" event

    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
};

inline HeadlessRun runHeadless(const std::string& tag, const std::string& args) {
    namespace fs = std::filesystem;
    // Tag and process id keep test processes running side by side out of each other's logs.
    const fs::path dir =
        fs::temp_directory_path() / ("lumeko-h14-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    const fs::path log = dir / "log.jsonl";
    const char* assets = std::getenv("LUMEKO_ASSET_DIR");
    // The shell splits args, so one string can carry several options.
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                            LUMEKO_BINARY_DIR + "/lumeko-headless --env device --assets '" +
                            (assets ? assets : LUMEKO_ASSET_DIR) + "' --documents '" +
                            (dir / "docs").string() + "' --log '" + log.string() + "' " + args +
                            " > /dev/null 2> '" + (dir / "stderr.txt").string() + "'";
    HeadlessRun run;
    const int status = std::system(cmd.c_str());
    // A signal maps to 128 plus its number, so signal 11 gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a line cut short by a crash comes back discarded and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        // Copied before the move below empties j.
        if (j.value("ev", "") == "end") run.end = j;
        run.events.push_back(std::move(j));
    }
    fs::remove_all(dir);
    return run;
}

// Every error and missing file of the run.
inline std::vector<std::string> faults(const HeadlessRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.of("error")) out.push_back(e.value("msg", ""));
    for (const auto& e : run.of("missing")) out.push_back("missing " + e.value("file", ""));
    return out;
}

// The longest stretch of app time without a scene change or a caption.
inline double longestQuiet(const HeadlessRun& run) {
    double last = 0, longest = 0, t = 0;
    for (const auto& e : run.events) {
        // An event without a time keeps the previous one.
        t = e.value("t", t);
        const std::string ev = e.value("ev", "");
        if (ev == "scene" || ev == "caption") {
            longest = std::max(longest, t - last);
            last = t;
        }
    }
    // Counts the tail too: a scene at 0, a caption at 400 and a last event at 1500 give 1100.
    return std::max(longest, t - last);
}

}  // namespace lumeko::testing
