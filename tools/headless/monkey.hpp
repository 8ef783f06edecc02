#pragma once
// Monkey mode: a seeded random stream of what small children do to a tablet
// or a TV remote - taps (mostly on things that take touches, so lessons are
// really played), drags, several fingers at once, fingers held down, the back
// key, remote buttons (TV), suspends and resumes - with 20 to 300 ms of app
// time between them, answering alerts on the way (never "Ok" when there is
// another button, so the exit question does not end the run).
//
// Every event is logged as a "monkey" event before it is sent, so a run can
// be replayed by eye; the same seed on the same build gives the same log.
// Soak mode plays every category by its auto-solve and logs the live counters
// after every lesson change.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"

namespace lumeko {

class App;

// What the engine and the app hold alive at one moment.
nlohmann::json liveCounters(lk::Engine& engine, App* app);

// What the runner's log shows: scene changes, captions and errors, so a run
// can tell whether the app is stuck or has failed.
struct RunWatch {
    double lastProgress = 0;  // app ms of the last scene change or caption
    double longestQuiet = 0;  // the longest stretch without one
    int errors = 0;
    int scenes = 0;
    void observe(const nlohmann::json& ev);
    void finish(double now);
};

struct MonkeyOptions {
    std::uint32_t seed = 1;
    long events = 1000;
    bool remote = false;  // the TV platform: remote buttons instead of most touches
    // Every this many events the monkey goes home the ways a child has (the
    // overlay's Home, a screen's back button, the back key, the exit
    // question's cancel) and fails the run when the main menu is not reached
    // within kHomeWithinMs of app time. 0: never.
    long homeEvery = 1000;
};

inline constexpr double kHomeWithinMs = 5000;

class Monkey {
  public:
    Monkey(lk::Engine& engine, App* app, MonkeyOptions options, RunWatch& watch);
    // Sends the events; false when the app asked to quit on the way or the
    // main menu could not be reached (see failure()).
    bool run();
    long sent() const { return sent_; }
    // Why the run failed ("" when it did not).
    const std::string& failure() const { return failure_; }

  private:
    void one();
    void pause();
    bool pickTarget(double& x, double& y);
    void randomPoint(double& x, double& y);
    void answerAlert();
    // Goes home the ways a child has; false when the menu is not reached in time.
    bool goHome();
    void oneWayHome();
    bool tapPicture(const std::string& pattern);
    int roll(int lo, int hi);
    double rollReal(double lo, double hi);

    lk::Engine& engine_;
    App* app_;
    MonkeyOptions options_;
    RunWatch& watch_;
    std::mt19937 rng_;
    long sent_ = 0;
    std::string failure_;
};

// Soak: the app's categories, one after the other, each lesson won by its
// auto-solve, for `turns` page turns in all. Logs a "soak" event with the live
// counters after every lesson change. False when the app got stuck (no lesson
// change within two minutes) or asked to quit.
bool runSoak(lk::Engine& engine, App& app, int turns, RunWatch& watch);

}  // namespace lumeko
