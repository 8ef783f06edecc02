/*
 * Runs timers, tweens and frame listeners from one shared Clock. The three lists own their
 * entries, while handles lock a weak reference and act on the entry's flags. update() walks
 * timers, then tweens, then frame listeners, calls callbacks under a guard, and sweeps dead
 * entries at the end. Ending an entry therefore means flagging it dead, which is allowed at any
 * point of a tick. A removal hook flags whatever belongs to a removed object.
 */
#include "platform/motion/motion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/system/errors.hpp"

namespace lk {
namespace detail {

// Frame times are sums of 1000/30; a small slack keeps a timer due at exactly
// 100 ms from slipping to the next frame through rounding.
constexpr double kSlackMs = 1e-6;

// Common state of the three kinds. The kind also decides which list an entry is in, and update()
// relies on that when it casts an entry to its concrete type.
struct MotionEntry {
    enum class Kind { Timer, Tween, Frame };
    explicit MotionEntry(Kind k) : kind(k) {}
    virtual ~MotionEntry() = default;

    Kind kind;
    // Goes from false to true and not back; the entry stays in its list until the next sweep.
    bool dead = false;
    bool paused = false;
    // Meaningful while paused is set; resume() measures the length of the pause from it.
    double pausedAt = 0;
    Clock* clock = nullptr;
    // Checked, never followed: identity of an object the entry belongs to.
    const DisplayObject* ownerPtr = nullptr;
    DisplayRef owner;

    bool ownerGone() const {
        if (!ownerPtr) return false;
        auto o = owner.lock();
        return !o || o->isRemoved();
    }
    // Called for an explicit cancel through a handle or cancelTweensOf(), not when the owner is
    // removed or the lists are cleared.
    virtual void onCancel() {}
    // Moves the entry's schedule later by the length of a pause. Frame entries have no schedule
    // and keep this empty version.
    virtual void shift(double) {}
};

struct TimerEntry : MotionEntry {
    TimerEntry() : MotionEntry(Kind::Timer) {}
    std::function<void(const TimerEvent&)> fn;
    // Serves as the first delay as well as the gap between repeats.
    double period = 0;
    double due = 0;
    // Zero or less repeats until cancelled.
    int iterations = 1;
    int count = 0;
    void shift(double ms) override { due += ms; }
};

// For a from-tween value describes the start, otherwise the end; with delta it is an offset. start
// and end are the resolved numbers, filled in by from() or begin().
struct TweenProp {
    Prop prop;
    double value;  // as given
    double start = 0, end = 0;
};

struct TweenEntry : MotionEntry {
    TweenEntry() : MotionEntry(Kind::Tween) {}
    // A display-object tween has props; a value tween has getter and setter.
    std::vector<TweenProp> props;
    std::function<double()> getter;
    std::function<void(double)> setter;
    // valueTo is the target, or the amount to add when delta is set; begin() works out the other
    // two.
    double valueTo = 0, valueStart = 0, valueEnd = 0;
    TweenOptions options;
    bool isFrom = false;
    bool started = false;
    // App time at which progress is 0, with the delay already included.
    double startAt = 0;

