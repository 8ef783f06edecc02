/*
 * Runs one round of counting fruit out of a box. buildContent draws the number and stacks that
 * many shrunken pictures inside the box, and start drops the number in. A tap and autoSolve both
 * lead to countOut, then open, then one step per fruit, with the win last. Once the box is open
 * the chain is timed from voice lengths, so num_, obj_ and the loaded voices must match each
 * other.
 */
#include "lessons/numbers/magic_box_count.hpp"

#include <cmath>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::numbers {

// Fruits 1 to 5 share the row at y 100 and 6 to 10 the row at y 180; there is no third row, so n
// must not pass 10. The shift depends on the count capped at five: a single fruit lands on 100 +
// 100 + 200 = 400, while fruit 7 of 7 has c = 2 and no shift, giving (300, 180).
Point MagicBoxCount::place(int i, int n) {
    const int k = n >= 5 ? 5 : n;
    const int r = i > 5 ? 1 : 0;
    const int c = i - 5 * r;
    return {100.0 * c + 100 + 50.0 * (5 - k), 80.0 * r + 100};
}

lk::GroupPtr MagicBoxCount::buildContent() {
    Global& g = global();
    Random& rnd = g.random;
    auto view = lk::Group::create();

    std::vector<int> pool = numberValues(g);
    pool.erase(pool.begin());  // never 0
    pool.resize(10);           // 1 to 10
    num_ = takeOne(rnd, pool);

    number_ = picture(numberPicture(num_), 0.8);
    number_->name = std::to_string(num_);
    view->insert(number_);
    listenBegan(*number_, [this](const lk::TouchEvent&) { tap(); });

    buildBox([](MovieClip& clip) {
        clip.x = 600;
        clip.y = 470 - clip.height();
        clip.stopAtFrame(1);
    });
    view->insert(box_.group);
    box_.light->alpha = 0;
    box_.front->alpha = 0;

    gobj_ = lk::Group::create();
    gobj_->alpha = 0;
    box_.inside->insert(gobj_);
    const auto& fruits = g.fruit;
    word_ = fruits.empty() ? std::string("apple") : common::pick(rnd, fruits);
    obj_.clear();
    for (int i = 1; i <= num_; ++i) {
        auto pic = app.func().picture("vocabulary/" + word_ + ".png");
        pic->x = box_.clip->x;
        pic->y = box_.clip->y;
        pic->xScale = pic->yScale = 0.01;
        gobj_->insert(pic);
        const Point at = place(i, num_);
        obj_.push_back({pic, at.x, at.y});
        // Loads the voices of 1 up to num_ ahead of play; open needs their lengths to space the
        // counts.
        voice(i);
    }
    group().slots.gbox = box_.group;
    group().slots.gobj = gobj_;
    return view;
}

void MagicBoxCount::start() {
    lockInput();
    box_.group->alpha = 0;
    number_->alpha = 0;
    number_->x = 400;
    number_->y = 330;
    app.animation().show(
        number_,
        {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this] {
                                                          ready();
                                                          app.animation().doShake(number_);
                                                          offerToRemote(std::vector{number_});
                                                      })});
}

void MagicBoxCount::tap() {
    if (!acceptTouch()) return;
    finalAnswer();  // the one tap is the whole task
    app.animation().doScale(number_);
    click();
    sparkleAt(number_, {.img = "star1", .len = 70, .sl = 8});
    const double len = playSound(voice(num_), 3);
    countOut(len + 200);
}

void MagicBoxCount::autoSolve() {
    app.animation().doScale(number_);
    click();
    countOut(playSound(voice(num_), 3));
}

void MagicBoxCount::countOut(double wait) {
    after(wait, [this] {
        // A number 120 wide goes to x 200, which leaves its left edge at 140 if it is placed by
        // its centre.
        tween(*number_, {{lk::Prop::X, 140 + number_->contentBounds().width() / 2}}, {.time = 300});
        app.animation().show(
            box_.group,
            {.name = "topAlpha", .onComplete = bind([this] { after(300, [this] { open(); }); })});
    });
}

void MagicBoxCount::open() {
    gobj_->alpha = 1;
    openBox();
    burstFromBox();
    // Each count starts as the voice before it ends: chime, then the number.
    double t = 100;
    for (int i = 1; i <= num_; ++i) {
        after(t, [this, i] { step(i); });
        t += voiceLength(i) + 1000;
    }
    // With two fruits and voices of 600 and 700 ms the steps start at 100 and 1700. The second
    // voice begins at 2700 and ends at 3400, and the win follows at 3900.
    after(t + 500, [this] { win(); });
}

void MagicBoxCount::step(int i) {
    Fruit& f = obj_[std::size_t(i - 1)];
    auto pic = f.obj;
    playSound(global().audio.get("ting1"));
    after(1000, [this, i] { playSound(voice(i), 3); });
    // A trail of small stars behind the flying fruit.
    sparkleTrail(pic, trailSparkle(), group().geff.get(), 20, 50);
    tween(*pic, {{lk::Prop::Rotation, -720}, {lk::Prop::XScale, 0.5}, {lk::Prop::YScale, 0.5}},
          {.time = 1500, .onComplete = [this, pic] {
               // The tween ends on equal scales, so the plain 0.5 is set again before the aspect
               // correction is applied to it.
               pic->xScale = pic->yScale = 0.5;
               app.func().ScalseObj(*pic);
           }});
    // The arc's radius follows the distance, 100 for a flight of 300, and the flight lasts as long
    // as the spin.
    const double d = MathLib::lengthOf({pic->x, pic->y}, {f.dx, f.dy});
    app.animation().transCircleTo(pic, {.x = f.dx, .y = f.dy, .r = d / 3, .time = 1500});
}

double MagicBoxCount::leave() {
    app.animation().hide(number_, {.name = "topAlpha", .time = 300});
    app.animation().hide(box_.group, {.name = "topAlpha", .time = 300});
    // A fruit may still be flying when the lesson is left.
    for (auto& f : obj_) Animation::stop(*f.obj);
    return 400;
}

}  // namespace lumeko::lessons::numbers
