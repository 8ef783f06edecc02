/*
 * Runs short effects on display objects: entries and exits chosen by preset name, pulses, shakes,
 * squashes, blinks and moves along an arc. Working state sits in an AniState field on the object,
 * which is how show finds the resting pose and how stop and stopLoop find what to end. Effects of
 * several steps chain through completion callbacks that hold weak references, so a step whose
 * object is gone does nothing. Timers, arc handles and shared tweens also go into lists in Global,
 * so they can be reached without the object.
 */
#include "framework/lib/animation.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "framework/lib/mathlib.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

constexpr const char* kField = "animation";

// Callbacks are optional, and calling an empty std::function would throw.
void call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

Animation::Animation(lk::Motion& motion, Global& global) : motion_(motion), global_(global) {}

Preset Animation::presetOf(std::string_view name) {
    // The transparent comparator lets find take the string_view without building a std::string.
    static const std::map<std::string, Preset, std::less<>> table = {
        {"topAlpha", {EntryKind::Top, ExitKind::Top, false}},
        {"_topAlpha", {EntryKind::Top, ExitKind::Fade, true}},
        {"bottomAlpha", {EntryKind::Bottom, ExitKind::Bottom, false}},
        {"leftAlpha", {EntryKind::Left, ExitKind::Left, false}},
        {"rightAlpha", {EntryKind::Right, ExitKind::Right, false}},
        {"fromBig", {EntryKind::FromBig, ExitKind::Fade, false}},
        {"toBig", {EntryKind::ToBig, ExitKind::ToBig, false}},
        {"toSmall", {EntryKind::Fade, ExitKind::ToSmall, false}},
    };
    auto it = table.find(name);
    // An unknown name is not an error: it gives a default Preset.
    return it == table.end() ? Preset{} : it->second;
}

// Creates the state on first use, so no effect needs a setup call. The result refers to the
// object's own field, so writes through it persist.
AniState& Animation::ani(lk::DisplayObject& obj) {
    if (AniState* s = obj.field<AniState>(kField)) return *s;
    obj.setField(kField, AniState{});
    return *obj.field<AniState>(kField);
}

// Fills only the empty fields, so a call made in mid-animation cannot take a displaced pose for
// the resting one. It also means that an object moved after its first show or hide is still
// brought to the first recorded place by a sliding show.
void Animation::storeRest(lk::DisplayObject& o) {
    AniState& st = ani(o);
    if (!st.xAni) st.xAni = o.x;
    if (!st.yAni) st.yAni = o.y;
    if (!st.xScaleAni) st.xScaleAni = o.xScale;
    if (!st.yScaleAni) st.yScaleAni = o.yScale;
}

lk::TweenHandle Animation::tween(lk::DisplayObject& o, std::vector<lk::PropValue> props,
                                 double time, lk::Ease ease, std::function<void()> onComplete,
                                 std::function<void()> onCancel, bool shared) {
    lk::TweenOptions t;
    t.time = time;
    t.easing = ease;
    t.onComplete = std::move(onComplete);
    t.onCancel = std::move(onCancel);
    lk::TweenHandle h = motion_.to(o, std::move(props), std::move(t));
    // An inactive handle has nothing left to cancel, so it is kept out of the list.
    if (shared && h.isActive()) global_.tween.push_back(h);
    return h;
}

