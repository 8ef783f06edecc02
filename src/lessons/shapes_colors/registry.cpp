// Scene name -> family and parameters for the shapes-and-colours lessons.
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/hiding.hpp"
#include "lessons/common/rising_items.hpp"
#include "lessons/common/train.hpp"
#include "lessons/shapes_colors/colour_naming.hpp"
#include "lessons/shapes_colors/colour_splats.hpp"
#include "lessons/shapes_colors/colour_xylophone.hpp"
#include "lessons/shapes_colors/dot_to_dot.hpp"
#include "lessons/shapes_colors/find_all_boards.hpp"
#include "lessons/shapes_colors/outline_matching.hpp"
#include "lessons/shapes_colors/paint_cans.hpp"
#include "lessons/shapes_colors/real_life_drawing.hpp"
#include "lessons/shapes_colors/shape_board.hpp"
#include "lessons/shapes_colors/single_shape.hpp"
#include "lessons/shapes_colors/table.hpp"

namespace lumeko::lessons::shapes_colors {

LessonTable table() {
    using CN = ColourNamingParams::Kind;
    using Rising = common::RisingItemsParams;
    using RB = Rising::Carries;
    using OM = OutlineMatchingParams::Kind;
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
            {7, family<ShapeBoard>()},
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
