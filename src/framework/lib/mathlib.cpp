/*
 * Plane geometry on stage points, with degrees at the interface and radians inside. The functions
 * hold no state and build on one another: directions and angles go through the degree conversions,
 * lengths through one distance function.
 */
#include "framework/lib/mathlib.hpp"

#include <cmath>

namespace lumeko {

double MathLib::pi() {
    return 4.0 * std::atan(1.0);
}

double MathLib::getDegrees(double radians) {
    return radians * 180.0 / pi();
}

double MathLib::getRadians(double degrees) {
    return degrees * pi() / 180.0;
}

double MathLib::lengthOf(Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double MathLib::angleOf(Point a, Point b) {
    return getDegrees(std::atan2(b.y - a.y, b.x - a.x));
}

Point MathLib::rotateAboutPoint(Point p, Point c, double degrees) {
    const double t = getRadians(degrees);
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    // Turning (10, 0) about (0, 0) by 90 gives (0, 10), which is down on the stage.
    return {c.x + dx * std::cos(t) - dy * std::sin(t), c.y + dx * std::sin(t) + dy * std::cos(t)};
}

Point MathLib::extrudeToLen(Point a, Point b, double len) {
    // From (0, 0) through (3, 4) with len 10, f is 10 / 5 = 2 and the result (6, 8). A negative
    // len lands on the opposite side of a.
    const double f = len / lengthOf(a, b);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

double MathLib::angleAt(Point a, Point b, Point c) {
    const double ab = lengthOf(a, b);
    const double ac = lengthOf(a, c);
    const double bc = lengthOf(b, c);
    double cosine = (ab * ab + ac * ac - bc * bc) / (2.0 * ab * ac);
    // Rounding can push a straight angle just past -1 or 1.
    if (cosine > 1.0) cosine = 1.0;
    // Not-a-number fails both comparisons and so passes through to the result.
    if (cosine < -1.0) cosine = -1.0;
    return getDegrees(std::acos(cosine));
}

}  // namespace lumeko
