// Rows of the letters lessons: the first group of families.
#include "lessons/letters/table.hpp"

namespace lumeko::lessons::letters {

void addFirstShare(LessonTable& table) {
    (void)table;
}

}  // namespace lumeko::lessons::letters
