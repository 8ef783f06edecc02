// A seeded monkey of child-like events on each platform: the app never
// crashes, quits, logs a fault or stands still for two minutes; every 1,000
// events the way home is taken and the main menu is reached within 5 s; the
// lessons are really played; and hardly a sound is cut in the millisecond it
// started, never a lesson's voice, word or pop.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "app/headless_run.hpp"

namespace lumeko::testing {
namespace {

struct Cut {
    std::string file;
    std::string during;  // the monkey's event under way ("tap", "fingers", "key", ...)
};

struct Cuts {
    int sounds = 0;         // sounds played
    std::vector<Cut> cuts;  // stopped in the millisecond they started
};

// Sounds stopped in the very millisecond they started, from the log.
Cuts cutAtOnce(const HeadlessRun& run) {
    Cuts out;
    std::map<int, std::pair<double, std::string>> started;
    std::string during;
    for (const auto& e : run.events) {
        const std::string ev = e.value("ev", "");
        const int ch = e.value("ch", 0);
        if (ev == "monkey") {
            during = e.value("do", "");
        } else if (ev == "sound") {
            ++out.sounds;
            if (ch != 0) started[ch] = {e.value("t", 0.0), e.value("file", "")};
        } else if (ev == "stop" || ev == "soundEnd") {
            auto it = started.find(ch);
            if (ev == "stop" && it != started.end() && it->second.first == e.value("t", -1.0) &&
                it->second.second == e.value("file", ""))
                out.cuts.push_back({it->second.second, during});
            if (it != started.end()) started.erase(it);
        }
    }
    return out;
}

// What the child (or the system) did in that instant to cut it on purpose:
// a second finger answering while the first one's word began, the back key
// or the overlay's way home leaving the lesson, a suspend silencing the
// question. Anything else that cuts a lesson's sound as it starts loses it.
bool cutOnPurpose(const Cut& c) {
    return c.during == "fingers" || c.during == "key" || c.during == "suspend" ||
           c.during == "homeKey" || c.during == "homeTap";
}

// What may be cut as it starts: a click, a chime, music, the mascot's voice
// (its next reaction takes its channel). Anything else is what a lesson says.
bool mayBeCut(const std::string& file) {
    static const std::regex shared(
        R"(^audio/[a-z]+/((click1|ting\d?|menu|play|hand)\.[a-z0-9]+|tumbi/.*)$)");
    return std::regex_match(file, shared);
}

struct MonkeyCase {
    const char* platform;
    long events;
    bool lessonsAndSounds;  // the run that counts lessons and cut sounds
};

class Monkey : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(Monkey, TheAppKeepsRunningAndHomeIsAlwaysReachable) {
    const MonkeyCase c = GetParam();
    const std::string platform = c.platform;
    const HeadlessRun run =
        runHeadless("monkey-" + platform,
                    "--platform " + platform + " --monkey 14 " + std::to_string(c.events));
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.end.is_object()) << "the runner ended without its summary";
    EXPECT_EQ(run.end.value("events", 0L), c.events);
    EXPECT_FALSE(run.end.value("quit", true)) << "the monkey answered Ok to the exit question";
    EXPECT_EQ(faults(run), std::vector<std::string>{});
    EXPECT_LE(longestQuiet(run), 120000.0);
    // The way home was taken every 1,000 events, and each time it led home.
    EXPECT_EQ(long(run.of("home").size()), c.events / 1000);
    // It really played: scenes changed, lessons were opened and answered.
    EXPECT_GT(run.of("scene").size(), 50u);
    EXPECT_GT(run.of("caption").size() + run.of("sound").size(), 100u);
    if (!c.lessonsAndSounds) return;
    std::set<std::string> lessons;
    for (const auto& e : run.of("scene")) {
        const std::string name = e.value("name", "");
        if (name.find(".learn") != std::string::npos) lessons.insert(name);
    }
    EXPECT_GE(lessons.size(), 100u);
    const Cuts cut = cutAtOnce(run);
    ASSERT_GT(cut.sounds, 1000);
    EXPECT_LE(double(cut.cuts.size()), 0.005 * cut.sounds)
        << cut.cuts.size() << " of " << cut.sounds << " sounds were cut as they started";
    std::vector<std::string> lost;
    for (const auto& c : cut.cuts)
        if (!mayBeCut(c.file) && !cutOnPurpose(c)) lost.push_back(c.file + " during " + c.during);
    EXPECT_EQ(lost, std::vector<std::string>{}) << "a lesson's sound cut as it started";
}

INSTANTIATE_TEST_SUITE_P(Platforms, Monkey,
                         ::testing::Values(MonkeyCase{"linux", 20000, true},
                                           MonkeyCase{"tvos", 20000, true},
                                           MonkeyCase{"android", 10000, false},
                                           MonkeyCase{"ios", 10000, false}),
                         [](const auto& info) { return std::string(info.param.platform); });

TEST(MonkeyLog, TheSameSeedGivesTheSameLog) {
    auto strip = [](const HeadlessRun& r) {
        std::vector<std::string> lines;
        for (auto e : r.events) {
            // Wall time and the folder names are the only things that differ.
            if (e.value("ev", "") == "end") e.erase("wallMs");
            std::string s = e.dump();
            if (s.find("lumeko-h14-") == std::string::npos) lines.push_back(s);
        }
        return lines;
    };
    const auto a = strip(runHeadless("same-a", "--platform ios --monkey 5 400"));
    const auto b = strip(runHeadless("same-b", "--platform ios --monkey 5 400"));
    ASSERT_GT(a.size(), 400u);
    EXPECT_EQ(a, b);
    const auto c = strip(runHeadless("same-c", "--platform ios --monkey 6 400"));
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace lumeko::testing
