/*
 * Plays a line-based script against the app by sending touches, keys, remote buttons and system
 * events to the engine and stepping its clock between them. Each script line goes through runLine,
 * which splits it into words, checks the arguments and carries out one command. A command that
 * goes wrong is counted and logged by fail, and the script carries on, so one run can report
 * several failures. Autoplay is the other way in: it steps frame by frame without a script and
 * takes screenshots when they are due. Commands that need the app itself work only after setApp
 * has been given one.
 */
#include "runner.hpp"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"
#include "platform/display/text.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

// Splits on runs of whitespace, so indentation, repeated blanks and a trailing carriage return
// leave no empty words. A blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The rest of the line after the first n words (texts and patterns may hold spaces).
std::string restAfter(const std::string& line, int n) {
    // Each round of the loop skips blanks and then one word. For "taptext Play again" with n = 1,
    // pos goes from 0 to 7, the next search moves it to 8, and "Play again" comes back with its
    // inner space kept. A line with too few words gives "".
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(pos, end - pos + 1);
}

// Takes the whole word or nothing: "12px" fails because only two characters are used, and
// infinities and NaN are refused. std::stod throws on text that is no number or is out of range,
// which also ends as false. Use out only when the result is true, as it may have been written
// before the check failed.
bool toNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Objects in drawing order (the last drawn is the topmost).
void walk(const lk::DisplayObject& obj, std::vector<const lk::DisplayObject*>& out) {
    // The parent goes in before its children, so a later entry is drawn over an earlier one. The
    // tapimg and taptext search relies on this order.
    out.push_back(&obj);
    if (auto* g = dynamic_cast<const lk::Group*>(&obj)) {
        for (auto& c : g->children()) walk(*c, out);
    }
}

// Writes the bounds as [xMin, yMin, xMax, yMax], rounded to two decimals so tiny float differences
// do not clutter a dump: 12.3456 becomes 12.35.
nlohmann::json boundsJson(const lk::Bounds& b) {
    auto r = [](double v) { return std::round(v * 100) / 100; };
    return {r(b.xMin), r(b.yMin), r(b.xMax), r(b.yMax)};
}

}  // namespace

Runner::Runner(lk::Engine& engine, std::string shotsDir)
    : engine_(engine), shotsDir_(std::move(shotsDir)) {
    // Tests the member, because the parameter has already been moved from. With no directory given
    // nothing is created, and outPath falls back to the current one.
    if (!shotsDir_.empty()) lk::Files::makeDirs(shotsDir_);
}

// Only records the failure; it neither throws nor stops the script, so callers must return or skip
// the rest themselves. A line number of 0 or less leaves the "line N: " part out of the console
// message, but the log event still carries the number.
void Runner::fail(const std::string& msg, int lineNo) {
    ++failures_;
    std::string where = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " : "";
    std::cerr << "FAIL " << where << msg << "\n";
    lk::Log::event("fail", {{"line", lineNo}, {"msg", msg}});
}

std::string Runner::outPath(const std::string& name, const std::string& ext) const {
    std::string dir = shotsDir_.empty() ? "." : shotsDir_;
    return dir + "/" + name + ext;
}

void Runner::tapAt(double x, double y) {
    // The child's own doings are in the log, so a sound check can tell a
    // sound cut by a newer tap from one cut by the app.
    lk::Log::event("tap", {{"x", x}, {"y", y}});
    // The step between the two phases gives the app a frame with the finger down, and the step
    // after lets it react to the release before the next command runs.
    auto& in = engine_.input();
    in.touch(lk::TouchPhase::Began, x, y, 0);
    engine_.step(1);
    in.touch(lk::TouchPhase::Ended, x, y, 0);
    engine_.step(1);
}

