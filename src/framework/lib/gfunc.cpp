/*
 * Cancels lists of timers, tweens and frame listeners, takes display objects off the stage, reads
 * their bounds and builds frame file names. The sweep overloads share one cancelling helper, and
 * their pointer forms first turn a null list into a log line. Queries on an object first check
 * that it is given and not removed. No state is kept between calls, so the caller must store the
 * returned empty list itself.
 */
#include "framework/lib/gfunc.hpp"

#include "platform/system/log.hpp"

namespace lumeko {
namespace {

void notObject(const char* where) {
    lk::Log::debug(std::string("At gfunc.") + where + "\tError: not object");
}

bool live(const lk::DisplayObject* obj) {
    return obj && !obj->isRemoved();
}

template <class List>
List cancelAll(const List& list) {
    // A copy: a cancel may run an onCancel that touches the caller's list.
    List held = list;
    for (auto& h : held) h.cancel();
    return {};
}

}  // namespace

// A class member, unlike notObject, because the removeArrayObject template in the header calls it
// too.
void GFunc::notTable(const char* where) {
    lk::Log::debug(std::string("At gfunc.") + where + "\tError: not table");
}

TimerList GFunc::removeArrayTimer(const TimerList& list) {
    return cancelAll(list);
}
TimerList GFunc::removeArrayTimer(const TimerList* list) {
    if (!list) {
        notTable("removeArrayTimer");
        return {};
    }
    return cancelAll(*list);
}

TweenList GFunc::removeArrayTransition(const TweenList& list) {
    return cancelAll(list);
}
TweenList GFunc::removeArrayTransition(const TweenList* list) {
    if (!list) {
        notTable("removeArrayTransition");
        return {};
    }
    return cancelAll(*list);
}

RunList GFunc::removeArrayRuntime(const RunList& list) {
    return cancelAll(list);
}
RunList GFunc::removeArrayRuntime(const RunList* list) {
    if (!list) {
        notTable("removeArrayRuntime");
        return {};
    }
    return cancelAll(*list);
}

// A null or already removed object is passed over silently, so removing twice is harmless.
void GFunc::removeObject(lk::DisplayObject* obj) {
    if (live(obj)) obj->removeSelf();
}

std::optional<Point> GFunc::getGlobalXY(const lk::DisplayObject* obj) {
    if (!live(obj)) {
        notObject("getGlobalXY");
        return std::nullopt;
    }
    const lk::Bounds b = obj->contentBounds();
    return Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

std::optional<GFunc::Corners> GFunc::getLimit(const lk::DisplayObject* obj, double kc) {
    if (!live(obj)) {
        notObject("getLimit");
        return std::nullopt;
    }
    const lk::Bounds b = obj->contentBounds();
    // With bounds x 100..200, y 50..80 and kc 10 the corners are (210, 40), (90, 40), (90, 90),
    // (210, 90).
    return Corners{Point{b.xMax + kc, b.yMin - kc}, Point{b.xMin - kc, b.yMin - kc},
                   Point{b.xMin - kc, b.yMax + kc}, Point{b.xMax + kc, b.yMax + kc}};
}

bool GFunc::strictlyInside(Point p, const lk::DisplayObject* obj, double margin) {
    // No log line here, since a search through a list may meet removed objects and just moves on.
    if (!live(obj)) return false;
    const lk::Bounds b = obj->contentBounds();
    // Points on the edge count as outside. With x 100..200 and margin 10, x must lie between 110
    // and 190; a margin of half the width or more lets no point match.
    return b.xMin + margin < p.x && p.x < b.xMax - margin && b.yMin + margin < p.y &&
           p.y < b.yMax - margin;
}

namespace {

template <class Suffixes, class ToText>
std::vector<std::string> joinPaths(const std::string& path, const Suffixes& suffixes, ToText text) {
    std::vector<std::string> out;
    if (path.size() < 4) {
        lk::Log::error("createPathImage: \"" + path + "\" has no extension");
        return out;
    }
    // The cut is a fixed four characters, so the extension must be a dot and three letters:
    // "a.jpeg" with suffix 1 would give "a.1jpeg".
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string ext = path.substr(path.size() - 4);
    out.reserve(suffixes.size());
    for (const auto& s : suffixes) out.push_back(stem + text(s) + ext);
    return out;
}

}  // namespace

std::vector<std::string> GFunc::createPathImage(const std::string& path, int count) {
    std::vector<int> numbers;
    // Numbering starts at 1, and a count of zero or less gives an empty list.
    for (int i = 1; i <= count; ++i) numbers.push_back(i);
    return createPathImage(path, numbers);
}

std::vector<std::string> GFunc::createPathImage(const std::string& path,
                                                const std::vector<int>& suffixes) {
    return joinPaths(path, suffixes, [](int n) { return std::to_string(n); });
}

std::vector<std::string> GFunc::createPathImage(const std::string& path,
                                                const std::vector<std::string>& suffixes) {
    return joinPaths(path, suffixes, [](const std::string& s) { return s; });
}

}  // namespace lumeko
