// Rows of the body parts lessons: the first group of families.
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

void addFirstShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::body_parts
