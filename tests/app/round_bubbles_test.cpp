// Bubbles are round: in every family that shows them (the bubble boxes, the
// rising bubbles, the count-up's big bubble) a tap in a corner of a bubble's
// box, outside what is drawn, is not a tap on it; a tap just inside its rim is.
#include <cmath>
#include <optional>

#include "fixtures/category_harness.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/rising_items.hpp"
#include "lessons/numbers/count_up_bubbles.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::BubbleBox;
using lessons::common::RisingItems;
using lessons::numbers::CountUpBubbles;

struct RoundCase {
    const char* category;
    int lesson;
};

struct Round {
    lk::DisplayPtr group;  // what takes the tap
    lk::DisplayPtr bubble;
};

// The bubbles that take a tap now.
std::vector<Round> roundsOf(lk::Scene* scene) {
    std::vector<Round> out;
    if (auto* l = dynamic_cast<BubbleBox*>(scene)) {
        for (const auto& b : l->bb())
            if (!b.popped && b.group->alpha > 0.99) out.push_back({b.group, b.bg});
    } else if (auto* l = dynamic_cast<RisingItems*>(scene)) {
        for (const auto& b : l->items())
            if (b->live() && b->listening && !b->saying) out.push_back({b->group, b->bg});
    } else if (auto* l = dynamic_cast<CountUpBubbles*>(scene)) {
        out.push_back({l->big(), l->big()->bg});
    }
    return out;
}

bool inside(const lk::Bounds& b, double x, double y) {
    return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

struct Spot {
    double cornerX, cornerY;  // in the box, outside the round
    double rimX, rimY;        // just inside the round
};

// A bubble well inside the stage whose box corner and rim point lie on no
// other bubble's box.
std::optional<Spot> clearSpot(const std::vector<Round>& rounds, std::size_t& which) {
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const lk::Bounds b = rounds[i].bubble->contentBounds();
        if (b.xMin < 20 || b.xMax > 780 || b.yMin < 70 || b.yMax > 470) continue;
        const double r = b.width() / 2;
        const Spot s{b.xMin + 0.08 * b.width(), b.yMin + 0.08 * b.height(),
                     b.centerX() - 0.92 * r / std::sqrt(2.0),
                     b.centerY() - 0.92 * r / std::sqrt(2.0)};
        bool clear = true;
        for (std::size_t k = 0; k < rounds.size() && clear; ++k) {
            if (k == i) continue;
            const lk::Bounds o = rounds[k].group->contentBounds();
            clear = !inside(o, s.cornerX, s.cornerY) && !inside(o, s.rimX, s.rimY);
        }
        if (clear) {
            which = i;
            return s;
        }
    }
    return std::nullopt;
}

int soundsBegun(const CategoryHarness& h) {
    int n = 0;
    for (const auto& e : h.events)
        if (e.value("ev", "") == "sound") ++n;
    return n;
}

class RoundBubbles : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundBubbles, ACornerOfTheBoxIsNoTapOnTheBubbleItsRimIs) {
    const RoundCase c = GetParam();
    bool met = false;
    for (std::uint32_t seed = 1; seed <= 6 && !met; ++seed) {
        CategoryHarness h(c.category, "linux", seed);
        lk::Scene* l = h.open<lk::Scene>(c.lesson);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        for (const double end = h.now() + 20000; h.now() < end && !met;) {
            h.wait(lk::Clock::kFrameMs);
            if (h.g().isTouch) continue;
            const auto rounds = roundsOf(l);
            std::size_t i = 0;
            const auto spot = clearSpot(rounds, i);
            if (!spot) continue;
            met = true;
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", " << spot->cornerX << "," << spot->cornerY);
            EXPECT_TRUE(inside(rounds[i].group->contentBounds(), spot->cornerX, spot->cornerY));
            h.events.clear();
            h.tap(spot->cornerX, spot->cornerY);
            h.wait(50);
            EXPECT_EQ(soundsBegun(h), 0) << "a tap outside the round was taken";
            EXPECT_FALSE(h.g().isTouch);
            // The bubble may have floated a little in those 50 ms: aim anew.
            const lk::Bounds b = rounds[i].bubble->contentBounds();
            const double r = b.width() / 2;
            h.tap(b.centerX() - 0.92 * r / std::sqrt(2.0), b.centerY() - 0.92 * r / std::sqrt(2.0));
            h.wait(50);
            EXPECT_GT(soundsBegun(h), 0) << "a tap just inside the rim was not taken";
        }
    }
    EXPECT_TRUE(met) << "no bubble stood clear of the others";
}

INSTANTIATE_TEST_SUITE_P(Families, RoundBubbles,
                         ::testing::Values(RoundCase{"letters", 24}, RoundCase{"numbers", 23},
                                           RoundCase{"shapes_colors", 51},
                                           RoundCase{"shapes_colors", 8}, RoundCase{"letters", 3},
                                           RoundCase{"numbers", 2}, RoundCase{"shapes_colors", 11},
                                           RoundCase{"numbers", 46}),
                         [](const auto& i) {
                             return std::string(i.param.category) + "_learn" +
                                    std::to_string(i.param.lesson);
                         });

}  // namespace
}  // namespace lumeko::fixtures
