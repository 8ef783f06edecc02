/*
 * Builds up to three word cards and spells each one aloud when it is tapped. buildContent() makes
 * the cards, and start() adds the letter rows once, resets everything and brings the cards in by
 * train or, for verbs, one by one. A tap runs spell(), a chain of timers, and its closing callback
 * either puts the card away through cardDone() or wins. autoSolve() runs the same chain for the
 * cards still open, spaced by a schedule worked out beforehand from the sound lengths. Pending
 * timers are kept in the letters and in again_, so that a restart or cleanUp() can cancel them.
 */
#include "lessons/verbs_nouns/spelling.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/train.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {

Spelling::Spelling(App& a, LessonInfo info, SpellingParams params)
    : LessonOf(a, std::move(info), params) {
    askWith("learn8");
    fadeOutOnLeave({.name = "alpha", .length = 300});
}

lk::GroupPtr Spelling::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    WordList pool;
    if (params().verbs) {
        pool = g.verbs;
    } else {
        const int c = g.random.range(0, 2);
        // All three nouns come from the one category drawn here. pool is a copy, so taking words
        // out of it leaves the shared list whole.
        pool = c == 0 ? g.fruit : c == 1 ? g.animal : g.item;
    }
    arr_.clear();
    // The old rows belong to the old cards; null makes the next start() build new ones.
    spell_ = nullptr;
    count_ = 0;
    for (std::size_t k = 0; k < 3 && !pool.empty(); ++k) {
        Card c;
        c.word = takeOne(g.random, pool);
        c.group = lk::Group::create();
        c.group->name = c.word;
        c.num = app.func().picture((params().verbs ? "verbs/" : "vocabulary/") + c.word + ".png");
        c.num->xScale = 0.8 * g.dxScale;
        c.num->yScale = 0.8 * g.dyScale;
        c.group->insert(c.num);
        c.sound = loadSound((params().verbs ? "vocabulary/verb/" : "vocabulary/") + c.word);
        if (params().verbs) {
            c.group->x = 480;
            c.group->y = 288;
            c.group->alpha = 0;
        } else {
            // The nouns wait to the right, 175 apart: x = 1140, 1315 and 1490. start() restores
            // these same places before each run of the train.
            c.group->x = 360 + 175.0 * double(k) + 780;
            c.group->y = 280;
        }
        view->insert(c.group);
        // The handler keeps the index and not a reference, because the card is still to be moved
        // into arr_ and arr_ may move its cards as it grows.
        onTouchBegan(*c.group, [this, k] { return onTap(k); });
        arr_.push_back(std::move(c));
    }
    if (!params().verbs) {
        train_ = app.func().c_train2();
        view->insert(train_);
    }
    return view;
}

void Spelling::buildRows() {
    spell_ = lk::Group::create();
    spell_->name = "spell";
    for (Card& c : arr_) {
        c.row = lk::Group::create();
        double edge = 0, height = 0;
        for (char ch : c.word) {
            const std::string l(1, ch);
            Letter letter;
            letter.pic = scaledPicture("letter/" + l + ".png", 0.3);
            letter.pic->alpha = 0;
            letter.sound = loadSound("letter/" + l);
            const lk::Bounds b = letter.pic->contentBounds();
            letter.pic->x = edge + b.width() / 2;
            edge += b.width();
            height = std::max(height, b.height());
            c.row->insert(letter.pic);
            c.letters.push_back(std::move(letter));
        }
        // The letters were laid from 0 on; now the row is centred on 400. Widths of 40, 60 and 50
        // give centres 20, 70 and 125 and edge 150, so each moves by 325 to 345, 395 and 450.
        for (Letter& l : c.letters) l.pic->x += 400 - edge / 2;
        c.row->y = (onTablet() ? 1.8 : 1.5) * height;
        spell_->insert(c.row);
    }
    group().insert(spell_);
}

// Timers and tweens go first, since either could bring a letter back after its alpha is set to 0.
// The row itself is made visible again because cardDone() hides it whole.
void Spelling::resetLetters(Card& c) {
    for (Letter& l : c.letters) {
        l.timer.cancel();
        Animation::ani(*l.pic).tween.cancel();
        l.pic->alpha = 0;
    }
    if (c.row) c.row->alpha = 1;
}

// Also serves a restart in the middle of a word, so it clears all that a tap may have left:
// pending letters, the repeat of the word, the isOk marks and the cards' looks. Touches open with
// ready() only when the first verb card or the train has arrived.
void Spelling::start() {
    control().callBaby();
    count_ = 0;
    if (!spell_) buildRows();
    again_.cancel();
    for (Card& c : arr_) {
        resetLetters(c);
        c.isOk = false;
        if (params().verbs) c.group->alpha = 0;
    }
    std::vector<lk::DisplayPtr> items;
    for (Card& c : arr_) items.push_back(c.group);
    if (params().verbs) {
        after(300, [this, items] {
            app.animation().show(arr_[0].group,
                                 {.name = "toBig", .time = 300, .onComplete = bind([this, items] {
                                                                    ready();
                                                                    offerToRemote(items);
                                                                })});
        });
        return;
    }
    std::vector<lk::DisplayRef> load;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        Card& c = arr_[k];
        // cardDone() leaves a noun shrunk and hidden, and tintOthers() may have darkened it, so
        // tint, alpha, scale and place are all set anew.
        c.num->tint = {1, 1, 1, 1};
        c.group->alpha = 1;
        c.group->xScale = c.group->yScale = 1;
        c.group->x = 360 + 175.0 * double(k) + 780;
        c.group->y = 280;
        load.push_back(c.group->ref());
    }
    common::bringTrainIn(*train_, load, bind([this, items] {
        ready();
        offerToRemote(items);
    }));
}

