#pragma once
// Animated tracing of letters and digits: dots appear one after another
// along the character's strokes, led by a pen marker, over the character's
// guide picture.
//
//   auto g = app.trace().alphabet("b", {.color = rgb255(255, 120, 0)});
//   view->insert(g);
//   g->play([] { ... written ... });
//   ...
//   g->remove();   // when the scene hides, before the shared lists are swept
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/global.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/motion/motion.hpp"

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

class Animation;
class App;
class Trace;

struct TraceOptions {
    // Tint of the dots, components 0..1 (above 1 counts as 1); default red.
    std::optional<lk::Color> color = {};
    // Delay in ms between the pen marker being in place and the first dot.
    double time = 800;
    // Kept on the group for the caller; `play` takes its own callback.
    std::function<void()> onComplete = {};
};

// What `number` and `alphabet` return. Children, bottom to top: the dots,
// the guide picture, the pen marker; they are centred on the group's
// position when the group is built. `gtrace` keeps the path's own
// coordinates (the guide stands at (305, 235) in them).
class TraceGroup : public lk::Group {
  public:
    std::string value;  // the digit or the letter
    bool isDigit = false;
    lk::GroupPtr gtrace;  // the dots
    lk::ImagePtr bg;      // the guide picture
    lk::ImagePtr point;   // the pen marker, alpha 0 until played
    TimerList arrtimer;   // the group's dot timers
    TweenList arrtween;   // the group's tweens (none so far)
    lk::Color color{1, 0, 0, 1};
    double time = 800;
    std::function<void()> onComplete;

    // Writes the character once, then calls the callback (no arguments).
    void play(std::function<void()> callback = {});
    // Cancels the group's timers, the end of a writing under way included,
    // and removes the group from the screen.
    void remove();

    // The running delay in ms: where the next writing's first dot falls,
    // counted from the marker being in place. Never reset.
    double runningDelay() const { return delay_; }
    // Pause after a point that ends a stroke: 400 ms for digits, 450 for letters.
    double strokePause() const { return isDigit ? 400 : 450; }
    // The pen marker's place for a path point (its lower-left corner on it),
    // in the group's coordinates.
    Point markerPlace(Point p) const;
    const std::vector<TracePoint>& path() const { return *path_; }

  private:
    friend class Trace;
    void startWriting(std::function<void()> callback);
    void layDot(std::size_t i);

    Trace* trace_ = nullptr;
    const std::vector<TracePoint>* path_ = nullptr;
    double delay_ = 800;
    lk::TimerHandle endTimer_;
};
using TraceGroupPtr = std::shared_ptr<TraceGroup>;

class Trace {
  public:
    explicit Trace(App& app);
    Trace(lk::Motion& motion, Global& global, Animation& animation);
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // A digit 0..9 ("trace/number/<digit>.png").
    TraceGroupPtr number(int digit, TraceOptions options = {});
    // A letter "a".."z" ("trace/alphabet/<letter>.png").
    TraceGroupPtr alphabet(const std::string& letter, TraceOptions options = {});

    lk::Motion& motion() const { return motion_; }
    Global& global() const { return global_; }
    Animation& animation() const { return animation_; }

  private:
    TraceGroupPtr make(const std::string& key, bool digit, const std::string& picture,
                       TraceOptions options);

    lk::Motion& motion_;
    Global& global_;
    Animation& animation_;
};

}  // namespace lumeko
