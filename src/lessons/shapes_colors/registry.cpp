// Scene name -> family and parameters for the shapes-and-colours lessons.
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/hiding.hpp"
#include "lessons/common/rising_items.hpp"
#include "lessons/common/tap_pair.hpp"
#include "lessons/common/train.hpp"
#include "lessons/shapes_colors/colour_naming.hpp"
#include "lessons/shapes_colors/colour_splats.hpp"
#include "lessons/shapes_colors/colour_xylophone.hpp"
#include "lessons/shapes_colors/dot_to_dot.hpp"
#include "lessons/shapes_colors/find_all_boards.hpp"
#include "lessons/shapes_colors/outline_matching.hpp"
#include "lessons/shapes_colors/paint_cans.hpp"
#include "lessons/shapes_colors/real_life_drawing.hpp"
#include "lessons/shapes_colors/single_shape.hpp"
#include "lessons/shapes_colors/table.hpp"

namespace lumeko::lessons::shapes_colors {

namespace {

// Two different shapes, each in a greenish tint of its own, in one row
// centred across the stage with 170 points between them, the row's centre
// line 1.35 times its height below the top.
std::vector<common::TapPairItem> twoShapes(App& app, Global& g) {
    Random& rnd = g.random;
    // A copy, so the erase below keeps the second shape different from the first without touching
    // the list in Global.
    std::vector<std::string> pool = g.shape;
    std::vector<common::TapPairItem> out;
    for (std::size_t i = 0; i < 2; ++i) {
        // The upper end is the last valid index and shrinks with the pool: four shapes give 0 to
        // 3, then 0 to 2. The pool must start with at least two names.
        const int k = rnd.range(0, int(pool.size()) - 1);
        // Copied out before the erase, which would leave a reference pointing at another name or
        // past the end.
        const std::string name = pool[std::size_t(k)];
        pool.erase(pool.begin() + k);
        // Steps of ten: red from 0 to 150, green from 50 to 250, blue from 0 to 100. Green never
        // falls below 50, so no shape comes out black.
        const Rgb tint =
            rgb255(10.0 * rnd.range(0, 15), 10.0 * rnd.range(5, 25), 10.0 * rnd.range(0, 10));
        // The shape loads its name into the shared sound table itself.
        out.push_back({.pic = app.func().c_shape(name, {.color = tint, .xScale = 0.7, .yScale = 0.7}),
                       .name = name,
                       .voice = ""});
    }
    // Measured after the shapes are built at 0.7, so the widths are those seen on the stage.
    // Widths of 100 and 140 give a row of 410 from 195 to 605, with centres at 245 and 535.
    const lk::Bounds a = out[0].pic->contentBounds(), b = out[1].pic->contentBounds();
    const double rowWidth = a.width() + 170 + b.width();
    const double left = 400 - rowWidth / 2;
    out[0].pic->x = left + a.width() / 2;
    out[1].pic->x = left + a.width() + 170 + b.width() / 2;
    // The taller shape sets the line for both, so unequal heights still share one centre line;
    // heights of 100 and 120 give y = 162.
    out[0].pic->y = out[1].pic->y = 1.35 * std::max(a.height(), b.height());
    return out;
}

}  // namespace

// Ties each scene number to a lesson class and the parameters it is built with. Classes such as
// OutlineMatching stand under several numbers and differ only in their kind, so a change to one of
// them touches every scene that lists it.
LessonTable table() {
    using CN = ColourNamingParams::Kind;
    using Rising = common::RisingItemsParams;
    using RB = Rising::Carries;
    using OM = OutlineMatchingParams::Kind;
    // The numbers are not in order, so look through the whole list before giving a new scene its
    // number; each stands here once. Lessons without parameters, such as PaintCans and
    // RealLifeDrawing, call family with no argument. Scene 7 hands over twoShapes itself, not its
    // result, so no shapes are drawn while the table is being made.
    return {
        "shapes_colors",
        {
            {1, family<ColourNaming>(ColourNamingParams{.kind = CN::OneSplat})},
            {2, family<ColourNaming>(ColourNamingParams{.kind = CN::Crayons})},
            {3, family<common::Hiding>(
                    common::HidingParams{.kind = common::Hiding::Kind::AskedShape, .pool = {}})},
            {10, family<ColourNaming>(ColourNamingParams{.kind = CN::TwoSplats})},
            {11, family<common::RisingItems>(Rising{.carries = RB::Shape})},
            {12, family<common::RisingItems>(Rising{.carries = RB::Colour})},
            {13, family<common::RisingItems>(Rising{.carries = RB::ShapeInColour})},
            {14, family<FindAllBoards>()},
            {15, family<OutlineMatching>(OutlineMatchingParams{.kind = OM::HangingBoards})},
            {16, family<DotToDot>(DotToDotParams{.childDraws = true})},
            {36, family<OutlineMatching>(OutlineMatchingParams{.kind = OM::Rock})},
            {37, family<DotToDot>(DotToDotParams{.childDraws = false})},
            // Second share.
            {6, family<SingleItem>(SingleItemParams{.kind = SingleItemParams::Kind::Shape})},
            {9, family<SingleItem>(SingleItemParams{.kind = SingleItemParams::Kind::Colour})},
            {7, family<common::TapPair>(common::TapPairParams{
                    .build = twoShapes,
                    .board = true,
                    .wobbleOnLanding = false,
                    .sparkleDx = 0,
                    .riseMs = 500,
                    .next = common::TapPairParams::Next::AtOnce,
                    .solve = {.click = true, .asTapped = true},
                })},
            {55, family<PaintCans>()},
            {52, family<ColourXylophone>()},
            {4,
             family<common::Train>(common::TrainParams{.kind = common::Train::Kind::AskedShape})},
            {61, family<common::Train>(common::TrainParams{.kind = common::Train::Kind::Shapes})},
            {5, family<ColourSplats>()},
            {47, family<RealLifeDrawing>()},
            {8, family<common::BubbleBox>(common::BubbleBoxParams{
                    .kind = common::BubbleBox::Kind::AskedShape, .pool = {}})},
            {51, family<common::BubbleBox>(
                     common::BubbleBoxParams{.kind = common::BubbleBox::Kind::Shapes, .pool = {}})},
        }};
}

}  // namespace lumeko::lessons::shapes_colors