// What a tap on a category's tile does, then the page turns until the lesson
// comes up, so the chooser's bag is as it would be when the child got there.
void Runner::gotoScene(const std::string& name, int lineNo) {
    if (!app_) {
        fail("goto: no app booted", lineNo);
        return;
    }
    auto& scenes = engine_.scenes();
    if (!scenes.isRegistered(name)) {
        fail("goto: no scene " + name, lineNo);
        return;
    }
    const std::string prefix = "script.";
    // Picks the category and lesson number out of the scene name. For "script.abc.learn12" the
    // prefix ends at 7 and ".learn" starts at 10, so the category is "abc", and the text after
    // those six characters is "12". The test against the prefix length refuses an empty category.
    // Names of another form skip the chooser and are just opened.
    const auto learn = name.rfind(".learn");
    if (name.rfind(prefix, 0) == 0 && learn != std::string::npos && learn > prefix.size()) {
        const std::string category = name.substr(prefix.size(), learn - prefix.size());
        const std::string number = name.substr(learn + 6);
        const auto& table = Ranlevel::lessonTable();
        if (auto it = table.find(category); it != table.end()) {
            // At most five digits are accepted, so std::stoi can neither throw nor overflow.
            // Anything else, such as "12b" or no number, is passed to the chooser as -1.
            const bool digits = !number.empty() && number.size() < 6 &&
                                number.find_first_not_of("0123456789") == std::string::npos;
            // A lesson no row lists (a variant) is entered with its category chosen.
            app_->ranlevel().enter(category, digits ? std::stoi(number) : -1);
        }
    }
    // Entered before the loading screen got to them: the lesson's clicks and
    // chimes are shared sounds.
    app_->loadSharedSounds();
    app_->goToScene(name);
    engine_.step(1);
}

bool Runner::shot(const std::string& name) {
    return engine_.screenshot(outPath(name, ".png"));
}

// Recurses through the groups, children in drawing order and hidden objects included. Empty names
// and file names are left out, while "children" appears on every group, even an empty one, and so
// tells a group from a leaf.
nlohmann::json Runner::dumpTree(const lk::DisplayObject& obj) {
    nlohmann::json j;
    j["kind"] = obj.kind();
    if (!obj.name.empty()) j["name"] = obj.name;
    if (!obj.fileImage.empty()) j["file"] = obj.fileImage;
    if (auto* t = dynamic_cast<const lk::Text*>(&obj)) j["text"] = t->text();
    j["bounds"] = boundsJson(obj.contentBounds());
    j["alpha"] = obj.alpha;
    j["visible"] = obj.isVisible;
    if (auto* g = dynamic_cast<const lk::Group*>(&obj)) {
        nlohmann::json kids = nlohmann::json::array();
        for (auto& c : g->children()) kids.push_back(dumpTree(*c));
        j["children"] = std::move(kids);
    }
    return j;
}

