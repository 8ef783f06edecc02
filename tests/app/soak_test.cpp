// Soak: every category that has lessons, won by its auto-solve for 100 page
// turns in two passes over the categories, each ending at the menu. The live
// counters differ from lesson to lesson (each builds its own board), but at
// the menu after the second pass they are no higher than after the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_run.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/ranlevel.hpp"
#include "lessons/tables.hpp"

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

// Two turns a lesson: every lesson of the nine tables is reached (the page
// turns draw at random; the soak opens any they left out), each shown on the
// screen, with no missing file and no error.
TEST(Soak, EveryLessonOfTheNineTablesIsReached) {
    std::set<std::string> table;
    for (const auto& [category, rows] : Ranlevel::lessonTable())
        for (const auto& row : rows)
            table.insert("script." + category + ".learn" + std::to_string(row.lesson));
    ASSERT_EQ(table.size(), 156u);
    const HeadlessRun run =
        runHeadless("soak-all", "--platform android --soak " + std::to_string(2 * table.size()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(faults(run), std::vector<std::string>{});
    std::set<std::string> shown, played;
    for (const auto& e : run.of("scene")) shown.insert(e.value("name", ""));
    for (const auto& e : run.of("soak"))
        if (e.contains("category")) played.insert(e.value("scene", ""));
    for (const auto& name : table) {
        EXPECT_TRUE(shown.count(name)) << name << " never showed";
        EXPECT_TRUE(played.count(name)) << name << " was never reached by the soak";
    }
}

// No row of a table is left out of the build: every lesson the chooser can
// draw is a lesson of its own, not a stand-in.
TEST(Lessons, EveryRowOfTheNineTablesIsBuilt) {
    const LessonRegistry built = lessons::allTables();
    for (const auto& [category, rows] : Ranlevel::lessonTable())
        for (const auto& row : rows) {
            const std::string name = "script." + category + ".learn" + std::to_string(row.lesson);
            EXPECT_TRUE(built.has(name)) << name;
        }
}

}  // namespace
}  // namespace lumeko::testing
