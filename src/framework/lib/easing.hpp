#pragma once
// The easing kit: the further tween curves that lessons name beyond the
// presets' own (quad and expo), reached by name. The curves themselves are
// the engine's.
#include <string_view>

#include "platform/motion/easing.hpp"

namespace lumeko {

class EasingKit {
  public:
    // The curve of a name such as "inBack", "outBounce" or "easing.inQuad";
    // an unknown name logs and gives the linear curve, so a broken name never
    // stops a motion.
    static lk::Ease curve(std::string_view name);
    // The kit's plain ease-in curve (a board that drops into place).
    static constexpr lk::Ease easeIn = lk::Ease::InQuad;
    static double at(lk::Ease e, double t) { return lk::ease(e, t); }
};

}  // namespace lumeko
