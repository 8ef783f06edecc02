// No lesson can be left stuck by what a small child does. Every lesson of the
// nine tables, on the TV platform and for several seeds, gets a burst of
// rough input at awkward moments: taps while the question plays and while the
// items come in, quick double taps on one item, two fingers at once, drags let
// go off every target and off the stage, Replay pressed in the middle of an
// answer and of the mascot's reaction, a suspend and resume while a word
// plays, the remote pressed between touches. Then the child plays right, by
// the remote alone, and the lesson must still reach its win. All the while:
// input is never held locked for long with nothing moving or speaking, and
// nothing of a play that Replay or the page turn ended (a praise, a win, a
// count) turns up afterwards.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::fixtures {
namespace {

// Longer than any pause a lesson makes on purpose between two steps while it
// holds input (the gaps between a word, a flight and the next item).
constexpr double kLockedQuietMs = 4000;
// How long a lesson may take to come free again once the rough input stops.
constexpr double kSettleMs = 20000;

struct RoughRow {
    std::string category;
    int lesson = 0;
    unsigned seed = 0;
};

void PrintTo(const RoughRow& row, std::ostream* os) {
    *os << row.category << " learn" << row.lesson << " seed " << row.seed;
}

std::string roughRowName(const ::testing::TestParamInfo<RoughRow>& info) {
    return info.param.category + "_learn" + std::to_string(info.param.lesson) + "_seed" +
           std::to_string(info.param.seed);
}

// Three seeds a lesson; LUMEKO_ROUGH_SEEDS=<n> tries more when looking for faults.
std::vector<RoughRow> everyLessonAndSeed() {
    const char* more = std::getenv("LUMEKO_ROUGH_SEEDS");
    const unsigned seeds = more ? unsigned(std::max(1, std::atoi(more))) : 3u;
    std::vector<RoughRow> rows;
    for (const auto& [category, table] : Ranlevel::lessonTable())
        for (const auto& row : table)
            for (unsigned seed = 11; seed < 11 + seeds; ++seed)
                rows.push_back({category, row.lesson, seed});
    return rows;
}

// A child's hand on one lesson, with a watch on every frame it waits.
class RoughHand {
  public:
    int replays = 0;  // the Replays that acted
    RoughHand(CategoryHarness& h, Lesson& l, unsigned seed)
        : h_(h), l_(l), rng_(seed), scene_(h.sceneOf(l.info().number)) {}

    std::vector<std::string> faults;

    // ---- waiting, watched ------------------------------------------------------------
    void wait(double ms) {
        const double end = h_.now() + ms;
        while (h_.now() < end) frame();
    }
    bool waitReady(double maxMs) {
        const double end = h_.now() + maxMs;
        while (h_.now() < end) {
            if (here() && !l_.decided() && !h_.g().isTouch) return true;
            if (!here()) return false;
            frame();
        }
        return false;
    }
    bool here() { return h_.scene() == scene_ && l_.onScreen(); }

    // ---- the rough input -----------------------------------------------------------
    void burst(int actions) {
        for (int i = 0; i < actions && here() && !l_.decided(); ++i) {
            act(roll(0, 10));
            wait(roll(0, 6) * 50);
        }
    }
    // Starts an answer (a tap or a select on an item), then, a moment later,
    // something rough while it plays.
    void midAnswer() {
        if (!waitReady(kSettleMs)) return;
        switch (roll(0, 2)) {
            case 0: tapItem(); break;
            case 1: button("select"); break;
            default:
                // Replay while the task is ready, and a tap into its new start.
                replay();
                wait(roll(0, 20) * 50);
                tapItem();
                break;
        }
        wait(roll(0, 30) * 50);
        act(roll(0, 10));
    }
    void act(int what) {
        switch (what) {
        case 0: tapItem(); break;
        case 1: doubleTap(); break;
        case 2: twoFingers(); break;
        case 3: dragOff(true); break;
        case 4: dragOff(false); break;
        case 5: replay(); break;
        case 6: suspendResume(); break;
        case 7:
            button(pick<std::string>({"select", "right", "left", "up", "down", "playpause"}));
            break;
        case 8: tapAnywhere(); break;
        case 9: tapItem(); button("select"); break;
        default: remoteReplay(); break;
        }
    }

