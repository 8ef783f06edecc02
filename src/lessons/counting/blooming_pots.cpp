/*
 * Counts two to five pots, each tapped once. buildContent draws n_ and makes the pots and their
 * numerals in matching order, and start hides them, shows the pots one by one and then opens the
 * play. onTap and autoSolve switch a pot to frame 2 and move the numeral on from count_ to count_
 * + 1; when the last number has been said, finalCount gets the last numeral.
 */
#include "lessons/counting/blooming_pots.hpp"

#include "framework/control.hpp"
#include "framework/mascot_room.hpp"

namespace lumeko::lessons::counting {

lk::GroupPtr BloomingPots::buildScenery() {
    auto bg = lk::Group::create();
    auto ground = picture("play/da.png");
    ground->x = 400;
    ground->y = 480 - ground->contentBounds().height() / 2;
    bg->insert(ground);
    return bg;
}

lk::GroupPtr BloomingPots::buildContent() {
    auto view = lk::Group::create();
    n_ = global().random.range(2, 5);
    pots_.clear();
    num_.clear();
    for (int i = 1; i <= n_; ++i) {
        Pot p;
        p.obj = lk::Group::create();
        p.clip = app.movieludra().newAnim(
            GFunc::createPathImage(global().imagePath("play/chau.png"), 2));
        corrected(*p.clip);
        p.bong = picture("play/bongchau.png");
        p.bong->x = 0;
        p.bong->y = p.clip->contentBounds().height() / 2 - 7;
        p.obj->insert(p.bong);
        p.obj->insert(p.clip);
        // The last term keeps the row's middle at 430 for each n_: two pots stand at 370 and 490,
        // five run from 190 to 670.
        p.obj->x = 120.0 * i + 70 + 60.0 * (5 - n_);
        p.obj->y = 350 - 10;
        p.obj->alpha = 0;
        view->insert(p.obj);
        const std::size_t k = pots_.size();
        listenBegan(*p.obj, [this, k] { onTap(k); });
        pots_.push_back(p);
        auto num = numberPicture(std::to_string(i), 0.7);
        num->x = 400;
        num->y = 200 - 0.4 * num->contentBounds().height();
        num->alpha = 0;
        view->insert(num);
        numeralTouch(num, i, 3, true);
        num_.push_back(num);
        numberVoice(i);
    }
    // Five pots start under the mascot: the row moves right of it.
    if (!pots_.empty()) {
        // Left edge of the first pot, right edge of the last: the row's full width. One shift for
        // all pots then keeps their spacing.
        lk::Bounds row = pots_.front().obj->contentBounds();
        row.xMax = pots_.back().obj->contentBounds().xMax;
        const double dx = mascotClearShift(control(), row);
        for (auto& p : pots_) p.obj->x += dx;
    }
    return view;
}

void BloomingPots::start() {
    count_ = 0;
    for (std::size_t i = 0; i < pots_.size(); ++i) {
        auto& p = pots_[i];
        p.obj->alpha = 0;
        num_[i]->alpha = 0;
        p.clip->stopAtFrame(1);
        p.active = false;
        after(10 + 200.0 * double(i),
              [this, i] { showPreset(pots_[i].obj, {.name = "topAlpha"}); });
    }
    // One step after the last pot begins to show: with three pots they start at 10, 210 and 410,
    // and play opens at 610.
    after(10 + 200.0 * n_, [this] {
        control().callBaby();
        ready();
        offerToRemote(pots_, &Pot::obj);
    });
}

void BloomingPots::onTap(std::size_t i) {
    if (i >= pots_.size() || pots_[i].active || !acceptTouch()) return;
    auto& p = pots_[i];
    control().hideMenu(true);
    click();
    p.clip->stopAtFrame(2);
    p.active = true;
    for (int k = 0; k < 10; ++k) group().insert(app.func().eff_openBox(*p.obj, {.len = 20}));
    pulse(p.obj);
    // swapNumeral takes the old and the new count, so it must run before count_ is raised.
    swapNumeral(num_, count_, count_ + 1);
    const int c = ++count_;
    stopChannel(3);
    const double len = sayCount(c, n_);
    if (c >= n_) {
        finalAnswer();
        after(len + 100, [this] { finalCount(num_.back(), n_); });
    }
}

void BloomingPots::autoSolve() {
    double t = 10;
    // count_ rises only when the timers fire, so a local copy runs ahead to find each voice's
    // length. With four pots and two counted, the steps come at 10 and 10 + voiceLength(3), and
    // finalCount follows after voiceLength(4) more.
    int running = count_;
    for (std::size_t i = 0; i < pots_.size(); ++i) {
        if (pots_[i].active) continue;
        const int c = ++running;
        after(t, [this, i] {
            auto& p = pots_[i];
            p.clip->stopAtFrame(2);
            pulse(p.obj);
            swapNumeral(num_, count_, count_ + 1);
            ++count_;
            stopChannel(2);
            playSound(numberVoice(count_), 2);
        });
        t += voiceLength(c);
    }
    after(t, [this] { finalCount(num_.back(), n_); });
}

double BloomingPots::leave() {
    // Before the first count no numeral is showing, and index -1 must not be read.
    if (count_ >= 1 && count_ <= int(num_.size()))
        hidePreset(num_[std::size_t(count_ - 1)], {.name = "topAlpha", .time = 300, .len = 100});
    return 400;
}

}  // namespace lumeko::lessons::counting
