// Every tap gets an answer, and the TV remote's select on an item answers as
// a tap on it does. In each lesson of a category, once it takes taps and has
// settled, the first items it offers the remote are tried on the TV
// platform, each in a fresh app of its own: with the mark walked onto it, a
// tap on it must be heard, and in a twin app the select at that moment must
// bring the very sounds that the tap brought, at the same times. An answer's
// sound cut in the frame it began counts as none. The lessons in which some
// items are silent on purpose are listed with their reason: there silence is
// allowed, but the select still answers as the tap does.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"

namespace lumeko::fixtures {
namespace {

// How many of a lesson's items are tried (each in two fresh apps).
constexpr int kItemsTried = 6;
// How long an answer is listened to.
constexpr double kAnswerMs = 1500;

// Lessons that answer some items otherwise on purpose.
struct OnPurpose {
    const char* scene;
    bool quietItems;     // some items take no tap
    bool selectDiffers;  // the select does more than a tap
    const char* reason;
};
const OnPurpose kOnPurpose[] = {
    {"script.counting.learn7", true, false,
     "only the pictures of the named fruit are counted; a tap on another fruit does nothing"},
    {"script.shapes_colors.learn16", false, true,
     "a finger draws the line to the next dot; the remote's select draws it in one go, with "
     "the click of the dot reached"},
};

const OnPurpose* onPurpose(const std::string& scene) {
    for (const auto& q : kOnPurpose)
        if (scene == q.scene) return &q;
    return nullptr;
}

std::string nameOf(const lk::DisplayObject& o) {
    if (!o.fileImage.empty()) return o.fileImage;
    if (auto* g = dynamic_cast<const lk::Group*>(&o))
        for (const auto& c : g->children())
            if (auto n = nameOf(*c); !n.empty()) return n;
    return o.kind();
}

struct Answer {
    bool watched = false;  // a demonstration: decided from its start, it offers nothing
    bool reached = false;  // an item was marked, in sight and on top where it is tapped
    std::string item;
    std::vector<std::string> heard;  // "<ms after> <channel> <file>", sorted
    std::vector<std::string> cut;    // answers stopped in the frame they began
};

// Opens the lesson in a fresh app on the TV platform, lets it settle,
// walks the remote's mark `steps` times to the right, then taps the marked
// item or presses select, and listens.
Answer answerOf(const std::string& category, int lesson, int steps, bool select) {
    CategoryHarness h(category, "tvos", 500u + unsigned(lesson));
    Answer out;
    auto* l = h.open<Lesson>(lesson);
    if (!l) return out;
    for (double end = h.now() + 20000; h.now() < end && !l->decided(); h.wait(lk::Clock::kFrameMs))
        if (!h.g().isTouch && !h.control().isTouch) break;
    out.watched = l->decided();
    if (out.watched) return out;
    // Items that come in a little after the lesson takes taps, and delays
    // before they listen, are over by then.
    h.wait(1500);
    auto* pc = presetControls(h.app());
    // Some offer their items once their question has been said.
    for (int t = 0; t < 300 && !pc->focusedItem(); ++t) h.wait(lk::Clock::kFrameMs);
    for (int i = 0; i < steps; ++i) h.button("right");
    h.wait(300);
    // Items that float or fall are tried when the marked one stands in
    // sight and on top at its middle (the same moment in the twin app).
    auto& input = h.screens().engine().input();
    lk::DisplayPtr item;
    double x = 0, y = 0;
    for (int t = 0; t < 90 && !l->decided(); ++t, h.wait(lk::Clock::kFrameMs)) {
        item = pc->focusedItem();
        if (!item || !item->worldVisible() || item->worldAlpha() <= 0) continue;
        const lk::Bounds b = item->contentBounds();
        x = b.centerX();
        y = b.centerY();
        if (x < 0 || x > 800 || y < 0 || y > 480) continue;
        const auto targets = input.touchTargetsAt(x, y);
        bool onTop = false;
        if (!targets.empty())
            for (const lk::DisplayObject* p = targets[0].get(); p; p = p->parent())
                onTop = onTop || p == item.get();
        if (!onTop) continue;
        out.item = nameOf(*item) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y));
        break;
    }
    if (out.item.empty() || l->decided()) return out;
    out.reached = true;
    const std::size_t from = h.events.size();
    const double at = h.now();
    if (select) {
        // The press follows the button by a frame.
        if (!pc->controllers().pressButton("select")) return out;
        h.wait(kAnswerMs);
    } else {
        h.wait(lk::Clock::kFrameMs);
        h.tap(x, y);
        h.wait(kAnswerMs - lk::Clock::kFrameMs);
    }
    std::vector<std::pair<double, std::string>> began;
    for (std::size_t i = from; i < h.events.size(); ++i) {
        const auto& e = h.events[i];
        const std::string ev = e.value("ev", ""), file = e.value("file", "");
        const double t = e.value("t", 0.0);
        const std::string what = std::to_string(e.value("ch", 0)) + " " + file;
        if (ev == "sound" && !file.empty()) {
            char ms[16];
            std::snprintf(ms, sizeof ms, "%5d ms", int(t - at));
            out.heard.push_back(ms + (" " + what));
            began.push_back({t, what});
        }
        if (ev == "stop" &&
            std::find(began.begin(), began.end(), std::pair{t, what}) != began.end())
            out.cut.push_back(what);
    }
    std::sort(out.heard.begin(), out.heard.end());
    return out;
}

