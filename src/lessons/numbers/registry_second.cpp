// Rows of the numbers lessons: the second group of families.
#include "lessons/common/hiding.hpp"
#include "lessons/common/sequence_slots.hpp"
#include "lessons/common/think_bubble.hpp"
#include "lessons/common/whack.hpp"
#include "lessons/numbers/animal_board_count.hpp"
#include "lessons/numbers/count_up_bubbles.hpp"
#include "lessons/numbers/digit_writing.hpp"
#include "lessons/numbers/dot_card_match.hpp"
#include "lessons/numbers/kit.hpp"
#include "lessons/numbers/magic_box_count.hpp"
#include "lessons/numbers/table.hpp"

namespace lumeko::lessons::numbers {

// table() calls this after addFirstShare, so the vector already holds rows and may only be added
// to here.
void addSecondShare(LessonTable& table) {
    auto& rows = table.lessons;
    rows.push_back({46, family<CountUpBubbles>()});
    rows.push_back({3, family<MagicBoxCount>()});
    rows.push_back({56, family<AnimalBoardCount>()});
    rows.push_back({42, family<DigitWriting>()});
    // The common:: qualifier matters: this namespace has a SequenceSlots of its own, a separate
    // class that takes no parameters.
    rows.push_back(
        {57, family<common::SequenceSlots>(common::SequenceParams{
                 .kind = common::SequenceSlots::Kind::Numbers, .pool = kit::numberNames})});
    // Unlike the other shared families in this share, Whack is given a kind but no pool.
    rows.push_back(
        {27, family<common::Whack>(common::WhackParams{.kind = common::Whack::Kind::Numbers})});
    rows.push_back({30, family<DotCardMatch>()});
    rows.push_back({32, family<common::Hiding>(common::HidingParams{
                            .kind = common::Hiding::Kind::Numbers, .pool = kit::numberNames})});
    // look is passed as a default-made value, so this row sets nothing particular for it.
    rows.push_back(
        {35,
         family<common::ThinkBubble>(common::ThinkBubbleParams{
             .kind = common::ThinkBubble::Kind::Numbers, .pool = kit::numberNames, .look = {}})});
}

}  // namespace lumeko::lessons::numbers
