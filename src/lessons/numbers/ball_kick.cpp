/*
 * Brings three numbered balls in one after another and lets the child tap them in any order.
 * start() resets the balls and schedules the kicks, and each ball can be tapped only once its own
 * flight has ended. Taps and the automatic solution share play() for the effects and the voice,
 * and both mark a ball as chua so that it isn't played twice. The third tap wins, with the praise
 * timed from the length of that ball's voice.
 */
#include "lessons/numbers/ball_kick.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

BallKick::BallKick(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr BallKick::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr BallKick::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    std::vector<int> pool = numberPool(global());
    ballPicture_ = global().random.range(1, 4);
    arr_.clear();
    count_ = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        Ball b;
        b.value = drawOut(global().random, pool);
        b.group = lk::Group::create();
        b.group->anchorChildren = true;
        b.bg = f.picture("play/ball_" + std::to_string(ballPicture_) + ".png");
        f.ScalseObj(*b.bg);
        // Only values above 10 are drawn smaller; 10 itself keeps full size.
        b.lt = numberPicture(app, b.value, b.value > 10 ? 0.9 : 1);
        // The ball goes in before its number, so that the number is drawn on top.
        b.group->insert(b.bg);
        b.group->insert(b.lt);
        b.sound = loadSound(numberVoiceName(b.value));
        b.group->alpha = 0;
        view->insert(b.group);
        onTouchBegan(*b.group, [this, i] { return onTap(i); });
        arr_.push_back(b);
    }
    return view;
}

void BallKick::start() {
    count_ = 0;
    for (auto& b : arr_) {
        b.armed = false;
        b.chua = false;
        b.lt->alpha = 0;
        b.group->alpha = 0;
        b.group->xScale = b.group->yScale = 0.2;
        b.group->x = 160;
        b.group->y = 380;
    }
    // The kicks start at 600, 1600 and 2600 ms. The last ball lands at 2600 + 300 + 800 = 3700,
    // just after ready() at 3600, so the armed flag still has to hold back its taps.
    for (std::size_t i = 0; i < arr_.size(); ++i)
        after(600 + 1000.0 * double(i), [this, i] { kick(i); });
    after(600, [this] { control().runda({.time = 1200, .loop = 3}); });
    after(600 + 3 * 1000, [this] {
        ready();
        std::vector<lk::GroupPtr> items;
        for (auto& b : arr_) items.push_back(b.group);
        offerToRemote(items);
    });
}

void BallKick::kick(std::size_t i) {
    // Balls 0, 1 and 2 come to rest at x 250, 450 and 650, with second flights of 600, 700 and 800
    // ms.
    const double k = double(i + 1);
    tween(*arr_[i].group, {{lk::Prop::X, 110}, {lk::Prop::Y, 440}, {lk::Prop::Alpha, 1}},
          {.time = 300, .easing = lk::Ease::InOutExpo, .onComplete = [this, i, k] {
               tween(*arr_[i].group,
                     {{lk::Prop::X, 50 + 200 * k},
                      {lk::Prop::Y, 240},
                      {lk::Prop::XScale, 0.6},
                      {lk::Prop::YScale, 0.6}},
                     {.time = 500 + 100 * k, .easing = lk::Ease::OutExpo, .onComplete = [this, i] {
                          arr_[i].armed = true;
                          app.animation().show(arr_[i].lt, {.name = "alpha", .time = 300});
                      }});
           }});
}

// Returns what playSound() gives for the voice, which onTap() uses as a delay before the praise.
// Any sound still on 2 is stopped first, because the new voice goes there.
double BallKick::play(std::size_t i, std::function<void()> said) {
    Ball& b = arr_[i];
    app.animation().doShake(b.lt);
    app.audio().stop(2);
    click();
    sparkleOn(app, group(), b.group);
    after(500,
          [this, i] { app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300}); });
    return playSound(b.sound, 2, std::move(said));
}

bool BallKick::onTap(std::size_t i) {
    Ball& b = arr_[i];
    // acceptTouch() is asked last, so a touch on a ball that is still flying or already tapped
    // never reaches it.
    if (!b.armed || b.chua || !acceptTouch()) return false;
    control().hideMenu(true);
    b.chua = true;
    ++count_;
    if (count_ < 3) {
        play(i, [this] {
            ready();
            control().callBaby();
        });
        return true;
    }
    finalAnswer();
    // The fireworks start at once; the praise waits for the number.
    win(0, play(i) + 320);
    return true;
}

void BallKick::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].chua) continue;
        // Marked now and not when the timer fires, so that a tap can't play the same ball in
        // between. With two balls left and voices of 600 and 700 ms, they play at 10 and 810, and
        // the win follows at 1710.
        arr_[i].chua = true;
        after(t, [this, i] { play(i); });
        t += lk::Audio::getDuration(arr_[i].sound) + 200;
    }
    after(t, [this] { win(0, 300); });
}

double BallKick::leave() {
    return 300;
}

}  // namespace lumeko::lessons::numbers
