// Rows of the body parts lessons: the close-up lessons.
#include "lessons/body_parts/closeup_explore.hpp"
#include "lessons/body_parts/find_on_closeup.hpp"
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

// Adds six rows after those already in the table, with numbers that the first share leaves free.
// Each close-up, 1 to 3, appears twice, once per family.
void addSecondShare(LessonTable& table) {
    using H = CloseUpHang;
    table.lessons.push_back(
        {5, family<FindOnCloseUp>(
                FindOnCloseUpParams{.closeUp = 1, .hang = H::Shifted, .asking = Asking::Pairs})});
    table.lessons.push_back(
        {6, family<FindOnCloseUp>(
                FindOnCloseUpParams{.closeUp = 2, .hang = H::Shifted, .asking = Asking::Plural})});
    table.lessons.push_back(
        {7, family<FindOnCloseUp>(
                FindOnCloseUpParams{.closeUp = 3, .hang = H::Corner, .asking = Asking::Single})});
    // The hang is chosen per row, not per close-up: close-up 1 is Shifted when searched but
    // Centred here, 2 goes from Shifted to Lowered, and 3 stays in the Corner.
    table.lessons.push_back(
        {29, family<CloseUpExplore>(CloseUpExploreParams{.closeUp = 1, .hang = H::Centred})});
    table.lessons.push_back(
        {8, family<CloseUpExplore>(CloseUpExploreParams{.closeUp = 2, .hang = H::Lowered})});
    table.lessons.push_back(
        {10, family<CloseUpExplore>(CloseUpExploreParams{.closeUp = 3, .hang = H::Corner})});
}

}  // namespace lumeko::lessons::body_parts
