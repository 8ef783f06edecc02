// Stroke paths of the traced letters and digits.
//
// Each character is written as strokes of straight lines and circular or
// elliptic arcs in the tracing group's own space, where the character's guide
// picture (400 x 400) stands centred at (305, 235). The strokes are sampled
// once, at an even spacing, into the point lists that the tracing lays its
// dots on; the asset generator draws the guide pictures from the same strokes,
// so the dots always fall inside the guide.
//
// Letter metrics: ascender line y 95, x-height line 205, baseline 345,
// descender line 425. Digits stand from y 95 to 375.
#include <cmath>
#include <map>
#include <numbers>

#include "framework/trace.hpp"

namespace lumeko {

namespace {

constexpr double kSpacing = 14.0;  // points between two dots along a stroke

struct Seg {
    bool arc = false;
    // line: (x0, y0) -> (x1, y1); arc: centre (x0, y0), radii (x1, y1),
    // angles a0 -> a1 in degrees (0 points right, 90 down; a rising angle
    // turns clockwise on the stage).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, a0 = 0, a1 = 0;
};

Seg L(double x0, double y0, double x1, double y1) {
    return {false, x0, y0, x1, y1, 0, 0};
}
Seg A(double cx, double cy, double r, double a0, double a1) {
    return {true, cx, cy, r, r, a0, a1};
}
Seg E(double cx, double cy, double rx, double ry, double a0, double a1) {
    return {true, cx, cy, rx, ry, a0, a1};
}

using Stroke = std::vector<Seg>;
using Glyph = std::vector<Stroke>;

// The glyphs in writing order.
const std::map<std::string, Glyph>& glyphs() {
    static const std::map<std::string, Glyph> g = {
        // Letters.
        {"a", {{A(290, 275, 70, -30, -330)}, {L(360, 205, 360, 345)}}},
        {"b", {{L(235, 95, 235, 345)}, {A(305, 275, 70, 180, 540)}}},
        {"c", {{A(305, 275, 70, -40, -320)}}},
        {"d", {{A(300, 275, 70, -30, -330)}, {L(370, 95, 370, 345)}}},
        {"e", {{L(235, 275, 375, 275), A(305, 275, 70, 0, -320)}}},
        {"f", {{A(330, 135, 40, -20, -180), L(290, 135, 290, 345)}, {L(250, 205, 340, 205)}}},
        {"g", {{A(295, 275, 70, -30, -330)}, {L(365, 205, 365, 380), A(310, 380, 55, 0, 160)}}},
        {"h", {{L(235, 95, 235, 345)}, {A(300, 265, 65, 180, 360), L(365, 265, 365, 345)}}},
        {"i", {{L(305, 205, 305, 345)}, {L(305, 144, 305, 158)}}},
        {"j", {{L(320, 205, 320, 380), A(275, 380, 45, 0, 160)}, {L(320, 144, 320, 158)}}},
        {"k", {{L(245, 95, 245, 345)}, {L(355, 205, 250, 280), L(250, 280, 365, 345)}}},
        {"l", {{L(305, 95, 305, 345)}}},
        {"m",
         {{L(215, 205, 215, 345)},
          {A(260, 255, 45, 180, 360), L(305, 255, 305, 345)},
          {A(350, 255, 45, 180, 360), L(395, 255, 395, 345)}}},
        {"n", {{L(245, 205, 245, 345)}, {A(305, 265, 60, 180, 360), L(365, 265, 365, 345)}}},
        {"o", {{A(305, 275, 70, -90, -450)}}},
        {"p", {{L(240, 205, 240, 425)}, {A(305, 275, 65, 180, 540)}}},
        {"q", {{A(300, 275, 70, -30, -330)}, {L(370, 205, 370, 425)}}},
        {"r", {{L(255, 205, 255, 345)}, {A(315, 265, 60, 180, 300)}}},
        {"s", {{E(305, 240, 55, 35, -30, -270), E(305, 310, 55, 35, -90, 150)}}},
        {"t", {{L(300, 120, 300, 315), A(330, 315, 30, 180, 45)}, {L(255, 205, 350, 205)}}},
        {"u", {{L(240, 205, 240, 280), A(305, 280, 65, 180, 0)}, {L(370, 205, 370, 345)}}},
        {"v", {{L(235, 205, 305, 345), L(305, 345, 375, 205)}}},
        {"w",
         {{L(205, 205, 255, 345), L(255, 345, 305, 245), L(305, 245, 355, 345),
           L(355, 345, 405, 205)}}},
        {"x", {{L(240, 205, 370, 345)}, {L(370, 205, 240, 345)}}},
        {"y", {{L(240, 205, 305, 340)}, {L(370, 205, 275, 425)}}},
        {"z", {{L(240, 205, 370, 205), L(370, 205, 240, 345), L(240, 345, 370, 345)}}},
        // Digits.
        {"0", {{E(305, 235, 80, 140, -90, -450)}}},
        {"1", {{L(265, 135, 315, 95)}, {L(315, 95, 315, 375)}, {L(260, 375, 370, 375)}}},
        {"2", {{A(305, 165, 70, 200, 400), L(359, 210, 235, 375), L(235, 375, 380, 375)}}},
        {"3", {{A(300, 165, 70, 200, 450), A(300, 305, 70, 270, 520)}}},
        {"4", {{L(340, 95, 230, 295), L(230, 295, 390, 295)}, {L(340, 95, 340, 375)}}},
        {"5", {{L(250, 95, 257, 216), A(300, 290, 85, -120, 150)}, {L(250, 95, 375, 95)}}},
        {"6",
         {{E(315, 200, 85, 105, -60, -180), L(230, 200, 230, 300), A(305, 300, 75, 180, -180)}}},
        {"7", {{L(235, 95, 375, 95), L(375, 95, 285, 375)}}},
        {"8", {{A(305, 160, 65, -90, -270), A(305, 300, 75, -90, 270), A(305, 160, 65, 90, -90)}}},
        {"9", {{A(305, 165, 70, 0, -360), L(375, 165, 365, 375)}}},
    };
    return g;
}

Point segPoint(const Seg& s, double t) {
    if (!s.arc) return {s.x0 + (s.x1 - s.x0) * t, s.y0 + (s.y1 - s.y0) * t};
    double a = (s.a0 + (s.a1 - s.a0) * t) * std::numbers::pi / 180.0;
    return {s.x0 + s.x1 * std::cos(a), s.y0 + s.y1 * std::sin(a)};
}

// A segment's length, measured along a fine polyline (good enough for the
// even spacing of dots, ellipses included).
double segLength(const Seg& s) {
    constexpr int kSteps = 200;
    double len = 0;
    Point prev = segPoint(s, 0);
    for (int i = 1; i <= kSteps; ++i) {
        Point p = segPoint(s, double(i) / kSteps);
        len += std::hypot(p.x - prev.x, p.y - prev.y);
        prev = p;
    }
    return len;
}

// Samples a stroke at an even spacing: its first and last points included,
// the joints between its segments not doubled.
std::vector<Point> sampleStroke(const Stroke& stroke) {
    std::vector<Point> out;
    for (const Seg& s : stroke) {
        double len = segLength(s);
        int n = std::max(1, int(std::lround(len / kSpacing)));
        for (int i = out.empty() ? 0 : 1; i <= n; ++i) {
            Point p = segPoint(s, double(i) / n);
            out.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
        }
    }
    return out;
}

std::vector<TracePoint> buildPath(const Glyph& glyph) {
    std::vector<TracePoint> path;
    for (size_t si = 0; si < glyph.size(); ++si) {
        std::vector<Point> pts = sampleStroke(glyph[si]);
        bool follows = si > 0;  // a stroke that follows a stroke end
        for (size_t i = 0; i < pts.size(); ++i) {
            TracePoint tp{pts[i].x, pts[i].y, 0, false};
            if (follows && i < 2) tp.mark = 2;
            // Every stroke but the last ends with the mark "1" (a pause).
            if (i + 1 == pts.size() && si + 1 < glyph.size()) {
                tp.mark = 1;
                tp.flag = true;
            }
            path.push_back(tp);
        }
    }
    return path;
}

const std::map<std::string, std::vector<TracePoint>>& paths() {
    static const std::map<std::string, std::vector<TracePoint>> table = [] {
        std::map<std::string, std::vector<TracePoint>> t;
        for (const auto& [key, glyph] : glyphs()) t[key] = buildPath(glyph);
        return t;
    }();
    return table;
}

}  // namespace

const std::vector<TracePoint>* tracePath(const std::string& key) {
    auto it = paths().find(key);
    return it == paths().end() ? nullptr : &it->second;
}

std::vector<std::vector<Point>> traceStrokes(const std::string& key, double spacing) {
    std::vector<std::vector<Point>> out;
    auto it = glyphs().find(key);
    if (it == glyphs().end()) return out;
    for (const Stroke& stroke : it->second) {
        std::vector<Point> pts;
        for (const Seg& s : stroke) {
            int n = std::max(1, int(std::ceil(segLength(s) / std::max(spacing, 0.5))));
            for (int i = pts.empty() ? 0 : 1; i <= n; ++i)
                pts.push_back(segPoint(s, double(i) / n));
        }
        out.push_back(std::move(pts));
    }
    return out;
}

}  // namespace lumeko
