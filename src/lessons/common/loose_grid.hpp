#pragma once
// Where loose things lie in a room, or stand in a row. A grid of one cell each, the one that
// leaves them largest, each cell as large as the largest thing, the things
// made smaller where the cells need it. Pieces dealt over a board's free face
// then lie apart from one another, inside the room, and spread over all of
// it rather than in a corner.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/lib/mathlib.hpp"
#include "platform/display/display_object.hpp"

namespace lumeko::lessons::common {

// A thing's size as it is shown (its own size times its scale).
inline double shownW(const lk::DisplayObject& o) {
    return o.width() * o.xScale;
}
inline double shownH(const lk::DisplayObject& o) {
    return o.height() * o.yScale;
}

struct LooseGrid {
    std::vector<Point> cells;  // centres in the room's coordinates, row by row
    double scale = 1;          // what the things' sizes are multiplied by to fit a cell
};

// n things at most maxW x maxH over `room` (the free space, already clear of
// what it lies beside), `gap` between two of them, at most `most` of their size.
inline LooseGrid looseGrid(const lk::Bounds& room, std::size_t n, double maxW, double maxH,
                           double gap, double most = 1) {
    LooseGrid g;
    if (n == 0 || !(maxW > 0) || !(maxH > 0) || room.width() <= 0 || room.height() <= 0) {
        g.cells.assign(n, {room.centerX(), room.centerY()});
        return g;
    }
    // Of the grids with no empty row, the one that leaves the things
    // largest; the wider one of two as good.
    int cols = 1;
    double best = -1;
    for (int c = int(n); c >= 1; --c) {
        const int r = int((n + std::size_t(c) - 1) / std::size_t(c));
        if (std::size_t(c * (r - 1)) >= n) continue;
        const double cw = (room.width() + gap) / c - gap;
        const double ch = (room.height() + gap) / r - gap;
        const double k = std::min({most, cw / maxW, ch / maxH});
        if (k > best + 1e-9) {
            best = k;
            cols = c;
        }
    }
    const int rows = int((n + std::size_t(cols) - 1) / std::size_t(cols));
    g.scale = std::max(0.0, best);
    const double cellW = room.width() / cols, cellH = room.height() / rows;
    for (std::size_t i = 0; i < n; ++i) {
        const int col = int(i % std::size_t(cols)), row = int(i / std::size_t(cols));
        // A last row with fewer things is centred under the others.
        const int inRow = row == rows - 1 ? int(n) - cols * (rows - 1) : cols;
        const double shift = (cols - inRow) * cellW / 2;
        g.cells.push_back(
            {room.xMin + shift + (col + 0.5) * cellW, room.yMin + (row + 0.5) * cellH});
    }
    return g;
}

// How a row of things fits a width: `gap` between two of them, closed up
// down to `least` where the row is wider than `width`, and the scale (at
// most 1) that makes the row fit where even that is not enough.
struct RowFit {
    double gap = 0;
    double scale = 1;
};
inline RowFit fitRow(double sumOfWidths, std::size_t n, double width, double gap, double least) {
    RowFit f{gap, 1};
    if (!(sumOfWidths > 0) || n == 0) return f;
    const double gaps = double(n - 1);
    if (gaps > 0 && sumOfWidths + gap * gaps > width)
        f.gap = std::max(least, (width - sumOfWidths) / gaps);
    f.scale = std::clamp((width - f.gap * gaps) / sumOfWidths, 0.1, 1.0);
    return f;
}

}  // namespace lumeko::lessons::common