// The result says whether to go on, not whether the command worked: a failed command still returns
// true. Everything from the first # is dropped, even inside a text or pattern, so those cannot
// contain one.
bool Runner::runLine(const std::string& raw, int lineNo) {
    std::string line = raw.substr(0, raw.find('#'));
    auto w = words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    // Counts arguments without the command word, hence n + 1. Extra words are ignored. It must
    // come before any use of w[1] and beyond, as the && chains below do.
    auto need = [&](size_t n) {
        if (w.size() >= n + 1) return true;
        fail("\"" + cmd + "\" needs " + std::to_string(n) + " argument(s)", lineNo);
        return false;
    };
    // Checks the index as well as the text, so a missing word is reported as "(none)" rather than
    // read past the end.
    auto num = [&](size_t i, double& out) {
        if (i < w.size() && toNumber(w[i], out)) return true;
        fail("\"" + cmd + "\": not a number: " + (i < w.size() ? w[i] : std::string("(none)")),
             lineNo);
        return false;
    };

    if (cmd == "wait") {
        double ms;
        if (need(1) && num(1, ms)) engine_.advance(ms);
    } else if (cmd == "tap") {
        double x, y;
        if (need(2) && num(1, x) && num(2, y)) tapAt(x, y);
    } else if (cmd == "drag") {
        double x1, y1, x2, y2, ms;
        if (need(5) && num(1, x1) && num(2, y1) && num(3, x2) && num(4, y2) && num(5, ms)) {
            lk::Log::event("drag", {{"x", x1}, {"y", y1}, {"toX", x2}, {"toY", y2}});
            auto& in = engine_.input();
            in.touch(lk::TouchPhase::Began, x1, y1, 0);
            // The small subtraction keeps a duration that is a whole number of frames from being
            // rounded up to one more by float error. At least one frame is used, so a drag of 0 ms
            // still sends a move.
            int frames = std::max(1, int(std::ceil(ms / lk::Clock::kFrameMs - 1e-6)));
            for (int i = 1; i <= frames; ++i) {
                engine_.step(1);
                // Runs up to exactly 1, so the last move lands on the end point: with four frames
                // the finger is at 0.25, 0.5, 0.75 and 1 of the way.
                double k = double(i) / frames;
                in.touch(lk::TouchPhase::Moved, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k, 0);
            }
            engine_.step(1);
            in.touch(lk::TouchPhase::Ended, x2, y2, 0);
            engine_.step(1);
        }
    } else if (cmd == "tapimg" || cmd == "taptext") {
        std::string what = restAfter(line, 1);
        if (what.empty()) {
            need(1);
            return true;
        }
        std::vector<const lk::DisplayObject*> all;
        walk(engine_.stage().root(), all);
        const lk::DisplayObject* found = nullptr;
        // Later matches overwrite earlier ones, which leaves the topmost. For texts an exact match
        // beats a partial one even when the partial one lies above it; pictures match by part of
        // the file name only.
        const lk::DisplayObject* partial = nullptr;
        for (auto* o : all) {
            if (!o->takesTouches()) continue;
            if (cmd == "tapimg") {
                if (!o->fileImage.empty() && o->fileImage.find(what) != std::string::npos)
                    found = o;
            } else if (auto* t = dynamic_cast<const lk::Text*>(o)) {
                if (t->text() == what) found = o;
                if (t->text().find(what) != std::string::npos) partial = o;
            }
        }
        if (!found) found = partial;
        if (!found) {
            fail(cmd + ": nothing visible matches \"" + what + "\"", lineNo);
        } else {
            // The touch goes to the middle of the bounds as a stage point, not to the object
            // found.
            auto b = found->contentBounds();
            tapAt(b.centerX(), b.centerY());
        }
    } else if (cmd == "key") {
        if (need(1)) {
            lk::Log::event("key", {{"name", w[1]}});
            engine_.input().key(w[1], "down");
            engine_.step(1);
            engine_.input().key(w[1], "up");
            engine_.step(1);
        }
    } else if (cmd == "button") {
        // A remote button, pressed and let go (up, down, left, right, select, menu, playpause).
        lk::Controllers* pads = lk::Controllers::attachedTo(engine_);
        // The empty branch is deliberate: need has already reported the missing argument, and the
        // chain must end before w[1] is read.
        if (!need(1)) {
        } else if (!pads) {
            fail("button: no controllers on this platform", lineNo);
        } else if (!pads->pressButton(w[1])) {
            fail("button: unknown remote button " + w[1], lineNo);
        } else {
            engine_.step(1);
        }
    } else if (cmd == "axis") {
        // A pad's stick held at a value ("axis x 0.8", "axis x 0" to let go).
        lk::Controllers* pads = lk::Controllers::attachedTo(engine_);
        double v;
        if (!need(2) || !num(2, v)) {
        } else if (!pads) {
            fail("axis: no controllers on this platform", lineNo);
        } else if (!pads->injectAxis(w[1], v)) {
            fail("axis: unknown axis " + w[1], lineNo);
        } else {
            engine_.step(1);
        }
    } else if (cmd == "suspend") {
        engine_.system().suspend();
        engine_.step(1);
    } else if (cmd == "resume") {
        engine_.system().resume();
        engine_.step(1);
    } else if (cmd == "alert") {
        std::string button = restAfter(line, 1);
        if (!engine_.system().hasAlert()) {
            fail("alert: no alert is open", lineNo);
        } else if (!engine_.system().answerAlert(button)) {
            fail("alert: the open alert has no button \"" + button + "\"", lineNo);
        } else {
            engine_.step(1);
        }
    } else if (cmd == "shot") {
        if (need(1) && !shot(w[1])) fail("shot: could not render " + w[1], lineNo);
    } else if (cmd == "dump") {
        if (need(1)) {
            std::string text = lk::encodeJson(dumpTree(engine_.stage().root()), true);
            if (!lk::Files::writeFileAtomic(outPath(w[1], ".json"), text)) {
                fail("dump: could not write " + w[1], lineNo);
            }
        }
    } else if (cmd == "expect") {
        if (need(2) && w[1] == "scene") {
            if (engine_.scenes().current() != w[2]) {
                fail("expected scene " + w[2] + ", on " + engine_.scenes().current(), lineNo);
            }
        } else if (w.size() >= 3) {
            fail("expect: unknown subject " + w[1], lineNo);
        }
    } else if (cmd == "until") {
        double ms;
        if (need(3) && w[1] == "scene" && num(3, ms)) {
            // The scene is tested before each step, so a scene that is already current passes
            // without any time going by. The loop also ends when the app asks to quit, and the
            // test after it decides between success and failure.
            double end = engine_.clock().now() + ms;
            while (engine_.scenes().current() != w[2] && engine_.clock().now() + 1e-6 < end &&
                   !engine_.quitRequested()) {
                engine_.step(1);
            }
            if (engine_.scenes().current() != w[2]) {
                fail("scene " + w[2] + " did not come within " + w[3] + " ms (on " +
                         engine_.scenes().current() + ")",
                     lineNo);
            }
        } else if (w.size() >= 4 && w[1] != "scene") {
            fail("until: unknown subject " + w[1], lineNo);
        }
    } else if (cmd == "goto") {
        if (need(1)) gotoScene(w[1], lineNo);
    } else if (cmd == "reward") {
        // Enough wins that the next page turn hands out a sticker; with K, the
        // sticker at position K of its set (10: the set's last, traded for a
        // large one).
        double k = 0;
        // Without an argument k stays 0 and the sticker position is left alone. Positions count
        // from 1 in the script and from 0 in the app, so "reward 3" sets sticker to 2.
        if (!app_) {
            fail("reward: no app booted", lineNo);
        } else if (w.size() < 2 || (num(1, k) && k >= 1 && k <= 10 && k == std::floor(k))) {
            Global& g = app_->global();
            g.countWin = g.maxWin + 1;
            if (k >= 1) g.sticker = int(k) - 1;
        } else {
            fail("reward: the position is a whole number from 1 to 10", lineNo);
        }
    } else if (cmd == "stats") {
        auto c = engine_.counts();
        nlohmann::json s = {{"timers", c.motion.timers},
                            {"tweens", c.motion.tweens},
                            {"frameListeners", c.motion.frameListeners},
                            {"touchListeners", c.input.touchListeners},
                            {"keyListeners", c.input.keyListeners},
                            {"axisListeners", c.input.axisListeners},
                            {"scenes", c.scenes},
                            {"alerts", c.alerts},
                            {"displayObjects", c.displayObjects}};
        // Goes to standard output for whoever runs the script and to the log, so the counts can be
        // set beside the events around them.
        std::cout << s.dump() << std::endl;
        lk::Log::event("stats", s);
    } else if (cmd == "quit") {
        return false;
    } else {
        fail("unknown command \"" + cmd + "\"", lineNo);
    }
    // An app that asked to quit during the command stops the script just as the quit command does.
    return !engine_.quitRequested();
}

