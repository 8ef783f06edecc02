/*
 * Plays a count-up with still pictures: number_ holds 1 to num_ in order, and its last entry is
 * the big number that takes the tap. start hides and places them all, then sets armed_ once the
 * big one has come in. onTap and autoSolve share countUp, which speaks and shows the row on a
 * running delay and calls win after the big number has landed.
 */
#include "lessons/numbers/count_up_row.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

CountUpRow::CountUpRow(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

Point CountUpRow::rowPlace(int i, int n) {
    // For n = 3 the places are x 290, 365 and 440. The y of 150 is inside the view, which
    // buildContent lifts by 30.
    return {75.0 * i - 30 + 35.0 * (10 - n), 150};
}

lk::GroupPtr CountUpRow::buildContent() {
    auto view = lk::Group::create();
    // N from "1" to "10" of the number table (all but "0").
    std::vector<int> pool = numberValues(global());
    std::vector<int> oneToTen;
    for (int v : pool)
        if (v >= 1 && v <= 10) oneToTen.push_back(v);
    // Falling back to 1 keeps number_ from being empty, which big() relies on.
    num_ = oneToTen.empty() ? 1 : takeOne(global().random, oneToTen);
    number_.clear();
    for (int i = 1; i <= num_; ++i) {
        // Text keys: the sticker reward keeps its counting voices under the
        // whole numbers 1 to 10 of the same table.
        loadShared(numberText(i), numberVoiceName(i));
        auto pic = numberPicture(app, i);
        view->insert(pic);
        number_.push_back(pic);
    }
    onTouchBegan(*number_.back(), [this] { return onTap(); });
    view->y = -30;
    return view;
}

void CountUpRow::start() {
    armed_ = false;
    for (int i = 1; i < num_; ++i) {
        lk::ImagePtr& p = number_[std::size_t(i - 1)];
        p->alpha = 0;
        const Point at = rowPlace(i, num_);
        p->x = at.x;
        p->y = at.y;
        setScale(app, *p, 0.35);
    }
    const lk::ImagePtr& b = big();
    b->alpha = 0;
    b->x = 400;
    b->y = 340;
    // countUp leaves N at the row's scale, so a new start has to set the full size again.
    setScale(app, *b, 1);
    app.animation().show(b, {.name = "topAlpha",
                             .time = 300,
                             .len = 200,
                             .onComplete = bind([this] {
                                 ready();
                                 armed_ = true;
                                 offerToRemote(std::vector<lk::ImagePtr>{big()}, {.row = 3});
                             })});
}

double CountUpRow::say(int i) {
    // Stopping first means a number never sounds over the one before it. The returned length sets
    // the pace in countUp.
    app.audio().stop(2);
    return playSound(global().audio.get(numberText(i)), 2);
}

bool CountUpRow::onTap() {
    if (!armed_ || !acceptTouch()) return false;
    finalAnswer();
    countUp();
    return true;
}

void CountUpRow::countUp() {
    // Cleared here and not in onTap, so that autoSolve shuts out taps as well.
    armed_ = false;
    const lk::ImagePtr& b = big();
    app.animation().doScale(b);
    click();
    // Picture and voice start together, leaving 200 of silence after each voice. If N takes 700
    // and "1" takes 500, the row starts at 1000 and 1700.
    double delay = say(num_) + 300;
    sparkleOn(app, group(), b);
    for (int i = 1; i < num_; ++i) {
        after(delay, [this, i] {
            app.animation().show(number_[std::size_t(i - 1)], {.name = "topAlpha", .time = 300});
            say(i);
        });
        delay += global().audio.length(numberText(i)) + 200;
    }
    after(delay, [this] {
        const lk::ImagePtr& b = big();
        // The row's scale, aspect-corrected, is where the big number lands.
        const double xs = b->xScale, ys = b->yScale;
        setScale(app, *b, 0.35);
        const double toX = b->xScale, toY = b->yScale;
        // N wore the target scale only to have it read; the old one returns before the tween, so
        // the shrinking starts from the size on screen.
        b->xScale = xs;
        b->yScale = ys;
        const Point at = rowPlace(num_, num_);
        tween(*b,
              {{lk::Prop::X, at.x},
               {lk::Prop::Y, at.y},
               {lk::Prop::XScale, toX},
               {lk::Prop::YScale, toY}},
              {.time = 500, .onComplete = [this] {
                   // win waits for the flight and then for the doScale, one after the other.
                   say(num_);
                   app.animation().doScale(big(), {.onComplete = bind([this] { win(); })});
               }});
    });
}

void CountUpRow::autoSolve() {
    countUp();
}

}  // namespace lumeko::lessons::numbers
