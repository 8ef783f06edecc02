#pragma once
// Helpers shared by the func_*.cpp files; not for other modules.
#include <algorithm>

#include "framework/func.hpp"

namespace lumeko::funcdetail {

// Shifts a group's children once so that the centre of their box is the
// group's origin. Call it while the group is unparented and untransformed.
inline void centreChildren(lk::Group& g) {
    if (g.numChildren() == 0) return;
    const double x = g.x, y = g.y, xs = g.xScale, ys = g.yScale, rot = g.rotation;
    g.x = g.y = g.rotation = 0;
    g.xScale = g.yScale = 1;
    const lk::Bounds b = g.contentBounds();
    g.x = x, g.y = y, g.xScale = xs, g.yScale = ys, g.rotation = rot;
    if (b.isEmpty()) return;
    const double cx = b.centerX(), cy = b.centerY();
    for (const auto& c : g.children()) {
        c->x -= cx;
        c->y -= cy;
    }
}

// A colour as a tint (components clamped to 0..1, opaque).
inline Rgb tintOf(const Rgb& c) {
    auto cl = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {cl(c.r), cl(c.g), cl(c.b), 1};
}

// Width and height of an object's content as drawn by its own scale.
inline double shownWidth(const lk::DisplayObject& o) {
    return o.width() * std::abs(o.xScale);
}
inline double shownHeight(const lk::DisplayObject& o) {
    return o.height() * std::abs(o.yScale);
}

}  // namespace lumeko::funcdetail
