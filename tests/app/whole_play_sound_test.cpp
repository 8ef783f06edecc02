// What a child hears over a whole lesson: every lesson of a category played
// three ways to its page turn, each in a fresh app, and its log read by the
// sound check (tools/soundcheck): left alone until it solves itself; tapped
// item after item (right and wrong ones) as the remote offers them; and by
// the remote alone on the TV platform. No voice may be cut early, talk over
// another, run on into the next scene, or leave a lesson waiting in
// silence; what a lesson does on purpose is listed with its reason.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/category_harness.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"
#include "soundcheck/sound_check.hpp"

namespace lumeko::fixtures {
namespace {

// Findings the check makes that a lesson brings on purpose, each with what
// the child hears and why it stays: scene, kind, a part of the finding's line.
struct WholePlayIntended {
    const char* scene;
    const char* kind;
    const char* part;
    const char* reason;
};
const WholePlayIntended kWholePlayOnPurpose[] = {
    {"script.letters.learn26", "overlap", "",
     "the three holes run on their own: a letter hit while another hole's word is said is "
     "named over it, and the game ends on its clock, over a word still being said"},
    {"script.verbs_nouns.learn33", "overlap", "sound_animal/",
     "the thought animal's cry may be heard over its name"},
    {"script.verbs_nouns.learn62", "overlap", "tumbi/true/",
     "the praise does not wait for the last animal's name and cry"},
    {"script.verbs_nouns.learn62", "silence", "",
     "the encouragement comes 10 s after the parade has walked in and the lesson takes taps"},
    {"script.counting.learn63", "silence", "",
     "the encouragement comes 10 s after the parade has walked in and the lesson takes taps"},
    {"script.shapes_colors.learn16", "silence", "",
     "after the second encouragement the auto-solve comes 30 s after the arming and draws "
     "the outline dot by dot in silence before the shape is named"},
    {"script.numbers.learn45", "overlap", "tumbi/true/",
     "the win begins when the big number's pulse at the end of the row ends, while the "
     "number is still said"},
    {"script.numbers.learn46", "overlap", "tumbi/true/",
     "the fireworks come when the big number's pulse at the end of the row ends, while the "
     "number is still said, and the praise after them (at once in the auto-solve)"},
    {"script.counting.learn6", "overlap", "ch 3 audio/common/number/1.mp3",
     "the remote's press came in the very frame the asked number began after the question: "
     "stopped there it would not be heard at all, so it ends under the first count"},
    {"script.numbers.learn35", "overlap", "tumbi/false/",
     "a wrong pick brings the try-again 400 ms after its name begins, over the name's end"},
    {"script.verbs_nouns.learn33", "overlap", "tumbi/false/",
     "a wrong pick brings the try-again 400 ms after its name begins, over the name's end"},
};

bool onPurposeFinding(const soundcheck::Finding& f) {
    return std::any_of(std::begin(kWholePlayOnPurpose), std::end(kWholePlayOnPurpose),
                       [&](const WholePlayIntended& i) {
                           return f.scene == i.scene && (!*i.kind || f.kind == i.kind) &&
                                  f.what.find(i.part) != std::string::npos;
                       });
}

enum class PlayWay { Alone, Taps, Remote };
const char* wayName(PlayWay w) {
    return w == PlayWay::Alone ? "left alone" : w == PlayWay::Taps ? "tapped" : "by the remote";
}

// Plays one lesson one way until its page has turned and the next lesson has
// begun, and returns what the check found in it.
std::vector<std::string> playWhole(const std::string& category, int lesson, PlayWay way) {
    CategoryHarness h(category, way == PlayWay::Alone ? "linux" : "tvos", 900u + unsigned(lesson),
                      lk::BackendMode::None, "Linux", true);
    std::vector<std::string> out;
    const std::string scene = h.sceneOf(lesson);
    auto* l = h.open<Lesson>(lesson);
    if (!l) return {scene + ": did not open"};
    const double end = h.now() + 150000;
    auto* pc = way == PlayWay::Alone ? nullptr : presetControls(h.app());
    int next = 0;
    // A child who has tapped for a minute without a win lets it be.
    const double stopTapping = h.now() + 60000;
    while (h.scene() == scene && h.now() < end) {
        if (way == PlayWay::Alone || l->decided() || h.now() > stopTapping || h.g().isTouch ||
            h.control().isTouch) {
            h.wait(lk::Clock::kFrameMs);
            continue;
        }
        if (way == PlayWay::Remote) {
            if (!h.focused()) {
                h.wait(200);
                continue;
            }
            h.button("select");
            h.wait(900);
            if (!l->decided() && !h.g().isTouch) h.button("right");
            continue;
        }
        std::vector<lk::DisplayPtr> items;
        for (auto& o : pc->focusObjects())
            if (o && pc->inSight(*o)) items.push_back(o);
        if (items.empty()) {
            h.wait(200);
            continue;
        }
        const lk::Bounds b = items[std::size_t(next++) % items.size()]->contentBounds();
        lk::Log::event("tap", {{"x", b.centerX()}, {"y", b.centerY()}});
        h.tap(b.centerX(), b.centerY());
        h.wait(1000);
    }
    if (h.scene() == scene) out.push_back(scene + " " + wayName(way) + ": no page turn");
    // The next lesson's start, to hear whether the old one's voices run into it.
    h.wait(1500);
    // LUMEKO_SOUNDCHECK_LOGS=<folder>: each play's log, for the sound check's tool.
    if (const char* dir = std::getenv("LUMEKO_SOUNDCHECK_LOGS")) {
        std::ofstream log(std::string(dir) + "/" + scene + "." + std::to_string(int(way)) +
                          ".jsonl");
        for (const auto& e : h.events) log << e.dump() << "\n";
    }
    for (const auto& f : soundcheck::check(h.events).findings)
        if (!onPurposeFinding(f) && f.scene.find(scene) != std::string::npos)
            out.push_back(scene + " " + wayName(way) + ": " + f.kind + ": " + f.what);
    return out;
}

class WholePlaySound : public ::testing::TestWithParam<std::string> {};

TEST_P(WholePlaySound, NoVoiceCutOverlappingCrossingOrLongSilence) {
    const std::string category = GetParam();
    std::vector<std::string> faults;
    for (const auto& row : Ranlevel::lessonTable().at(category))
        for (PlayWay way : {PlayWay::Alone, PlayWay::Taps, PlayWay::Remote}) {
            auto found = playWhole(category, row.lesson, way);
            faults.insert(faults.end(), found.begin(), found.end());
        }
    expectNoFaults(faults);
}

// The mascot's encouragement of an idle child gives way to the lesson: a
// tap made just before it is due, whose word is still being said when it
// comes, and a tap made while it is being said. In every lesson that takes a
// tap then, neither may leave the mascot talking over the lesson.
enum class TapNear { BeforeTheEncouragement, DuringIt };

std::vector<std::string> tapNearTheEncouragement(const std::string& category, int lesson,
                                                 int& tapped) {
    const unsigned seed = 900u + unsigned(lesson);
    // When the encouragement comes to a child who does nothing (the same
    // seed gives the same play up to the tap).
    double due = -1;
    {
        CategoryHarness h(category, "tvos", seed, lk::BackendMode::None, "Linux", true);
        if (!h.open<Lesson>(lesson)) return {h.sceneOf(lesson) + ": did not open"};
        const double until = h.now() + 25000;
        while (h.now() < until && h.countHeard("tumbi/hello") == 0) h.wait(lk::Clock::kFrameMs);
        due = h.firstHeardAt("tumbi/hello");
    }
    if (due < 0) return {};
    std::vector<std::string> out;
    for (TapNear when : {TapNear::BeforeTheEncouragement, TapNear::DuringIt}) {
        CategoryHarness h(category, "tvos", seed, lk::BackendMode::None, "Linux", true);
        const std::string scene = h.sceneOf(lesson);
        h.open<Lesson>(lesson);
        const double at = due + (when == TapNear::BeforeTheEncouragement ? -300 : 300);
        while (h.now() < at) h.wait(lk::Clock::kFrameMs);
        if (h.scene() != scene || h.g().isTouch || h.control().isTouch) continue;
        lk::DisplayPtr item;
        for (auto& o : presetControls(h.app())->focusObjects())
            if (o && presetControls(h.app())->inSight(*o)) {
                item = o;
                break;
            }
        if (!item) continue;
        ++tapped;
        const lk::Bounds b = item->contentBounds();
        lk::Log::event("tap", {{"x", b.centerX()}, {"y", b.centerY()}});
        h.tap(b.centerX(), b.centerY());
        h.wait(4000);
        for (const auto& f : soundcheck::check(h.events).findings)
            if (!onPurposeFinding(f) && f.scene.find(scene) != std::string::npos &&
                f.what.find("tumbi/") != std::string::npos)
                out.push_back(scene +
                              (when == TapNear::DuringIt ? " tapped during" : " tapped before") +
                              " the encouragement: " + f.kind + ": " + f.what);
    }
    return out;
}

class TheEncouragement : public ::testing::TestWithParam<std::string> {};

TEST_P(TheEncouragement, NeverTalksOverTheLesson) {
    std::vector<std::string> faults;
    int tapped = 0;
    for (const auto& row : Ranlevel::lessonTable().at(GetParam())) {
        auto found = tapNearTheEncouragement(GetParam(), row.lesson, tapped);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    // Most lessons take a tap by then; one that took none would test nothing.
    EXPECT_GT(tapped, 0);
    expectNoFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(Categories, TheEncouragement, ::testing::ValuesIn(kCategoryNames),
                         categoryParamName);

// The mascot's encouragement begun just before the child leaves the lesson
// by the back key or the overlay's Home stops with the lesson.
TEST(WholePlaySoundLeaving, TheMascotsVoiceEndsWithTheLesson) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "Home" : "the back key");
        CategoryHarness h("letters", "linux", 7, lk::BackendMode::None, "Linux", true);
        ASSERT_NE(h.open<Lesson>(2), nullptr);
        const double until = h.now() + 15000;
        while (h.now() < until && h.countHeard("tumbi/hello") == 0) h.wait(lk::Clock::kFrameMs);
        ASSERT_EQ(h.countHeard("tumbi/hello"), 1);
        h.wait(300);
        if (home) {
            h.tapOn(*h.control().sh->obj);
            h.wait(800);
            h.tapOn(*h.control().home->obj);
        } else {
            h.screens().key("escape");
        }
        ASSERT_TRUE(h.screens().waitScene("script.menu", 3000));
        h.wait(3000);
        for (const auto& f : soundcheck::check(h.events).findings)
            EXPECT_NE(f.kind, "crossing") << f.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Categories, WholePlaySound, ::testing::ValuesIn(kCategoryNames),
                         categoryParamName);

}  // namespace
}  // namespace lumeko::fixtures
