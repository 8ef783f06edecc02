// The renderer draws only the areas that changed since the last frame; what
// it shows must be exactly what a whole redraw shows. Real lessons with
// moving pictures, masks (the holes of the whack lessons, the silhouettes),
// text and page turns, frame by frame on the headless renderer.
#include <gtest/gtest.h>

#include "fixtures/category_harness.hpp"
#include "platform/backend/backend.hpp"

namespace lumeko::fixtures {
namespace {

long differingPixels(const lk::PixelBuffer& a, const lk::PixelBuffer& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const auto& p = a.pixels[i];
        const auto& q = b.pixels[i];
        n += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
    }
    return n;
}

TEST(RenderChangedAreas, LessonFramesEqualTheWholeRedraw) {
    struct Case {
        const char* category;
        int lesson;
    };
    const Case cases[] = {{"letters", 26}, {"numbers", 27}, {"verbs_nouns", 48}, {"letters", 24}};
    for (const auto& c : cases) {
        CategoryHarness h(c.category, "linux", 7, lk::BackendMode::Headless);
        auto& engine = h.screens().engine();
        lk::Backend* b = engine.backend();
        if (!b) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(c.lesson), nullptr) << c.category << c.lesson;
        const lk::RenderStats before = b->stats();
        long checked = 0;
        // Two seconds frame by frame, and the auto-solve's win and page turn.
        for (int f = 0; f < 150; ++f) {
            if (f == 60 && h.g().effwin) {
                h.g().auto_ = true;
                auto win = h.g().effwin;
                win();
            }
            engine.step(1);
            ASSERT_TRUE(engine.renderFrame());
            if (f % 5 != 4) continue;
            const lk::PixelBuffer shown = b->readPixels();
            b->invalidate();
            ASSERT_TRUE(engine.renderFrame());
            const lk::PixelBuffer whole = b->readPixels();
            EXPECT_EQ(differingPixels(shown, whole), 0)
                << c.category << " learn" << c.lesson << " frame " << f;
            ++checked;
        }
        const lk::RenderStats after = b->stats();
        EXPECT_GT(checked, 0);
        // The changed-area path was the one taken, and some frames changed nothing.
        EXPECT_GT(after.partial - before.partial, 20) << c.category << c.lesson;
        EXPECT_EQ(h.problems(), "") << c.category << c.lesson;
    }
}

}  // namespace
}  // namespace lumeko::fixtures
