/*
 * Asks for one of two different numbers, with the target kept at index 0 of number_ wherever it
 * stands on the stage. buildContent ties the target to the caption and the question's voice, and
 * start deals out the two places. A right tap and autoSolve both end in toMiddle, which says the
 * number once more and wins. An item's armed flag keeps taps out until its own drop has ended.
 */
#include "lessons/numbers/named_number_pick.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

NamedNumberPick::NamedNumberPick(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr NamedNumberPick::buildContent() {
    auto view = lk::Group::create();
    std::vector<int> pool = numberValues(global());
    number_.clear();
    places_ = {280, 630};
    for (std::size_t i = 0; i < 2; ++i) {
        Item it;
        // takeOne removes the value from the pool, so the second number cannot equal the first.
        it.value = takeOne(global().random, pool);
        it.isOk = i == 0;
        it.pic = numberPicture(app, it.value, 0.9);
        it.pic->alpha = 0;
        it.pic->x = places_[i];
        it.pic->y = 270;
        view->insert(it.pic);
        onTouchBegan(*it.pic, [this, i] { return onTap(i); });
        number_.push_back(it);
    }
    soundNumber_ = loadSound(numberVoiceName(number_[0].value));
    editQuestion().appendCaption(" " + numberText(number_[0].value));
    followQuestionWith({soundNumber_});
    return view;
}

void NamedNumberPick::start() {
    std::vector<double> free = places_;
    for (std::size_t i = 0; i < number_.size(); ++i) {
        Item& it = number_[i];
        // Each place is used once: if the target draws index 1 it stands at 630, and the second
        // draw can only give 280.
        const int k = global().random.range(0, int(free.size()) - 1);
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
    // The wait of 500 outlasts the 300 ms drop, after which the items are armed.
    after(500, [this] {
        offerToRemote(std::vector<lk::ImagePtr>{number_[0].pic, number_[1].pic});
        ready();
    });
}

bool NamedNumberPick::onTap(std::size_t i) {
    if (!number_[i].armed || !acceptTouch()) return false;
    control().hideMenu(true);
    click();
    app.animation().doScale(number_[i].pic);
    app.audio().stop(2);
    // A wrong tap leaves both items armed.
    if (!number_[i].isOk) {
        wrongAnswer();
        return true;
    }
    finalAnswer();
    sparkle(app, group(), {number_[0].pic->x, number_[0].pic->y});
    playSound(soundNumber_, 2, [this] {
        after(300, [this] {
            // Disarming waits for the voice and a further 300 ms; until then finalAnswer is what
            // marks the round as decided.
            for (auto& it : number_) it.armed = false;
            app.animation().hide(number_[1].pic, {.name = "alpha", .time = 300});
            after(300, [this] { toMiddle(); });
        });
    });
    return true;
}

void NamedNumberPick::toMiddle() {
    const lk::ImagePtr& pic = number_[0].pic;
    const auto at = GFunc::getGlobalXY(pic);
    // The distance is measured on the stage but added to the picture's own x, so a shifted parent
    // does no harm. With a local x of 280 seen at stage x 300, d is 100 and the local target of
    // 380 shows at 400. Without a stage point the local x is used alone.
    const double d = at ? 400 - at->x : 400 - pic->x;
    tween(*pic, {{lk::Prop::X, pic->x + d}}, {.time = 300, .onComplete = [this] {
                                                  app.animation().doScale(number_[0].pic);
                                                  playSound(soundNumber_, 2, [this] { win(); });
                                              }});
}

void NamedNumberPick::autoSolve() {
    // Both items are disarmed first, so no tap can start a second path to toMiddle while the voice
    // plays.
    for (auto& it : number_) it.armed = false;
    app.animation().hide(number_[1].pic, {.name = "alpha", .time = 300});
    const lk::ImagePtr& pic = number_[0].pic;
    app.animation().doScale(pic);
    sparkle(app, group(), {pic->x + 10, pic->y});
    app.audio().stop(2);
    playSound(soundNumber_, 2, [this] { toMiddle(); });
}

}  // namespace lumeko::lessons::numbers
