/*
 * Plays a pairs game with three or four shuttered word cards. buildContent makes the cards with
 * equal words side by side in obj_, and start deals them to random places, shows them and shuts
 * them. A touch passes pick and goes to pickOnePair or pickTwoPairs, which end in lineUpPair or
 * pairFound and from there in win. These methods share count_, the picks in the current try, tam_,
 * the card waiting for its partner, and dung_, the pairs found in the grid. Words are looked up by
 * card name and play on channel 2, and their lengths time the steps that follow.
 */
#include "lessons/memory/framed_cards.hpp"

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/memory/kit.hpp"

namespace lumeko::lessons::memory {

namespace {
const SparkleOptions kStar{.img = "star1", .len = 50, .sl = 5, .scale = 0.7};
const Point kRow[3] = {{200, 250}, {400, 250}, {600, 250}};
// Listed row by row. start fills remote_ by place index, so the two-row list given to the remote
// depends on this order.
const Point kGrid[4] = {{315, 190}, {485, 190}, {315, 350}, {485, 350}};
}  // namespace

FramedCards::FramedCards(App& a, LessonInfo info, FramedCardsParams params)
    : LessonOf(a, std::move(info), params) {
    askWith(params.twoPairs ? "learn50" : "learn49");
    fadeOutOnLeave();
}

lk::GroupPtr FramedCards::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto view = lk::Group::create();
    obj_.clear();
    // Two words from the lists of two neighbouring letters.
    const int nLetters = int(g.letter.size());
    // L counts from 1 and stops one short of the end, so that the next letter exists: with 26
    // letters the highest L is 25, which gives the indexes 24 and 25. A single letter serves both
    // words through the min below.
    const int L = g.random.range(1, std::max(1, std::min(25, nLetters - 1)));
    std::string words[2];
    for (int k = 0; k < 2; ++k) {
        const std::size_t li = std::size_t(std::min(L - 1 + k, nLetters - 1));
        const auto& list = g.wordsOf(g.letter[li]);
        // A letter without words stands in as its own word.
        words[k] = list.empty() ? g.letter[li] : common::pick(g.random, list);
    }
    const int n = params().twoPairs ? 4 : 3;
    for (int i = 0; i < n; ++i) {
        const std::string& w = (i < 2) ? words[0] : words[1];
        Framed c;
        c.card = f.c_khungpic(w);
        c.name = w;
        // Cards of one word are neighbours in build order, so an odd id marks the first card of a
        // word; autoSolve relies on this.
        c.id = i + 1;
        c.un = !params().twoPairs && i == 2;
        f.ScalseObj(*c.card);
        // The two cards of a pair share one sound, found later by name, so it is loaded for the
        // first card of each word only.
        if (i == 0 || i == 2) loadShared(w, "vocabulary/" + w);
        view->insert(c.card);
        obj_.push_back(c);
        // The index stays good for the card because start shuffles the places and leaves the order
        // of obj_ alone.
        listenBegan(*c.card, [this, i] { pick(std::size_t(i)); });
    }
    if (params().twoPairs) view->y = -25;
    return view;
}

double FramedCards::wordLength(std::size_t i) const {
    return app.global().audio.length(obj_[i].name);
}

void FramedCards::playWord(std::size_t i, std::function<void()> then) {
    // The play cuts what channel 2 holds; the same word asked again as it
    // starts (the two cards of a pair at once) plays on instead.
    playSound(global().audio.get(obj_[i].name), 2, std::move(then));
}

void FramedCards::burst(std::size_t i) {
    if (auto at = GFunc::getGlobalXY(obj_[i].card)) group().insert(app.func().doTouch(*at, kStar));
}

std::size_t FramedCards::partnerOf(std::size_t i) const {
    for (std::size_t j = 0; j < obj_.size(); ++j)
        if (j != i && obj_[j].name == obj_[i].name) return j;
    return i;
}

