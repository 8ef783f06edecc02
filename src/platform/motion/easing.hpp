#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased 0..1 (back and
// elastic overshoot in between). Every curve gives exactly 0 at 0 and 1 at 1,
// so a tween always lands on its end value.
#include <optional>
#include <string_view>

namespace lk {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutInQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutInCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    OutInQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    OutInQuint,
    InSine,
    OutSine,
    InOutSine,
    OutInSine,
    InExpo,
    OutExpo,
    InOutExpo,
    OutInExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    OutInCirc,
    InBack,
    OutBack,
    InOutBack,
    OutInBack,
    InElastic,
    OutElastic,
    InOutElastic,
    OutInElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    OutInBounce,
};

// Eased progress for t in 0..1 (t is clamped).
double ease(Ease e, double t);

// "linear", "inQuad", "outInBounce", ... (the enum's names in lowerCamelCase,
// with or without an "easing." prefix).
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease e);

// Every curve, for tables in tests and tools.
inline constexpr int kEaseCount = int(Ease::OutInBounce) + 1;

}  // namespace lk
