// lumeko-headless: boots the app on the virtual clock, runs a script (or plays
// by itself with --autoplay), writes screenshots and a JSON-lines log. Exits
// 0, 1 when an expectation or a command failed, 2 on bad options.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "boot/boot.hpp"
#include "framework/app.hpp"
#include "gallery.hpp"
#include "monkey.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"
#include "runner.hpp"
#include "tour.hpp"

namespace {

// Printed to standard output for --help and to standard error after a bad command line. The
// defaults named here are plain text; those of --seed, --duration and --shot-every repeat the
// initial values in main and have to be changed together with them.
const char* kUsage = R"(usage: lumeko-headless [options]
  --platform NAME   linux (default), tvos, ios, android, WinPhone
  --env NAME        simulator (default) or device
  --model NAME      device model (default Linux; "iPad" picks tablet layouts)
  --screen WxH      the screen's size in pixels (default 800x480); the stage is
                    stretched to it, so 1024x768 shows a tablet and 1040x480 a phone
  --seed N          seed of the app's random generator (default 1)
  --documents DIR   documents folder (default: a temporary folder, removed at the end)
  --assets DIR      asset folder (default: the generated pack beside the binary)
  --script FILE     script to run, "-" for standard input
  --log FILE        JSON-lines event log ("-" for standard output)
  --shots DIR       where shot and dump write (default: the current folder)
  --autoplay        the app plays by itself; with --shots, a screenshot every few seconds
  --duration MS     autoplay length without a script (default 60000)
  --shot-every MS   autoplay screenshot period with --shots (default 5000)
  --monkey SEED N   N random child-like events from seed SEED (after the script, if any)
  --soak TURNS      every category won by its auto-solve for TURNS page turns in all,
                    the live counters logged after every lesson change; with at least
                    a turn a lesson, also every lesson the page turns did not reach
  --gallery         shots of every effect and builder of func and trace into --shots
)";

// Reads the link that Linux keeps to the running binary, so the result does not depend on the
// current folder: a binary at /opt/app/lumeko-headless gives /opt/app. If the link cannot be read,
// the current folder is used.
std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

}  // namespace