    void onCancel() override {
        if (options.onCancel) Errors::guard(options.onCancel);
    }
    void shift(double ms) override { startAt += ms; }
};

struct FrameEntry : MotionEntry {
    FrameEntry() : MotionEntry(Kind::Frame) {}
    std::function<void(const FrameEvent&)> fn;
};

}  // namespace detail

using detail::FrameEntry;
using detail::MotionEntry;
using detail::TimerEntry;
using detail::TweenEntry;

// --- handles -------------------------------------------------------------------

void MotionHandle::cancel() {
    auto e = entry_.lock();
    if (!e || e->dead) return;
    // Flagged before onCancel, so a second cancel from inside that callback returns early.
    e->dead = true;
    e->onCancel();
}

void MotionHandle::pause() {
    auto e = entry_.lock();
    // A repeated pause is ignored; otherwise pausedAt would move and resume() would shift by too
    // little.
    if (!e || e->dead || e->paused) return;
    e->paused = true;
    e->pausedAt = e->clock->now();
}

void MotionHandle::resume() {
    auto e = entry_.lock();
    if (!e || e->dead || !e->paused) return;
    e->paused = false;
    // Keeps the time that was left: a timer due at 500, paused at 200 and resumed at 1000, becomes
    // due at 1300.
    e->shift(e->clock->now() - e->pausedAt);
}

bool MotionHandle::isActive() const {
    auto e = entry_.lock();
    return e && !e->dead;
}

bool MotionHandle::isPaused() const {
    auto e = entry_.lock();
    return e && !e->dead && e->paused;
}

// Starting from the clock's present time makes the first frame event's dt count from construction,
// not from zero.
Motion::Motion(Clock& clock) : clock_(clock), lastUpdate_(clock.now()) {
    hookId_ =
        DisplayObject::addGlobalRemovalHook([this](DisplayObject& obj) { objectRemoved(obj); });
}

Motion::~Motion() {
    DisplayObject::removeGlobalRemovalHook(hookId_);
    clear();
}

// --- timers ----------------------------------------------------------------------

TimerHandle Motion::after(double delayMs, std::function<void()> fn, TimerOptions options) {
    std::function<void(const TimerEvent&)> wrapped;
    // An empty fn stays empty here, so the overload below sees it and makes a dead timer.
    if (fn) wrapped = [fn = std::move(fn)](const TimerEvent&) { fn(); };
    return after(delayMs, std::move(wrapped), std::move(options));
}

TimerHandle Motion::after(double delayMs, std::function<void(const TimerEvent&)> fn,
                          TimerOptions options) {
    auto e = std::make_shared<TimerEntry>();
    e->clock = &clock_;
    e->fn = std::move(fn);
    // Negative and non-finite delays become 0, which fires at the next update() the timer is part
    // of, not inside this call.
    e->period = std::isfinite(delayMs) ? std::max(0.0, delayMs) : 0.0;
    e->due = clock_.now() + e->period;
    e->iterations = options.iterations;
    // An owner that has already expired leaves the timer without one, so it runs unowned.
    if (auto o = options.owner.lock()) {
        e->ownerPtr = o.get();
        e->owner = options.owner;
        if (o->isRemoved()) e->dead = true;
    }
    // A dead entry is still listed until the sweep; the handle returned reports it as inactive.
    if (!e->fn) e->dead = true;
    timers_.push_back(e);
    return TimerHandle(e);
}

// --- tweens ----------------------------------------------------------------------

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

void sanitise(TweenOptions& o) {
    if (!finite(o.time) || o.time < 0) o.time = 0;
    if (!finite(o.delay) || o.delay < 0) o.delay = 0;
}

// Applies progress t (0..1) to a started tween. Returns false when the target is gone.
bool apply(TweenEntry& e, double t) {
    double k = ease(e.options.easing, t);
    // At the end the stored end value is written instead of the interpolated one, so rounding
    // cannot leave the target slightly off.
    bool end = t >= 1;
    if (e.setter) {
        e.setter(end ? e.valueEnd : e.valueStart + (e.valueEnd - e.valueStart) * k);
        return true;
    }
    auto target = e.owner.lock();
    // False makes update() drop the tween.
    if (!target || target->isRemoved()) return false;
    for (auto& p : e.props) {
        target->setProp(p.prop, end ? p.end : p.start + (p.end - p.start) * k);
    }
    return true;
}

// Captures the start values; for a from-tween they were fixed at creation.
bool begin(TweenEntry& e) {
    e.started = true;
    if (e.setter) {
        if (!e.isFrom) {
            // Read when the tween begins, after its delay, so it starts from the value of that
            // moment. Without a getter it starts at 0.
            e.valueStart = e.getter ? e.getter() : 0.0;
            e.valueEnd = e.options.delta ? e.valueStart + e.valueTo : e.valueTo;
        }
        return true;
    }
    auto target = e.owner.lock();
    if (!target || target->isRemoved()) return false;
    if (!e.isFrom) {
        for (auto& p : e.props) {
            p.start = target->getProp(p.prop);
            // With delta, a property at 40 and a value of 10 ends at 50; without it, at 10.
            p.end = e.options.delta ? p.start + p.value : p.value;
        }
    }
    return true;
}

}  // namespace

// Final step of to(), from() and value(). The entry must be a TweenEntry, and one already dead
// gets a handle but is not listed.
TweenHandle Motion::addTween(EntryPtr entry) {
    auto& e = static_cast<TweenEntry&>(*entry);
    e.clock = &clock_;
    sanitise(e.options);
    e.startAt = clock_.now() + e.options.delay;
    if (e.dead) return TweenHandle(entry);
    if (e.options.time <= 0 && e.options.delay <= 0) {
        // Completes at once, inside the call.
        e.dead = true;
        // The entry is not listed, so update() will not see it. It is dead before the callbacks
        // run, so a cancel from them has no effect.
        Errors::guard([&] {
            if (!begin(e)) return;
            if (e.options.onStart) e.options.onStart();
            apply(e, 1);
            if (e.options.onComplete) e.options.onComplete();
        });
        return TweenHandle(entry);
    }
    tweens_.push_back(entry);
    return TweenHandle(entry);
}

