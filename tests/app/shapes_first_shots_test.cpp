// A picture of each lesson of the first share mid-task, rendered headless
// (written to LUMEKO_SHOTS_DIR, or the build tree, to look at).
#include "app/shapes_first_kit.hpp"
#include "framework/lesson.hpp"

namespace lumeko::fixtures {
namespace {

struct Shot {
    int n;
    double ms;  // after the entry
};

TEST(ShapesFirstShots, EachLessonMidTask) {
    const Shot shots[] = {{1, 1500},  {2, 1500},  {3, 2500},  {10, 1500}, {11, 7000}, {12, 7000},
                          {13, 9000}, {14, 3500}, {15, 2500}, {16, 4000}, {36, 2500}, {37, 5000}};
    for (const auto& s : shots) {
        ShapesKit k("linux", 7, lk::BackendMode::Headless);
        if (!k.h.engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_TRUE(k.enter<Lesson>(s.n));
        k.wait(s.ms);
        const std::string file = ShapesKit::shotsDir() + "/learn" + std::to_string(s.n) + ".png";
        EXPECT_TRUE(k.h.engine().screenshot(file)) << file;
        k.expectClean();
    }
}

}  // namespace
}  // namespace lumeko::fixtures
