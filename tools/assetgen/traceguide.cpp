// Guide pictures of the tracing: drawn from the same strokes that the tracing
// lays its dots on, so the dots always fall inside the guide.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art.hpp"
#include "framework/trace.hpp"

namespace assetgen::art {

Canvas traceGuide(const std::string& key, int w, int h, float originX, float originY, float tube) {
    auto strokes = lumeko::traceStrokes(key, 4.0);
    if (strokes.empty()) throw std::runtime_error("no strokes for '" + key + "'");
    // Distance from every pixel to the nearest stroke, filled segment by segment.
    std::vector<float> dist(static_cast<size_t>(w) * h, 1e9f);
    float reach = tube + 8;
    for (const auto& line : strokes) {
        for (size_t i = 0; i + 1 < line.size() || (line.size() == 1 && i == 0); ++i) {
            float ax = static_cast<float>(line[i].x) - originX,
                  ay = static_cast<float>(line[i].y) - originY;
            const auto& nb = line.size() == 1 ? line[i] : line[i + 1];
            float bx = static_cast<float>(nb.x) - originX, by = static_cast<float>(nb.y) - originY;
            int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - reach));
            int x1 = std::min(w - 1, static_cast<int>(std::max(ax, bx) + reach));
            int y0 = std::max(0, static_cast<int>(std::min(ay, by) - reach));
            int y1 = std::min(h - 1, static_cast<int>(std::max(ay, by) + reach));
            float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    float px = x + 0.5f - ax, py = y + 0.5f - ay;
                    float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                    float ex = px - dx * t, ey = py - dy * t;
                    float d = std::sqrt(ex * ex + ey * ey);
                    float& cell = dist[static_cast<size_t>(y) * w + x];
                    cell = std::min(cell, d);
                }
            if (line.size() == 1) break;
        }
    }
    // A soft grey rim around a see-through tube, with a faint inner tint.
    Canvas c(w, h);
    const float rim = std::max(5.0f, tube * 0.25f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d =
                dist[static_cast<size_t>(y) * w + x] - tube;  // signed distance to the tube's edge
            float ring = std::clamp(0.5f - (std::abs(d + rim / 2) - rim / 2), 0.0f, 1.0f);
            float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
            Rgba col{0.45f, 0.45f, 0.55f, ring};
            Rgba fill{1, 1, 1, inside * 0.18f};
            float a = col.a + fill.a * (1 - col.a);
            if (a <= 0) continue;
            c.set(x, y,
                  {col.r * col.a + fill.r * fill.a * (1 - col.a),
                   col.g * col.a + fill.g * fill.a * (1 - col.a),
                   col.b * col.a + fill.b * fill.a * (1 - col.a), a});
        }
    return c;
}

}  // namespace assetgen::art
