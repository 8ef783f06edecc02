// Rows of the numbers lessons: the first group of families.
#include "lessons/numbers/table.hpp"

namespace lumeko::lessons::numbers {

void addFirstShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::numbers
