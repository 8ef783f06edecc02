// The tablet model ("iPad") lifts what its taller screen would leave low: the
// hanging board's picture, the spelled letters' row and the silhouette
// puzzle's content; the same draw on another model stays lower.
#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/silhouette_puzzle.hpp"
#include "lessons/verbs_nouns/single_picture.hpp"
#include "lessons/verbs_nouns/spelling.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::SilhouettePuzzle;
using lessons::verbs_nouns::SinglePicture;
using lessons::verbs_nouns::Spelling;

// The stage y of what the lesson places by the model, after its start.
double placedY(const std::string& model, int number) {
    CategoryHarness h("verbs_nouns", "linux", 5, lk::BackendMode::None, model);
    auto* l = h.open<Lesson>(number);
    EXPECT_NE(l, nullptr);
    EXPECT_TRUE(h.waitReady(20000));
    if (auto* p = dynamic_cast<SinglePicture*>(l)) {
        const lk::Bounds b = p->picture()->contentBounds();
        // Above the middle line by 0.35 of its height, 0.7 on the tablet.
        return (240 - (b.yMin + b.yMax) / 2) / b.height();
    }
    if (auto* s = dynamic_cast<Spelling*>(l)) {
        const auto& letter = *s->cards()[0].letters[0].pic;
        const lk::Bounds b = letter.contentBounds();
        // The row's middle 1.5 row heights below the top, 1.8 on the tablet.
        return ((b.yMin + b.yMax) / 2) / b.height();
    }
    if (auto* s = dynamic_cast<SilhouettePuzzle*>(l)) {
        const lk::Bounds b = s->silhouette()->contentBounds();
        return (b.yMin + b.yMax) / 2;
    }
    ADD_FAILURE() << number;
    return 0;
}

struct VerbsTabletCase {
    int number;
    double other, tablet, tolerance;
};

class VerbsTabletLayoutTest : public ::testing::TestWithParam<VerbsTabletCase> {};

TEST_P(VerbsTabletLayoutTest, TheTabletLiftsTheContent) {
    const VerbsTabletCase c = GetParam();
    EXPECT_NEAR(placedY("Linux", c.number), c.other, c.tolerance);
    EXPECT_NEAR(placedY("iPad", c.number), c.tablet, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Lessons, VerbsTabletLayoutTest,
                         ::testing::Values(VerbsTabletCase{12, 0.35, 0.7, 0.01}, VerbsTabletCase{13, 0.35, 0.7, 0.01},
                                           VerbsTabletCase{14, 0.35, 0.7, 0.01}, VerbsTabletCase{8, 1.5, 1.8, 0.01},
                                           VerbsTabletCase{9, 1.5, 1.8, 0.01}, VerbsTabletCase{48, 200, 165, 0.5}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

}  // namespace
}  // namespace lumeko::fixtures
