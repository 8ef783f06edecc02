// Scene name -> family and parameters for the picture puzzle lessons.
#include "lessons/puzzles/jigsaw.hpp"
#include "lessons/puzzles/silhouette_match.hpp"
#include "lessons/puzzles/table.hpp"

namespace lumeko::lessons::puzzles {

// Each play comes as a pair, first with 4 pieces and then with 6, so lesson 3 is Press with 4 and
// lesson 4 is Press with 6. Lessons 7 and 8 are one family apart only in withExtra, which leaves
// the third silhouette without a picture of its own.
LessonTable table() {
    using Play = JigsawParams::Play;
    return {"puzzles",
            {
                {1, family<Jigsaw>(JigsawParams{.pieces = 4, .play = Play::Assemble})},
                {2, family<Jigsaw>(JigsawParams{.pieces = 6, .play = Play::Assemble})},
                {3, family<Jigsaw>(JigsawParams{.pieces = 4, .play = Play::Press})},
                {4, family<Jigsaw>(JigsawParams{.pieces = 6, .play = Play::Press})},
                {5, family<Jigsaw>(JigsawParams{.pieces = 4, .play = Play::Drag})},
                {6, family<Jigsaw>(JigsawParams{.pieces = 6, .play = Play::Drag})},
                {7, family<SilhouetteMatch>(SilhouetteMatchParams{.withExtra = false})},
                {8, family<SilhouetteMatch>(SilhouetteMatchParams{.withExtra = true})},
            }};
}

}  // namespace lumeko::lessons::puzzles
