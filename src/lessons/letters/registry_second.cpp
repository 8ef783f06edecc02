// Rows of the letters lessons: the second group of families.
#include "lessons/letters/table.hpp"

namespace lumeko::lessons::letters {

void addSecondShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::letters
