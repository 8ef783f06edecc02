#include "lessons/numbers/two_numbers.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

TwoNumbers::TwoNumbers(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr TwoNumbers::buildContent() {
    auto view = lk::Group::create();
    std::vector<int> pool = numberValues(global());
    number_.clear();
    count_ = 0;
    const double xs[] = {280, 630};
    for (std::size_t i = 0; i < 2; ++i) {
        Item it;
        it.value = takeOne(global().random, pool);
        it.pic = numberPicture(app, it.value, 0.9);
        it.pic->alpha = 0;
        it.pic->x = xs[i];
        it.pic->y = 270;
        loadShared(numberText(it.value), numberVoiceName(it.value));
        view->insert(it.pic);
        onTouchBegan(*it.pic, [this, i] { return onTap(i); });
        number_.push_back(it);
    }
    registerBoth();
    return view;
}

void TwoNumbers::registerBoth() {
    offerToRemote(std::vector<lk::ImagePtr>{number_[0].pic, number_[1].pic});
}

void TwoNumbers::start() {
    count_ = 0;
    for (auto& it : number_) {
        it.pic->alpha = 0;
        it.pic->y = 270;
        it.armed = false;
        it.tapped = false;
    }
    auto dropIn = [this](std::size_t i, std::function<void()> landed) {
        app.animation().show(number_[i].pic,
                             {.name = "topAlpha", .time = 300, .len = 200, .onComplete = landed});
    };
    dropIn(0, bind([this, dropIn] {
               dropIn(1, bind([this] {
                          for (auto& it : number_) app.animation().doShake(it.pic);
                          ready();
                          after(400, [this] {
                              for (auto& it : number_) it.armed = true;
                              registerBoth();
                          });
                      }));
           }));
}

bool TwoNumbers::onTap(std::size_t i) {
    Item& it = number_[i];
    if (!it.armed || !acceptTouch()) return false;
    ++count_;
    it.armed = false;
    it.tapped = true;
    control().hideMenu(true);
    click();
    sparkle(app, group(), {it.pic->x + 10, it.pic->y});
    app.animation().doScale(it.pic, {.onComplete = bind([this, i] {
                                         app.animation().hide(
                                             number_[i].pic,
                                             {.name = "topAlpha", .time = 300, .len = 200});
                                     })});
    app.audio().stop(2);
    if (count_ < 2) {
        playSound(global().audio.get(numberText(it.value)), 2, [this] { takeNextTap(); });
        return true;
    }
    finalAnswer();
    // The fireworks start at once; the praise waits for the number.
    win(0, playSound(global().audio.get(numberText(it.value)), 2));
    return true;
}

void TwoNumbers::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < number_.size(); ++i) {
        if (number_[i].tapped) continue;
        number_[i].armed = false;
        number_[i].tapped = true;
        after(t, [this, i] {
            Item& it = number_[i];
            app.audio().stop(2);
            sparkleOn(app, group(), it.pic);
            click();
            playSound(global().audio.get(numberText(it.value)), 2);
            app.animation().hide(it.pic, {.name = "topAlpha", .time = 300, .len = 70});
        });
        t += global().audio.length(numberText(number_[i].value)) + 300;
    }
    after(t, [this] { win(0, 600); });
}

}  // namespace lumeko::lessons::numbers
