#pragma once
// Reads the JSON-lines log of a headless run (the runner's, the soak's, a
// test harness's captured events) and names what a child would hear wrong
// over whole plays:
//   cut       a voice stopped or replaced before kCutShare of its length,
//             with no newer touch or press of the child since it began and no
//             new question or scene at that moment to explain it;
//   overlap   two voices on different channels heard at once for more than
//             kOverlapMs;
//   crossing  a voice begun before a scene change still heard kCrossMs after it;
//   silence   more than kSilenceMs in a lesson without any sound (looped music
//             aside) while the lesson waits for the child.
// Voices are every sound but the effects (clicks, pops, chimes, notes, the
// music and the reward's loop) and looped sounds.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumeko::soundcheck {

constexpr double kCutShare = 0.6;
constexpr double kOverlapMs = 150;
constexpr double kCrossMs = 100;
constexpr double kSilenceMs = 15000;
// How long before a sound a logged press may come and still be what cut it.
constexpr double kPressLagMs = 50;

struct Play {
    int ch = 0;
    std::string file;
    double start = 0;
    double end = -1;  // when it stopped or ended; -1: still playing at the log's end
    double ms = -1;   // the length of one play (-1: the log does not say)
    int loops = 0;
    bool completed = false;
    bool voice = false;
    std::string scene;  // the scene current when it began
};

struct Finding {
    std::string kind;  // "cut", "overlap", "crossing", "silence"
    double t = 0;
    std::string scene;
    std::string what;  // a line for a person: files, channels, times
};

struct Report {
    std::vector<Play> plays;
    std::vector<Finding> findings;
    int count(const std::string& kind) const;
};

// Whether a sound file is an effect rather than a voice.
bool isEffect(const std::string& file);

Report check(const std::vector<nlohmann::json>& events);
// Reads a JSON-lines file; lines that are not JSON objects are skipped.
std::vector<nlohmann::json> readLog(const std::string& path);

}  // namespace lumeko::soundcheck
