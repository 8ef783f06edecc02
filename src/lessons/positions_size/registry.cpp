// Scene name -> family and parameters for the positions-and-size lessons.
#include "lessons/positions_size/box_drag.hpp"
#include "lessons/positions_size/compare_two.hpp"
#include "lessons/positions_size/fruit_baskets.hpp"
#include "lessons/positions_size/place_tap.hpp"
#include "lessons/positions_size/table.hpp"
#include "lessons/positions_size/tap_all.hpp"

namespace lumeko::lessons::positions_size {

namespace {

// The parameters not named here keep their defaults. A row does not read exitOrder, since
// PlaceTap::leave() sends the whole view away at once.
LessonMaker row(std::vector<std::string> order, std::string asked, bool stumpsShown) {
    return family<PlaceTap>(PlaceTapParams{.layout = PlaceTapParams::Layout::Row,
                                           .order = std::move(order),
                                           .asked = std::move(asked),
                                           .stumpsShown = stumpsShown});
}

// `order` is left at its default because the shelves are built top to bottom by the kit whatever
// it says. `ballLeaves` matters only when the auto-solve answers, not after a child's tap.
LessonMaker shelf(std::string asked, int sparkles, bool ballLeaves,
                  std::vector<std::string> exitOrder) {
    return family<PlaceTap>(PlaceTapParams{.layout = PlaceTapParams::Layout::Shelves,
                                           .asked = std::move(asked),
                                           .sparkles = sparkles,
                                           .ballLeavesAfter = ballLeaves,
                                           .exitOrder = std::move(exitOrder)});
}

// The parameters are filled by position, so their order here must match the fields of
// CompareTwoParams. Lessons that give no sparkle scale get 0.5; 10 and 12 ask for 0.7.
LessonMaker compare(PairKind pair, bool firstAsked, double sparkleScale = 0.5) {
    return family<CompareTwo>(CompareTwoParams{pair, firstAsked, sparkleScale});
}

// The kind alone tells these lessons apart; TapAll takes its items, timings and exit from it.
LessonMaker tapAll(TapAllParams::Kind kind) {
    return family<TapAll>(TapAllParams{kind});
}

LessonMaker boxDrag(BoxDragParams::Kind kind) {
    return family<BoxDrag>(BoxDragParams{kind});
}

// The fruit baskets, by the basket they ask for. Into the left one: a wide
// arc at 10 ms a degree, turning left once round. Into the right one (the
// tree's second, the row's third): an arc of half the radius, turning right.
using FB = FruitBasketsParams;

// Baskets are counted from 0 at the left, so 0 is the left one in both layouts. The radius share
// is not set and keeps its default, unlike in intoRight().
FB intoLeft(FB::Layout layout) {
    return {.layout = layout,
            .asked = 0,
            .askKey = "learn14",
            .captionSize = 31,
            .timePerDegree = true,
            .turnsRight = 0,
            .turn = -360};
}

// The turn is left to the caller because the layouts differ: the tree passes -360 and the row 360.
FB intoRight(FB::Layout layout, double turn) {
    return {.layout = layout,
            .asked = layout == FB::Layout::Tree ? 1 : 2,
            .askKey = "learn16",
            .captionSize = 30,
            .radiusShare = 0.5,
            .turnsRight = 1,
            .turn = turn};
}

// A fruit's arc, lower than the row's usual one.
FB lowArc(FB p, double across) {
    // `p` is a copy, so the change stays with the lesson being built and can be chained, as in
    // lowArc(intoLeft(...), 20).
    p.arcAcross = across;
    p.arcLift = 30;
    return p;
}

// The fruit keeps the size it lands with, and the auto-solve's fireworks
// follow its last fruit at once.
LessonMaker baskets(FB p, bool settles = true) {
    // Passing false leaves both fields as the caller or the defaults have them, which lessons 15
    // and 17 rely on.
    if (settles) {
        p.rescaleAfterArc = false;
        p.fireworksGap = 0;
    }
    return family<FruitBaskets>(std::move(p));
}

}  // namespace

// Each entry pairs a lesson's number with a maker that already holds its parameters. Lesson 18,
// for example, starts from intoRight() with the row, so it asks for basket 2 and turns 360;
// lowArc() then sets the arc to 0 across and 30 of lift, and baskets() turns rescaling off and
// sets the fireworks gap to 0. In the first three entries the list of words is the build order,
// not the order on screen.
LessonTable table() {
    using TA = TapAllParams::Kind;
    using BD = BoxDragParams::Kind;
    return {"positions_size",
            {
                {1, row({"left", "right", "middle"}, "left", false)},
                {2, row({"left", "middle", "right"}, "right", false)},
                {3, row({"left", "middle", "right"}, "middle", true)},
                {4, shelf("top", 8, false, {"top", "middle", "bottom"})},
                {5, shelf("middle", 6, true, {"bottom", "middle", "top"})},
                {6, shelf("bottom", 8, false, {"bottom", "middle", "top"})},
                {7, compare(PairKind::TallShort, true)},
                {8, compare(PairKind::TallShort, false)},
                {9, compare(PairKind::Bars, false)},
                {10, compare(PairKind::BigSmall, true, 0.7)},
                {11, compare(PairKind::BigSmall, false)},
                {12, compare(PairKind::Animals, true, 0.7)},
                {13, compare(PairKind::Animals, false)},
                {14, baskets(intoLeft(FB::Layout::Tree))},
                {15, baskets({.layout = FB::Layout::Row,
                              .asked = 1,
                              .askKey = "learn15",
                              .captionSize = 29,
                              .aimAtGroup = true},
                             false)},
                {16, baskets(intoRight(FB::Layout::Tree, -360))},
                {17, baskets(lowArc(intoLeft(FB::Layout::Row), 20), false)},
                {18, baskets(lowArc(intoRight(FB::Layout::Row, 360), 0))},
                {19, tapAll(TA::TallShort)},
                {20, tapAll(TA::BigSmall)},
                {21, tapAll(TA::Pots)},
                {22, tapAll(TA::Bars)},
                {23, boxDrag(BD::Bars)},
                {24, boxDrag(BD::TallShort)},
                {25, tapAll(TA::Shelves)},
                {26, boxDrag(BD::SizeSort)},
            }};
}

}  // namespace lumeko::lessons::positions_size
