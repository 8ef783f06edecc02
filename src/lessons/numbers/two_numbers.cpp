#include "lessons/numbers/two_numbers.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

TwoNumbers::TwoNumbers(App& a, LessonInfo info, TwoNumbersParams params)
    : LessonOf(a, std::move(info), params) {
    fadeOutOnLeave();
}

lk::GroupPtr TwoNumbers::buildContent() {
    auto view = lk::Group::create();
    std::vector<int> pool = numberValues(global());
    number_.clear();
    count_ = 0;
    places_ = {280, 630};
    for (std::size_t i = 0; i < 2; ++i) {
        Item it;
        it.value = takeOne(global().random, pool);
        it.isOk = params().named && i == 0;
        it.pic = numberPicture(app, it.value, 0.9);
        it.pic->alpha = 0;
        it.pic->x = places_[i];
        it.pic->y = 270;
        // Each tap says its own number: both voices under the numbers' keys.
        if (!params().named) loadShared(numberText(it.value), numberVoiceName(it.value));
        view->insert(it.pic);
        onTouchBegan(*it.pic, [this, i] { return onTap(i); });
        number_.push_back(it);
    }
    if (params().named) {
        soundNumber_ = loadSound(numberVoiceName(number_[0].value));
        editQuestion().appendCaption(" " + numberText(number_[0].value));
        followQuestionWith({soundNumber_});
    } else {
        registerBoth();
    }
    return view;
}

void TwoNumbers::registerBoth() {
    offerToRemote(std::vector<lk::ImagePtr>{number_[0].pic, number_[1].pic});
}

void TwoNumbers::start() {
    if (params().named) {
        dropTogether();
    } else {
        dropInTurn();
    }
}

bool TwoNumbers::onTap(std::size_t i) {
    if (!number_[i].armed || !acceptTouch()) return false;
    control().hideMenu(true);
    click();
    return params().named ? pick(i) : takeEach(i);
}

void TwoNumbers::autoSolve() {
    if (params().named) {
        solveNamed();
    } else {
        solveBoth();
    }
}

// ---- named ----------------------------------------------------------------------------

void TwoNumbers::dropTogether() {
    std::vector<double> free = places_;
    for (std::size_t i = 0; i < number_.size(); ++i) {
        Item& it = number_[i];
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
    after(500, [this] {
        registerBoth();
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
    const lk::ImagePtr& pic = number_[0].pic;
    const auto at = GFunc::getGlobalXY(pic);
    const double d = at ? 400 - at->x : 400 - pic->x;
    tween(*pic, {{lk::Prop::X, pic->x + d}}, {.time = 300, .onComplete = [this] {
                                                  app.animation().doScale(number_[0].pic);
                                                  playSound(soundNumber_, 2, [this] { win(); });
                                              }});
}

void TwoNumbers::solveNamed() {
    for (auto& it : number_) it.armed = false;
    app.animation().hide(number_[1].pic, {.name = "alpha", .time = 300});
    const lk::ImagePtr& pic = number_[0].pic;
    app.animation().doScale(pic);
    sparkle(app, group(), {pic->x + 10, pic->y});
    app.audio().stop(2);
    playSound(soundNumber_, 2, [this] { toMiddle(); });
}

// ---- both -----------------------------------------------------------------------------

void TwoNumbers::dropInTurn() {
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

bool TwoNumbers::takeEach(std::size_t i) {
    Item& it = number_[i];
    ++count_;
    it.armed = false;
    it.tapped = true;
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

void TwoNumbers::solveBoth() {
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
