/*
 * Plays a round in which the child is asked for one number and taps it out of two on the stage.
 * buildContent draws the pair and makes index 0 the asked one; start only deals the two x places
 * afresh, so the index, not the position, tells right from wrong. A right tap runs through pick to
 * toMiddle and then win, and autoSolve joins that path at toMiddle. The armed flags keep a number
 * from taking taps until its drop-in is done.
 */
#include "lessons/numbers/two_numbers.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

std::vector<common::TapPairItem> drawTwoNumbers(App& app, Global& g) {
    std::vector<int> pool = numberValues(g);
    std::vector<common::TapPairItem> out;
    for (const double x : {280.0, 630.0}) {
        // Both turns draw from the same pool, which is what keeps the two numbers different.
        const int v = takeOne(g.random, pool);
        auto pic = numberPicture(app, v, 0.9);
        pic->x = x;
        pic->y = 270;
        out.push_back({.pic = pic, .name = numberText(v), .voice = numberVoiceName(v)});
    }
    return out;
}

TwoNumbers::TwoNumbers(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr TwoNumbers::buildContent() {
    auto view = lk::Group::create();
    number_.clear();
    places_.clear();
    for (const common::TapPairItem& made : drawTwoNumbers(app, global())) {
        const std::size_t i = number_.size();
        made.pic->alpha = 0;
        places_.push_back(made.pic->x);
        view->insert(made.pic);
        onTouchBegan(*made.pic, [this, i] { return onTap(i); });
        // The text is read back as a number, so numberText must give something std::stoi can
        // parse, or this throws.
        number_.push_back({.pic = made.pic, .value = std::stoi(made.name), .isOk = i == 0});
    }
    soundNumber_ = loadSound(numberVoiceName(number_[0].value));
    editQuestion().appendCaption(" " + numberText(number_[0].value));
    followQuestionWith({soundNumber_});
    return view;
}

bool TwoNumbers::onTap(std::size_t i) {
    // The armed test comes first, so a tap on a number still dropping in never reaches
    // acceptTouch.
    if (!number_[i].armed || !acceptTouch()) return false;
    control().hideMenu(true);
    click();
    return pick(i);
}

void TwoNumbers::start() {
    std::vector<double> free = places_;
    for (std::size_t i = 0; i < number_.size(); ++i) {
        Item& it = number_[i];
        const int k = global().random.range(0, int(free.size()) - 1);
        // With places 280 and 630 and k = 1, the target goes to 630; the other then has only k = 0
        // left and gets 280.
        it.pic->x = free[std::size_t(k)];
        free.erase(free.begin() + k);
        it.pic->y = 270;
        it.armed = false;
        app.animation().show(
            it.pic, {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this, i] {
                                                                      app.animation().doShake(
                                                                          number_[i].pic);
                                                                      number_[i].armed = true;
                                                                  })});
    }
    after(500, [this] {
        offerToRemote(number_, &Item::pic);
        ready();
    });
}

bool TwoNumbers::pick(std::size_t i) {
    app.animation().doScale(number_[i].pic);
    app.audio().stop(2);
    if (!number_[i].isOk) {
        wrongAnswer();
        return true;
    }
    finalAnswer();
    sparkle(app, group(), {number_[0].pic->x, number_[0].pic->y});
    playSound(soundNumber_, 2, [this] {
        after(300, [this] {
            for (auto& it : number_) it.armed = false;
            app.animation().hide(number_[1].pic, {.name = "alpha", .time = 300});
            after(300, [this] { toMiddle(); });
        });
    });
    return true;
}

void TwoNumbers::toMiddle() {
    const lk::DisplayPtr& pic = number_[0].pic;
    // The shift is measured on the stage but added to the local x, so an offset of the parent
    // cancels out: local 280 seen at 300 gives d = 100 and a local target of 380, seen at 400.
    const auto at = GFunc::getGlobalXY(pic);
    const double d = at ? 400 - at->x : 400 - pic->x;
    tween(*pic, {{lk::Prop::X, pic->x + d}}, {.time = 300, .onComplete = [this] {
                                                  app.animation().doScale(number_[0].pic);
                                                  playSound(soundNumber_, 2, [this] { win(); });
                                              }});
}

void TwoNumbers::autoSolve() {
    // Disarming both first keeps a late tap from starting pick beside this sequence.
    for (auto& it : number_) it.armed = false;
    app.animation().hide(number_[1].pic, {.name = "alpha", .time = 300});
    const lk::DisplayPtr& pic = number_[0].pic;
    app.animation().doScale(pic);
    sparkle(app, group(), {pic->x + 10, pic->y});
    app.audio().stop(2);
    playSound(soundNumber_, 2, [this] { toMiddle(); });
}

}  // namespace lumeko::lessons::numbers
