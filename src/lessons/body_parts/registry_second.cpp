// Rows of the body parts lessons: the close-up lessons.
#include "lessons/body_parts/closeup_explore.hpp"
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

void addSecondShare(LessonTable& table) {
    table.lessons.push_back({29, family<CloseUpExplore>(CloseUpExploreParams{.closeUp = 1})});
    table.lessons.push_back({8, family<CloseUpExplore>(CloseUpExploreParams{.closeUp = 2})});
}

}  // namespace lumeko::lessons::body_parts