RunnerResult Runner::runScript(std::istream& in) {
    std::string line;
    int n = 0;
    RunnerResult r;
    while (std::getline(in, line)) {
        if (!runLine(line, ++n)) {
            r.quit = true;
            break;
        }
    }
    // The count belongs to the runner, not to this script, so failures from earlier runLine or
    // runScript calls on the same runner are included.
    r.failures = failures_;
    return r;
}

void Runner::autoplay(double ms, double shotEveryMs) {
    const double end = engine_.clock().now() + ms;
    while (autoplayFrame(end, shotEveryMs)) {
    }
}

bool Runner::autoplayFrame(double endMs, double shotEveryMs) {
    const double now = engine_.clock().now();
    if (now + 1e-6 >= endMs || engine_.quitRequested()) return false;
    // A negative value means no shot has been planned yet, so the first one is due on the first
    // frame.
    if (nextShot_ < 0) nextShot_ = now;
    if (shotEveryMs > 0 && now + 1e-6 >= nextShot_) {
        char name[32];
        // The counter lives in the runner, so a later autoplay goes on numbering and does not
        // overwrite earlier pictures.
        std::snprintf(name, sizeof name, "autoplay-%04d", shotCount_++);
        shot(name);
        // Counts on from the due time, not from now, so shots do not drift: with 1000 ms between
        // them, one taken at 1008 is still followed by one due at 2000.
        nextShot_ += shotEveryMs;
    }
    engine_.step(1);
    return true;
}

}  // namespace lumeko
