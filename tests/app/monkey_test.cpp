// A seeded monkey of 10,000 child-like events on each platform: the app
// never crashes, quits, logs a fault or stands still for two minutes.
#include <gtest/gtest.h>

#include "app/headless_run.hpp"

namespace lumeko::testing {
namespace {

class Monkey : public ::testing::TestWithParam<const char*> {};

TEST_P(Monkey, TenThousandEventsLeaveTheAppRunning) {
    const std::string platform = GetParam();
    const HeadlessRun run =
        runHeadless("monkey-" + platform, "--platform " + platform + " --monkey 14 10000");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.end.is_object()) << "the runner ended without its summary";
    EXPECT_EQ(run.end.value("events", 0L), 10000);
    EXPECT_FALSE(run.end.value("quit", true)) << "the monkey answered Ok to the exit question";
    EXPECT_EQ(faults(run), std::vector<std::string>{});
    EXPECT_LE(longestQuiet(run), 120000.0);
    // It really played: scenes changed, lessons were opened and answered.
    EXPECT_GT(run.of("scene").size(), 50u);
    EXPECT_GT(run.of("caption").size() + run.of("sound").size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Monkey, ::testing::Values("android", "ios", "tvos"));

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
