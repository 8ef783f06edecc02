// Scene name -> family and parameters for the numbers lessons.
#include "lessons/numbers/table.hpp"

namespace lumeko::lessons::numbers {

LessonTable table() {
    LessonTable t{.category = "numbers", .lessons = {}};
    addFirstShare(t);
    addSecondShare(t);
    return t;
}

}  // namespace lumeko::lessons::numbers