    // ---- right play: the remote alone -------------------------------------------------
    void winByRemote() {
        const double end = h_.now() + 180000;
        while (h_.now() < end && here() && !l_.decided()) {
            if (l_.watchOnly()) {
                wait(500);
                continue;
            }
            if (!waitReady(kSettleMs)) {
                if (here() && !l_.decided()) fault("never free again for the remote");
                return;
            }
            if (!h_.focused()) {
                wait(200);
                continue;
            }
            press("select");
            const double until = h_.now() + 20000;
            while (h_.now() < until && here() && h_.g().isTouch && !l_.decided())
                frame();
            if (l_.decided()) break;
            wait(100);
            press("right");
        }
    }

    void fault(const std::string& what) {
        std::ostringstream os;
        os << h_.sceneOf(l_.info().number) << " at " << h_.now() << " ms: " << what;
        if (!lastActs_.empty()) os << " (after " << lastActs_ << ")";
        faults.push_back(os.str());
    }
    const std::string& acts() const { return allActs_; }

  private:
    int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    template <class T>
    T pick(std::vector<T> from) {
        return from[std::size_t(roll(0, int(from.size()) - 1))];
    }
    void note(const std::string& what) {
        allActs_ += what + "@" + std::to_string(int(h_.now())) + " ";
        if (std::getenv("LUMEKO_ROUGH_EVENTS"))
            h_.events.push_back({{"ev", "act"}, {"do", what}, {"t", h_.now()}});
        lastActs_ = what;
    }

    // Every frame: the watch on the lock, and on what an ended play leaves.
    void frame() {
        h_.wait(lk::Clock::kFrameMs);
        // The lessons' input lock (the overlay's own lock guards only its
        // buttons: a lesson may keep it through its whole play).
        const bool locked = h_.g().isTouch;
        const auto counts = h_.screens().engine().counts().motion;
        // The remote's mark pulses on its item for as long as it rests there:
        // that is no progress of the lesson.
        int moving = counts.tweens;
        if (const lk::DisplayObject* f = h_.focused())
            moving -= h_.screens().engine().motion().tweenCountOf(*f);
        const bool busy = moving > 0 || speaking();
        if (here() && !l_.decided() && locked && !busy && !h_.screens().engine().system().isSuspended()) {
            if (quietSince_ < 0) quietSince_ = h_.now();
            if (h_.now() - quietSince_ > kLockedQuietMs && !quietReported_) {
                fault("input locked with nothing moving or speaking since " +
                      std::to_string(int(quietSince_)) + " ms");
                quietReported_ = true;
            }
        } else {
            quietSince_ = -1;
            quietReported_ = false;
        }
        if (replayedAt_ >= 0 && !l_.watchOnly()) checkAfterReplay();
    }

    // A voice, a word or an effect on any channel but the looping music's.
    bool speaking() {
        for (std::size_t i = soundsSeen_; i < h_.events.size(); ++i) {
            const auto& e = h_.events[i];
            if (e.value("ev", "") == "sound" && e.value("loops", 0) != 0)
                looping_.insert(e.value("ch", 0));
        }
        soundsSeen_ = h_.events.size();
        for (int ch = 1; ch <= 32; ++ch)
            if (!looping_.count(ch) && h_.app().audio().soundOn(ch)) return true;
        return false;
    }

    // After a Replay that acted, until the child's next touch or press: the
    // task starts again from nothing, so no praise or try-again of the old
    // answers, no count and no win can come.
    void checkAfterReplay() {
        if (h_.now() - replayedAt_ > 3000) {
            replayedAt_ = -1;
            return;
        }
        if (l_.decided()) {
            fault("decided after Replay with no input");
            replayedAt_ = -1;
            return;
        }
        if (replayCount_ < 0) replayCount_ = l_.count();
        if (l_.count() > replayCount_) {
            fault("counts " + std::to_string(l_.count()) + " after Replay with no input, from " +
                  std::to_string(replayCount_));
            replayedAt_ = -1;
            return;
        }
        for (std::size_t i = replayMark_; i < h_.events.size(); ++i) {
            const auto& e = h_.events[i];
            if (e.value("ev", "") == "sound" &&
                e.value("file", "").find("tumbi/") != std::string::npos) {
                fault("the mascot's " + e.value("file", "") + " after Replay with no input");
                replayedAt_ = -1;
                return;
            }
        }
        replayMark_ = h_.events.size();
    }
    void touched() { replayedAt_ = -1; }

