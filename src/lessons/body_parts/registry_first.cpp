// Rows of the body parts lessons: the figure lessons.
#include "lessons/body_parts/blinking_parts.hpp"
#include "lessons/body_parts/find_on_body.hpp"
#include "lessons/body_parts/label_cards.hpp"
#include "lessons/body_parts/table.hpp"

namespace lumeko::lessons::body_parts {

// Appends the figure rows to the caller's table without clearing it; table() runs this before
// addSecondShare, so these rows stand first. The numbers run 1, 2, 11, 12, 3, 4, 28, 9, so a row's
// position says nothing about its number. None of them may also appear in the second share.
void addFirstShare(LessonTable& table) {
    using F = Figure;
    table.lessons.push_back(
        {1, family<LabelCards>(LabelCardsParams{.figure = F::A, .drag = false})});
    table.lessons.push_back(
        {2, family<LabelCards>(LabelCardsParams{.figure = F::B, .drag = false})});
    // Same family and figures as 1 and 2, with drag alone changed.
    table.lessons.push_back(
        {11, family<LabelCards>(LabelCardsParams{.figure = F::A, .drag = true})});
    table.lessons.push_back(
        {12, family<LabelCards>(LabelCardsParams{.figure = F::B, .drag = true})});
    table.lessons.push_back({3, family<FindOnBody>(FindOnBodyParams{.figure = Figure::A})});
    table.lessons.push_back({4, family<FindOnBody>(FindOnBodyParams{.figure = Figure::B})});
    table.lessons.push_back({28, family<BlinkingParts>(BlinkingPartsParams{.figure = Figure::A})});
    table.lessons.push_back({9, family<BlinkingParts>(BlinkingPartsParams{.figure = Figure::B})});
}

}  // namespace lumeko::lessons::body_parts
