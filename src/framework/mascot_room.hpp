#pragma once
// The mascot stands in the stage's lower-left corner during the lessons, and
// the question bar lies along the top edge. These keep a thing that a
// lesson's place formula puts beside them clear of them, so that the child
// sees all of it.
#include "platform/display/display_object.hpp"

namespace lumeko {

class Control;

// The question bar's lower edge on the stage (the ribbon's foot and its shadow).
constexpr double kQuestionBarBottom = 55;

// How far right a thing with these stage bounds must move to stand clear of
// the mascot: 0 when it is clear (above it or right of it), never so far that
// it passes the stage's right edge.
double mascotClearShift(const Control& control, const lk::Bounds& b);

// How far up a thing with these stage bounds must move to stand above the
// mascot: 0 when it is clear, never so far that its top passes under the
// question bar.
double mascotClearLift(const Control& control, const lk::Bounds& b);

// Moves the object right until it is clear of the mascot; one too wide for the
// room right of the mascot is made smaller first, its foot kept where it was.
void clearOfMascot(const Control& control, lk::DisplayObject& obj);

}  // namespace lumeko
