// A small anti-aliased vector canvas for drawing the asset pack's pictures.
// Shapes are signed distance functions; coverage is taken from the distance
// to the edge, which gives clean edges at any size without supersampling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba rgb(int r, int g, int b, float a = 1.0f);
Rgba hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"
Rgba mix(Rgba x, Rgba y, float t);
Rgba lighter(Rgba c, float t);  // towards white
Rgba darker(Rgba c, float t);   // towards black
Rgba withAlpha(Rgba c, float a);

struct V2 {
    float x = 0, y = 0;
};

// Signed distance in pixels: negative inside, positive outside.
using Sdf = std::function<float(float x, float y)>;

struct Box {
    float x0, y0, x1, y1;
};

struct Shape {
    Sdf sdf;
    Box bounds;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape polygon(std::vector<V2> points);
Shape capsule(float x0, float y0, float x1, float y1, float radius);
Shape starShape(float cx, float cy, float outer, float inner, int points, float rotDeg = -90);
Shape heartShape(float cx, float cy, float size);
Shape regular(float cx, float cy, float r, int sides, float rotDeg = -90);
Shape ring(const Shape& s, float width);  // a stroke of the given width centred on the edge
Shape inset(const Shape& s, float by);    // grows (negative) or shrinks (positive) the shape
Shape rotated(const Shape& s, float cx, float cy, float deg);
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);

// Paint as a function of the pixel position, so gradients need no extra API.
using Paint = std::function<Rgba(float x, float y)>;
Paint solid(Rgba c);
Paint vgradient(float y0, Rgba top, float y1, Rgba bottom);
Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer);

class Canvas {
  public:
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }

    void fill(const Shape& s, const Paint& p);
    void fill(const Shape& s, Rgba c) { fill(s, solid(c)); }
    // Fill then stroke the same shape with an outline of the given width.
    void fillStroked(const Shape& s, Rgba fillColour, Rgba line, float lineWidth);
    void fillAll(const Paint& p);
    // Composites another canvas with a scale, placing its top-left corner at (x, y).
    void draw(const Canvas& src, float x, float y, float scale = 1.0f, float alpha = 1.0f,
              bool mirror = false);
    // Draws src scaled to fit the box (keeping aspect), centred in it.
    void drawFit(const Canvas& src, Box box, float alpha = 1.0f, bool mirror = false);
    // Keeps this canvas only where the shape is (anti-aliased).
    void clip(const Shape& s);
    // Multiplies every pixel's colour (keeps alpha), used for shading whole layers.
    void tint(Rgba c);
    // Gives every drawn pixel one colour, keeping its alpha (silhouettes, white tint layers).
    void flatten(Rgba c);
    Canvas crop(int x, int y, int w, int h) const;
    Canvas scaled(int w, int h) const;

    // Premultiplied pixel access.
    Rgba at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgba c) { px_[static_cast<size_t>(y) * w_ + x] = c; }

    // 8-bit straight RGBA, row major.
    std::vector<uint8_t> rgba8() const;

  private:
    void blend(int x, int y, Rgba c, float coverage);
    int w_, h_;
    std::vector<Rgba> px_;  // premultiplied colour
};

}  // namespace assetgen
