/*
 * Builds a group with a guide picture, a pen marker and an empty layer for dots, and writes a
 * character by laying dots along its path. number() and alphabet() choose the path and the
 * picture, and make() assembles and centres the group. play() shows the marker, then
 * startWriting() queues a timer for each dot and one for the end. Groups keep a plain pointer to
 * their Trace, so it must outlive them.
 */
#include "framework/trace.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/lib/animation.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

namespace {

// The guide picture's place in the path's coordinates.
constexpr double kGuideX = 305;
constexpr double kGuideY = 235;

// Static, because groups keep a pointer to their path; an unknown character points here and path()
// stays valid.
const std::vector<TracePoint>& emptyPath() {
    static const std::vector<TracePoint> none;
    return none;
}

lk::Color clampColor(const lk::Color& c) {
    auto cl = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {cl(c.r), cl(c.g), cl(c.b), 1};
}

}  // namespace

Trace::Trace(App& app) : Trace(app.engine().motion(), app.global(), app.animation()) {}

Trace::Trace(lk::Motion& motion, Global& global, Animation& animation)
    : motion_(motion), global_(global), animation_(animation) {}

TraceGroupPtr Trace::number(int digit, TraceOptions options) {
    // Only logged: a group is still returned, with an empty path, so callers need not test for
    // null.
    if (digit < 0 || digit > 9) {
        lk::Log::error("trace.number: no path for the digit " + std::to_string(digit));
    }
    const std::string key = std::to_string(digit);
    return make(key, true, "trace/number/" + key + ".png", std::move(options));
}

TraceGroupPtr Trace::alphabet(const std::string& letter, TraceOptions options) {
    std::string key = letter;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The range test also turns away digits, which have a path of their own but no place among the
    // letters. As in number(), a group is returned all the same.
    if (!tracePath(key) || key.size() != 1 || key[0] < 'a' || key[0] > 'z') {
        lk::Log::error("trace.alphabet: no path for the letter \"" + letter + "\"");
    }
    return make(key, false, "trace/alphabet/" + key + ".png", std::move(options));
}

TraceGroupPtr Trace::make(const std::string& key, bool digit, const std::string& picture,
                          TraceOptions options) {
    auto g = std::make_shared<TraceGroup>();
    g->trace_ = this;
    g->value = key;
    g->isDigit = digit;
    const std::vector<TracePoint>* path = tracePath(key);
    g->path_ = path ? path : &emptyPath();
    g->color = clampColor(options.color.value_or(lk::Color{1, 0, 0, 1}));
    g->time = options.time;
    g->delay_ = options.time;
    g->onComplete = std::move(options.onComplete);

    g->gtrace = lk::Group::create();
    g->bg = lk::Image::create(picture);
    g->bg->x = kGuideX;
    g->bg->y = kGuideY;
    g->point = lk::Image::create("trace/point.png");
    g->point->alpha = 0;
    // The marker waits at the first point, or at the guide's centre when there is no path.
    const Point first = g->path_->empty() ? Point{kGuideX, kGuideY}
                                          : Point{g->path_->front().x, g->path_->front().y};
    const Point place = g->markerPlace(first);
    g->point->x = place.x;
    g->point->y = place.y;
    g->insert(g->gtrace);
    g->insert(g->bg);
    g->insert(g->point);

    // Centre the content on the group's position once; the dots' group moves
    // with the rest, so it keeps the path's coordinates.
    const lk::Bounds b = g->contentBounds();
    if (!b.isEmpty()) {
        for (const auto& c : g->children()) {
            c->x -= b.centerX();
            c->y -= b.centerY();
        }
    }
    return g;
}

// Half the marker's size puts its lower-left corner on the point, and the dot layer's offset
// accounts for the centring. A 40 by 60 marker for (100, 200) stands at (120, 170); with the layer
// at (-305, -235) that becomes (-185, -65).
Point TraceGroup::markerPlace(Point p) const {
    const double w = point ? point->width() * std::abs(point->xScale) : 0;
    const double h = point ? point->height() * std::abs(point->yScale) : 0;
    const double ox = gtrace ? gtrace->x : 0, oy = gtrace ? gtrace->y : 0;
    return {p.x + w / 2 + ox, p.y - h / 2 + oy};
}

// The callback is dropped if the group goes away before the writing ends.
void TraceGroup::play(std::function<void()> callback) {
    if (!trace_ || isRemoved()) return;
    std::weak_ptr<TraceGroup> weak = std::static_pointer_cast<TraceGroup>(shared_from_this());
    trace_->animation().show(point, {.name = "topAlpha", .onComplete = [weak, callback] {
                                         auto g = weak.lock();
                                         if (!g || g->isRemoved()) return;
                                         g->startWriting(callback);
                                     }});
}

void TraceGroup::startWriting(std::function<void()> callback) {
    lk::Motion& motion = trace_->motion();
    std::weak_ptr<TraceGroup> weak = std::static_pointer_cast<TraceGroup>(shared_from_this());
    const lk::TimerOptions owned{.iterations = 1, .owner = weak};
    const std::vector<TracePoint>& pts = *path_;
    // With 800 ms, a digit and three points, the second ending a stroke, the dots fall at 800, 850
    // and 1300, and the end at 1350. An empty path goes straight to the end timer.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        arrtimer.push_back(motion.after(
            delay_,
            [weak, i] {
                if (auto g = weak.lock(); g && !g->isRemoved()) g->layDot(i);
            },
            owned));
        delay_ += 50;
        if (pts[i].mark == 1) delay_ += strokePause();
    }
    // The end of the writing: in the shared list, and tied to the group so
    // that `remove` also ends it (a removed group calls nobody back).
    endTimer_ = motion.after(
        delay_,
        [weak, callback] {
            auto g = weak.lock();
            if (!g || g->isRemoved() || !g->trace_) return;
            g->trace_->animation().hide(g->point, {.name = "topAlpha", .onComplete = [callback] {
                                                       if (callback) callback();
                                                   }});
        },
        owned);
    trace_->global().timer.push_back(endTimer_);
}

void TraceGroup::layDot(std::size_t i) {
    if (!path_ || i >= path_->size() || !trace_) return;
    const TracePoint& p = (*path_)[i];
    auto dot = lk::Image::create("trace/trace.png");
    dot->xScale = dot->yScale = 1.4;
    // A random multiple of 10 degrees, so that the same picture doesn't look repeated along the
    // stroke.
    dot->rotation = 10.0 * trace_->global().random.range(1, 36);
    dot->tint = color;
    dot->x = p.x;
    dot->y = p.y;
    gtrace->insert(dot);
    const Point place = markerPlace({p.x, p.y});
    point->x = place.x;
    point->y = place.y;
}

void TraceGroup::remove() {
    // Dot timers are kept only in the group's own list, so they are cancelled here; the end timer
    // is cancelled separately.
    for (auto& h : arrtimer) h.cancel();
    for (auto& h : arrtween) h.cancel();
    arrtimer.clear();
    arrtween.clear();
    endTimer_.cancel();
    removeSelf();
}

}  // namespace lumeko
