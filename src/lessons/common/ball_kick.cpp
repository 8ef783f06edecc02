/*
 * Draws up to three names, puts each on a ball, kicks the balls in one second apart and names a
 * ball when it is tapped. Both a tap and autoSolve go through name(), which plays the sound and
 * starts the shrink. The armed and chua flags decide whether a ball still counts, and start() must
 * reset them before the kicks are scheduled. The balls are addressed by their index in arr_
 * throughout.
 */
#include "lessons/common/ball_kick.hpp"

#include "framework/app.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::common {

lk::GroupPtr BallKick::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    k_ = g.random.range(1, 4);
    std::vector<std::string> pool = params().pool ? params().pool(g) : g.letter;
    arr_.clear();
    count_ = 0;
    // The pool is a local copy, so drawing from it leaves the global letters whole. A pool of two
    // names gives two balls.
    for (std::size_t i = 0; i < 3 && !pool.empty(); ++i) {
        Ball b;
        b.name = takeOne(g.random, pool);
        b.group = lk::Group::create();
        b.bg = scaledPicture("play/ball_" + std::to_string(k_) + ".png");
        if (numbers()) {
            b.group->anchorChildren = true;
            // Names above 10 are drawn smaller: "12" gets 0.9, while "10" keeps 1.
            b.obj = scaledPicture("number/" + b.name + ".png",
                                  std::atoi(b.name.c_str()) > 10 ? 0.9 : 1);
            b.sound = loadSound("number/" + b.name);
            b.group->alpha = 0;
        } else {
            b.group->name = b.name;
            b.obj = scaledPicture("letter/" + b.name + ".png");
            b.sound = loadShared(b.name, "letter/" + b.name);
        }
        b.obj->name = b.name;
        b.group->insert(b.bg);
        b.group->insert(b.obj);
        view->insert(b.group);
        // The index is captured, not a reference to b, which is a local copied into arr_ below.
        onTouchBegan(*b.group, [this, i] { return onTap(i); });
        arr_.push_back(b);
    }
    return view;
}

void BallKick::start() {
    count_ = 0;
    for (Ball& b : arr_) {
        b.armed = !numbers();
        b.chua = false;
        if (numbers()) b.obj->alpha = 0;
        b.group->alpha = 0;
        b.group->xScale = b.group->yScale = 0.2;
        b.group->x = numbers() ? 160 : 0;
        b.group->y = 380;
    }
    // Kicks start at 600, 1600 and 2600 ms. The third flight takes 300 + 800 ms and ends at 3700,
    // just after ready() at 3600, so a number ball also needs its armed flag.
    for (std::size_t i = 0; i < arr_.size(); ++i)
        after(600 + 1000.0 * double(i), [this, i] { kick(i); });
    after(600, [this] { control().runda({.time = 1200, .loop = 3}); });
    after(600 + 3 * 1000, [this] {
        ready();
        offerToRemote(arr_, &Ball::group);
    });
}

// Two chained tweens: a short run-up, then the flight to x = 250, 450 or 650, lasting 600, 700 or
// 800 ms.
void BallKick::kick(std::size_t i) {
    const double n = double(i + 1);
    tween(*arr_[i].group, {{lk::Prop::X, 110}, {lk::Prop::Y, 440}, {lk::Prop::Alpha, 1}},
          {.time = 300, .easing = lk::Ease::InOutExpo, .onComplete = [this, i, n] {
               tween(*arr_[i].group,
                     {{lk::Prop::X, 200 * n + 50},
                      {lk::Prop::Y, 240},
                      {lk::Prop::XScale, 0.6},
                      {lk::Prop::YScale, 0.6}},
                     {.time = 500 + 100 * n, .easing = lk::Ease::OutExpo, .onComplete = [this, i] {
                          if (!numbers()) return;
                          arr_[i].armed = true;
                          app.animation().show(arr_[i].obj, {.name = "alpha", .time = 300});
                      }});
           }});
}

double BallKick::name(std::size_t i, std::function<void()> named) {
    app.audio().stop(2);
    click();
    if (numbers()) {
        sparkleAt(arr_[i].group, {.img = "star1", .len = 70, .sl = 8});
    } else {
        sparkleAt(arr_[i].group, {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
    }
    after(500,
          [this, i] { app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300}); });
    return playSound(arr_[i].sound, 2, std::move(named));
}

// A refused ball returns before acceptTouch() is asked. Setting chua ahead of takeTap() keeps a
// second tap on the same ball from counting.
bool BallKick::onTap(std::size_t i) {
    Ball& b = arr_[i];
    if (!b.armed || b.chua || !acceptTouch()) return false;
    app.animation().doShake(b.obj);
    b.chua = true;
    // The next ball is taken only once this one has been named.
    takeTap(
        numbers() ? Pace::FireworksFirst : Pace::NameFirst,
        [this, i](std::function<void()> then) { return name(i, std::move(then)); },
        numbers() ? 320 : 300);
    return true;
}

void BallKick::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].chua) continue;
        // Marked now, not when its turn comes, so a tap in between is refused.
        arr_[i].chua = true;
        after(t, [this, i] {
            app.animation().doShake(numbers() ? lk::DisplayPtr(arr_[i].obj)
                                              : lk::DisplayPtr(arr_[i].group));
            name(i, {});
        });
        // With sounds of 500, 600 and 700 ms, the turns start at 10, 710 and 1510, and win()
        // follows at 2410. Balls already tapped add no time.
        t += lk::Audio::getDuration(arr_[i].sound) + 200;
    }
    after(t, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::common
