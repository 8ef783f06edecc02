// A picture of each lesson of the trains, balls, slots, tags, holes, bushes
// and bubbles mid-task, rendered headless (written to LUMEKO_SHOTS_DIR, or the
// build tree, to look at).
#include <cstdlib>
#include <filesystem>

#include "fixtures/category_harness.hpp"
#include "fixtures/shots_dir.hpp"

namespace lumeko::fixtures {
namespace {

TEST(LettersSecondShots, EachLessonMidTask) {
    struct Shot {
        int n;
        double ms;  // after the entry
    };
    const Shot shots[] = {{24, 3000}, {26, 3500}, {34, 3300}, {39, 1500},
                          {53, 4500}, {58, 2500}, {59, 6500}};
    for (const auto& s : shots) {
        CategoryHarness h("letters", "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(s.n), nullptr) << s.n;
        h.wait(s.ms);
        const std::string file = shotsDir("letters") + "/learn" + std::to_string(s.n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "") << s.n;
    }
}

}  // namespace
}  // namespace lumeko::fixtures
