// Rows of the numbers lessons: the second group of families.
#include "lessons/numbers/table.hpp"

namespace lumeko::lessons::numbers {

void addSecondShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::numbers
