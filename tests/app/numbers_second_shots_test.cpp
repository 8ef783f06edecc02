// A picture of each number lesson of the second group mid-task, rendered
// headless (written to LUMEKO_SHOTS_DIR, or the build tree, to look at).
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/numbers_second_kit.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/lesson.hpp"

namespace lumeko::fixtures {
namespace {

struct Shot {
    int n;
    double ms;        // after the entry, before the tap
    double tapAt[2];  // a tap (0, 0: none)
    double afterTapMs;
};

TEST(NumbersSecondShots, EachLessonMidTask) {
    const Shot shots[] = {
        {46, 2500, {0, 0}, 0}, {3, 1500, {400, 330}, 5000},  {56, 1500, {400, 200}, 4000},
        {42, 6000, {0, 0}, 0}, {57, 1500, {400, 350}, 2500}, {27, 2000, {0, 0}, 0},
        {30, 1500, {0, 0}, 0}, {32, 2500, {0, 0}, 0},        {35, 5000, {0, 0}, 0},
        {35, 7300, {0, 0}, 0},
    };
    for (const auto& s : shots) {
        CategoryHarness k("numbers", "linux", 7, lk::BackendMode::Headless);
        if (!k.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_TRUE(k.open<Lesson>(s.n));
        k.wait(s.ms);
        if (s.tapAt[0] > 0) {
            k.tap(s.tapAt[0], s.tapAt[1]);
            k.wait(s.afterTapMs);
        }
        const std::string file =
            shotsDir("numbers2") + "/learn" + std::to_string(s.n) + "_" + std::to_string(int(s.ms)) + ".png";
        EXPECT_TRUE(k.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(k.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
