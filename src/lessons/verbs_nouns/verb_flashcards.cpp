/*
 * Shows up to three verb cards one after another on the same spot, each saying its word when
 * tapped. start() brings in the first, and every later card slides in when the word of the one
 * before has ended. count_ holds the number of cards tapped and so also the index of the next
 * card. autoSolve() plays the cards not yet heard on a fixed schedule.
 */
#include "lessons/verbs_nouns/verb_flashcards.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {

VerbFlashcards::VerbFlashcards(App& a, LessonInfo info, VerbFlashcardsParams params)
    : LessonOf(a, std::move(info), params) {
    fadeOutOnLeave();
}

lk::GroupPtr VerbFlashcards::buildScenery() {
    auto g = lk::Group::create();
    if (params().board) g->insert(app.func().whiteBoard(430, 240, false, 1.0));
    return g;
}

lk::GroupPtr VerbFlashcards::buildContent() {
    auto view = lk::Group::create();
    WordList pool = global().verbs;
    arr_.clear();
    count_ = 0;
    for (std::size_t i = 0; i < 3 && !pool.empty(); ++i) {
        Card c;
        // pool is a copy of the shared verbs, and the loop ends early if it runs out before three
        // cards.
        c.verb = takeOne(global().random, pool);
        c.pic = scaledPicture("verbs/" + c.verb + ".png", params().board ? 0.7 : 0.9);
        c.pic->name = c.verb;
        c.pic->alpha = 0;
        c.pic->x = params().board ? 430 : 400;
        c.pic->y = params().board ? 230 : 260;
        c.sound = loadSound("vocabulary/verb/" + c.verb);
        view->insert(c.pic);
        // A hidden card takes no touch, so only the one that shows answers.
        onTouchBegan(*c.pic, [this, i] { return onTap(i); });
        arr_.push_back(std::move(c));
    }
    return view;
}

void VerbFlashcards::start() {
    count_ = 0;
    std::vector<lk::DisplayPtr> items;
    for (auto& c : arr_) {
        c.pic->alpha = 0;
        items.push_back(c.pic);
    }
    offerToRemote(items, {.typeView = "zoom"});
    if (arr_.empty()) return;
    app.animation().show(arr_[0].pic, {.name = "toBig",
                                       .time = entranceTime(global().random),
                                       .onComplete = bind([this] { ready(); })});
}

// The part shared by tap and auto-solve. isClick marks the card as heard, and autoSolve() passes
// over such cards.
void VerbFlashcards::hear(Card& c) {
    app.animation().doScale(c.pic);
    c.isClick = true;
    click();
    sparkleAt(c.pic, tapBurst());
}

bool VerbFlashcards::onTap(std::size_t i) {
    if (!acceptTouch()) return false;
    Card& c = arr_[i];
    app.audio().stop(4);
    hear(c);
    const bool last = countTap(int(arr_.size()));
    const double len = playSound(c.sound, 4, [this, last] {
        if (last) return;
        Animation& ani = app.animation();
        // countTap() has already counted this tap: after the first one count_ is 1, so card 0
        // leaves and card 1 comes in. The last tap returned above, as there is no card at that
        // index. isTouch is cleared only when the new card is in place.
        ani.hide(arr_[std::size_t(count_ - 1)].pic, {.name = "leftAlpha", .time = 300});
        ani.show(arr_[std::size_t(count_)].pic,
                 {.name = "rightAlpha", .time = 300, .onComplete = bind([this] {
                                                         global().isTouch = false;
                                                     })});
    });
    // The fireworks when the third verb ends, the praise as long again after.
    if (last) win(len, len);
    return true;
}

void VerbFlashcards::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].isClick) continue;
        const double len = lk::Audio::getDuration(arr_[i].sound);
        after(t, [this, i] {
            Card& c = arr_[i];
            hear(c);
            playSound(c.sound, 4, [this, i] {
                Animation& ani = app.animation();
                ani.hide(arr_[i].pic, {.name = "leftAlpha", .time = 300});
                if (i + 1 < arr_.size())
                    ani.show(arr_[i + 1].pic, {.name = "rightAlpha", .time = 300});
            });
        });
        // The 500 ms leave room for the 300 ms slide after the word. With words of 700 ms the
        // cards start at 10, 1210 and 2410.
        t += len + 500;
    }
    // In that example t ends at 3610, so the win comes at 3910, 800 ms after the last word.
    win(t + 300);
}

}  // namespace lumeko::lessons::verbs_nouns
