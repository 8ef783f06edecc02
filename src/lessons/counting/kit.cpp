/*
 * Gives the counting lessons their shared voices, touches, animations and thought bubble. The
 * animation helpers pass their callbacks through bind before handing them to the app's animation
 * object, so lessons should call these rather than that object directly. Numerals are numbered
 * from 1 in the helpers' arguments and from 0 in their vectors. A bubble made by thoughtBubble
 * starts hidden, and stepNumeral moves it on by one count at a time.
 */
#include "lessons/counting/kit.hpp"

#include "framework/control.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::counting {

lk::SoundPtr CountingLesson::numberVoice(const std::string& value) {
    // The first call for a value loads its sound and later ones return the stored pointer, so a
    // call whose result is dropped serves as a preload.
    auto it = voices_.find(value);
    if (it != voices_.end()) return it->second;
    auto s = loadSound("number/" + value);
    voices_[value] = s;
    return s;
}

void CountingLesson::sparkle(Point at, SparkleOptions o, lk::Group* into) {
    auto s = app.func().doTouch(at, std::move(o));
    // Without a target the sparkle goes into the lesson's own group.
    if (into) {
        into->insert(s);
    } else {
        group().insert(s);
    }
}

void CountingLesson::listen(lk::DisplayObject& obj, std::function<void(const lk::TouchEvent&)> fn) {
    onTouch(obj, [fn = std::move(fn)](const lk::TouchEvent& e) {
        fn(e);
        // fn returns nothing, so the listener itself answers true for each touch.
        return true;
    });
}

void CountingLesson::showPreset(const lk::DisplayPtr& obj, PresetOptions o) {
    // An empty callback is left empty, so the animation does not get a wrapper around nothing.
    if (o.onComplete) o.onComplete = bind(std::move(o.onComplete));
    app.animation().show(obj, std::move(o));
}

void CountingLesson::hidePreset(const lk::DisplayPtr& obj, PresetOptions o) {
    if (o.onComplete) o.onComplete = bind(std::move(o.onComplete));
    app.animation().hide(obj, std::move(o));
}

void CountingLesson::pulse(const lk::DisplayPtr& obj, std::function<void()> then) {
    PulseOptions o;
    if (then) o.onComplete = bind(std::move(then));
    app.animation().doScale(obj, std::move(o));
}

void CountingLesson::arc(const lk::DisplayPtr& obj, ArcOptions o) {
    if (o.onComplete) o.onComplete = bind(std::move(o.onComplete));
    app.animation().transCircleTo(obj, std::move(o));
}

void CountingLesson::numeralTouch(const lk::DisplayPtr& numeral, int value, int channel,
                                  bool rearm) {
    listenBegan(*numeral, [this, ref = numeral->ref(), value, channel, rearm] {
        // isTouch is the lock shared by all touches. It is set only after every check has passed,
        // so an early return cannot leave it on.
        if (global().isTouch || !onScreen()) return;
        auto n = ref.lock();
        if (!n) return;
        global().isTouch = true;
        control().hideMenu();
        if (rearm) control().callBaby();
        pulse(n);
        stopChannel(channel);
        playSound(numberVoice(value), channel, [this] {
            // Once the answer is decided the lock stays on, or a numeral's voice ending late would
            // open touches again during the ending.
            if (!decided()) global().isTouch = false;
        });
    });
}