void FramedCards::start() {
    Global& g = global();
    count_ = 0;
    tam_ = -1;
    dung_ = 0;
    std::vector<Point> spots(params().twoPairs ? std::begin(kGrid) : std::begin(kRow),
                             params().twoPairs ? std::end(kGrid) : std::end(kRow));
    std::vector<int> spotIndex;
    for (int k = 0; k < int(spots.size()); ++k) spotIndex.push_back(k);
    remote_.assign(obj_.size(), nullptr);
    for (auto& c : obj_) {
        c.open = c.listening = c.found = false;
        c.card->alpha = 0;
        // Open at once, without a slide: the child is to see the pictures before the shutters
        // close.
        c.card->show(0);
        const std::size_t k = std::size_t(g.random.range(0, int(spotIndex.size()) - 1));
        const int spot = spotIndex[k];
        spotIndex.erase(spotIndex.begin() + long(k));
        c.card->x = spots[std::size_t(spot)].x;
        c.card->y = spots[std::size_t(spot)].y;
        // Ordered by place and not by build order, so the remote's grid matches the screen: a card
        // dealt to spot 2, the lower left, goes to remote_[2].
        remote_[std::size_t(spot)] = c.card;
        app.animation().show(c.card, {.name = "fromBig", .time = 500});
    }
    after(3500, [this] {
        for (auto& c : obj_) {
            c.card->hide(500);
            c.listening = true;
        }
        // The shutters take 500 to close, and input opens only after that.
        after(500, [this] {
            ready();
            if (params().twoPairs) {
                offerToRemote(remote_, {.row = 2, .typeChoice = "multi"});
            } else {
                std::vector<lk::DisplayPtr> list;
                for (auto& c : obj_) list.push_back(c.card);
                Func::sortWithX(list);
                offerToRemote(list);
            }
        });
    });
}

void FramedCards::pick(std::size_t i) {
    // The card's own state is tested first, so a touch on an open or found card does not reach
    // acceptTouch.
    if (i >= obj_.size() || !obj_[i].listening || obj_[i].found) return;
    if (!acceptTouch()) return;
    if (params().twoPairs) {
        pickTwoPairs(i);
    } else {
        pickOnePair(i);
    }
}

void FramedCards::opened(std::size_t i) {
    app.animation().doScale(obj_[i].card->obj);
}

void FramedCards::sayOpened(std::size_t i, std::function<void()> then) {
    // A card opened cuts the word before, unless both cards finished opening
    // in one frame: then the second card's word waits for the first.
    sayOnChannel(global().audio.get(obj_[i].name), 2, {}, std::move(then));
}

// The first pick is kept in tam_ and input stays open. On the second, two alike end the game,
// while a miss shuts the odd card, whichever pick it was, and leaves the other waiting.
void FramedCards::pickOnePair(std::size_t i) {
    Framed& c = obj_[i];
    ++count_;
    control().hideMenu(true);
    click();
    c.listening = false;
    c.open = true;
    // Worked out now, after count_ has grown and before tam_ changes; the callbacks below run
    // later and need the answer as it was at the pick.
    const bool pairs = completesPair(i);
    c.card->show(500, bind([this, i, pairs] {
                     opened(i);
                     if (!obj_[i].un) burst(i);
                     sayOpened(i, [this, i, pairs] {
                         // The pair lines up once its second card's word has
                         // been heard: that word may have waited for the first's.
                         if (pairs) {
                             lineUpPair();
                             return;
                         }
                         // count_ is still 2 here only after two alike, since a miss sets it back
                         // to 1. The first card's word may end after the second pick: tam_ is then
                         // this card itself, the names agree, and input is not reopened while the
                         // pair is being finished.
                         const bool match = count_ == 2 && tam_ >= 0 &&
                                            obj_[std::size_t(tam_)].name == obj_[i].name;
                         if (!match) {
                             reopenForNextTap();
                         }
                     });
                 }));
    if (count_ == 1) {
        tam_ = int(i);
        global().isTouch = false;  // the second card may come while the first opens
        return;
    }
    global().isTouch = true;
    if (pairs) {
        finalAnswer();
        return;
    }
    control().stopBaby(true);
    // The card that stays open counts as the first pick of the next try.
    count_ = 1;
    std::size_t odd = c.un ? i : std::size_t(tam_);
    // The opening takes 500 and then the word is heard: a word of 800 lets the shutter start
    // closing after 1300.
    after(wordLength(i) + 500, [this, i, odd] {
        control().runincorrect({.onComplete = [] {}});
        obj_[odd].open = false;
        obj_[odd].card->hide(500, bind([this, i, odd] {
                                 global().isTouch = false;
                                 obj_[odd].listening = true;
                                 // When the first pick was the odd card, the second one stays open
                                 // and becomes the waiting card: with tam_ 2 and a pick of 0, card
                                 // 2 shuts and tam_ becomes 0.
                                 if (odd != i) tam_ = int(i);
                             }));
    });
}