// Verb cards share one spot and show one at a time, so there are no others to darken.
void Spelling::tintOthers(std::size_t i, double level) {
    if (params().verbs) return;
    for (std::size_t k = 0; k < arr_.size(); ++k)
        if (k != i) arr_[k].num->tint = {level, level, level, 1};
}

// The word is said; firstDelay after it ends the letters come one by one,
// each after the one before has sounded and 100 ms more; againDelay after the
// last letter's sound the word is said again with the whole row, and `then`
// runs when it ends.
void Spelling::spell(std::size_t i, double firstDelay, double againDelay,
                     std::function<void()> then) {
    playSound(arr_[i].sound, 2, [this, i, firstDelay, againDelay, then] {
        Card& c = arr_[i];
        // With firstDelay 600, againDelay 600 and letter sounds of 400 and 500 ms, the letters
        // come at 600 and 1100, and t ends at 1700. The last sound ends at 1600; taking off the
        // spare 100 puts the repeat at 2200, exactly againDelay later.
        double t = firstDelay;
        for (Letter& l : c.letters) {
            l.timer = ownTimer(t, [this, pic = l.pic, sound = l.sound] {
                app.animation().show(pic, {.name = "_topAlpha"});
                playSound(sound, 2);
            });
            t += lk::Audio::getDuration(l.sound) + 100;
        }
        again_ = ownTimer(t - 100 + againDelay, [this, i, then] {
            Card& c = arr_[i];
            playSound(c.sound, 2, then);
            app.animation().doScale(c.group);
            app.animation().show(c.row, {.name = "topAlpha"});
        });
    });
}

// For verbs `then` runs when the next card is in, or at once after the last; for nouns when the
// card has shrunk. autoSolve() passes an empty `then`, hence the test before the direct call.
void Spelling::cardDone(std::size_t i, std::function<void()> then) {
    Animation& ani = app.animation();
    if (params().verbs) {
        ani.hide(arr_[i].row, {.name = "leftAlpha"});
        ani.hide(arr_[i].group, {.name = "leftAlpha"});
        if (i + 1 < arr_.size()) {
            ani.show(arr_[i + 1].group, {.name = "rightAlpha", .onComplete = bind(then)});
        } else if (then) {
            then();
        }
        return;
    }
    tintOthers(i, 1);
    ani.hide(arr_[i].row, {.name = "topAlpha"});
    ani.hide(arr_[i].group, {.name = "toSmall", .onComplete = bind(then)});
}

bool Spelling::onTap(std::size_t i) {
    if (!acceptTouch()) return false;
    Card& c = arr_[i];
    c.isOk = true;
    tintOthers(i, 0.3);
    app.animation().doScale(c.group);
    click();
    sparkleAt(c.group, tapBurst());
    // Settled at the tap and carried along, since the callback runs only after the whole spelling.
    // The last card is not put away: it stays with its row while the lesson is won. For the others
    // isTouch is cleared once cardDone() has finished.
    const bool last = countTap(int(arr_.size()));
    // The first letter 600 ms after the word, the word again 600 ms after the last letter.
    spell(i, 600, 600, [this, i, last] {
        if (last) {
            group().slots.rs = arr_[i].row;
            win(0, 500);
            return;
        }
        cardDone(i, [this] { global().isTouch = false; });
    });
    return true;
}

void Spelling::autoSolve() {
    double t = 100;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Card& c = arr_[i];
        if (c.isOk) continue;
        c.isOk = true;
        // All waiting nouns go dark at once, and each lights up when its turn comes.
        if (!params().verbs) c.num->tint = {0.3, 0.3, 0.3, 1};
        after(t, [this, i] {
            Card& c = arr_[i];
            c.num->tint = {1, 1, 1, 1};
            if (params().verbs) app.animation().doScale(c.group);
            sparkleAt(c.group, tapBurst());
            click();
            spell(i, 500, 100, [this, i] { cardDone(i, {}); });
        });
        double letters = 0;
        for (const Letter& l : c.letters) letters += lk::Audio::getDuration(l.sound) + 100;
        // One spelling lasts its letters, the word twice and 500 ms, which leaves 1000 ms to put
        // the card away. A word of 700 ms with letters of 400 and 500 ms takes 3000 ms, and the
        // next card starts at 4000.
        t += letters + 2 * lk::Audio::getDuration(c.sound) + 1500;
    }
    // t already holds the last card's 1000 ms of slack, so this falls 500 ms after its word ends.
    win(t - 500, 300);
}

// The delayed steps reach into the letters and their pictures, so none may stay pending once the
// lesson is cleaned up.
void Spelling::cleanUp() {
    again_.cancel();
    for (Card& c : arr_)
        for (Letter& l : c.letters) {
            l.timer.cancel();
            Animation::ani(*l.pic).tween.cancel();
        }
}

}  // namespace lumeko::lessons::verbs_nouns