void Animation::show(const lk::DisplayPtr& obj, PresetOptions opt) {
    if (!obj || obj->isRemoved()) return;
    lk::DisplayObject& o = *obj;
    storeRest(o);
    AniState& st = ani(o);
    const Preset p = presetOf(opt.name);
    std::vector<lk::PropValue> props = {{lk::Prop::Alpha, 1}};
    o.alpha = 0;
    switch (p.entry) {
        case EntryKind::Top:
            // Offsets are taken from the stored rest, not from the current position, so repeated
            // shows do not drift. With a rest y of 300 and len 50, the object starts at 250 and
            // moves to 300 while alpha goes from 0 to 1.
            o.y = *st.yAni - opt.len;
            props.push_back({lk::Prop::Y, *st.yAni});
            break;
        case EntryKind::Bottom:
            o.y = *st.yAni + opt.len;
            props.push_back({lk::Prop::Y, *st.yAni});
            break;
        case EntryKind::Left:
            o.x = *st.xAni - opt.len;
            props.push_back({lk::Prop::X, *st.xAni});
            break;
        case EntryKind::Right:
            o.x = *st.xAni + opt.len;
            props.push_back({lk::Prop::X, *st.xAni});
            break;
        case EntryKind::FromBig:
            o.xScale += opt.scale;
            o.yScale += opt.scale;
            props.push_back({lk::Prop::XScale, *st.xScaleAni});
            props.push_back({lk::Prop::YScale, *st.yScaleAni});
            break;
        case EntryKind::ToBig:
            o.xScale = 0.01;
            o.yScale = 0.01;
            props.push_back({lk::Prop::XScale, *st.xScaleAni});
            props.push_back({lk::Prop::YScale, *st.yScaleAni});
            break;
        case EntryKind::Fade:
            break;
    }
    if (p.heldOnObject) {
        // This tween is tracked on the object instead of in the shared list, so a new show has to
        // cancel the earlier one here or both would drive the same properties.
        st.tween.cancel();
        // Re-read: the cancel may have run callbacks that touched the fields.
        lk::TweenHandle h = tween(o, std::move(props), opt.time, lk::Ease::InQuad,
                                  std::move(opt.onComplete), {}, /*shared=*/false);
        ani(o).tween = h;
    } else {
        tween(o, std::move(props), opt.time, lk::Ease::InQuad, std::move(opt.onComplete));
    }
}

void Animation::hide(const lk::DisplayPtr& obj, PresetOptions opt) {
    if (!obj || obj->isRemoved()) return;
    lk::DisplayObject& o = *obj;
    // Also guarantees that the optional scales dereferenced in the ToBig and ToSmall cases hold a
    // value.
    storeRest(o);
    const AniState st = ani(o);
    const lk::DisplayRef ref = obj;
    auto done = std::move(opt.onComplete);
    const ExitKind exit = presetOf(opt.name).exit;

    // Moves the object by the given distance while it fades, then puts the coordinate back to
    // where the hide began. With y at 300 and len 50, Top moves it to 250 and, once alpha is 0,
    // resets y to 300. The callback runs after that reset, and runs even if the object is gone.
    auto slide = [&](lk::Prop prop, double from, double by) {
        tween(o, {{prop, from + by}, {lk::Prop::Alpha, 0}}, opt.time, lk::Ease::OutQuad,
              [ref, prop, from, done] {
                  if (auto p = ref.lock()) p->setProp(prop, from);
                  call(done);
              });
    };
    switch (exit) {
        case ExitKind::Top:
            slide(lk::Prop::Y, o.y, -opt.len);
            break;
        case ExitKind::Bottom:
            slide(lk::Prop::Y, o.y, opt.len);
            break;
        case ExitKind::Left:
            slide(lk::Prop::X, o.x, -opt.len);
            break;
        case ExitKind::Right:
            slide(lk::Prop::X, o.x, opt.len);
            break;
        case ExitKind::ToBig: {
            const double xs = *st.xScaleAni, ys = *st.yScaleAni;
            tween(o,
                  {{lk::Prop::XScale, o.xScale + opt.scale},
                   {lk::Prop::YScale, o.yScale + opt.scale},
                   {lk::Prop::Alpha, 0}},
                  opt.time, lk::Ease::InQuad, [ref, xs, ys, done] {
                      // Unlike in slide, the callback runs before the reset, so a scale it sets is
                      // overwritten. The reference is locked only afterwards, since the callback
                      // may have released the object.
                      call(done);
                      if (auto p = ref.lock()) {
                          p->xScale = xs;
                          p->yScale = ys;
                      }
                  });
            break;
        }
        case ExitKind::ToSmall: {
            const double xs = *st.xScaleAni, ys = *st.yScaleAni;
            tween(o, {{lk::Prop::XScale, 0.001}, {lk::Prop::YScale, 0.001}}, opt.time,
                  lk::Ease::InQuad, [ref, xs, ys, done] {
                      call(done);
                      if (auto p = ref.lock()) {
                          // This exit shrinks without fading, so alpha must drop to 0 here or
                          // restoring the scale would show the object again at full size.
                          p->alpha = 0;
                          p->xScale = xs;
                          p->yScale = ys;
                      }
                  });
            break;
        }
        case ExitKind::Fade:
            tween(o, {{lk::Prop::Alpha, 0}}, opt.time, lk::Ease::OutQuad, done);
            break;
    }
}

