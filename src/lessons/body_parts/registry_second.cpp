// Rows of the body parts lessons: the second group of families.
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

void addSecondShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::body_parts
