// The whole-play sound check over small logs: what it names and what it
// lets pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soundcheck/sound_check.hpp"

namespace lumeko::soundcheck {
namespace {

// The time t counts milliseconds on the same scale as a sound's ms, so a word started at 0 with ms
// 800 has its natural soundEnd at 800.
nlohmann::json scene(double t, const std::string& name) {
    return {{"t", t}, {"ev", "scene"}, {"name", name}};
}
// With loops left at 0 the sound is heard once for ms milliseconds; the music in the silence case
// passes -1 instead. The file path matters as much as the channel, because the cases tell voices
// from effects by it.
nlohmann::json sound(double t, int ch, const std::string& file, double ms, int loops = 0) {
    return {{"t", t}, {"ev", "sound"}, {"ch", ch}, {"file", file}, {"ms", ms}, {"loops", loops}};
}
// An event without a channel of its own, such as a tap, still carries ch 0 in its entry.
nlohmann::json ev(double t, const std::string& name, int ch = 0) {
    return {{"t", t}, {"ev", name}, {"ch", ch}};
}

// The kinds are compared as a whole list, so a case fails on an extra finding or a wrong order as
// well as on a missing one. An empty list means that the log must pass.
struct SoundCheckCase {
    const char* what;
    std::vector<nlohmann::json> log;
    std::vector<std::string> kinds;  // of the findings, in order
};

const std::string kLesson = "script.letters.learn2";

// The cases sit on both sides of each limit. A voice from 300 over a word that ends at 800 shares
// 500 ms with it and is an overlap; one from 700 shares 100 ms and passes. A stop at 200 of 800 is
// a cut, unless a tap came shortly before it, here at 150. A voice started at 1000 for 900 ms runs
// 700 ms past the scene change at 1200 and is a crossing. Silence is measured between voices: the
// question ends at 2000 and the next voice comes at 22000, with the music not counted.
TEST(SoundCheck, NamesCutsOverlapsCrossingsAndSilences) {
    const std::vector<SoundCheckCase> cases = {
        {"a word heard to its end",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), ev(800, "soundEnd", 2)},
         {}},
        {"a word stopped at a quarter of its length",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), ev(200, "stop", 2)},
         {"cut"}},
        {"a word replaced on its channel at once",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), ev(100, "stop", 2),
          sound(100, 2, "a/dog.mp3", 800), ev(900, "soundEnd", 2)},
         {"cut"}},
        {"a word cut by a newer tap",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), ev(150, "tap"), ev(200, "stop", 2)},
         {}},
        {"the question cut by the next question",
         {scene(0, kLesson), sound(0, 1, "title/q.mp3", 2000), ev(300, "stop", 1),
          {{"t", 300}, {"ev", "caption"}, {"text", "next"}}, sound(300, 1, "title/r.mp3", 900),
          ev(1200, "soundEnd", 1)},
         {}},
        {"the same word played twice in one ms is one play",
         {scene(0, kLesson), sound(0, 2, "a/kite.mp3", 700), sound(0, 2, "a/kite.mp3", 700),
          ev(700, "soundEnd", 2)},
         {}},
        {"an effect cut early is no voice",
         {scene(0, kLesson), sound(0, 12, "audio/common/ting.mp3", 1400), ev(100, "stop", 12)},
         {}},
        {"a word named like an effect is a voice",
         {scene(0, kLesson), sound(0, 9, "audio/common/tumbi/hello.mp3", 2000),
          sound(500, 2, "audio/common/vocabulary/xylophone.mp3", 1000), ev(1500, "soundEnd", 2),
          ev(2000, "soundEnd", 9)},
         {"overlap"}},
        {"the mascot over a word",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), sound(300, 9, "tumbi/true/t1.mp3", 900),
          ev(800, "soundEnd", 2), ev(1200, "soundEnd", 9)},
         {"overlap"}},
        {"a voice just after another, within the allowance",
         {scene(0, kLesson), sound(0, 2, "a/cat.mp3", 800), sound(700, 9, "tumbi/true/t1.mp3", 900),
          ev(800, "soundEnd", 2), ev(1600, "soundEnd", 9)},
         {}},
        {"a word running on into the next lesson",
         {scene(0, kLesson), sound(1000, 9, "tumbi/true/t1.mp3", 900),
          scene(1200, "script.letters.learn3"), ev(1900, "soundEnd", 9)},
         {"crossing"}},
        {"a lesson waiting 20 s with only its music",
         {scene(0, kLesson), sound(0, 11, "audio/common/play.mp3", 20000, -1),
          sound(0, 1, "title/q.mp3", 2000), ev(2000, "soundEnd", 1),
          sound(22000, 9, "tumbi/hello.mp3", 2000), ev(24000, "soundEnd", 9)},
         {"silence"}},
        {"the menu may be quiet",
         {scene(0, "script.menu"), sound(30000, 32, "click1.mp3", 150)},
         {}},
    };
    // Each log is checked on its own, so no channel state carries from one case to the next. The
    // failure message names the case, since the kinds alone would not tell which log was meant.
    for (const auto& c : cases) {
        const Report r = check(c.log);
        std::vector<std::string> kinds;
        for (const auto& f : r.findings) kinds.push_back(f.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

}  // namespace
}  // namespace lumeko::soundcheck
