/*
 * Turns a curve name into the engine's curve, logging unknown names and falling back to linear
 * motion.
 */
#include "framework/lib/easing.hpp"

#include <string>

#include "platform/system/log.hpp"

namespace lumeko {

lk::Ease EasingKit::curve(std::string_view name) {
    if (auto e = lk::easeFromName(name)) return *e;
    lk::Log::error("easing: no curve \"" + std::string(name) + "\"; using linear");
    return lk::Ease::Linear;
}

}  // namespace lumeko
