// The pure rules behind the builders: point tables, places, clamps and the
// aspect factors. No display objects here, so tests read them directly.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "framework/func.hpp"

namespace lumeko::funcrules {

const std::vector<Rgb>& pastels() {
    static const std::vector<Rgb> p = {rgb255(242, 255, 169), rgb255(176, 255, 180),
                                       rgb255(251, 141, 255), rgb255(0, 255, 42),
                                       rgb255(244, 255, 121), rgb255(255, 255, 255)};
    return p;
}

std::vector<Point> trianglePoints(const lk::Bounds& b) {
    return {{b.xMin - 20, b.yMax + 20}, {b.centerX(), b.yMin - 28}, {b.xMax + 20, b.yMax + 20}};
}

std::vector<Point> fourCornerPoints(const lk::Bounds& b) {
    return {{b.xMin - 20, b.yMax + 20},
            {b.xMin - 20, b.yMin - 20},
            {b.xMax + 20, b.yMin - 20},
            {b.xMax + 20, b.yMax + 20}};
}

std::vector<Point> circlePoints(const lk::Bounds& b) {
    const double cx = b.centerX(), cy = b.centerY();
    const double r = cx - (b.xMin - 20);
    std::vector<Point> out;
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60.0 * std::numbers::pi / 180.0;
        out.push_back({cx - r * std::cos(a), cy - r * std::sin(a)});
    }
    return out;
}

const std::vector<Point>& bodyPlaces(std::string_view name) {
    static const std::vector<Point> head = {
        {402, 100}, {462.5, 249.5}, {405.5, 267.5}, {401, 321.5}, {252, 266}};
    // Shifted like the others by (-230, -75) in c_body: shoulder, elbow and
    // hand land on the arm picture.
    static const std::vector<Point> arm = {{290, 190}, {410, 265}, {530, 215}};
    static const std::vector<Point> other = {{290, 340}, {450, 310}, {325, 150}};
    if (name == "head") return head;
    if (name == "arm") return arm;
    return other;
}

int maskmauQuarter(std::optional<int> k) {
    if (!k) return 1;
    return std::clamp(*k, 1, 4);
}

Point maskmauHitOffset(int quarter) {
    constexpr double d = 56.5;
    switch (maskmauQuarter(quarter)) {
        case 2:
            return {d, -d};
        case 3:
            return {d, d};
        case 4:
            return {-d, d};
        default:
            return {-d, -d};
    }
}

std::pair<double, double> aspectFactors(double sx, double sy) {
    const double m = std::max(sx, sy);
    if (!(m > 0)) return {1, 1};
    return {sx / m, sy / m};
}

bool isVowel(std::string_view letter) {
    if (letter.size() != 1) return false;
    const char c = char(std::tolower(static_cast<unsigned char>(letter[0])));
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

namespace {

// The indices of boxes by the height of their middles, highest first.
std::vector<std::size_t> fromTheTop(const std::vector<lk::Bounds>& boxes) {
    std::vector<std::size_t> out(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) out[i] = i;
    std::stable_sort(out.begin(), out.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].centerY() < boxes[b].centerY();
    });
    return out;
}

}  // namespace

std::vector<std::vector<std::size_t>> readingLines(const std::vector<lk::Bounds>& boxes) {
    std::vector<std::size_t> byHeight = fromTheTop(boxes);
    std::vector<std::vector<std::size_t>> lines;
    double bottom = 0;  // the lowest bottom of the line so far
    for (const std::size_t i : byHeight) {
        const lk::Bounds& b = boxes[i];
        if (!lines.empty()) {
            const lk::Bounds& first = boxes[lines.back().front()];
            if (b.centerY() <= bottom || b.yMin <= first.centerY()) {
                lines.back().push_back(i);
                bottom = std::max(bottom, b.yMax);
                continue;
            }
        }
        lines.push_back({i});
        bottom = b.yMax;
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) {
            return boxes[a].centerX() < boxes[b].centerX();
        });
    return lines;
}

ReadingGrid readingGrid(const std::vector<lk::Bounds>& boxes, int row) {
    const auto lines = readingLines(boxes);
    ReadingGrid out{.order = {}, .row = row};
    auto byX = [&](std::size_t a, std::size_t b) {
        return boxes[a].centerX() < boxes[b].centerX();
    };
    auto readLines = [&] {
        out.order.clear();
        for (const auto& line : lines) out.order.insert(out.order.end(), line.begin(), line.end());
    };
    bool grid = row <= 1 || lines.empty();
    if (!grid) {
        // A line of one height: its middles lie within half the height of
        // the smallest thing on it.
        grid = true;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            double top = 1e300, low = -1e300, least = 1e300;
            for (const std::size_t i : lines[l]) {
                top = std::min(top, boxes[i].centerY());
                low = std::max(low, boxes[i].centerY());
                least = std::min(least, boxes[i].height());
            }
            const bool even = l + 1 < lines.size() ? lines[l].size() == lines[0].size()
                                                   : lines[l].size() <= lines[0].size();
            grid = grid && even && low - top <= least / 2;
        }
        if (grid) out.row = int(lines[0].size());
    }
    if (grid) {
        readLines();
        return out;
    }
    std::vector<std::size_t> byHeight = fromTheTop(boxes);
    for (std::size_t k = 0; k < byHeight.size(); k += std::size_t(row)) {
        auto from = byHeight.begin() + std::ptrdiff_t(k);
        auto to =
            byHeight.begin() + std::ptrdiff_t(std::min(byHeight.size(), k + std::size_t(row)));
        std::stable_sort(from, to, byX);
        out.order.insert(out.order.end(), from, to);
    }
    // Read so, each step to the right goes right or down to a row's start,
    // and each step down goes down; where it would not (some of the things
    // are missing), the lines are read alone and down and up stay put.
    const auto& o = out.order;
    bool fits = true;
    for (std::size_t k = 0; k + 1 < o.size() && fits; ++k) {
        const lk::Bounds &a = boxes[o[k]], &b = boxes[o[k + 1]];
        fits = b.centerX() >= a.centerX() || b.centerY() > a.yMax;
    }
    for (std::size_t k = 0; k + std::size_t(row) < o.size() && fits; ++k) {
        const lk::Bounds &a = boxes[o[k]], &b = boxes[o[k + std::size_t(row)]];
        fits = b.centerY() > a.centerY() + std::min(a.height(), b.height()) / 4;
    }
    if (fits) return out;
    readLines();
    out.row = 0;
    return out;
}

}  // namespace lumeko::funcrules
