// Scene name -> family and parameters for the verbs-and-nouns lessons.
#include "lessons/common/rising_items.hpp"
#include "lessons/common/think_bubble.hpp"
#include "lessons/verbs_nouns/animal_parade.hpp"
#include "lessons/verbs_nouns/colour_cover.hpp"
#include "lessons/verbs_nouns/hanging_balloons.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "lessons/verbs_nouns/named_verb_pick.hpp"
#include "lessons/verbs_nouns/silhouette_puzzle.hpp"
#include "lessons/verbs_nouns/single_picture.hpp"
#include "lessons/verbs_nouns/spelling.hpp"
#include "lessons/verbs_nouns/table.hpp"
#include "lessons/verbs_nouns/verb_flashcards.hpp"

namespace lumeko::lessons::verbs_nouns {

namespace {
// The peeking animals whose pictures come in three looks.
int peekingLook(Global& g, const std::string& animal) {
    // Built on the first call and kept for later ones. The animal is handed on whether or not it
    // is in this list, and only the variant number of the drawn picture is returned.
    static const WordList variants = {"dog", "elephant", "fish", "monkey", "zebra"};
    return drawPicture(g, animal, variants).variant;
}
}  // namespace

// Pairs each scene number with a lesson class and the parameters it is made with. One class can
// serve several scenes: 8 and 9 are both Spelling and differ only in the verbs flag, and five
// numbers share SinglePicture through its kind. The entries are grouped by class, not sorted, and
// no number occurs twice, which a new entry has to respect.
LessonTable table() {
    using SP = SinglePictureParams::Kind;
    using HB = HangingBalloonsParams::List;
    // Scene 33 gets functions instead of fixed data: its pool is read from the Global passed in
    // when the function is called, not when this table is built, and peekingLook chooses the look
    // for an animal in the same way.
    return {"verbs_nouns",
            {
                {12, family<SinglePicture>(SinglePictureParams{.kind = SP::Fruit})},
                {13, family<SinglePicture>(SinglePictureParams{.kind = SP::Animal})},
                {14, family<SinglePicture>(SinglePictureParams{.kind = SP::Item})},
                {3, family<SinglePicture>(SinglePictureParams{.kind = SP::Verb})},
                {10, family<SinglePicture>(SinglePictureParams{.kind = SP::Hidden})},
                {1, family<VerbFlashcards>(VerbFlashcardsParams{.board = true})},
                {2, family<VerbFlashcards>(VerbFlashcardsParams{.board = false})},
                {6, family<NamedVerbPick>()},
                {15, family<HangingBalloons>(HangingBalloonsParams{.list = HB::Item})},
                {16, family<HangingBalloons>(HangingBalloonsParams{.list = HB::Fruit})},
                {17, family<HangingBalloons>(HangingBalloonsParams{.list = HB::Animal})},
                {8, family<Spelling>(SpellingParams{.verbs = false})},
                {9, family<Spelling>(SpellingParams{.verbs = true})},
                {18, family<ColourCover>()},
                {7, family<common::RisingItems>(common::RisingItemsParams{
                        .carries = common::RisingItemsParams::Carries::Fruit})},
                {33, family<common::ThinkBubble>(common::ThinkBubbleParams{
                         .kind = common::ThinkBubble::Kind::Animals,
                         .pool = [](const Global& g) { return g.animal1; },
                         .look = peekingLook})},
                {62, family<AnimalParade>()},
                {48, family<SilhouettePuzzle>()},
            }};
}

}  // namespace lumeko::lessons::verbs_nouns
