/*
 * Shows two consonants that stand next to each other in the list, one after the other, and wins
 * when both have been tapped and said. start chains the two entrances and opens touches at the end
 * of the second. onTap holds the touch taken by acceptTouch until the letter's sound has finished,
 * so the two names cannot overlap. autoSolve plays what is still visible on timers instead.
 */
#include "lessons/letters/consonant_pair.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

namespace {
constexpr double kPulseMs = 300;
}

ConsonantPair::ConsonantPair(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr ConsonantPair::buildContent() {
    Global& g = global();
    auto view = lk::Group::create();
    const auto run = consonants(g);
    // Two neighbours in the run of consonants, the earlier one on the left.
    const std::size_t k = std::size_t(g.random.range(0, int(run.size()) - 2));
    for (std::size_t i = 0; i < 2; ++i) {
        Item& it = items_[i];
        it.name = run[k + i];
        it.pic = letterPicture(app, it.name);
        it.pic->x = 350.0 * double(i + 1) - 70;
        it.pic->y = 260;
        it.pic->alpha = 0;
        it.sound = loadShared(it.name, "letter/" + it.name);
        view->insert(it.pic);
        onTouchBegan(*it.pic, [this, i] { return onTap(i); });
    }
    return view;
}

void ConsonantPair::start() {
    Animation& anim = app.animation();
    count_ = 0;
    for (auto& it : items_) {
        it.tapped = false;
        it.pic->alpha = 0;
        // Goes back to the resting x stored by the animations, if there is one; otherwise the
        // letter stays at the x buildContent gave it.
        it.pic->x = Animation::ani(*it.pic).xAni.value_or(it.pic->x);
        it.pic->y = 260;
    }
    anim.show(items_[0].pic,
              {.name = "topAlpha",
               .time = 300,
               .len = 200,
               .onComplete = bind([this] {
                   app.animation().show(
                       items_[1].pic,
                       {.name = "topAlpha",
                        .time = 300,
                        .len = 200,
                        .onComplete = bind([this] {
                            for (auto& it : items_) app.animation().doShake(it.pic);
                            ready();
                            // The wobble just started takes 300 ms, so the letters are at rest
                            // when they are offered to the remote.
                            after(400, [this] {
                                offerToRemote(std::vector{items_[0].pic, items_[1].pic});
                            });
                        })});
               })});
}

bool ConsonantPair::onTap(std::size_t i) {
    Item& it = items_[i];
    // A letter already said swallows the tap without taking the touch or counting again.
    if (it.tapped) return true;
    if (!acceptTouch()) return false;
    it.tapped = true;
    // Taken at the tap and carried into the sound's callback, which must know whether this was the
    // second letter.
    const bool last = countTap(2);
    sparkleAt(it.pic, {.img = "star1", .len = 70, .sl = 8}, nullptr, 10);
    // The pulse takes 300 ms; then the letter rises away. (A pulse asked for
    // while the landing wobble still runs is skipped, so the rise keeps its
    // own time.)
    auto pic = it.pic;
    app.animation().doScale(pic);
    after(kPulseMs, [this, pic] {
        app.animation().hide(pic, {.name = "topAlpha", .time = 300, .len = 200});
    });
    app.audio().stop(2);
    click();
    playSound(it.sound, 2, [this, last] {
        if (last) {
            win(0, 300);
        } else {
            // Gives back the touch for the other letter. After the last letter it stays taken
            // while the win runs.
            global().isTouch = false;
        }
    });
    return true;
}

void ConsonantPair::autoSolve() {
    // The letters still on show, one after another, each rising away.
    double t = 10;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Goes by what is visible, not by tapped: a letter faded to half or less is passed over.
        if (items_[i].pic->alpha <= 0.5) continue;
        after(t, [this, i] {
            Item& it = items_[i];
            app.audio().stop(2);
            playSound(it.sound, 2);
            app.animation().hide(it.pic, {.name = "topAlpha", .time = 300, .len = 70});
        });
        // The next letter starts when this one's sound ends. With both on show and lengths of 700
        // and 900, they start at 10 and 710 and the win comes at 1610.
        t += global().audio.length(items_[i].name);
    }
    after(t, [this] { win(0, 600); });
}

}  // namespace lumeko::lessons::letters
