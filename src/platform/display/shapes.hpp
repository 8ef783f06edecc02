#pragma once
// Vector shapes: rectangles (optionally rounded), circles, polylines and
// polygons. Fill and stroke colours are 0..1 components; tint multiplies them.
#include <memory>
#include <vector>

#include "platform/display/display_object.hpp"

namespace lk {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Shared fill and stroke settings. The stroke is centred on the outline.
class Shape : public DisplayObject {
  public:
    Color fill{1, 1, 1, 1};
    bool hasFill = true;
    Color stroke{0, 0, 0, 1};
    double strokeWidth = 0;  // 0: no stroke

    void setFillColor(Color c) {
        fill = c;
        hasFill = true;
    }
    void setStrokeColor(Color c) { stroke = c; }
};

class Rect : public Shape {
  public:
    static std::shared_ptr<Rect> create(double x, double y, double width, double height,
                                        double cornerRadius = 0);
    Rect(double width, double height, double cornerRadius = 0);
    const char* kind() const override { return "rect"; }
    double cornerRadius = 0;  // clamped to half the shorter side when drawn
    bool containsLocal(double lx, double ly) const override;
};

class Circle : public Shape {
  public:
    static std::shared_ptr<Circle> create(double x, double y, double radius);
    explicit Circle(double radius);
    const char* kind() const override { return "circle"; }
    double radius() const { return width() / 2; }
    void setRadius(double r) { setSize(2 * r, 2 * r); }
    bool containsLocal(double lx, double ly) const override;
};

// An open polyline through points given relative to the object's origin
// (the first point is usually {0, 0}). The anchor does not apply: the origin
// is where the points say. Its box is the points' box widened by half the width.
class Line : public DisplayObject {
  public:
    static std::shared_ptr<Line> create(std::vector<Point> points, double width = 1,
                                        Color color = {0, 0, 0, 1});
    Line(std::vector<Point> points, double width, Color color);
    double strokeWidth = 1;
    Color color{0, 0, 0, 1};
    const char* kind() const override { return "line"; }

    void append(Point p) { points_.push_back(p); }
    const std::vector<Point>& points() const { return points_; }
    void setPoints(std::vector<Point> pts) { points_ = std::move(pts); }

    double width() const override;
    double height() const override;
    void setSize(double, double) override {}
    Bounds boundsUnder(const Affine& toTarget) const override;
    bool containsLocal(double lx, double ly) const override;

  private:
    std::vector<Point> points_;
};

// A closed polygon. The vertices are relative to the centre of their own box,
// which sits on the anchor point (as for any box-shaped object).
class Polygon : public Shape {
  public:
    static std::shared_ptr<Polygon> create(double x, double y, std::vector<Point> vertices);
    explicit Polygon(std::vector<Point> vertices);
    const char* kind() const override { return "polygon"; }
    // Vertices moved so that their box is [0,w]x[0,h] (what the renderer draws
    // at the box's top-left).
    const std::vector<Point>& vertices() const { return vertices_; }
    // The vertices' own box; a resized polygon stretches them to width() x height().
    double naturalWidth() const { return naturalW_; }
    double naturalHeight() const { return naturalH_; }
    bool containsLocal(double lx, double ly) const override;

  private:
    std::vector<Point> vertices_;
    double naturalW_ = 0, naturalH_ = 0;
};

}  // namespace lk