// Parses the options, opens the log and the script, then runs either the gallery or the booted
// app. Anything wrong with the options or those files returns 2 before an engine is made; failures
// during the run are added up and become 1 at the end.
int main(int argc, char** argv) {
    lk::EngineOptions eo;
    eo.backend = lk::BackendMode::Headless;
    std::string script, logPath, shots;
    bool autoplay = false;
    bool gallery = false;
    unsigned seed = 1;
    double duration = 60000, shotEvery = 5000;
    // -1 means that no monkey was asked for. number() refuses negative values, so any seed from
    // the command line, 0 included, turns it on.
    double monkeySeed = -1, monkeyEvents = 0, soakTurns = 0;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so an option with two values, such as
        // --monkey, simply reads twice. The argument is taken as it stands, even with a leading
        // dash, which lets "-" name a standard stream.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&](double& out) {
            std::string v = value();
            char* end = nullptr;
            out = std::strtod(v.c_str(), &end);
            // The whole text must be a number: "12ms" stops at the m and is refused. The test is
            // written as !(out >= 0) because strtod accepts "nan", which a plain out < 0 would let
            // through.
            if (v.empty() || *end != '\0' || !(out >= 0)) {
                std::cerr << a << ": not a number: " << v << "\n";
                std::exit(2);
            }
        };
        if (a == "--platform") {
            eo.system.platform = value();
        } else if (a == "--env") {
            eo.system.environment = value();
        } else if (a == "--model") {
            eo.system.model = value();
        } else if (a == "--screen") {
            const std::string v = value();
            int w = 0, h = 0;
            char extra = 0;
            // The extra %c catches trailing text: "800x480" converts two fields and passes,
            // "800x480px" converts three and is refused, and "800" converts only one.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 80 || h < 48 ||
                w > 8192 || h > 8192) {
                std::cerr << "--screen: not a size WxH: " << v << "\n";
                return 2;
            }
            eo.windowWidth = w;
            eo.windowHeight = h;
        } else if (a == "--seed") {
            double s;
            number(s);
            // A fraction is cut off, so 2.7 seeds with 2.
            seed = unsigned(s);
        } else if (a == "--documents") {
            eo.documentsDir = value();
        } else if (a == "--assets") {
            eo.assetDir = value();
        } else if (a == "--script") {
            script = value();
        } else if (a == "--log") {
            logPath = value();
        } else if (a == "--shots") {
            shots = value();
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--gallery") {
            gallery = true;
        } else if (a == "--duration") {
            number(duration);
        } else if (a == "--shot-every") {
            number(shotEvery);
        } else if (a == "--monkey") {
            number(monkeySeed);
            number(monkeyEvents);
        } else if (a == "--soak") {
            number(soakTurns);
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    const bool monkey = monkeySeed >= 0;
    // There must be something to do; --monkey and --soak count as well as the three named in the
    // message.
    if (script.empty() && !autoplay && !gallery && !monkey && soakTurns <= 0) {
        std::cerr << "give --script FILE, --autoplay or --gallery\n" << kUsage;
        return 2;
    }
    if (eo.assetDir.empty()) eo.assetDir = exeDir() + "/assets";
    // Without --documents the engine uses a temporary folder of its own: a
    // script never touches the user's real save files.
    // Sounds decode and keep their lengths, and none is heard.
    eo.audio = lk::AudioOutput::Silent;

    std::ofstream logFile;
    if (!logPath.empty() && logPath != "-") {
        // An existing log is emptied, so the file holds one run only.
        logFile.open(logPath, std::ios::trunc);
        if (!logFile) {
            std::cerr << "cannot write the log " << logPath << "\n";
            return 2;
        }
    }
    // Null when no log was asked for; the sink below checks for that.
    std::ostream* logOut = logPath == "-" ? &std::cout : (logFile.is_open() ? &logFile : nullptr);
    lumeko::RunWatch watch;
    // The monkey and the soak need the sink even without a log, because the watch learns of
    // scenes, captions and errors only from the events passing through it.
    if (logOut || monkey || soakTurns > 0) {
        lk::Log::setSink([logOut, &watch](const nlohmann::json& j) {
            watch.observe(j);
            if (!logOut) return;
            *logOut << lk::encodeJson(j) << "\n";
            // Flushed line by line, so the log can be followed during the run and is complete up
            // to the last event if the program dies.
            logOut->flush();
        });
    }

    std::ifstream scriptFile;
    // Points at standard input or at scriptFile, which is declared out here so that it stays open
    // for the whole run. Null means there is no script.
    std::istream* scriptIn = nullptr;
    if (script == "-") {
        scriptIn = &std::cin;
    } else if (!script.empty()) {
        scriptFile.open(script);
        if (!scriptFile) {
            std::cerr << "cannot read the script " << script << "\n";
            return 2;
        }
        scriptIn = &scriptFile;
    }

    int failures = 0;
    // The gallery excludes the rest: no app is booted, and a script, autoplay, soak or monkey
    // given beside it is not run.
    if (gallery) {
        lk::Engine engine(eo);
        failures = lumeko::runGallery(engine, shots.empty() ? std::string(".") : shots);
    } else {
        lk::Engine engine(eo);
        auto app = lumeko::bootApp(engine, {.seed = seed, .autoplay = autoplay});
        lumeko::Runner runner(engine, shots);
        runner.setApp(static_cast<lumeko::App*>(app.get()));
        engine.step(1);  // the first frame: start-up timers of 0 ms run
        // Taken after the boot and the first frame, so wallMs in the summary covers the script or
        // tour, the soak and the monkey, but not the start-up.
        const auto wallStart = std::chrono::steady_clock::now();
        // A script takes the place of the tour. With both options the app is still booted with
        // autoplay on, but its length is set by the script and not by --duration.
        if (scriptIn) {
            failures = runner.runScript(*scriptIn).failures;
        } else if (autoplay) {
            // Pictures cost most of an autoplay's time: only where they were asked for.
            lumeko::runTour(engine, *static_cast<lumeko::App*>(app.get()), runner, duration,
                            shots.empty() ? 0 : shotEvery);
            failures = runner.failures();
        }
        // The boot object is the App (boot.cpp); the monkey and the soak read
        // its counters and drive its auto-solve.
        auto* theApp = static_cast<lumeko::App*>(app.get());
        bool ok = true;
        std::string mode;
        long events = 0;
        // Comes after the script or tour, on the same running app, so it starts from whatever
        // state they left.
        if (soakTurns > 0 && ok) {
            mode = "soak";
            ok = lumeko::runSoak(engine, *theApp, int(soakTurns), watch);
        }
        // Skipped when the soak failed, as the app may be stuck. After a good soak the mode reads
        // "soak+monkey".
        if (monkey && ok) {
            mode = mode.empty() ? "monkey" : mode + "+monkey";
            lumeko::Monkey m(engine, theApp,
                             {.seed = std::uint32_t(monkeySeed),
                              .events = long(monkeyEvents),
                              .remote = theApp->isTV()},
                             watch);
            // False when the app quit during the run or the monkey could not get back to the main
            // menu.
            ok = m.run();
            events = m.sent();
        }
        // A plain script or tour leaves the mode empty and gets neither the summary nor the check
        // for a stuck app.
        if (!mode.empty()) {
            // Counts the stretch from the last scene or caption to the end, which no event closes.
            // With the last one at 10000 ms and the end at 150000, the quiet time is at least
            // 140000, over the limit tested below.
            watch.finish(engine.clock().now());
            const double wallMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - wallStart)
                                      .count();
            nlohmann::json end = {{"mode", mode},
                                  {"events", events},
                                  {"appMs", engine.clock().now()},
                                  {"wallMs", std::round(wallMs)},
                                  {"scenes", watch.scenes},
                                  {"errors", watch.errors},
                                  {"longestQuietMs", watch.longestQuiet},
                                  {"quit", engine.quitRequested()},
                                  {"counters", lumeko::liveCounters(engine, theApp)}};
            // The summary goes into the log as an event and to standard output as a line of its
            // own, so it can be read without --log.
            lk::Log::event("end", end);
            std::cout << end.dump() << std::endl;
            // Stuck: nothing on screen changed for two minutes of app time.
            if (!ok || watch.longestQuiet > 120000) ++failures;
        }
        // Let go while the engine it was booted on still exists; theApp must not be used after
        // this.
        app.reset();
    }
    // The sink refers to watch and the log stream, both locals of main, so it must be gone before
    // they are. It is removed after the engine's block, so events logged while the engine shuts
    // down still arrive.
    lk::Log::setSink(nullptr);
    // The count is reduced to 1, since an exit status holds only eight bits and 256 failures would
    // otherwise read as success.
    return failures > 0 ? 1 : 0;
}