// Chains three tweens of equal time around the base scale. With x0 at 1 and xScale at 0.1, the
// width goes to 0.9, then 1.1, then back to 1. The caller sets isAni beforehand. If the object is
// gone when a step begins, the chain ends there without onComplete.
void Animation::pulse(const lk::DisplayRef& ref, double x0, double y0, const PulseOptions& o,
                      std::function<void()> onComplete) {
    auto target = ref.lock();
    if (!target) return;
    // A sweep that cancels a step must not leave the busy mark set, or the
    // object could never pulse or shake again.
    auto clearBusy = [ref] {
        if (auto p = ref.lock()) ani(*p).isAni = false;
    };
    const double time = o.time, dx = o.xScale, dy = o.yScale;
    auto step3 = [this, ref, x0, y0, time, clearBusy, onComplete] {
        auto p = ref.lock();
        if (!p) return;
        // Cleared before the settling tween, which therefore needs no cancel handler, and which
        // lets onComplete start another pulse or shake.
        clearBusy();
        tween(*p, {{lk::Prop::XScale, x0}, {lk::Prop::YScale, y0}}, time, lk::Ease::InOutExpo,
              onComplete);
    };
    auto step2 = [this, ref, x0, y0, dx, dy, time, clearBusy, step3] {
        auto p = ref.lock();
        if (!p) return;
        tween(*p, {{lk::Prop::XScale, x0 + dx}, {lk::Prop::YScale, y0 + dy}}, time,
              lk::Ease::InOutExpo, step3, clearBusy);
    };
    tween(*target, {{lk::Prop::XScale, x0 - dx}, {lk::Prop::YScale, y0 - dy}}, time,
          lk::Ease::InOutExpo, step2, clearBusy);
}

void Animation::doScale(const lk::DisplayPtr& obj, PulseOptions opt) {
    if (!obj || obj->isRemoved()) return;
    const double x0 = obj->xScale, y0 = obj->yScale;
    const lk::DisplayRef ref = obj;
    AniState& st = ani(*obj);
    // Looks up pulseTimer when called, so it can be set here before the timer exists.
    st.stopLoopFn = [ref, x0, y0] {
        auto p = ref.lock();
        if (!p) return;
        ani(*p).pulseTimer.cancel();
        p->xScale = x0;
        p->yScale = y0;
    };
    // doShake uses the same mark, so a pulse and a shake cannot start over each other's first two
    // steps.
    if (st.isAni) return;
    st.isAni = true;
    pulse(ref, x0, y0, opt, opt.onComplete);
    if (opt.loop > 0) {
        // A loop left from an earlier call would otherwise go on beside the new one.
        ani(*obj).pulseTimer.cancel();
        PulseOptions repeat = opt;
        // onComplete belongs to the first pulse only; the repeats run without it.
        repeat.onComplete = {};
        // A pulse takes three times opt.time, so the delay of eight leaves a pause of five. With
        // 100 ms, the first pulse ends at about 300 and the first repeat comes at about 800. The
        // pulse started above is extra to opt.loop.
        lk::TimerHandle h = motion_.after(
            8 * opt.time,
            [this, ref, x0, y0, repeat] {
                auto p = ref.lock();
                if (!p) return;
                AniState& s = ani(*p);
                // A repeat that meets a running pulse or shake is skipped, not queued.
                if (s.isAni) return;
                s.isAni = true;
                pulse(ref, x0, y0, repeat, {});
            },
            lk::TimerOptions{.iterations = opt.loop, .owner = ref});
        ani(*obj).pulseTimer = h;
        global_.timer.push_back(h);
    }
}

