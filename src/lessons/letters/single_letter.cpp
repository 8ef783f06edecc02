/*
 * Shows one random letter and, once it is tapped, says it and brings in a picture of its first
 * word with a clip. buildContent() picks the letter, word and picture, and start() sets them at
 * their first places. onTap() and autoSolve() both end in nameAndShowWord(), where each wait hands
 * on to the next step until the win.
 */
#include "lessons/letters/single_letter.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

lk::GroupPtr SingleLetter::buildContent() {
    Global& g = global();
    auto view = lk::Group::create();
    l_ = pick(g.random, g.letter);
    // The letter must have at least one word, as front() of an empty list is undefined.
    w_ = g.wordsOf(l_).front();
    static const std::vector<std::string> kVariants = {"", "1", "2"};
    variant_ = pick(g.random, kVariants);
    letter_ = letterPicture(app, l_);
    // The variant changes only the picture: for the letter b, "ball" with variant "1" shows
    // vocabulary/ball1.png, while the clip stays alp_voc/b_ball.
    word_ = app.func().picture("vocabulary/" + w_ + variant_ + ".png");
    word_->name = w_;
    app.func().ScalseObj(*word_);
    word_->alpha = 0;
    letter_->alpha = 0;
    view->insert(letter_);
    view->insert(word_);
    letterSound_ = loadShared(l_, "letter/" + l_);
    clip_ = loadShared(w_, "alp_voc/" + l_ + "_" + w_);
    onTouchBegan(*letter_, [this] { return onTap(); });
    // Set here and not in a constructor because the two pictures exist only now.
    fadeOutOnLeave({.what = {letter_, word_}});
    return view;
}

void SingleLetter::start() {
    // An earlier run leaves the letter moved aside and the word in view, so a replay has to undo
    // both.
    letter_->alpha = 0;
    word_->alpha = 0;
    letter_->x = 400;
    letter_->y = 260;
    Animation::ani(*letter_).xAni = 400;
    Animation::ani(*letter_).yAni = 260;
    // The word's bottom edge stays level with the letter's.
    word_->y = letter_->contentBounds().yMax - word_->contentBounds().height() / 2;
    app.animation().show(
        letter_, {.name = "topAlpha", .time = 300, .len = 200, .onComplete = bind([this] {
                                                                   ready();
                                                                   app.animation().doShake(letter_);
                                                                   offerToRemote(std::vector{letter_});
                                                               })});
}

// One accepted tap settles the lesson, so finalAnswer() comes before the effects.
bool SingleLetter::onTap() {
    if (!acceptTouch()) return false;
    finalAnswer();
    sparkleAt(letter_, {.img = "star1", .len = 70, .sl = 8}, nullptr, 10);
    click();
    nameAndShowWord(100, true);
    return true;
}

void SingleLetter::autoSolve() {
    nameAndShowWord(50, false);
}

void SingleLetter::nameAndShowWord(double step, bool byTouch) {
    Animation& anim = app.animation();
    anim.doScale(letter_);
    const double len = playSound(letterSound_, 2);
    after(len, [this, step, byTouch] {
        Animation& anim = app.animation();
        const double right = letter_->contentBounds().xMax;
        const double h = word_->contentBounds().height();
        // With the letter's right edge at 480 and a word 200 high, a tap puts the word at 600 and
        // autoSolve() at 530. The letter then moves left from 400 to 300 or 350.
        word_->x = byTouch ? right + 0.6 * h : right + h / 2 - 50;
        // The entry slides from the left to this rest place.
        Animation::ani(*word_).xAni = word_->x;
        Animation::ani(*word_).yAni = word_->y;
        tween(*letter_, {{lk::Prop::X, letter_->x - step}}, {.time = 300});
        playSound(global().audio.get("ting1"));
        anim.show(word_,
                  {.name = "leftAlpha",
                   .time = 300,
                   .len = 50,
                   .onComplete = bind([this] {
                       app.animation().doScale(word_);
                       const double clip = playSound(clip_, 4);
                       win(0, clip);  // the fireworks start with the clip, the praise follows it
                   })});
    });
}

}  // namespace lumeko::lessons::letters
