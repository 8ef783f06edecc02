// Soak: every category that has lessons, won by its auto-solve for 100 page
// turns in two passes over the categories, each ending at the menu. The live
// counters differ from lesson to lesson (each builds its own board), but at
// the menu after the second pass they are no higher than after the first.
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

    std::vector<nlohmann::json> turns, atMenu;
    for (const auto& e : run.of("soak")) {
        if (e.contains("category")) turns.push_back(e);
        if (e.contains("pass")) atMenu.push_back(e);
    }
    ASSERT_EQ(turns.size(), 100u);
    std::map<std::string, int> lessons;
    for (const auto& t : turns) ++lessons[t.value("scene", "")];
    EXPECT_GT(lessons.size(), 3u) << "the page turns went to few lessons";

    // Two passes over the categories, each back at the menu: the second
    // leaves no more behind than the first.
    ASSERT_EQ(atMenu.size(), 2u);
    EXPECT_EQ(atMenu[1].value("scene", ""), "script.menu");
    const char* counters[] = {"displayObjects", "textures", "timers",   "tweens", "frameListeners",
                              "touchListeners", "sounds",   "channels", "scenes"};
    for (const char* name : counters) {
        EXPECT_LE(atMenu[1]["counters"].value(name, 0L), atMenu[0]["counters"].value(name, 0L))
            << name << " grows over the run";
    }
}

}  // namespace
}  // namespace lumeko::testing
