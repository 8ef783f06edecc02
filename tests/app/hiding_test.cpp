// The hiding family in each of its categories: what waits behind the bushes
// peeks out below the question bar, whichever bush it waits behind (the first
// stands high).
#include "fixtures/category_harness.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/hiding.hpp"
#include "platform/display/image.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::Hiding;

struct HidingCase {
    const char* category;
    int lesson;
    double pulse;  // how much taller a hider grows while it pulses
};

class HidingWaits : public ::testing::TestWithParam<HidingCase> {};

TEST_P(HidingWaits, BelowTheQuestionBar) {
    const HidingCase c = GetParam();
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CategoryHarness h(c.category, "linux", seed);
        auto* l = h.open<Hiding>(c.lesson);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        for (std::size_t i = 0; i < l->hiders().size(); ++i) {
            const auto& obj = *l->hiders()[i].obj;
            const lk::Bounds b = obj.drawnBounds();
            EXPECT_GE(b.yMin - c.pulse * b.height() / 2, kQuestionBarBottom)
                << l->hiders()[i].name << " behind bush " << i + 1 << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, HidingWaits,
                         ::testing::Values(HidingCase{"letters", 31, 0},
                                           HidingCase{"numbers", 32, 0},
                                           HidingCase{"shapes_colors", 3, 0.1}),
                         [](const auto& info) {
                             return std::string(info.param.category) + "_learn" +
                                    std::to_string(info.param.lesson);
                         });

}  // namespace
}  // namespace lumeko::fixtures
