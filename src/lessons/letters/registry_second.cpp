// Rows of the letters lessons: the second group of families.
#include "lessons/common/ball_kick.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/sequence_slots.hpp"
#include "lessons/common/think_bubble.hpp"
#include "lessons/common/train.hpp"
#include "lessons/common/whack.hpp"
#include "lessons/letters/alphabet_tags.hpp"
#include "lessons/letters/letter_items.hpp"
#include "lessons/letters/table.hpp"

namespace lumeko::lessons::letters {

// Runs after addFirstShare() and adds to the same vector, so these rows stand behind the first
// ones. Their numbers must stay apart from those used there.
void addSecondShare(LessonTable& table) {
    // consonantsOf is passed as a function, not as a finished list; rows 34 and 53 are given the
    // same one.
    table.lessons.push_back(
        {24, family<common::BubbleBox>(common::BubbleBoxParams{
                 .kind = common::BubbleBox::Kind::Letters, .pool = consonantsOf})});
    // No pool is named here, so the default in WhackParams stands.
    table.lessons.push_back(
        {26, family<common::Whack>(common::WhackParams{.kind = common::Whack::Kind::Letters})});
    table.lessons.push_back(
        {34, family<common::ThinkBubble>(common::ThinkBubbleParams{
                 .kind = common::ThinkBubble::Kind::Letters, .pool = consonantsOf})});
    table.lessons.push_back({39, family<AlphabetTags>()});
    table.lessons.push_back(
        {53, family<common::BallKick>(common::BallKickParams{
                 .kind = common::BallKick::Kind::Letters, .pool = consonantsOf})});
    // The pool is given as empty on purpose of the row itself, whereas row 59 leaves its other
    // parameters at their defaults.
    table.lessons.push_back({58, family<common::SequenceSlots>(common::SequenceParams{
                                     .kind = common::SequenceSlots::Kind::Letters, .pool = {}})});
    table.lessons.push_back(
        {59, family<common::Train>(common::TrainParams{.kind = common::Train::Kind::Letters})});
}

}  // namespace lumeko::lessons::letters
