/*
 * Hangs up to three different pictures in an overlapping row, each with a balloon, and wins when
 * the last has been tapped. buildContent draws the words and lays out the row, and start drops the
 * hangers in and gives each its own wiggle timer. onTap and autoSolve both go through pop, which
 * hides the picture, and that hidden state later tells the solver what to skip. The list in the
 * parameters selects the words, the picture scale and the moment taps are accepted.
 */
#include "lessons/verbs_nouns/hanging_balloons.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {

HangingBalloons::HangingBalloons(App& a, LessonInfo info, HangingBalloonsParams params)
    : LessonOf(a, std::move(info), params) {
    if (params.list == HangingBalloonsParams::List::Animal) askWith("", 28);
    fadeOutOnLeave();
}

lk::GroupPtr HangingBalloons::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    using L = HangingBalloonsParams::List;
    const WordList& list = params().list == L::Item    ? g.item
                           : params().list == L::Fruit ? g.fruit
                                                       : g.animal;
    const WordList& variants = params().list == L::Item    ? itemVariants()
                               : params().list == L::Fruit ? fruitVariants()
                                                           : animalVariants();
    // A copy, because takeOne removes each drawn word; this keeps the words different and leaves
    // the shared list whole.
    WordList pool = list;
    arr_.clear();
    count_ = 0;
    for (std::size_t k = 0; k < 3 && !pool.empty(); ++k) {
        Hanger h;
        h.name = takeOne(g.random, pool);
        h.sound = loadShared(h.name, "vocabulary/" + h.name);
        h.group = lk::Group::create();
        h.group->name = h.name;
        h.bb = app.func().c_balloon();
        h.bb->alpha = 0.8;
        app.func().ScalseObj(*h.bb);
        h.file = drawPicture(g, h.name, variants).file;
        h.obj = scaledPicture(h.file, params().list == L::Animal ? 0.7 : 0.75);
        h.obj->name = h.name;
        h.obj->y = -35;
        // The row overlaps: a tap in a picture's clear margin is for the one drawn below.
        h.obj->hitOnDrawn = true;
        h.group->insert(h.bb);
        h.group->insert(h.obj);
        h.group->alpha = 0;
        view->insert(h.group);
        onTouchBegan(*h.obj, [this, k] { return onTap(k); });
        arr_.push_back(std::move(h));
    }
    // One row, bottom edges on one line, each next hanger overlapping the
    // one before by 15 % of its width; the row centred on (440, 240).
    std::vector<lk::Bounds> boxes;
    // Widths of 200, 100 and 100 add up to 170 + 85 + 100 = 355, as only the last hanger counts in
    // full. The row then starts at 440 - 177.5 = 262.5, the next two at 432.5 and 517.5, and it
    // ends at 617.5.
    double width = 0, height = 0;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        const lk::Bounds b = arr_[k].group->contentBounds();
        boxes.push_back(b);
        width += k + 1 < arr_.size() ? 0.85 * b.width() : b.width();
        height = std::max(height, b.height());
    }
    double left = 440 - width / 2;
    const double bottom = 240 + height / 2;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        const lk::Bounds& b = boxes[k];
        // The group's origin need not be its top left corner, so its own bounds are subtracted. A
        // left edge at 262.5 with xMin = -100 puts x at 362.5. Using yMax in the same way lines up
        // the bottoms of hangers of different heights.
        arr_[k].group->x = left - b.xMin;
        arr_[k].group->y = bottom - b.yMax;
        left += 0.85 * b.width();
    }
    return view;
}

void HangingBalloons::start() {
    count_ = 0;
    Random& rnd = global().random;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        Hanger& h = arr_[k];
        // A timer left from an earlier start would otherwise go on beside the new one.
        h.loopTimer.cancel();
        // Undoes what pop did, both for the eye and for autoSolve, which reads this alpha.
        h.obj->alpha = 1;
        h.bb->obj->alpha = 1;
        app.animation().show(h.group, {.name = "topAlpha",
                                       .time = entranceTime(rnd),
                                       .len = 80,
                                       .onComplete = bind([this, k] {
                                           Hanger& h = arr_[k];
                                           // Gives a period of 1500 to 2500 ms; a draw of 30 makes
                                           // it 2000. Each hanger draws its own, so the wiggles
                                           // drift apart.
                                           h.time = 500 + 50.0 * global().random.range(20, 40);
                                           h.loopTimer = ownTimer(
                                               h.time,
                                               [this, k] {
                                                   app.animation().doTouchSquash(
                                                       arr_[k].group, {.time1 = 600, .time2 = 500});
                                               },
                                               0);
                                       })});
    }
    std::vector<lk::DisplayPtr> items;
    for (auto& h : arr_) items.push_back(h.obj);
    if (params().list == HangingBalloonsParams::List::Item) {
        // The items take taps while they still drop in.
        ready();
        offerToRemote(items, {.typeView = "zoom"});
    } else {
        // The list is captured by value, because it is a local of start and the callback runs a
        // second later.
        after(1000, [this, items] {
            offerToRemote(items, {.typeView = "zoom"});
            ready();
        });
    }
}

// Shared by taps and the solver; the caller plays the word, and the returned length tells onTap
// how long to hold the praise.
double HangingBalloons::pop(Hanger& h) {
    h.bb->no();
    h.loopTimer.cancel();
    app.audio().stop(4);
    // Also marks the hanger as done, since there is no separate flag for it.
    h.obj->alpha = 0;
    return lk::Audio::getDuration(h.sound);
}

bool HangingBalloons::onTap(std::size_t i) {
    if (!acceptTouch()) return false;
    ++count_;
    // Compared with the size of arr_, not with three, so a short word list can still be won.
    const bool last = count_ >= int(arr_.size());
    control().hideMenu(true);
    Hanger& h = arr_[i];
    const double len = pop(h);
    playSound(h.sound, 4, [this, last] {
        if (last) return;
        takeNextTap();
    });
    // The fireworks at once, the praise when the word has ended.
    if (last) win(0, len);
    return true;
}

void HangingBalloons::autoSolve() {
    double t = 10;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        // The alpha is used as a yes or no: start sets it to 1 and pop to 0, so 0.5 tells them
        // apart.
        if (arr_[k].obj->alpha <= 0.5) continue;
        // Words of 600 and 800 ms start at 10 and 610, and win gets 1410, when the last one has
        // ended. With no picture left, it gets 10.
        after(t, [this, k] {
            pop(arr_[k]);
            playSound(arr_[k].sound, 4);
        });
        t += lk::Audio::getDuration(arr_[k].sound);
    }
    win(t);
}

}  // namespace lumeko::lessons::verbs_nouns