TweenHandle Motion::to(DisplayObject& target, std::vector<PropValue> props, TweenOptions options) {
    auto e = std::make_shared<TweenEntry>();
    e->options = std::move(options);
    e->ownerPtr = &target;
    e->owner = target.ref();
    for (auto& p : props) {
        // A non-finite value drops that property alone; the tween still runs with the rest and
        // calls its callbacks.
        if (finite(p.value)) e->props.push_back({p.prop, p.value});
    }
    if (target.isRemoved() || e->owner.expired()) e->dead = true;
    return addTween(std::move(e));
}

// Fixes both ends now and moves the target to the start immediately, even when there is a delay. A
// property at 100 with value 0 jumps to 0 and runs back to 100; with delta and -20 it starts at
// 80.
TweenHandle Motion::from(DisplayObject& target, std::vector<PropValue> props,
                         TweenOptions options) {
    auto e = std::make_shared<TweenEntry>();
    e->options = std::move(options);
    e->ownerPtr = &target;
    e->owner = target.ref();
    e->isFrom = true;
    if (target.isRemoved() || e->owner.expired()) {
        e->dead = true;
        return addTween(std::move(e));
    }
    for (auto& p : props) {
        if (!finite(p.value)) continue;
        double current = target.getProp(p.prop);
        double start = e->options.delta ? current + p.value : p.value;
        e->props.push_back({p.prop, p.value, start, current});
        target.setProp(p.prop, start);
    }
    return addTween(std::move(e));
}

TweenHandle Motion::value(std::function<double()> getter, std::function<void(double)> setter,
                          double toValue, TweenOptions options, DisplayRef owner) {
    auto e = std::make_shared<TweenEntry>();
    e->options = std::move(options);
    e->getter = std::move(getter);
    e->setter = std::move(setter);
    e->valueTo = finite(toValue) ? toValue : 0.0;
    if (auto o = owner.lock()) {
        e->ownerPtr = o.get();
        e->owner = owner;
        if (o->isRemoved()) e->dead = true;
    }
    if (!e->setter) e->dead = true;
    return addTween(std::move(e));
}

void Motion::cancelTweensOf(const DisplayObject& target) {
    // Copy: an onCancel may start or cancel other tweens.
    auto list = tweens_;
    for (auto& e : list) {
        // Checked inside the loop because an earlier onCancel may already have cancelled this one.
        if (e->dead || e->ownerPtr != &target) continue;
        e->dead = true;
        e->onCancel();
    }
}

void Motion::pauseTweensOf(const DisplayObject& target) {
    for (auto& e : tweens_) {
        // Going through a handle reuses its checks and its record of when the pause began.
        if (e->ownerPtr == &target) TweenHandle(e).pause();
    }
}

void Motion::resumeTweensOf(const DisplayObject& target) {
    for (auto& e : tweens_) {
        if (e->ownerPtr == &target) TweenHandle(e).resume();
    }
}

int Motion::tweenCountOf(const DisplayObject& target) const {
    int n = 0;
    for (auto& e : tweens_) n += (!e->dead && e->ownerPtr == &target);
    return n;
}

// Tells where a property will come to rest. The last matching tween in the list wins, as it is
// also the last to write in a tick. Empty when no live tween drives the property.
std::optional<double> Motion::settlesAt(const DisplayObject& target, Prop prop) const {
    std::optional<double> out;
    for (const auto& entry : tweens_) {
        if (entry->dead || entry->ownerPtr != &target) continue;
        const auto& e = static_cast<const TweenEntry&>(*entry);
        for (const auto& p : e.props) {
            if (p.prop != prop) continue;
            if (e.started || e.isFrom)
                out = p.end;
            else
                out = e.options.delta ? target.getProp(prop) + p.value : p.value;
        }
    }
    return out;
}

// --- frame listeners --------------------------------------------------------------

FrameHandle Motion::onEnterFrame(std::function<void(const FrameEvent&)> fn, DisplayRef owner) {
    auto e = std::make_shared<FrameEntry>();
    e->clock = &clock_;
    e->fn = std::move(fn);
    if (auto o = owner.lock()) {
        e->ownerPtr = o.get();
        e->owner = owner;
        if (o->isRemoved()) e->dead = true;
    }
    if (!e->fn) e->dead = true;
    frames_.push_back(e);
    return FrameHandle(e);
}

// --- the tick -----------------------------------------------------------------------