// Turns to r, then to -r, then to 0, at 100 ms each. The last target is 0 whatever the angle was
// before, so this suits objects that rest unrotated. A call made while the object is busy is
// dropped, and its onComplete with it.
void Animation::doShake(const lk::DisplayPtr& obj, ShakeOptions opt) {
    if (!obj || obj->isRemoved()) return;
    AniState& st = ani(*obj);
    if (st.isAni) return;
    st.isAni = true;
    const lk::DisplayRef ref = obj;
    const double r = opt.rotation;
    auto clearBusy = [ref] {
        if (auto p = ref.lock()) ani(*p).isAni = false;
    };
    auto done = opt.onComplete;
    auto step3 = [this, ref, clearBusy, done] {
        auto p = ref.lock();
        if (!p) return;
        clearBusy();
        tween(*p, {{lk::Prop::Rotation, 0}}, 100, lk::Ease::InOutExpo, done);
    };
    auto step2 = [this, ref, r, clearBusy, step3] {
        auto p = ref.lock();
        if (!p) return;
        tween(*p, {{lk::Prop::Rotation, -r}}, 100, lk::Ease::InOutExpo, step3, clearBusy);
    };
    tween(*obj, {{lk::Prop::Rotation, r}}, 100, lk::Ease::InOutExpo, step2, clearBusy);
}

// Takes three steps around the remembered scale. From 1 by 1 it goes to 0.98 by 1.05, then 1.01 by
// 0.97, then back to 1 by 1. The offsets are absolute, so they show more strongly on an object
// with a small scale. It does not look at isAni, so each touch gets a response.
void Animation::doTouchSquash(const lk::DisplayPtr& obj, SquashOptions opt) {
    if (!obj || obj->isRemoved()) return;
    AniState& st = ani(*obj);
    // Remembered from the first touch only. A touch that lands in mid-squash then starts again
    // from the true scale instead of adding to the distortion.
    if (!st.dxs) st.dxs = obj->xScale;
    if (!st.dys) st.dys = obj->yScale;
    const double rx = *st.dxs, ry = *st.dys;
    obj->xScale = rx;
    obj->yScale = ry;
    const lk::DisplayRef ref = obj;
    const double t2 = opt.time2;
    auto done = opt.onComplete;
    auto step3 = [this, ref, rx, ry, t2, done] {
        if (auto p = ref.lock())
            tween(*p, {{lk::Prop::XScale, rx}, {lk::Prop::YScale, ry}}, t2, lk::Ease::InQuad, done);
    };
    auto step2 = [this, ref, rx, ry, t2, step3] {
        if (auto p = ref.lock())
            tween(*p, {{lk::Prop::XScale, rx + 0.01}, {lk::Prop::YScale, ry - 0.03}}, t2,
                  lk::Ease::InQuad, step3);
    };
    tween(*obj, {{lk::Prop::XScale, rx - 0.02}, {lk::Prop::YScale, ry + 0.05}}, opt.time1,
          lk::Ease::InQuad, step2);
}

void Animation::loopAlpha(const lk::DisplayPtr& obj, BlinkOptions opt) {
    if (!obj || obj->isRemoved()) return;
    // Only one blink timer may run per object, since two would toggle alpha against each other.
    ani(*obj).anitimer.cancel();
    const lk::DisplayRef ref = obj;
    lk::TimerHandle h = motion_.after(
        opt.time,
        [ref] {
            // Alpha is its own state here: 1 goes to 0.05, and 0.05 goes back to 1. The 0.5
            // threshold lets the blink begin from any alpha.
            if (auto p = ref.lock()) p->alpha = p->alpha < 0.5 ? 1.0 : 0.05;
        },
        lk::TimerOptions{.iterations = opt.loop, .owner = ref});
    AniState& st = ani(*obj);
    st.anitimer = h;
    // Stopping leaves the object hidden, whichever half of the blink it was in.
    st.stopFn = [ref] {
        auto p = ref.lock();
        if (!p) return;
        ani(*p).anitimer.cancel();
        p->alpha = 0;
    };
    // Last in the list: callers that stop a blink by cancelling the list's
    // last timer rely on it.
    global_.timer.push_back(h);
}

