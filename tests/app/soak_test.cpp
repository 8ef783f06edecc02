// Soak: every category that has lessons, won by its auto-solve for 100 page
// turns. The live counters logged after each lesson change differ from lesson
// to lesson (each builds its own board), but after the first ten they do not
// grow: the later half of the run never holds more than the earlier half did.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/headless_run.hpp"

namespace lumeko::testing {
namespace {

TEST(Soak, HundredPageTurnsLeaveTheCountersFlat) {
    const HeadlessRun run = runHeadless("soak", "--platform android --soak 100");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.end.is_object()) << "the runner ended without its summary";
    EXPECT_EQ(faults(run), std::vector<std::string>{});
    EXPECT_LE(longestQuiet(run), 120000.0);

    std::vector<nlohmann::json> turns;
    for (const auto& e : run.of("soak"))
        if (e.contains("category")) turns.push_back(e);
    ASSERT_EQ(turns.size(), 100u);
    std::map<std::string, int> lessons;
    for (const auto& t : turns) ++lessons[t.value("scene", "")];
    EXPECT_GT(lessons.size(), 3u) << "the page turns went to few lessons";

    const char* counters[] = {"displayObjects", "textures", "timers",   "tweens", "frameListeners",
                              "touchListeners", "sounds",   "channels", "scenes"};
    for (const char* name : counters) {
        long early = 0, late = 0;
        for (std::size_t i = 10; i < turns.size(); ++i) {
            const long v = turns[i]["counters"].value(name, 0L);
            (i < 55 ? early : late) = std::max(i < 55 ? early : late, v);
        }
        EXPECT_LE(late, early) << name << " grows over the run";
    }
}

}  // namespace
}  // namespace lumeko::testing
