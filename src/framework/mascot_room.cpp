#include "framework/mascot_room.hpp"

#include <algorithm>

#include "framework/control.hpp"

namespace lumeko {
namespace {

constexpr double kGap = 4;
constexpr double kRightEdge = 796;
// The top of the mascot's box is clear: a thing may reach this far into it.
constexpr double kAbove = 0.25;

bool mascotBounds(const Control& control, lk::Bounds& out) {
    if (!control.tumbi || !control.tumbi->group) return false;
    out = control.tumbi->group->contentBounds();
    return out.xMax > out.xMin;
}

}  // namespace

double mascotClearShift(const Control& control, const lk::Bounds& b) {
    lk::Bounds m;
    if (!mascotBounds(control, m) || b.xMax <= b.xMin) return 0;
    // Only what stands beside the mascot: a thing above it or right of it stays.
    if (b.yMax <= m.yMin + kAbove * (m.yMax - m.yMin) || b.xMin >= m.xMax) return 0;
    return std::max(0.0, std::min(m.xMax + kGap - b.xMin, kRightEdge - b.xMax));
}

double mascotClearLift(const Control& control, const lk::Bounds& b) {
    lk::Bounds m;
    if (!mascotBounds(control, m) || b.xMax <= b.xMin || b.xMin >= m.xMax) return 0;
    const double above = m.yMin + kAbove * (m.yMax - m.yMin);
    return std::max(0.0, std::min(b.yMax - above, b.yMin - kQuestionBarBottom));
}

void clearOfMascot(const Control& control, lk::DisplayObject& obj) {
    lk::Bounds m;
    lk::Bounds b = obj.contentBounds();
    if (!mascotBounds(control, m) || b.xMax <= b.xMin) return;
    // Clear already: above the mascot or right of it. (Not the shift's
    // answer: a thing that reaches past the right edge too gets no shift,
    // and must be made smaller first.)
    if (b.yMax <= m.yMin + kAbove * (m.yMax - m.yMin) || b.xMin >= m.xMax) return;
    const double left = m.xMax + kGap;
    const double k = obj.parent() ? obj.parent()->worldMatrix().a : 1;
    if (b.width() > kRightEdge - left) {
        const double f = (kRightEdge - left) / b.width();
        obj.xScale *= f;
        obj.yScale *= f;
        const lk::Bounds a = obj.contentBounds();
        obj.y += (b.yMax - a.yMax) / k;
        b = obj.contentBounds();
    }
    obj.x += mascotClearShift(control, b) / k;
}

}  // namespace lumeko
