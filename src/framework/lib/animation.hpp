#pragma once
// Named motions every scene shares: entries and exits by preset name (`show`,
// `hide`), a scale pulse (`doScale`), a shake (`doShake`), a press squash
// (`doTouchSquash`), a blink (`loopAlpha`) and a move along a circular arc
// (`transCircleTo`). Their tweens, timers and frame listeners go into the
// shared lists of `global`, so a scene's sweep stops them; the tween of a
// "_topAlpha" entry is held on the object instead.
//
// What the presets keep on an object lives in its AniState (`ani(obj)`):
// the rest pose `xAni`, `yAni`, `xScaleAni`, `yScaleAni` (stored the first
// time `show` or `hide` meets the object; callers may set them to give the
// object a new home), the busy mark `isAni`, and the handles that `stop` and
// `stopLoop` end.
//
// Two operations answer to "doTouch" in the app: this module's squash,
// `Animation::doTouchSquash`, which squeezes an object when it is pressed,
// and the sparkle burst of the effects module (`func`), which builds a new
// group of stars around a point.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/global.hpp"
#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lumeko {

struct PresetOptions {
    std::string name = {};  // the preset; none or an unknown name: a plain fade
    double time = 300;
    double len = 50;     // slide distance of the four sliding presets
    double scale = 0.9;  // added by "fromBig" (entry) and "toBig" (exit)
    std::function<void()> onComplete = {};
};

struct PulseOptions {
    double xScale = 0.1;
    double yScale = 0.1;
    double time = 100;                      // per step
    int loop = 0;                           // further pulses, one every 8 x time ms
    std::function<void()> onComplete = {};  // after the first pulse
};

struct ShakeOptions {
    double rotation = 5;
    std::function<void()> onComplete = {};
};

struct SquashOptions {
    double time1 = 200;
    double time2 = 200;
    std::function<void()> onComplete = {};
};

struct BlinkOptions {
    double time = 500;
    int loop = 0;  // flips; 0 blinks until stopped
};

struct ArcOptions {
    std::optional<double> x = {};  // the target, in the parent's coordinates
    std::optional<double> y = {};
    std::optional<double> r = {};  // radius; default half the distance
    double time = 2000;
    bool isRotationRight = false;  // true: clockwise on screen
    bool isRotationObj = false;    // true: the object turns with the move
    std::function<void()> onComplete = {};
};

// What the presets keep on an object.
struct AniState {
    std::optional<double> xAni, yAni, xScaleAni, yScaleAni;
    bool isAni = false;              // a pulse or shake runs
    lk::TweenHandle tween;           // the last "_topAlpha" entry
    std::optional<double> dxs, dys;  // rest scale of the squash
    lk::TimerHandle anitimer;        // the blink timer
    lk::TimerHandle pulseTimer;      // the repeats of a looping pulse
    lk::FrameHandle arc;             // the frame listener of a running arc
    // True while an arc runs. Read from the listener's handle, so a sweep
    // that takes the listener off clears it too.
    bool isTrans() const { return arc.isActive(); }
    std::function<void()> stopLoopFn;
    std::function<void()> stopFn;
};

enum class EntryKind { Fade, Top, Bottom, Left, Right, FromBig, ToBig };
enum class ExitKind { Fade, Top, Bottom, Left, Right, ToBig, ToSmall };
struct Preset {
    EntryKind entry = EntryKind::Fade;
    ExitKind exit = ExitKind::Fade;
    bool heldOnObject = false;  // "_topAlpha": the entry's tween stays out of the lists
};

class Animation {
  public:
    Animation(lk::Motion& motion, Global& global);

    // The preset of a name; any name not in the table is the plain fade.
    static Preset presetOf(std::string_view name);

    // The preset fields of an object (made on first use).
    static AniState& ani(lk::DisplayObject& obj);
    // Puts the object at (x, y) and makes that its home, the rest pose the
    // presets bring it back to.
    static void placeHome(lk::DisplayObject& obj, double x, double y) {
        obj.x = x;
        obj.y = y;
        ani(obj).xAni = x;
        ani(obj).yAni = y;
    }

    void show(const lk::DisplayPtr& obj, PresetOptions options = {});
    void hide(const lk::DisplayPtr& obj, PresetOptions options = {});
    void doScale(const lk::DisplayPtr& obj, PulseOptions options = {});
    void doShake(const lk::DisplayPtr& obj, ShakeOptions options = {});
    void doTouchSquash(const lk::DisplayPtr& obj, SquashOptions options = {});
    void loopAlpha(const lk::DisplayPtr& obj, BlinkOptions options = {});
    bool transCircleTo(const lk::DisplayPtr& obj, ArcOptions options = {});

    // Puts back the scales the object had at its last `doScale` and ends the
    // pulse's repeats.
    static void stopLoop(lk::DisplayObject& obj);
    // Ends the object's blink (alpha 0) or its arc, whichever gave it last.
    static void stop(lk::DisplayObject& obj);

  private:
    void storeRest(lk::DisplayObject& o);
    lk::TweenHandle tween(lk::DisplayObject& o, std::vector<lk::PropValue> props, double time,
                          lk::Ease ease, std::function<void()> onComplete,
                          std::function<void()> onCancel = {}, bool shared = true);
    void pulse(const lk::DisplayRef& ref, double x0, double y0, const PulseOptions& o,
               std::function<void()> onComplete);

    lk::Motion& motion_;
    Global& global_;
};

}  // namespace lumeko
