// Scene name -> family and parameters for the letters lessons.
#include "lessons/letters/table.hpp"

namespace lumeko::lessons::letters {

LessonTable table() {
    LessonTable t{.category = "letters", .lessons = {}};
    addFirstShare(t);
    addSecondShare(t);
    return t;
}

}  // namespace lumeko::lessons::letters