// Needs the build order of the one-pair game: cards 0 and 1 are the pair and the odd card comes
// last. The pair moves only once the odd card has faded, from wherever it was dealt to places 100
// either side of x 400.
void FramedCards::lineUpPair() {
    Animation& anim = app.animation();
    for (std::size_t k = 0; k < obj_.size(); ++k) {
        if (!obj_[k].un) continue;
        anim.hide(obj_[k].card,
                  {.name = "topAlpha", .time = 300, .onComplete = bind([this] {
                                                        obj_[0].card->x = 300;
                                                        obj_[1].card->x = 500;
                                                        obj_[0].card->y = obj_[1].card->y = 250;
                                                        app.animation().doScale(obj_[0].card);
                                                        app.animation().doScale(obj_[1].card);
                                                        chime();
                                                        playWord(1);
                                                        // The win is held back by the length of the word
                                                        // just started.
                                                        win(wordLength(1), 300);
                                                    })});
    }
}

// Here a miss shuts the second card and the first keeps waiting. With the words A A B B, picking 0
// sets tam_ to 0, picking 2 misses and shuts again, and picking 1 then completes the pair.
void FramedCards::pickTwoPairs(std::size_t i) {
    Framed& c = obj_[i];
    control().hideMenu(true);
    control().callBaby();
    click();
    c.listening = false;
    c.open = true;
    ++count_;
    const bool pairs = completesPair(i);
    // Kept by value for pairFound, so the callback does not depend on what tam_ holds by then.
    const std::size_t first = pairs ? std::size_t(tam_) : i;
    c.card->show(500, bind([this, i, pairs, first] {
                     opened(i);
                     // By now tam_ holds the first pick even when that is this very card, so a
                     // first pick sparkles too; a second card of another word does not.
                     if (tam_ >= 0 && obj_[std::size_t(tam_)].name == obj_[i].name) burst(i);
                     // A pair is praised once its second card's word has been
                     // heard: that word may have waited for the first's.
                     sayOpened(
                         i, pairs ? std::function<void()>([this, i, first] { pairFound(i, first); })
                                  : std::function<void()>());
                 }));
    if (count_ == 1) {
        tam_ = int(i);
        global().isTouch = false;
        return;
    }
    if (pairs) {
        control().lock();
        // Counted at the pick and not after the praise, so pairFound and its last callback already
        // see 2 for the final pair.
        ++dung_;
        if (dung_ == 2) finalAnswer();
        return;
    }
    count_ = 1;
    after(wordLength(i) + 500, [this, i] {
        control().runincorrect({.onComplete = [] {}});
        obj_[i].open = false;
        obj_[i].card->hide(500, bind([this, i] {
                               global().isTouch = false;
                               obj_[i].listening = true;
                           }));
    });
}

// Valid only after the pick has been added to count_ and before tam_ is set to it.
bool FramedCards::completesPair(std::size_t i) const {
    return count_ == 2 && tam_ >= 0 && std::size_t(tam_) != i &&
           obj_[std::size_t(tam_)].name == obj_[i].name;
}

