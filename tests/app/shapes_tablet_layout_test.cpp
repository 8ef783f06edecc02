// The tablet model ("iPad") places the content of some shapes and colours
// lessons differently on its taller screen: most stand higher, the xylophone
// a little below the middle.
#include "framework/lesson.hpp"
#include "framework/page.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

double contentCentreY(const std::string& model, int lesson) {
    ShapesHarness h("linux", 11, lk::BackendMode::None, model);
    auto* l = h.open<Lesson>(lesson);
    EXPECT_NE(l, nullptr) << lesson;
    if (!l) return 0;
    EXPECT_TRUE(h.waitReady()) << lesson;
    return l->group().view->contentBounds().centerY();
}

struct ShapesTabletCase {
    int lesson;
    bool higher;  // on the tablet the content stands higher (else lower)
};

class TabletLayout : public ::testing::TestWithParam<ShapesTabletCase> {};

TEST_P(TabletLayout, ContentMovesOnTheTablet) {
    const ShapesTabletCase c = GetParam();
    const double phone = contentCentreY("Linux", c.lesson);
    const double tablet = contentCentreY("iPad", c.lesson);
    if (c.higher)
        EXPECT_LT(tablet, phone - 1) << "learn" << c.lesson;
    else
        EXPECT_GT(tablet, phone + 1) << "learn" << c.lesson;
}

// Crayons, two splats, hanging outlines, splats board, one shape, one splat,
// xylophone, paint cans.
INSTANTIATE_TEST_SUITE_P(Lessons, TabletLayout,
                         ::testing::Values(ShapesTabletCase{2, true}, ShapesTabletCase{10, true}, ShapesTabletCase{15, true},
                                           ShapesTabletCase{5, true}, ShapesTabletCase{6, true}, ShapesTabletCase{9, true},
                                           ShapesTabletCase{52, false}, ShapesTabletCase{55, true}));

}  // namespace
}  // namespace lumeko::fixtures
