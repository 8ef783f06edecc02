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

}  // namespace lumeko::funcrules
