// A picture of every memory lesson mid-task, rendered headless, to look at:
// the cards face up in their preview and covered, the put-back pictures away
// from home, the covers on.
#include <cstdlib>
#include <filesystem>

#include "app/memory_kit.hpp"
#include "fixtures/shots_dir.hpp"

namespace lumeko::fixtures {
namespace {

TEST(MemoryShots, EveryLessonFaceUpAndAtPlay) {
    const int lessons[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 49, 50};
    for (int n : lessons) {
        MemoryHarness h("linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.enter<Lesson>(n), nullptr) << n;
        h.wait(1200);
        const std::string base = shotsDir("memory") + "/learn" + std::to_string(n);
        EXPECT_TRUE(h.screens().engine().screenshot(base + "_a.png"));
        h.waitReady(15000);
        h.wait(300);
        EXPECT_TRUE(h.screens().engine().screenshot(base + "_b.png"));
        EXPECT_EQ(h.problems(), "") << n;
    }
}

}  // namespace
}  // namespace lumeko::fixtures
