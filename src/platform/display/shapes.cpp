/*
 * Builds the vector shapes and answers how large they are and whether a local point lies on them.
 * Rect, Circle and Polygon test against their current box (localLeft(), localTop(), width(),
 * height()), while a Line measures its points anew on each call. The line and the polygon share
 * pointsBox for that measuring, and the polygon keeps the box it was built with so that later
 * points can be scaled back to it.
 */
#include "platform/display/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace lk {

std::shared_ptr<Rect> Rect::create(double x, double y, double width, double height,
                                   double cornerRadius) {
    auto r = std::make_shared<Rect>(width, height, cornerRadius);
    r->x = x;
    r->y = y;
    return r;
}

Rect::Rect(double width, double height, double radius) : cornerRadius(radius) {
    width_ = width;
    height_ = height;
}

bool Rect::containsLocal(double lx, double ly) const {
    if (!DisplayObject::containsLocal(lx, ly)) return false;
    // A radius beyond half the shorter side is cut: 30 on a 100 x 40 box acts as 20. Zero or less
    // leaves square corners, which the box test above has already settled.
    const double r = std::clamp(cornerRadius, 0.0, std::min(width(), height()) / 2);
    if (r <= 0) return true;
    // Outside the rounded corners' circles does not count.
    const double l = localLeft(), t = localTop();
    // Finds the nearest point of the box shrunk by r on each side. Along the straight edges the
    // distance to it stays within r; only near a corner can it exceed that. With a 100 x 40 box at
    // 0, 0 and r 10, the point (2, 2) is nearest to (10, 10): 64 + 64 = 128 is over 100, a miss.
    const double cx = std::clamp(lx, l + r, l + width() - r);
    const double cy = std::clamp(ly, t + r, t + height() - r);
    const double dx = lx - cx, dy = ly - cy;
    return dx * dx + dy * dy <= r * r + 1e-9;
}

std::shared_ptr<Circle> Circle::create(double x, double y, double radius) {
    auto c = std::make_shared<Circle>(radius);
    c->x = x;
    c->y = y;
    return c;
}

Circle::Circle(double radius) {
    width_ = height_ = 2 * std::max(0.0, radius);
}

bool Circle::containsLocal(double lx, double ly) const {
    const double rx = width() / 2, ry = height() / 2;
    // A circle of no size contains nothing, and the divisions below need radii above zero.
    if (rx <= 0 || ry <= 0) return false;
    const double cx = localLeft() + rx, cy = localTop() + ry;
    // Offsets are divided by each radius, so a box with unequal sides is tested as an ellipse.
    const double dx = (lx - cx) / rx, dy = (ly - cy) / ry;
    return dx * dx + dy * dy <= 1 + 1e-9;
}

// --- Line -------------------------------------------------------------------------

std::shared_ptr<Line> Line::create(std::vector<Point> points, double width, Color color) {
    return std::make_shared<Line>(std::move(points), width, color);
}

Line::Line(std::vector<Point> points, double width, Color c)
    : strokeWidth(width), color(c), points_(std::move(points)) {}

namespace {
void pointsBox(const std::vector<Point>& pts, double& x0, double& y0, double& x1, double& y1) {
    x0 = y0 = x1 = y1 = 0;
    if (pts.empty()) return;
    // Starts from the first point, not from zero, so that points away from the origin do not
    // stretch the box to it: x from 5 to 9 gives a width of 4. No points give an all-zero box.
    x0 = x1 = pts[0].x;
    y0 = y1 = pts[0].y;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
}
}  // namespace

double Line::width() const {
    double x0, y0, x1, y1;
    pointsBox(points_, x0, y0, x1, y1);
    return x1 - x0;
}

double Line::height() const {
    double x0, y0, x1, y1;
    pointsBox(points_, x0, y0, x1, y1);
    return y1 - y0;
}

Bounds Line::boundsUnder(const Affine& m) const {
    if (points_.empty()) return {};
    double x0, y0, x1, y1;
    pointsBox(points_, x0, y0, x1, y1);
    // width() and height() leave the stroke out; here half of it is added on each side before the
    // transform, so it scales with the object.
    const double h = strokeWidth / 2;
    return transformRect(m, x0 - h, y0 - h, x1 + h, y1 + h);
}

bool Line::containsLocal(double lx, double ly) const {
    // A hairline can still be hit: the reach is at least half a unit on either side.
    const double h = std::max(strokeWidth / 2, 0.5);
    for (size_t i = 1; i < points_.size(); ++i) {
        const Point a = points_[i - 1], b = points_[i];
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        // t is where the point projects on the segment, 0 at a and 1 at b. Clamping it gives the
        // ends a round reach, and two equal points (length 0) are tested as a single dot.
        double t = len2 > 0 ? ((lx - a.x) * vx + (ly - a.y) * vy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = lx - (a.x + t * vx), dy = ly - (a.y + t * vy);
        if (dx * dx + dy * dy <= h * h) return true;
    }
    return false;
}

// --- Polygon ----------------------------------------------------------------------

std::shared_ptr<Polygon> Polygon::create(double x, double y, std::vector<Point> vertices) {
    auto p = std::make_shared<Polygon>(std::move(vertices));
    p->x = x;
    p->y = y;
    return p;
}

Polygon::Polygon(std::vector<Point> vertices) : vertices_(std::move(vertices)) {
    // The box must be measured before the vertices move, since both the shift and the natural size
    // come from it: x from -20 to 30 becomes 0 to 50, with a natural width of 50.
    double x0, y0, x1, y1;
    pointsBox(vertices_, x0, y0, x1, y1);
    for (auto& v : vertices_) {
        v.x -= x0;
        v.y -= y0;
    }
    width_ = naturalW_ = x1 - x0;
    height_ = naturalH_ = y1 - y0;
}

bool Polygon::containsLocal(double lx, double ly) const {
    if (vertices_.size() < 3 || width() <= 0 || height() <= 0) return false;
    // Takes the point back to the vertices' own scale: on a polygon 50 wide resized to 100, a
    // point 80 from the left is tested at 40.
    const double px = (lx - localLeft()) * naturalW_ / width();
    const double py = (ly - localTop()) * naturalH_ / height();
    bool inside = false;
    for (size_t i = 0, j = vertices_.size() - 1; i < vertices_.size(); j = i++) {
        const Point a = vertices_[i], b = vertices_[j];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. The strict
        // comparison on both ends counts a shared vertex once and skips level edges, so b.y - a.y
        // is never zero here.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace lk
