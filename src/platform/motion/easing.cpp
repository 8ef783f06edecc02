/*
 * Computes eased progress and converts between curves and their names. ease() settles the end
 * points, splits the enum value into a family and one of four variants, and derives the variant
 * from the family's "in" curve. Both the arithmetic and the name table depend on the order of the
 * Ease enumerators.
 */
#include "platform/motion/easing.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace lk {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The "in" shape of each family; out, inOut and outIn are built from it.
double inCurve(int family, double t) {
    // Families follow the enum after Linear: Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back,
    // Elastic, Bounce.
    switch (family) {
        case 0:
            return t * t;
        case 1:
            return t * t * t;
        case 2:
            return t * t * t * t;
        case 3:
            return t * t * t * t * t;
        case 4:
            return 1 - std::cos(t * kPi / 2);
        case 5:
            // The power alone would give about 0.001 at 0.
            return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
        case 6:
            // max() stops rounding from passing a negative number to sqrt.
            return 1 - std::sqrt(std::max(0.0, 1 - t * t));
        case 7: {
            constexpr double s = 1.70158;
            // Dips below zero first: about -0.088 at t = 0.5.
            return t * t * ((s + 1) * t - s);
        }
        case 8: {
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            constexpr double p = 0.3;
            return -std::pow(2, 10 * (t - 1)) * std::sin(((t - 1) - p / 4) * (2 * kPi) / p);
        }
        case 9: {
            // In-bounce is the mirrored out-bounce.
            double u = 1 - t;
            // Four parabolas that meet at height 1; the added constants are their low points.
            double out;
            if (u < 1 / 2.75) {
                out = 7.5625 * u * u;
            } else if (u < 2 / 2.75) {
                u -= 1.5 / 2.75;
                out = 7.5625 * u * u + 0.75;
            } else if (u < 2.5 / 2.75) {
                u -= 2.25 / 2.75;
                out = 7.5625 * u * u + 0.9375;
            } else {
                u -= 2.625 / 2.75;
                out = 7.5625 * u * u + 0.984375;
            }
            return 1 - out;
        }
    }
    return t;
}

double outCurve(int family, double t) {
    // The "in" curve turned half round: for Quad, 0.25 gives 1 - 0.75² = 0.4375.
    return 1 - inCurve(family, 1 - t);
}

// Indexed by enum value, so the order must match Ease.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",       "inQuad",     "outQuad",    "inOutQuad",   "outInQuad",   "inCubic",
    "outCubic",     "inOutCubic", "outInCubic", "inQuart",     "outQuart",    "inOutQuart",
    "outInQuart",   "inQuint",    "outQuint",   "inOutQuint",  "outInQuint",  "inSine",
    "outSine",      "inOutSine",  "outInSine",  "inExpo",      "outExpo",     "inOutExpo",
    "outInExpo",    "inCirc",     "outCirc",    "inOutCirc",   "outInCirc",   "inBack",
    "outBack",      "inOutBack",  "outInBack",  "inElastic",   "outElastic",  "inOutElastic",
    "outInElastic", "inBounce",   "outBounce",  "inOutBounce", "outInBounce",
};

}  // namespace

double ease(Ease e, double t) {
    if (!(t > 0)) return 0;  // NaN counts as the start
    if (t >= 1) return 1;
    if (e == Ease::Linear) return t;
    // InOutCubic is 7, so index 6 gives family 1, variant 2.
    int index = int(e) - 1;
    int family = index / 4;
    switch (index % 4) {
        case 0:
            return inCurve(family, t);
        case 1:
            return outCurve(family, t);
        case 2:
            // Two half-size curves joined at 0.5: Quad at 0.25 gives 0.125, and 0.375 in the
            // out-in case below.
            return t < 0.5 ? inCurve(family, 2 * t) / 2 : 0.5 + outCurve(family, 2 * t - 1) / 2;
        default:
            return t < 0.5 ? outCurve(family, 2 * t) / 2 : 0.5 + inCurve(family, 2 * t - 1) / 2;
    }
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is case-sensitive, and an unknown name gives nullopt.
    if (name.starts_with("easing.")) name.remove_prefix(7);
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[i] == name) return Ease(i);
    }
    return std::nullopt;
}

std::string_view easeName(Ease e) {
    int i = int(e);
    return (i >= 0 && i < kEaseCount) ? kNames[i] : std::string_view("linear");
}

}  // namespace lk
