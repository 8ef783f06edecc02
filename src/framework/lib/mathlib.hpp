#pragma once
// Plane geometry on the stage for the tween presets and the lessons. Angles
// are in degrees; positive angles turn clockwise on the stage, since y grows
// downward.
#include <cstddef>

namespace lumeko {

// A stage point. It serves both as a pair (p[0] is x, p[1] is y) and as a
// position record (p.x, p.y).
struct Point {
    double x = 0;
    double y = 0;
    double operator[](std::size_t i) const { return i == 0 ? x : y; }
    double& operator[](std::size_t i) { return i == 0 ? x : y; }
    bool operator==(const Point&) const = default;
};

class MathLib {
  public:
    // Distance between a and b.
    static double lengthOf(Point a, Point b);
    // Direction from a to b in degrees, -180..180: 0 points right, 90 down.
    // Equal points give 0.
    static double angleOf(Point a, Point b);
    // p turned about c by the given degrees.
    static Point rotateAboutPoint(Point p, Point c, double degrees);
    // The point at distance len from a on the ray from a through b. Equal
    // points give not-a-number coordinates; callers keep them apart.
    static Point extrudeToLen(Point a, Point b, double len);
    // The angle at the vertex a between the directions to b and to c, 0..180
    // (law of cosines). A vertex on b or c gives not-a-number.
    static double angleAt(Point a, Point b, Point c);
    static double getDegrees(double radians);
    static double getRadians(double degrees);
    static double pi();
};

}  // namespace lumeko