void Motion::objectRemoved(const DisplayObject& obj) {
    // Only marks: the lists may be being walked right now.
    for (auto* list : {&timers_, &tweens_, &frames_}) {
        for (auto& e : *list) {
            // No onCancel here, unlike cancelTweensOf().
            if (e->ownerPtr == &obj) e->dead = true;
        }
    }
}

// One tick at the clock's current time. The caller moves the clock first, as advanceFrame() does.
void Motion::update() {
    if (updating_) return;  // a callback that ticks again is ignored
    updating_ = true;
    const double now = clock_.now();
    const double dt = now - lastUpdate_;
    lastUpdate_ = now;

    // Entries added during this tick wait for the next one (indices stay
    // valid because only push_back happens while walking).
    const size_t nTimers = timers_.size();
    for (size_t i = 0; i < nTimers; ++i) {
        // A strong copy: a callback that adds a timer can reallocate the vector, and a reference
        // into it would dangle.
        auto entry = timers_[i];
        auto& t = static_cast<TimerEntry&>(*entry);
        if (t.dead || t.paused) continue;
        if (t.ownerGone()) {
            t.dead = true;
            continue;
        }
        if (now + detail::kSlackMs < t.due) continue;
        ++t.count;
        bool last = t.iterations > 0 && t.count >= t.iterations;
        // Set before the callback, so the handle in the last event already reads as inactive.
        if (last) t.dead = true;
        TimerEvent ev{t.count, now, TimerHandle(entry)};
        Errors::guard([&] { t.fn(ev); });
        if (!last && !t.dead) {
            // At most once per frame: a timer that fell behind does not catch up.
            t.due = std::max(t.due + t.period, now);
        }
    }

    // Counted after the timers have run, so a tween added by a timer callback is walked in this
    // same tick.
    const size_t nTweens = tweens_.size();
    for (size_t i = 0; i < nTweens; ++i) {
        auto entry = tweens_[i];
        auto& tw = static_cast<TweenEntry&>(*entry);
        if (tw.dead || tw.paused) continue;
        if (tw.ownerGone()) {
            tw.dead = true;
            continue;
        }
        if (now + detail::kSlackMs < tw.startAt) continue;
        bool ok = Errors::guard([&] {
            if (!tw.started) {
                if (!begin(tw)) {
                    tw.dead = true;
                    return;
                }
                if (tw.options.onStart) tw.options.onStart();
                // onStart may have cancelled or paused the tween; no value is written then.
                if (tw.dead || tw.paused) return;
            }
            // A tween of 400 ms that started at 1000 is at 0.25 when the clock reads 1100. Zero
            // duration is reached here with a delay and finishes in one step.
            double t = tw.options.time <= 0 ? 1.0 : (now - tw.startAt) / tw.options.time;
            if (t >= 1 - 1e-9) t = 1;
            if (!apply(tw, std::clamp(t, 0.0, 1.0))) {
                tw.dead = true;
                return;
            }
            if (t >= 1) {
                tw.dead = true;  // before onComplete, so a cancel inside it does nothing
                if (tw.options.onComplete) tw.options.onComplete();
            }
        });
        // A throw ends the tween. Repeating timers and frame listeners stay in place after one.
        if (!ok) tw.dead = true;
    }

    const size_t nFrames = frames_.size();
    FrameEvent fe{now, dt, clock_.frame()};
    for (size_t i = 0; i < nFrames; ++i) {
        auto entry = frames_[i];
        auto& f = static_cast<FrameEntry&>(*entry);
        if (f.dead || f.paused) continue;
        if (f.ownerGone()) {
            f.dead = true;
            continue;
        }
        Errors::guard([&] { f.fn(fe); });
    }

    // Erasing has to wait until the walks are over, since it would shift the indices they use.
    sweep();
    updating_ = false;
}

void Motion::advanceFrame(double ms) {
    // Clock ignores a zero or negative step, but the frame number still goes up and the tick still
    // runs.
    clock_.advance(ms);
    clock_.nextFrame();
    update();
}

void Motion::sweep() {
    for (auto* list : {&timers_, &tweens_, &frames_}) {
        std::erase_if(*list, [](const EntryPtr& e) { return e->dead; });
    }
}

void Motion::clear() {
    for (auto* list : {&timers_, &tweens_, &frames_}) {
        for (auto& e : *list) e->dead = true;
    }
    // Inside a tick the entries are just flagged; update() sweeps them when its walks are done.
    if (!updating_) sweep();
}

MotionCounts Motion::counts() const {
    MotionCounts c;
    for (auto& e : timers_) c.timers += !e->dead;
    for (auto& e : tweens_) c.tweens += !e->dead;
    for (auto& e : frames_) c.frameListeners += !e->dead;
    return c;
}

}  // namespace lk
