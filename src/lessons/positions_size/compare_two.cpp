/*
 * Shows a pair of things to compare and lets the child tap the asked one. The parameters fix the
 * kind of pair and which of the two is right, and start opens the touches once the reveal is over.
 * A right tap and autoSolve meet in answerRight, which speaks the word and then wins; a wrong tap
 * ends in wrongAnswer.
 */
#include "lessons/positions_size/compare_two.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::lessons::positions_size {

lk::GroupPtr CompareTwo::buildScenery() {
    return params().pair == PairKind::Bars ? barBoard() : lk::Group::create();
}

lk::GroupPtr CompareTwo::buildContent() {
    auto view = lk::Group::create();
    pair_ = pair(params().pair, *view);
    pair_.first.isOk = params().firstAsked;
    pair_.second.isOk = !params().firstAsked;
    for (Item* it : {&pair_.first, &pair_.second}) {
        loadShared(it->name, "compare/" + it->name);
        // The listener keeps a pointer into the member pair_, so the items must stay there as long
        // as the view takes touches.
        listenBegan(*it->node, [this, it] { touch(*it); });
    }
    return view;
}

void CompareTwo::start() {
    const double open = revealPair(params().pair, pair_);
    after(open, [this] {
        ready();
        const char* look = params().pair == PairKind::Bars ? "lineChoice" : "cursor";
        offerToRemote(std::vector<lk::DisplayPtr>{pair_.first.node, pair_.second.node}, {.typeView = look});
    });
}

void CompareTwo::mark(Item& it) {
    if (params().pair == PairKind::Bars) {
        // A bar grows in length only, as its thickness is not what is compared.
        app.animation().doScale(it.pic, {.xScale = 0.2, .yScale = 0, .time = 300});
    } else {
        app.animation().doShake(it.pic);
    }
}

void CompareTwo::touch(Item& it) {
    if (!acceptTouch()) return;
    pressed();
    mark(it);
    click();
    app.audio().stop(2);
    if (!it.isOk) {
        wrongAnswer();
        return;
    }
    finalAnswer();
    answerRight(it, {.img = "star1", .len = 50, .sl = 8, .scale = params().sparkleScale});
}

void CompareTwo::answerRight(Item& it, SparkleOptions sparkle) {
    sparkleAt(it.pic, sparkle);
    otherItem().pic->tint = kDarkened;
    // The win hangs on the end of the spoken word, so the praise doesn't cut it off.
    say(it.name, 2, [this] { win(0, 300); });
}

void CompareTwo::autoSolve() {
    Item& it = askedItem();
    click();
    mark(it);
    app.audio().stop(2);
    answerRight(
        it,
        {.img = "star1", .len = 70, .sl = 8, .scale = params().pair == PairKind::Bars ? 0.4 : 1.0});
}

double CompareTwo::leave() {
    return leavePair(params().pair, pair_);
}

}  // namespace lumeko::lessons::positions_size
