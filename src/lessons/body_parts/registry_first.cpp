// Rows of the body parts lessons: the figure lessons.
#include "lessons/body_parts/blinking_parts.hpp"
#include "lessons/body_parts/find_on_body.hpp"
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

void addFirstShare(LessonTable& table) {
    table.lessons.push_back({3, family<FindOnBody>(FindOnBodyParams{.figure = Figure::A})});
    table.lessons.push_back({4, family<FindOnBody>(FindOnBodyParams{.figure = Figure::B})});
    table.lessons.push_back({28, family<BlinkingParts>(BlinkingPartsParams{.figure = Figure::A})});
    table.lessons.push_back({9, family<BlinkingParts>(BlinkingPartsParams{.figure = Figure::B})});
}

}  // namespace lumeko::lessons::body_parts
