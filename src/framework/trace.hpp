#pragma once
// Animated tracing of letters and digits: dots appear one after another
// along the character's strokes, led by a pen marker, over the character's
// guide picture.
#include <string>
#include <vector>

#include "framework/lib/mathlib.hpp"

namespace lumeko {

// One point of a stroke path, in the tracing group's own space (the guide
// picture stands centred at (305, 235)). mark 1 ends a stroke (a longer pause
// follows it); mark 2 stands on the first points of the stroke after such an
// end; flag stands beside every mark 1. Only mark 1 is read by the tracing.
struct TracePoint {
    double x = 0;
    double y = 0;
    int mark = 0;
    bool flag = false;
};

// The stroke path of a letter "a".."z" or a digit "0".."9", all strokes one
// after another in writing order; nullptr for any other key.
const std::vector<TracePoint>* tracePath(const std::string& key);

// The character's strokes as fine polylines (points at most `spacing` apart),
// for drawing its guide picture; empty for an unknown key.
std::vector<std::vector<Point>> traceStrokes(const std::string& key, double spacing = 2.0);

}  // namespace lumeko