    // What takes touches on the stage: the remote's items first, else anything
    // with a listener that is not the overlay's column.
    std::vector<lk::Bounds> items() {
        std::vector<lk::Bounds> out;
        for (const auto& o : presetControls(h_.app())->focusObjects())
            if (o && o->isVisible) out.push_back(o->contentBounds());
        if (out.empty()) collect(h_.screens().engine().stage().root(), out);
        return out;
    }
    void collect(const lk::DisplayObject& obj, std::vector<lk::Bounds>& out) {
        if (!obj.isVisible || &obj == h_.control().gbtn.get()) return;
        auto& input = h_.screens().engine().input();
        if (input.hasTouchListener(obj) && obj.takesTouches()) {
            const lk::Bounds b = obj.contentBounds();
            if (b.width() * b.height() < 0.5 * 800 * 480) out.push_back(b);
        }
        if (auto* g = dynamic_cast<const lk::Group*>(&obj))
            for (const auto& c : g->children()) collect(*c, out);
    }
    bool itemPoint(double& x, double& y) {
        const auto all = items();
        if (all.empty()) return false;
        const lk::Bounds& b = all[std::size_t(roll(0, int(all.size()) - 1))];
        x = std::clamp(b.centerX(), 1.0, 799.0);
        y = std::clamp(b.centerY(), 1.0, 479.0);
        return true;
    }
    void touch(lk::TouchPhase phase, double x, double y, int id = 0) {
        touched();
        h_.screens().engine().input().touch(phase, x, y, id);
    }
    void tapAt(double x, double y) {
        touch(lk::TouchPhase::Began, x, y);
        touch(lk::TouchPhase::Ended, x, y);
    }
    void tapItem() {
        double x, y;
        if (!itemPoint(x, y)) return tapAnywhere();
        note("tap");
        tapAt(x, y);
    }
    void tapAnywhere() {
        note("tap-anywhere");
        tapAt(roll(0, 799), roll(60, 479));
    }
    void doubleTap() {
        double x, y;
        if (!itemPoint(x, y)) return;
        note("double-tap");
        tapAt(x, y);
        if (roll(0, 1)) h_.wait(lk::Clock::kFrameMs);
        tapAt(x, y);
    }
    void twoFingers() {
        double x1, y1, x2, y2;
        if (!itemPoint(x1, y1) || !itemPoint(x2, y2)) return;
        note("two-fingers");
        touch(lk::TouchPhase::Began, x1, y1, 1);
        touch(lk::TouchPhase::Began, x2, y2, 2);
        h_.wait(lk::Clock::kFrameMs);
        touch(lk::TouchPhase::Moved, x1 + 20, y1 + 10, 1);
        touch(lk::TouchPhase::Moved, x2 - 20, y2 + 10, 2);
        h_.wait(lk::Clock::kFrameMs);
        touch(lk::TouchPhase::Ended, x2 - 20, y2 + 10, 2);
        touch(lk::TouchPhase::Ended, x1 + 20, y1 + 10, 1);
    }
    // A drag from an item let go off the stage, or on a bare spot of it.
    void dragOff(bool offStage) {
        double x, y;
        if (!itemPoint(x, y)) return;
        note(offStage ? "drag-off-stage" : "drag-off-target");
        double x2 = roll(0, 799), y2 = roll(60, 479);
        if (offStage) {
            const int side = roll(0, 3);
            x2 = side == 0 ? -40 : side == 1 ? 840 : x;
            y2 = side == 2 ? -40 : side == 3 ? 520 : y;
        }
        touch(lk::TouchPhase::Began, x, y);
        const int steps = roll(3, 10);
        for (int i = 1; i <= steps; ++i) {
            h_.wait(lk::Clock::kFrameMs);
            const double k = double(i) / steps;
            touch(lk::TouchPhase::Moved, x + (x2 - x) * k, y + (y2 - y) * k);
        }
        touch(roll(0, 4) == 0 ? lk::TouchPhase::Cancelled : lk::TouchPhase::Ended, x2, y2);
    }
    // The overlay's Replay, as a child opens the column and presses it.
    void replay() {
        note("replay");
        Control& c = h_.control();
        tapAt(c.sh->obj->contentBounds().centerX(), c.sh->obj->contentBounds().centerY());
        h_.wait(450);
        const bool acts = !c.isTouch && c.replay->obj->alpha > 0 && bool(c.actionView);
        const lk::Bounds b = c.replay->obj->contentBounds();
        tapAt(b.centerX(), b.centerY());
        if (acts && here()) replayed();
    }
    // The same by the remote: its menu button opens the column, down walks
    // to Replay, select presses it (nothing is pressed when the walk ends
    // elsewhere).
    void remoteReplay() {
        note("remote-replay");
        Control& c = h_.control();
        button("menu");
        h_.wait(450);
        for (int i = 0; i < 3; ++i) button("down");
        if (h_.focused() != c.replay->obj.get()) {
            if (c.isShow && h_.focused() == c.sh->obj.get()) button("select");
            return;
        }
        const bool acts = !c.isTouch && bool(c.actionView);
        button("select");
        if (acts && here()) replayed();
    }
    // A Replay or a resume starts the task again: a still phase of its start
    // (pictures shown to be remembered) is counted from there.
    void restarted() { quietSince_ = -1; }
    void replayed() {
        restarted();
        ++replays;
        replayedAt_ = h_.now();
        replayMark_ = h_.events.size();
        replayCount_ = l_.count();
    }
    void suspendResume() {
        note("suspend-resume");
        touched();
        auto& sys = h_.screens().engine().system();
        sys.suspend();
        h_.wait(roll(1, 20) * 100);
        sys.resume();
        restarted();
    }
    void button(const std::string& name) {
        note(name);
        touched();
        presetControls(h_.app())->controllers().pressButton(name);
        h_.wait(lk::Clock::kFrameMs);
    }
    void press(const std::string& name) {
        touched();
        presetControls(h_.app())->controllers().pressButton(name);
        wait(100);
    }

