/*
 * Rasterises pictures in software on a canvas of float pixels. A Shape pairs a signed distance
 * function, negative inside, with a bounding box; builders make basic shapes, and combinators wrap
 * the distance function of another shape. Canvas::fill visits the pixels near that box, turns
 * distance into coverage and asks a Paint for the colour. Paints and colour arguments carry
 * straight alpha, while stored pixels are premultiplied, so blending converts on the way in and
 * rgba8 converts back on the way out. Canvases can also be drawn onto each other, clipped,
 * recoloured, cropped and scaled.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Projects p onto the line through a and b, then clamps the position t to the segment, so points
// past an end measure to that end. When a and b coincide, len2 is 0 and t stays 0, which gives the
// plain distance to a.
float segDist(V2 p, V2 a, V2 b) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = p.x - a.x, pay = p.y - a.y;
    float len2 = bax * bax + bay * bay;
    float t = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0;
    float dx = pax - bax * t, dy = pay - bay * t;
    return std::sqrt(dx * dx + dy * dy);
}

Box boundsOf(const std::vector<V2>& pts) {
    // Starts inside out so that the first point sets all four sides. With no points it stays
    // inverted, and fill then has an empty loop range.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box grow(Box b, float by) {
    return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

}  // namespace

Rgba rgb(int r, int g, int b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Reads RRGGBB or RRGGBBAA with an optional leading '#'. "#ff8000" gives about (1, 0.5, 0) with
// alpha 1.
Rgba hex(const std::string& text) {
    std::string h = text;
    if (!h.empty() && h[0] == '#') h = h.substr(1);
    auto part = [&](size_t i) {
        return i + 2 <= h.size() ? std::stoi(h.substr(i, 2), nullptr, 16) / 255.0f : 1.0f;
    };
    // Any other length yields opaque magenta instead of an error. Text of the right length that is
    // not hexadecimal still reaches std::stoi, which throws when it finds no digit to convert.
    if (h.size() != 6 && h.size() != 8) return {1, 0, 1, 1};
    return {part(0), part(2), part(4), h.size() == 8 ? part(6) : 1.0f};
}

// Does not clamp t; the gradient paints clamp it before calling.
Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
// The white target borrows c's own alpha, so only the colour moves and the opacity stays as it
// was.
Rgba lighter(Rgba c, float t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(Rgba c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

Shape circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
            {cx - r, cy - r, cx + r, cy + r}};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // A first-order distance estimate: exact on the axes, close near the edge.
    return {[=](float x, float y) {
                float px = x - cx, py = y - cy;
                // k0 is 1 on the edge, and dividing by k1 turns the excess into pixels. For rx 4,
                // ry 2 and a point 6 right of the centre, k0 is 1.5 and k1 is 0.375, giving 1.5 *
                // 0.5 / 0.375 = 2.
                float k0 = std::hypot(px / rx, py / ry);
                float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
                // At the centre both k0 and k1 are 0, so the quotient is undefined; the shorter
                // radius is the true depth there.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1) / k1;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2, hy = h / 2;
    // Caps the radius at half the shorter side; a larger request gives fully rounded ends.
    float r = std::min({radius, hx, hy});
    return {[=](float px, float py) {
                float qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
                float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                // The hypot term measures outside the inner corner points, the min term inside
                // them. At the centre of a 10 x 6 box with radius 2, qx is -3 and qy is -1, so the
                // result is 0 - 1 - 2 = -3, the depth to the nearest long side.
                return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            {x, y, x + w, y + h}};
}

Shape polygon(std::vector<V2> pts) {
    // Must be computed before the lambda's capture moves pts away.
    Box b = boundsOf(pts);
    return {[pts = std::move(pts)](float x, float y) {
                V2 p{x, y};
                float d = 1e9f;
                bool inside = false;
                size_t n = pts.size();
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    d = std::min(d, segDist(p, pts[j], pts[i]));
                    const V2 &a = pts[i], &c = pts[j];
                    // Even-odd test: each edge crossed by a ray towards larger x flips inside, so
                    // self-overlapping areas can become holes. The first condition also guarantees
                    // c.y != a.y, which keeps the division valid.
                    if ((a.y > y) != (c.y > y) && x < (c.x - a.x) * (y - a.y) / (c.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            b};
}

Shape capsule(float x0, float y0, float x1, float y1, float radius) {
    return {[=](float x, float y) {
                return segDist({x, y}, {x0, y0}, {x1, y1}) - radius;
            },
            grow({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, radius)};
}

Shape starShape(float cx, float cy, float outer, float inner, int points, float rotDeg) {
    std::vector<V2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half the point spacing: five points make ten
        // corners 36 degrees apart. With rotDeg 0 the first tip lies along +x.
        float a = (rotDeg + i * 180.0f / points) * std::numbers::pi_v<float> / 180.0f;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(pts);
}

Shape regular(float cx, float cy, float r, int sides, float rotDeg) {
    std::vector<V2> pts;
    for (int i = 0; i < sides; ++i) {
        float a = (rotDeg + i * 360.0f / sides) * std::numbers::pi_v<float> / 180.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(pts);
}

Shape heartShape(float cx, float cy, float size) {
    // The classic parametric heart, scaled so that it fills a size x size box.
    std::vector<V2> pts;
    const int n = 120;
    for (int i = 0; i < n; ++i) {
        float t = 2 * std::numbers::pi_v<float> * i / n;
        float hx = 16 * std::pow(std::sin(t), 3.0f);
        float hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve's y runs opposite to the canvas's, hence the subtraction, and the 2.5 centres
        // its uneven height. At t = pi, hy is -17, so the tip lands at cy + 14.5 / 32.5 * size.
        pts.push_back({cx + hx / 32.5f * size, cy - (hy + 2.5f) / 32.5f * size});
    }
    return polygon(pts);
}

// Keeps the band within half a width of the old edge on both sides, so the box must grow by that
// half.
Shape ring(const Shape& s, float width) {
    auto f = s.sdf;
    float hw = width / 2;
    return {[f, hw](float x, float y) { return std::abs(f(x, y)) - hw; }, grow(s.bounds, hw)};
}

// A positive amount shrinks the shape and keeps the old box, which is merely roomier than needed.
// A negative amount enlarges the shape, so the box grows with it.
Shape inset(const Shape& s, float by) {
    auto f = s.sdf;
    return {[f, by](float x, float y) { return f(x, y) + by; },
            grow(s.bounds, std::max(-by, 0.0f))};
}

Shape rotated(const Shape& s, float cx, float cy, float deg) {
    float a = deg * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(a), sn = std::sin(a);
    auto f = s.sdf;
    // Bounds: rotate the corners of the old box.
    std::vector<V2> corners;
    for (V2 p : {V2{s.bounds.x0, s.bounds.y0}, V2{s.bounds.x1, s.bounds.y0},
                 V2{s.bounds.x0, s.bounds.y1}, V2{s.bounds.x1, s.bounds.y1}}) {
        float dx = p.x - cx, dy = p.y - cy;
        corners.push_back({cx + dx * c - dy * sn, cy + dx * sn + dy * c});
    }
    return {[=](float x, float y) {
                float dx = x - cx, dy = y - cy;
                // Turns the sample point back by the angle and asks the unrotated shape, the
                // inverse of the turn applied to the corners above.
                return f(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
            },
            boundsOf(corners)};
}

Shape unite(const Shape& a, const Shape& b) {
    auto fa = a.sdf, fb = b.sdf;
    return {[=](float x, float y) { return std::min(fa(x, y), fb(x, y)); },
            {std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
             std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)}};
}

Shape subtract(const Shape& a, const Shape& b) {
    auto fa = a.sdf, fb = b.sdf;
    // Inside means inside a and outside b. Cutting can't extend a, so its box still holds.
    return {[=](float x, float y) { return std::max(fa(x, y), -fb(x, y)); }, a.bounds};
}

Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint vgradient(float y0, Rgba top, float y1, Rgba bottom) {
    // Clamping holds the end colours beyond y0 and y1. From 10 to 30, y = 15 mixes in a quarter of
    // bottom.
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

Paint radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r));
    };
}

Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {
    Rgba pm{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
    std::fill(px_.begin(), px_.end(), pm);
}

// Source-over with a straight-alpha c onto a premultiplied pixel. It does no bounds check, so
// callers must pass coordinates within the canvas.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void Canvas::fill(const Shape& s, const Paint& p) {
    // The margin of 2 leaves room for the soft edge, which reaches half a pixel beyond the shape;
    // clamping to the canvas keeps blend in range.
    int x0 = std::max(0, static_cast<int>(std::floor(s.bounds.x0 - 2)));
    int y0 = std::max(0, static_cast<int>(std::floor(s.bounds.y0 - 2)));
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(s.bounds.x1 + 2)));
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(s.bounds.y1 + 2)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // Samples at the pixel centre: distance -0.5 or less is full coverage, 0 is half, 0.5
            // or more is none. This one-pixel ramp relies on distances being in pixels.
            float cov = clamp01(0.5f - s.sdf(fx, fy));
            if (cov > 0) blend(x, y, p(fx, fy), cov);
        }
    }
}

void Canvas::fillStroked(const Shape& s, Rgba fillColour, Rgba line, float lineWidth) {
    fill(s, fillColour);
    // Insetting by half the width first puts the whole line inside the shape's edge. A width of 4
    // covers depths 0 to 4, so the outline does not enlarge the picture.
    if (lineWidth > 0) fill(ring(inset(s, lineWidth / 2), lineWidth), line);
}

void Canvas::fillAll(const Paint& p) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, p(x + 0.5f, y + 0.5f), 1);
}

void Canvas::draw(const Canvas& src, float ox, float oy, float scale, float alpha, bool mirror) {
    if (scale <= 0 || src.w_ == 0 || src.h_ == 0) return;
    // Downscaling averages a box of source pixels; upscaling is bilinear.
    int dx0 = std::max(0, static_cast<int>(std::floor(ox)));
    int dy0 = std::max(0, static_cast<int>(std::floor(oy)));
    int dx1 = std::min(w_, static_cast<int>(std::ceil(ox + src.w_ * scale)));
    int dy1 = std::min(h_, static_cast<int>(std::ceil(oy + src.h_ * scale)));
    float inv = 1.0f / scale;
    auto sample = [&](float sx, float sy) -> Rgba {
        // Bilinear on premultiplied colour, outside is transparent.
        sx -= 0.5f;
        sy -= 0.5f;
        // Floor, not truncation, matters left of the first pixel centre: -0.3 must give index -1
        // and fraction 0.7.
        int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        float fx = sx - ix, fy = sy - iy;
        Rgba acc{0, 0, 0, 0};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                int px = ix + i, py = iy + j;
                // Skipped neighbours still count in the weights, so the source's borders fade out
                // instead of stopping hard.
                if (px < 0 || py < 0 || px >= src.w_ || py >= src.h_) continue;
                float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                Rgba c = src.at(px, py);
                acc.r += c.r * wgt;
                acc.g += c.g * wgt;
                acc.b += c.b * wgt;
                acc.a += c.a * wgt;
            }
        return acc;
    };
    // Taps per axis in each target pixel. Scale 0.4 has inv 2.5, so 3 x 3 samples are averaged;
    // the cap of 6 limits the cost of strong reductions.
    int taps = scale < 1 ? std::min(6, static_cast<int>(std::ceil(inv))) : 1;
    for (int y = dy0; y < dy1; ++y) {
        for (int x = dx0; x < dx1; ++x) {
            Rgba acc{0, 0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    float lx = (x + (i + 0.5f) / taps - ox) * inv;
                    float ly = (y + (j + 0.5f) / taps - oy) * inv;
                    if (mirror) lx = src.w_ - lx;
                    Rgba c = sample(lx, ly);
                    acc.r += c.r;
                    acc.g += c.g;
                    acc.b += c.b;
                    acc.a += c.a;
                }
            float n = static_cast<float>(taps * taps);
            float a = acc.a / n * alpha;
            if (a <= 0) continue;
            Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
            float k = alpha / n;
            // The source is already premultiplied, so its colour is scaled by alpha and the tap
            // count only, not by its own alpha again.
            d.r = acc.r * k + d.r * (1 - a);
            d.g = acc.g * k + d.g * (1 - a);
            d.b = acc.b * k + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

// The smaller ratio keeps the proportions and fits the whole source, and the spare room is split
// evenly. A box without width or height gives a scale that draw rejects.
void Canvas::drawFit(const Canvas& src, Box box, float alpha, bool mirror) {
    float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    float s = std::min(bw / src.w_, bh / src.h_);
    draw(src, box.x0 + (bw - src.w_ * s) / 2, box.y0 + (bh - src.h_ * s) / 2, s, alpha, mirror);
}

void Canvas::clip(const Shape& s) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float cov = clamp01(0.5f - s.sdf(x + 0.5f, y + 0.5f));
            Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
            // Colour must shrink along with alpha to stay premultiplied.
            d.r *= cov;
            d.g *= cov;
            d.b *= cov;
            d.a *= cov;
        }
}

// Multiplies colour only; c.a is ignored and the pixel's opacity stays.
void Canvas::tint(Rgba c) {
    for (auto& d : px_) {
        d.r *= c.r;
        d.g *= c.g;
        d.b *= c.b;
    }
}

// Replaces every colour but keeps alpha, leaving a one-colour silhouette with its soft edges.
void Canvas::flatten(Rgba c) {
    for (auto& d : px_) {
        d.r = c.r * d.a;
        d.g = c.g * d.a;
        d.b = c.b * d.a;
    }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            // The rectangle may reach past this canvas; those pixels keep the new canvas's initial
            // fill.
            if (sx >= 0 && sy >= 0 && sx < w_ && sy < h_) out.set(i, j, at(sx, sy));
        }
    return out;
}

Canvas Canvas::scaled(int w, int h) const {
    Canvas out(w, h);
    // Keeps the proportions and centres the result. A 100 x 50 canvas scaled to 64 x 64 uses 0.64,
    // becoming 64 x 32 with 16 rows spare above and below.
    float s = std::min(static_cast<float>(w) / w_, static_cast<float>(h) / h_);
    out.draw(*this, (w - w_ * s) / 2, (h - h_ * s) / 2, s);
    return out;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        float a = clamp01(p.a);
        // Undoes the premultiplication, with zero alpha mapped to black rather than a division by
        // zero. A stored (0.25, 0, 0, 0.5) becomes 128, 0, 0, 128.
        float inv = a > 0 ? 1.0f / a : 0;
        out[i * 4 + 0] = static_cast<uint8_t>(std::lround(clamp01(p.r * inv) * 255));
        out[i * 4 + 1] = static_cast<uint8_t>(std::lround(clamp01(p.g * inv) * 255));
        out[i * 4 + 2] = static_cast<uint8_t>(std::lround(clamp01(p.b * inv) * 255));
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return out;
}

}  // namespace assetgen