std::string list(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n      " + x;
    return v.empty() ? " nothing" : s;
}

class EveryTapAnswers : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryTapAnswers, ATapOrASelectOnEachItemIsHeardAndTheyAgree) {
    const std::string category = GetParam();
    std::vector<std::string> faults;
    for (const auto& row : Ranlevel::lessonTable().at(category)) {
        const std::string scene = "script." + category + ".learn" + std::to_string(row.lesson);
        const OnPurpose* why = onPurpose(scene);
        const bool quiet = why && why->quietItems;
        int tried = 0, heard = 0;
        bool watched = false;
        std::vector<std::string> seen;
        for (int k = 0; k < kItemsTried; ++k) {
            const Answer tap = answerOf(category, row.lesson, k, false);
            if (tap.watched) {
                watched = true;
                break;
            }
            // The walk came round to an item already tried.
            if (!tap.reached || std::count(seen.begin(), seen.end(), tap.item)) continue;
            seen.push_back(tap.item);
            const Answer sel = answerOf(category, row.lesson, k, true);
            ++tried;
            const std::string where =
                scene + " item " + std::to_string(k + 1) + " (" + tap.item + ")";
            if (!tap.heard.empty()) ++heard;
            if (tap.heard.empty() && !quiet) faults.push_back(where + ": a tap brings no sound");
            if (!tap.cut.empty())
                faults.push_back(where + ": the tap's answer cut as it began:" + list(tap.cut));
            if (!sel.cut.empty())
                faults.push_back(where + ": the select's answer cut as it began:" + list(sel.cut));
            if (why && why->selectDiffers) {
                if (sel.heard.empty()) faults.push_back(where + ": a select brings no sound");
            } else if (sel.heard != tap.heard)
                faults.push_back(where + ": the select does not answer as the tap does\n    tap:" +
                                 list(tap.heard) + "\n    select:" + list(sel.heard));
        }
        if (tried == 0 && !watched) faults.push_back(scene + ": no item could be tried");
        if (quiet && tried > 0 && heard == 0)
            faults.push_back(scene + ": no item answers at all (" + why->reason + ")");
    }
    expectNoFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(Categories, EveryTapAnswers,
                         ::testing::ValuesIn(kCategoryNames), categoryParamName);

}  // namespace
}  // namespace lumeko::fixtures