bool Animation::transCircleTo(const lk::DisplayPtr& obj, ArcOptions opt) {
    if (!obj || obj->isRemoved()) return true;
    const lk::DisplayRef ref = obj;
    // `stop` ends the arc (without onComplete); it is given even when nothing moves.
    auto handle = std::make_shared<lk::FrameHandle>();
    // loopAlpha writes the same field, so stop acts on whichever of the two was started last.
    ani(*obj).stopFn = [handle] { handle->cancel(); };
    // Without a full target the object stays where it is and onComplete is not called.
    if (!opt.x || !opt.y) return true;

    const Point P{obj->x, obj->y};
    const Point T{*opt.x, *opt.y};
    const double d = MathLib::lengthOf(P, T);
    const double radius = opt.r ? *opt.r : d / 2;
    if (d <= 0) {
        // Already at the target: there is no arc to run, and no centre to
        // run it about.
        call(opt.onComplete);
        return true;
    }
    Point C;
    double S;
    // No circle with a radius below half the distance passes through both points, so a smaller r
    // is treated as a half circle about the midpoint. From (0,0) to (100,0) without r, the radius
    // is 50, the centre (50,0) and the sweep 180 degrees.
    if (radius <= d / 2) {
        C = {(P.x + T.x) / 2, (P.y + T.y) / 2};
        S = 180;
    } else {
        // Two centres lie at this radius from both points, one on each side of the line P to T.
        // Each is found by turning a point on that line about P by the angle a. With a distance of
        // 100 and a radius of 100, a is acos(0.5), or 60 degrees, and the sweep is 60 as well.
        const Point E = MathLib::extrudeToLen(P, T, radius);
        const double a = MathLib::getDegrees(std::acos((d / 2) / radius));
        const Point c1 = MathLib::rotateAboutPoint(E, P, a);
        const Point c2 = MathLib::rotateAboutPoint(E, P, -a);
        // The turning direction decides which centre fits. Moving from x 0 to x 100 with
        // isRotationRight takes low, the centre with the larger y; without it, up is taken.
        const bool upper = opt.isRotationRight ? T.x < P.x : T.x > P.x;
        const Point& up = c2.y < c1.y ? c2 : c1;
        const Point& low = c2.y > c1.y ? c2 : c1;
        C = upper ? up : low;
        S = MathLib::angleAt(C, P, T);
    }
    const double sign = opt.isRotationRight ? 1.0 : -1.0;
    const double rot0 = obj->rotation;
    const double speed = S / opt.time;  // degrees per ms

    struct ArcRun {
        Point point;
        double swept = 0;
        double last = 0;
    };
    // The callback's captures are const, so its changing state is held through a shared pointer.
    // Starting last at the present clock time keeps the first frame from counting time before the
    // call.
    auto run = std::make_shared<ArcRun>(ArcRun{P, 0, motion_.clock().now()});
    auto done = opt.onComplete;
    const bool turnObj = opt.isRotationObj;
    *handle = motion_.onEnterFrame(
        [ref, run, handle, C, S, sign, rot0, speed, turnObj, done](const lk::FrameEvent& ev) {
            auto p = ref.lock();
            if (!p) {
                handle->cancel();
                return;
            }
            // Steps follow elapsed time, not a frame count, so the duration holds at any frame
            // rate. A sweep of 60 degrees in 600 ms is 0.1 degrees per ms, so a frame of 16 ms
            // turns 1.6 degrees.
            const double dt = ev.time - run->last;
            run->last = ev.time;
            const double step = speed * dt;
            run->point = MathLib::rotateAboutPoint(run->point, C, sign * step);
            run->swept += step;
            p->x = run->point.x;
            p->y = run->point.y;
            if (turnObj) p->rotation = rot0 + sign * run->swept;
            // The new position is already written at this point, so the callback sees the object
            // where the arc ended. Cancelling first keeps further frames from moving it after the
            // callback has run.
            if (run->swept > S) {
                handle->cancel();
                call(done);
            }
        },
        ref);
    ani(*obj).arc = *handle;
    global_.run.push_back(*handle);
    return true;
}

void Animation::stopLoop(lk::DisplayObject& obj) {
    // Runs a copy, so the closure stays alive even if the call replaces the field that holds it.
    auto fn = ani(obj).stopLoopFn;
    call(fn);
}

void Animation::stop(lk::DisplayObject& obj) {
    // Copied for the same reason as in stopLoop. With no blink or arc ever started the function is
    // empty and nothing happens.
    auto fn = ani(obj).stopFn;
    call(fn);
}

}  // namespace lumeko
