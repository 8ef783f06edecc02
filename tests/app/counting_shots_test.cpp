// A picture of each counting lesson mid-task, rendered headless, to look at.
#include <cstdlib>
#include <filesystem>

#include "counting_kit.hpp"
#include "fixtures/shots_dir.hpp"

namespace lumeko::fixtures {
namespace {

TEST(CountingShots, EachLessonMidTask) {
    // Scene, ms after it opened, and a tap on the first choosable item first.
    const std::pair<std::string, double> shots[] = {
        {"learn1", 3000},  {"learn9a", 3000}, {"learn2", 6000},  {"learn3", 2000},
        {"learn4", 1500},  {"learn5", 9000},  {"learn6", 2000},  {"learn7", 1500},
        {"learn8", 2000},  {"learn40", 2000}, {"learn41", 2000}, {"learn44", 2000},
        {"learn63", 10000}};
    for (const auto& [n, ms] : shots) {
        CountingHarness h("linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.openScene<Lesson>("script.counting." + n), nullptr) << n;
        h.wait(ms);
        if (n == "learn1" || n == "learn2") {
            // Mid-countdown: the first choosable item tapped.
            h.tap(400, n == "learn1" ? 400 : 300);
            h.wait(n == "learn1" ? 2500 : 5000);
        }
        const std::string file = shotsDir("counting") + "/" + n + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
