/*
 * Sends three balls with different consonants from the left edge into a row, then has each one
 * tapped and named once. start parks the balls small and invisible, and kick brings them out one
 * second apart before touches are opened. A tap goes through onTap to name, whose sound callback
 * either lets the next ball be taken or wins. autoSolve uses the same name step but keeps time
 * with its own timers.
 */
#include "lessons/letters/ball_kick.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

BallKick::BallKick(App& a, LessonInfo info) : EachOnceLesson(a, std::move(info)) {}

lk::GroupPtr BallKick::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr BallKick::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    // Drawn once per build, so the three balls share one picture.
    k_ = g.random.range(1, 4);
    arr_.clear();
    count_ = 0;
    for (const std::string& l : drawDifferent(g.random, consonantsOf(g), 3)) {
        Ball b;
        b.lt = l;
        b.group = lk::Group::create();
        b.group->name = l;
        b.bg = f.picture("play/ball_" + std::to_string(k_) + ".png");
        f.ScalseObj(*b.bg);
        b.obj = letterPicture(f, l, 1);
        b.group->insert(b.bg);
        b.group->insert(b.obj);
        loadShared(l, "letter/" + l);
        view->insert(b.group);
        // The handler keeps the index, not a reference to the ball, because arr_ may move its
        // elements as it grows.
        const std::size_t i = arr_.size();
        onTouchBegan(*b.group, [this, i] { return onTap(i); });
        arr_.push_back(b);
    }
    return view;
}

// Two moves in a row: 300 ms to the kicking spot while the ball fades in, then out to its place.
// For i = 0, 1, 2 the places are x = 250, 450, 650, and the flights take 600, 700 and 800 ms.
void BallKick::kick(std::size_t i) {
    Ball& b = arr_[i];
    const double n = double(i + 1);
    tween(*b.group, {{lk::Prop::X, 110}, {lk::Prop::Y, 440}, {lk::Prop::Alpha, 1}},
          {.time = 300, .easing = lk::Ease::InOutExpo, .onComplete = [this, i, n] {
               tween(*arr_[i].group,
                     {{lk::Prop::X, 200 * n + 50},
                      {lk::Prop::Y, 240},
                      {lk::Prop::XScale, 0.6},
                      {lk::Prop::YScale, 0.6}},
                     {.time = 500 + 100 * n, .easing = lk::Ease::OutExpo});
           }});
}

// Puts back alpha, scale and place, which kick and the shrink in name have changed, so the lesson
// can be played again on the same balls.
void BallKick::start() {
    count_ = 0;
    for (Ball& b : arr_) {
        b.chua = false;
        b.group->alpha = 0;
        b.group->xScale = b.group->yScale = 0.2;
        b.group->x = 0;
        b.group->y = 380;
    }
    for (std::size_t i = 0; i < arr_.size(); ++i)
        after(600 + 1000.0 * double(i), [this, i] { kick(i); });
    after(600, [this] { control().runda({.time = 1200, .loop = 3}); });
    after(600 + 3 * 1000, [this] {
        ready();
        std::vector<lk::GroupPtr> items;
        for (const auto& b : arr_) items.push_back(b.group);
        offerToRemote(items);
    });
}

// Channel 2 is stopped first, so a letter still sounding is cut off. The shrink runs on its own
// 500 ms timer and does not wait for the sound; named is what follows the sound.
void BallKick::name(std::size_t i, std::function<void()> named) {
    app.audio().stop(2);
    click();
    playSound(global().audio.get(arr_[i].lt), 2, std::move(named));
    burstAt(app.func(), group(), *arr_[i].group,
            {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
    after(500,
          [this, i] { app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300}); });
}

bool BallKick::onTap(std::size_t i) {
    Ball& b = arr_[i];
    // A ball already done is turned away before acceptTouch, so tapping it again does not take the
    // touch.
    if (b.chua || !acceptTouch()) return false;
    app.animation().doShake(b.obj);
    b.chua = true;
    // The next ball is taken only once this letter has been said.
    name(i, nextOrWin(countTap(count_), 300));
    return true;
}

void BallKick::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].chua) continue;
        arr_[i].chua = true;
        after(t, [this, i] {
            app.animation().doShake(arr_[i].group);
            // No callback here: the win comes from the timer after the loop. With two balls left
            // and lengths of 600 and 800, they speak at 10 and 810 and the win comes at 1810.
            name(i, {});
        });
        t += global().audio.length(arr_[i].lt) + 200;
    }
    after(t, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::letters