    CategoryHarness& h_;
    Lesson& l_;
    std::mt19937 rng_;
    std::string scene_;
    std::string allActs_, lastActs_;
    std::set<int> looping_;
    std::size_t soundsSeen_ = 0;
    double quietSince_ = -1;
    bool quietReported_ = false;
    double replayedAt_ = -1;
    int replayCount_ = -1;  // what the restarted task counts as it starts
    std::size_t replayMark_ = 0;
};

class RoughPlay : public ::testing::TestWithParam<RoughRow> {};

TEST_P(RoughPlay, TheLessonStillReachesItsWin) {
    const RoughRow& row = GetParam();
    CategoryHarness h{row.category, "tvos", row.seed};
    auto* l = h.open<Lesson>(row.lesson);
    ASSERT_NE(l, nullptr) << h.sceneOf(row.lesson);
    const std::string scene = h.sceneOf(row.lesson);
    RoughHand hand(h, *l, row.seed * 977u + unsigned(row.lesson));
    // While the question plays and the items come in.
    hand.burst(8);
    // In the middle of answers, of the mascot's reactions and of Replay's start.
    for (int i = 0; i < 4 && hand.here() && !l->decided(); ++i) hand.midAnswer();
    hand.burst(6);
    // Then the right play.
    hand.winByRemote();
    if (hand.here() && !l->decided()) hand.fault("not won by the remote after the rough input");
    // The page turns, and nothing of the old play follows into the next lesson.
    if (!h.waitLeft(scene, 60000)) hand.fault("no page turn");
    const std::size_t turned = h.mark();
    h.wait(4000);
    for (std::size_t i = turned; i < h.events.size(); ++i) {
        const auto& e = h.events[i];
        if (e.value("ev", "") != "sound") continue;
        const std::string file = e.value("file", "");
        if (file.find("tumbi/") != std::string::npos)
            hand.fault("the mascot's " + file + " after the page turned");
    }
    if (!h.problems().empty()) hand.fault("problems: " + h.problems());
    expectNoFaults(hand.faults);
    if (!hand.faults.empty()) ADD_FAILURE() << "input: " << hand.acts();
    // LUMEKO_ROUGH_EVENTS=1 prints the whole log of a row that failed.
    if (!hand.faults.empty() && std::getenv("LUMEKO_ROUGH_EVENTS"))
        for (const auto& e : h.events) std::cout << e.dump() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Lessons, RoughPlay, ::testing::ValuesIn(everyLessonAndSeed()),
                         roughRowName);

}  // namespace
}  // namespace lumeko::fixtures
