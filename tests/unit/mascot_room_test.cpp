// Keeping things clear of the mascot in the lower-left corner.
#include <gtest/gtest.h>

#include "fixtures/lesson_harness.hpp"
#include "framework/mascot_room.hpp"
#include "platform/display/shapes.hpp"

namespace lumeko::fixtures {
namespace {

// A row beside the mascot ends right of it and on the stage, made smaller
// when it is too wide for that room, also one that already reaches past the
// right edge; what stands above the mascot or right of it stays.
TEST(MascotRoom, ARowBesideTheMascotEndsRightOfItOnTheStage) {
    LessonHarness h;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    const lk::Bounds m = h.control().tumbi->group->contentBounds();
    struct Row {
        double x, y, w, h;
        bool moves;
    };
    const Row rows[] = {{100, 340, 300, 100, true},   // beside, room enough
                        {130, 340, 700, 100, true},   // beside and past the right edge
                        {100, 60, 300, 100, false},   // above
                        {300, 340, 300, 100, false}};  // right of it
    for (const auto& r : rows) {
        SCOPED_TRACE(r.w);
        auto g = lk::Group::create();
        g->insert(lk::Rect::create(r.w / 2, r.h / 2, r.w, r.h));
        g->x = r.x;
        g->y = r.y;
        const lk::Bounds before = g->contentBounds();
        clearOfMascot(h.control(), *g);
        const lk::Bounds b = g->contentBounds();
        if (r.moves) {
            EXPECT_GE(b.xMin, m.xMax);
            EXPECT_LE(b.xMax, 800);
            EXPECT_NEAR(b.yMax, before.yMax, 1e-6) << "its foot stays";
        } else {
            EXPECT_DOUBLE_EQ(b.xMin, before.xMin);
            EXPECT_DOUBLE_EQ(b.width(), before.width());
        }
    }
}

}  // namespace
}  // namespace lumeko::fixtures
