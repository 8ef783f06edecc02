#include "lessons/numbers/magic_box_count.hpp"

#include <cmath>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::numbers {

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

    gbox_ = lk::Group::create();
    view->insert(gbox_);
    box_ = app.movieludra().newAnim(GFunc::createPathImage(g.imagePath("play/box.png"), 2));
    box_->x = 600;
    box_->y = 470 - box_->height();
    box_->stopAtFrame(1);
    gbox_->insert(box_);
    g_ = lk::Group::create();
    gbox_->insert(g_);
    light_ = app.func().picture("play/box4.png");
    light_->anchorY = 1;
    light_->xScale = 0.5;
    light_->yScale = 0.1;
    light_->alpha = 0;
    light_->x = box_->x;
    light_->y = box_->y + 30 - light_->height() * 0.1 / 2;
    gbox_->insert(light_);
    over_ = app.func().picture("play/box3.png");
    over_->x = box_->x;
    over_->y = box_->y;
    over_->alpha = 0;
    gbox_->insert(over_);

    gobj_ = lk::Group::create();
    gobj_->alpha = 0;
    g_->insert(gobj_);
    const auto& fruits = g.fruit;
    word_ = fruits.empty() ? std::string("apple") : common::pick(rnd, fruits);
    obj_.clear();
    for (int i = 1; i <= num_; ++i) {
        auto pic = app.func().picture("vocabulary/" + word_ + ".png");
        pic->x = box_->x;
        pic->y = box_->y;
        pic->xScale = pic->yScale = 0.01;
        gobj_->insert(pic);
        const Point at = place(i, num_);
        obj_.push_back({pic, at.x, at.y});
        voice(i);
    }
    group().slots.gbox = gbox_;
    group().slots.gobj = gobj_;
    return view;
}

void MagicBoxCount::start() {
    lockInput();
    gbox_->alpha = 0;
    number_->alpha = 0;
    number_->x = 400;
    number_->y = 330;
    app.animation().show(
        number_, {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this] {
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
        tween(*number_, {{lk::Prop::X, 140 + number_->contentBounds().width() / 2}}, {.time = 300});
        app.animation().show(gbox_, {.name = "topAlpha", .onComplete = bind([this] {
                                                             after(300, [this] { openBox(); });
                                                         })});
    });
}

void MagicBoxCount::openBox() {
    box_->stopAtFrame(2);
    over_->alpha = 1;
    gobj_->alpha = 1;
    light_->alpha = 1;
    tween(*light_, {{lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}},
          {.time = 100, .easing = lk::Ease::InQuad});
    for (int k = 0; k < 10; ++k) g_->insert(app.func().eff_openBox(box_));
    after(
        50, [this] { g_->insert(app.func().eff_openBox(box_)); }, 50);
    // Each count starts as the voice before it ends: chime, then the number.
    double t = 100;
    for (int i = 1; i <= num_; ++i) {
        after(t, [this, i] { step(i); });
        t += voiceLength(i) + 1000;
    }
    after(t + 500, [this] { win(); });
}

void MagicBoxCount::step(int i) {
    Fruit& f = obj_[std::size_t(i - 1)];
    auto pic = f.obj;
    playSound(global().audio.get("ting1"));
    after(1000, [this, i] { playSound(voice(i), 3); });
    // A trail of small stars behind the flying fruit.
    after(
        20,
        [this, ref = pic->ref()] {
            auto p = ref.lock();
            if (!p) return;
            if (auto at = GFunc::getGlobalXY(p))
                group().geff->insert(
                    app.func().doTouch(*at, {.img = "eff2", .yroi = 10, .scale = 0.45}));
        },
        50);
    tween(*pic, {{lk::Prop::Rotation, -720}, {lk::Prop::XScale, 0.5}, {lk::Prop::YScale, 0.5}},
          {.time = 1500, .onComplete = [this, pic] {
               pic->xScale = pic->yScale = 0.5;
               app.func().ScalseObj(*pic);
           }});
    const double d = MathLib::lengthOf({pic->x, pic->y}, {f.dx, f.dy});
    app.animation().transCircleTo(pic, {.x = f.dx, .y = f.dy, .r = d / 3, .time = 1500});
}

double MagicBoxCount::leave() {
    app.animation().hide(number_, {.name = "topAlpha", .time = 300});
    app.animation().hide(gbox_, {.name = "topAlpha", .time = 300});
    for (auto& f : obj_) Animation::stop(*f.obj);
    return 400;
}

}  // namespace lumeko::lessons::numbers
