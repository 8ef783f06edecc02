// Scene name -> family and parameters for the body parts lessons.
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

LessonTable table() {
    LessonTable t{.category = "body_parts", .lessons = {}};
    addFirstShare(t);
    addSecondShare(t);
    return t;
}

}  // namespace lumeko::lessons::body_parts
