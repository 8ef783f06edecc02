// Rows of the numbers lessons: the first group of families.
#include "lessons/common/ball_kick.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/rising_items.hpp"
#include "lessons/common/tap_pair.hpp"
#include "lessons/common/train.hpp"
#include "lessons/numbers/count_up_row.hpp"
#include "lessons/numbers/hanging_tags.hpp"
#include "lessons/numbers/kit.hpp"
#include "lessons/numbers/table.hpp"
#include "lessons/numbers/two_numbers.hpp"

namespace lumeko::lessons::numbers {

// Rows are appended, so table() gets them ahead of those from addSecondShare. Their order does not
// follow the leading numbers, and no number occurs twice across the two shares; keep it so when
// adding a row.
void addFirstShare(LessonTable& table) {
    auto& t = table.lessons;
    t.push_back({1, family<TwoNumbers>()});
    // The shared pair lesson takes its drawing as a function, here drawTwoNumbers, so the row
    // supplies the number side of it.
    t.push_back({4, family<common::TapPair>(common::TapPairParams{
                        .build = drawTwoNumbers,
                        .offerWhenBuilt = true,
                        .tapsFromOffer = true,
                        .next = common::TapPairParams::Next::WhenSaidLocked,
                        .solve = {.sparkle = true, .click = true, .gapMs = 300},
                    })});
    t.push_back({38, family<HangingTags>()});
    // BallKick is shared code, so the row names its kind and the pool; BubbleBox below gets the
    // same pool.
    t.push_back({54, family<common::BallKick>(common::BallKickParams{
                         .kind = common::BallKick::Kind::Numbers, .pool = kit::numberNames})});
    t.push_back(
        {60, family<common::Train>(common::TrainParams{.kind = common::Train::Kind::Numbers})});
    using Rising = common::RisingItemsParams;
    t.push_back({2, family<common::RisingItems>(Rising{.carries = Rising::Carries::Number})});
    // Same family and cargo as row 2; setting drops is the whole difference.
    t.push_back({5, family<common::RisingItems>(
                        Rising{.carries = Rising::Carries::Number, .drops = true})});
    t.push_back({23, family<common::BubbleBox>(common::BubbleBoxParams{
                         .kind = common::BubbleBox::Kind::Numbers, .pool = kit::numberNames})});
    t.push_back({45, family<CountUpRow>()});
}

}  // namespace lumeko::lessons::numbers