void FramedCards::pairFound(std::size_t i, std::size_t first) {
    // The last pair: the idle timers stop again before its praise, for a
    // touch on the page since the decisive pick has armed them anew.
    if (dung_ == 2) control().stopBaby();
    Animation& anim = app.animation();
    anim.doScale(obj_[i].card);
    anim.doScale(obj_[first].card);
    chime();
    playWord(i);
    after(wordLength(i), [this, i, first] {
        // Marked before the fade, so that pick and autoSolve pass over these cards while they are
        // still on screen.
        obj_[i].found = obj_[first].found = true;
        app.animation().hide(obj_[i].card, {.name = "topAlpha", .time = 300});
        app.animation().hide(obj_[first].card,
                             {.name = "topAlpha", .time = 300, .onComplete = bind([this] {
                                                                   // The try is reset in the callback of one card only,
                                                                   // so it happens once for the pair. Input then opens
                                                                   // for the second pair, or the win follows.
                                                                   count_ = 0;
                                                                   tam_ = -1;
                                                                   if (dung_ < 2) {
                                                                       global().isTouch = false;
                                                                   } else {
                                                                       win(0, 300);
                                                                   }
                                                               })});
    });
}

void FramedCards::autoSolve() {
    control().newPlay();  // a pick still under way gives way
    // Touches on the cards end in pick from now on and cannot disturb the solution.
    for (auto& c : obj_) c.listening = false;
    if (!params().twoPairs) {
        for (auto& c : obj_)
            if (c.un) {
                c.open = false;
                c.card->hide(500);
            }
        // Adds up both words, also that of a card already open, and the 500 of the opening follows
        // below: two words of 700 bring the line-up after 1910.
        double w = 10;
        for (std::size_t i = 0; i < 2 && i < obj_.size(); ++i) {
            if (!obj_[i].open) {
                obj_[i].open = true;
                click();
                burst(i);
                obj_[i].card->show(500, bind([this, i] {
                                       app.animation().doScale(obj_[i].card);
                                       playWord(i);
                                   }));
            }
            w += wordLength(i);
        }
        after(w + 500, [this] { lineUpPair(); });
        return;
    }
    // The pair of the first pick first, then the rest in build order.
    std::vector<std::size_t> order;
    // tam_ is cleared only when a found pair has faded, so it may still point to a card already
    // found.
    if (tam_ >= 0 && !obj_[std::size_t(tam_)].found) order.push_back(std::size_t(tam_));
    for (std::size_t i = 0; i < obj_.size(); ++i)
        if (!obj_[i].found && obj_[i].id % 2 == 1) order.push_back(i);
    double w = 10;
    std::vector<bool> done(obj_.size(), false);
    for (std::size_t a : order) {
        const std::size_t b = partnerOf(a);
        // A pair can be listed twice: with tam_ 1 the order is 1, 0, 2. Card 1 takes 0 as its
        // partner, so 0 is skipped when its turn comes.
        if (done[a] || done[b] || obj_[a].found) continue;
        done[a] = done[b] = true;
        after(w, [this, a, b] {
            for (std::size_t k : {a, b}) {
                obj_[k].open = true;
                obj_[k].card->show(500);
            }
            after(500, [this, a, b] {
                app.animation().doScale(obj_[a].card);
                app.animation().doScale(obj_[b].card);
                playWord(a, [this, a, b] {
                    obj_[a].found = obj_[b].found = true;
                    app.animation().hide(obj_[a].card, {.name = "topAlpha", .time = 300});
                    app.animation().hide(obj_[b].card, {.name = "topAlpha", .time = 300});
                });
            });
        });
        // One pair needs 500 to open, its word, and 300 to fade, so the next starts as this one is
        // gone: with words of 700 the pairs start at 10 and 1510.
        w += wordLength(a) + 800;
    }
    // w is now the end of the last fade; in the same example the win comes at 3110.
    after(w + 100, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::memory
