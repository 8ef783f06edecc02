#pragma once
// Timers, tweens and per-frame listeners on the app clock.
//
// Everything started here is owned by the Motion object and reached through a
// small handle (cancel, pause, resume, isActive). A cancelled or finished
// handle is inert, and cancelling twice does nothing. Nothing is erased from a
// list while it is walked: a cancel (or an object's removal) during a tick only
// marks the entry, and the sweep at the end of the tick drops it.
//
// Timing rules:
//  - timers fire on frame boundaries, at most once per frame each (a 10 ms
//    repeating timer fires once a frame);
//  - tweens are reckoned from elapsed app time, so they end exactly on time;
//    a tween of time 0 (and no delay) completes at once, inside the call;
//  - tweens hold weak references to their targets; removing an object cancels
//    its tweens (without onCancel) and never touches it again.
//
//   lk::Motion motion(clock);
//   motion.after(500, [] { ... });
//   motion.to(*obj, {{lk::Prop::Alpha, 0}}, {.time = 300, .easing = lk::Ease::OutQuad});
//   clock.advance(lk::Clock::kFrameMs); motion.update();   // what the engine does per frame
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/motion/clock.hpp"
#include "platform/motion/easing.hpp"

namespace lk {

namespace detail {
struct MotionEntry;
}

class MotionHandle {
  public:
    MotionHandle() = default;

    // Stops it for good. A tween that had not ended calls its onCancel.
    void cancel();
    // A paused timer or tween keeps its remaining time and goes on from there
    // on resume.
    void pause();
    void resume();
    // Scheduled or running (paused ones included); false once finished or
    // cancelled, and for an empty handle.
    bool isActive() const;
    bool isPaused() const;
    explicit operator bool() const { return isActive(); }

  private:
    friend class Motion;
    explicit MotionHandle(std::weak_ptr<detail::MotionEntry> e) : entry_(std::move(e)) {}
    std::weak_ptr<detail::MotionEntry> entry_;
};
using TimerHandle = MotionHandle;
using TweenHandle = MotionHandle;
using FrameHandle = MotionHandle;

struct TimerEvent {
    int count = 0;        // 1 on the first firing
    double time = 0;      // app ms
    MotionHandle source;  // the timer itself, e.g. to cancel it from inside
};

struct TimerOptions {
    // 1 fires once; n fires n times; 0 or any negative value repeats without end.
    int iterations = 1;
    // When set, the timer is cancelled as soon as this object is removed.
    DisplayRef owner = {};
};

// A property and the value the tween drives it to (or from, for Motion::from).
struct PropValue {
    Prop prop;
    double value;
};

struct TweenOptions {
    double time = 500;  // ms; the default length of a tween given none
    double delay = 0;   // ms before it starts
    Ease easing = Ease::Linear;
    bool delta = false;  // values are offsets from the values at the start
    std::function<void()> onStart = {};
    std::function<void()> onComplete = {};
    std::function<void()> onCancel = {};
};

struct FrameEvent {
    double time = 0;  // app ms
    double dt = 0;    // ms since the previous frame
    long frame = 0;
};

struct MotionCounts {
    int timers = 0;
    int tweens = 0;
    int frameListeners = 0;
};

class Motion {
  public:
    explicit Motion(Clock& clock);
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    Clock& clock() const { return clock_; }

    // Runs fn after delayMs (and then every delayMs, per options.iterations).
    TimerHandle after(double delayMs, std::function<void()> fn, TimerOptions options = {});
    TimerHandle after(double delayMs, std::function<void(const TimerEvent&)> fn,
                      TimerOptions options = {});

    // Drives the props of target from their values at the start to the given ones.
    TweenHandle to(DisplayObject& target, std::vector<PropValue> props, TweenOptions options = {});
    // Sets the props to the given values now and drives them back to the values
    // they had before the call.
    TweenHandle from(DisplayObject& target, std::vector<PropValue> props,
                     TweenOptions options = {});
    // Any numeric value through a getter and a setter. With an owner, the tween
    // is cancelled when the owner is removed.
    TweenHandle value(std::function<double()> getter, std::function<void(double)> setter,
                      double toValue, TweenOptions options = {}, DisplayRef owner = {});

    // Every tween on one object.
    void cancelTweensOf(const DisplayObject& target);
    void pauseTweensOf(const DisplayObject& target);
    void resumeTweensOf(const DisplayObject& target);
    int tweenCountOf(const DisplayObject& target) const;
    // Where the live tweens on target leave a property: the end value of the
    // last one begun that drives it (a delta tween not yet begun counts from
    // the value now), or none when no tween drives it.
    std::optional<double> settlesAt(const DisplayObject& target, Prop prop) const;

    // Called once per frame with the frame's event, until cancelled.
    FrameHandle onEnterFrame(std::function<void(const FrameEvent&)> fn, DisplayRef owner = {});

    // One tick at the clock's current time: due timers, tween steps, frame
    // listeners, then the sweep. The engine calls it once per frame after
    // advancing the clock.
    void update();
    // Test and runner helper: advances the clock by ms as one frame and ticks.
    void advanceFrame(double ms = Clock::kFrameMs);

    // Cancels everything without calling any callback.
    void clear();

    // Live (not finished, not cancelled) entries.
    MotionCounts counts() const;

    // Drops what is held for a removed object (called from the display
    // list's removal hook for every object removed).
    void objectRemoved(const DisplayObject& obj);

  private:
    using EntryPtr = std::shared_ptr<detail::MotionEntry>;
    TweenHandle addTween(EntryPtr e);
    void sweep();

    Clock& clock_;
    std::vector<EntryPtr> timers_, tweens_, frames_;
    double lastUpdate_ = 0;
    int hookId_ = -1;
    bool updating_ = false;
};

}  // namespace lk