void CountingLesson::arcFlight(const lk::DisplayPtr& fruit, Point target, double r, double time,
                               bool clockwise, const lk::GroupPtr& trail, double scaleTo,
                               std::function<void()> then) {
    // The trail holds both objects weakly and draws only while both exist, so it keeps neither
    // alive.
    auto trailHandle = everyFrame(
        [this, ref = fruit->ref(), tref = std::weak_ptr<lk::Group>(trail)] {
            auto f = ref.lock();
            auto t = tref.lock();
            if (f && t) sparkleAt(f, {.img = "eff2", .sl = 1, .yroi = 10, .scale = 0.45}, t.get());
        },
        fruit->ref());
    // The handle is also listed in the shared run list, so the trail can be reached from outside
    // this flight.
    global().run.push_back(trailHandle);
    auto done = [trailHandle, then = std::move(then)]() mutable {
        trailHandle.cancel();
        if (then) then();
    };
    // No time means no flight: the fruit gets its end state at once, and done still runs, so the
    // trail is stopped and then is called.
    if (time <= 0) {
        fruit->x = target.x;
        fruit->y = target.y;
        fruit->xScale = scaleTo;
        fruit->yScale = scaleTo;
        fruit->rotation = -360;
        bind(done)();
        return;
    }
    // The arc moves the fruit while the tween shrinks and turns it. Both take the same time, so
    // done hangs on the tween alone.
    arc(fruit, {.x = target.x, .y = target.y, .r = r, .time = time, .isRotationRight = clockwise});
    tween(*fruit,
          {{lk::Prop::XScale, scaleTo}, {lk::Prop::YScale, scaleTo}, {lk::Prop::Rotation, -360}},
          {.time = time, .onComplete = done});
}

CountingLesson::Bubble CountingLesson::thoughtBubble(lk::Group& into, int n, double across) {
    Bubble b;
    b.think = picture("play/think.png");
    const lk::GroupPtr& mascot = control().tumbi->group;
    // Fixed bounds and a fixed x stand in when the mascot has no group, so the bubble can be
    // placed without it.
    const lk::Bounds mb = mascot ? mascot->contentBounds() : lk::Bounds{0, 300, 150, 480};
    const double mx = mascot ? mascot->x : 100;
    const double bh = b.think->contentBounds().height();
    // A mascot at x 100 and 150 wide, with across at 1/3, puts the bubble at 150.
    b.think->x = mx + across * mb.width();
    b.think->y = mb.yMin - 0.3 * bh;
    b.think->alpha = 0;
    into.insert(b.think);
    for (int i = 1; i <= n; ++i) {
        auto num = numberPicture(std::to_string(i), 0.5);
        num->x = b.think->x;
        // All numerals share one place, and the height term keeps their lower edges level at 30
        // below the bubble's centre.
        num->y = b.think->y - num->contentBounds().height() / 2 + 30;
        num->alpha = 0;
        into.insert(num);
        b.num.push_back(num);
    }
    return b;
}

void CountingLesson::swapNumeral(const std::vector<lk::ImagePtr>& num, int from, int to) {
    // A number outside the row is skipped, so from = 0 shows the first numeral without hiding one.
    if (from >= 1 && from <= int(num.size()))
        hidePreset(num[std::size_t(from - 1)], {.name = "topAlpha"});
    if (to >= 1 && to <= int(num.size()))
        showPreset(num[std::size_t(to - 1)], {.name = "topAlpha"});
}

void CountingLesson::finalCount(const lk::ImagePtr& numeral, int value) {
    tween(*numeral,
          {{lk::Prop::X, 400}, {lk::Prop::Y, 240}, {lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}},
          {.time = 600, .easing = lk::Ease::InQuad, .onComplete = [this, numeral, value] {
               corrected(*numeral);
               stopChannel(3);
               playSound(numberVoice(value), 3);
               // The win follows the pulse by 500 ms and does not wait for the voice.
               pulse(numeral, [this] { after(500, [this] { win(); }); });
           }});
}

// Fades in the numeral for count and fades out the one before it. Counts must rise by one, since a
// skipped step would leave an older numeral showing. Count 1 has none to fade out, and a count
// just past the last numeral only fades that one out.
void CountingLesson::stepNumeral(Bubble& b, int count) {
    if (count >= 1 && count <= int(b.num.size())) {
        tween(*b.num[std::size_t(count - 1)], {{lk::Prop::Alpha, 1}}, {.time = 300});
    }
    if (count > 1 && count - 1 <= int(b.num.size())) {
        tween(*b.num[std::size_t(count - 2)], {{lk::Prop::Alpha, 0}}, {.time = 300});
    }
}

}  // namespace lumeko::lessons::counting
