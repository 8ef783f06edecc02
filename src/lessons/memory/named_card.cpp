/*
 * Runs a round in which the child must find the card holding the picture the question names.
 * drawValues fills the cards and picks the target as res_, which question, showQuestion, start and
 * target() read, so it has to run before them. start deals the cards face up for a preview; with
 * `shuffle` it hands over to startShuffle, which opens input itself. A touch opens the card, says
 * its word and only then judges it. A right pick and autoSolve both end in bigTarget, which brings
 * the target back large, and then in win.
 */
#include "lessons/memory/named_card.hpp"

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::memory {

namespace {
const SparkleOptions kTargetSparkle{.img = "eff1", .len = 50, .sl = 8};
}

NamedCard::NamedCard(App& a, LessonInfo info, NamedCardParams params)
    : LessonOf(a, std::move(info), params, params.look) {}

std::vector<std::string> NamedCard::drawValues(ValueDraw& draw) {
    std::vector<std::string> words;
    for (int i = 0; i < look().cards; ++i) words.push_back(draw.next());
    // Counted from 1 like Card::ind, so list access takes res_ - 1: a draw of 2 means the second
    // word.
    res_ = global().random.range(1, look().cards);
    return words;
}

Question NamedCard::question() {
    const std::string word = cards()[std::size_t(res_ - 1)]->val;
    editQuestion("learn17").appendCaption(" " + word + (params().shuffle ? " ?" : ""));
    Question q{.entry = global().question("memory", "learn17"), .size = 32, .extraSounds = {}};
    q.extraSounds = {cards()[std::size_t(res_ - 1)]->sound};
    return q;
}

double NamedCard::showQuestion() {
    const double t = CardLesson::showQuestion();
    // The word follows the question voice once.
    sayAfterQuestion(t, {cards()[std::size_t(res_ - 1)]->sound}, true);
    // The question's own length, without the word added above; start makes room for the word in
    // its preview time.
    return t;
}

void NamedCard::start() {
    ticker_.cancel();
    times_ = 0;
    for (auto& c : cards()) c->isOk = c->ind == res_;
    const double word = length(target()->sound);
    if (!params().shuffle) {
        deal(group().timeAction + 2 * word);
        return;
    }
    // Passing a callback replaces deal's default opening of input, so the cards cannot be picked
    // before the shuffle is over.
    deal(group().timeAction + 2 * word + 2000,
         [this] { ownTimer(1500, [this] { startShuffle(); }); });
}

// The gathering starts at 0 ms, the ticks at 1600 and 3200 deal the cards out and raise times_ to
// 3, and the tick at 4800 cancels the ticker and opens input. The moves last 800 ms, so one has
// ended before the next begins.
void NamedCard::startShuffle() {
    // The covered cards meet in the middle, one over the other...
    const double mid = 440 - group().view->x;
    for (auto& c : cards()) tween(*c, {{lk::Prop::X, mid}}, {.time = 800});
    times_ = 1;
    ticker_.cancel();
    ticker_ = ownTimer(
        1600,
        [this] {
            if (times_ < 3) {
                // ...and are dealt to the two places twice.
                const bool swap = global().random.range(1, 2) == 1;
                const auto& pl = places();
                Card* one = byInd(1);
                Card* two = byInd(2);
                // The draw chooses places, not a change of sides: the same value twice running
                // leaves both cards where they are.
                tween(*one, {{lk::Prop::X, pl[swap ? 1 : 0].x}}, {.time = 800});
                tween(*two, {{lk::Prop::X, pl[swap ? 0 : 1].x}}, {.time = 800});
                ++times_;
                return;
            }
            ticker_.cancel();
            openInput();
        },
        -1);
}

void NamedCard::onCardTouch(Card& c) {
    if (c.gone) return;
    if (!acceptTouch()) return;
    Card* p = &c;
    control().hideMenu(true);
    click();
    openCard(c, [this, wp = weakOf(p)] {
        const auto p = wp.lock();
        if (!p) return;
        pulse(*p);
        sayCard(*p, [this](Card& q) {
            if (!q.isOk) {
                reopenForNextTap();
                closeCard(q);
                wrongAnswer();
                return;
            }
            finalAnswer();
            sparkle(q, kTargetSparkle, true);
            chime([this] { bigTarget([this] { win(0, 300); }); });
        });
    });
}

void NamedCard::bigTarget(std::function<void()> then) {
    Card* t = target();
    for (auto& c : cards()) {
        // Only the target takes the middle, large and without its plate.
        const bool big = c.get() == t;
        app.animation().hide(
            c,
            {.name = "toSmall", .time = 300, .onComplete = bind([this, wp = weakOf(c.get()), big] {
                                                 const auto p = wp.lock();
                                                 if (!p || !big) return;
                                                 // Done once the card has shrunk, so the jump does
                                                 // not show. The x is relative to the view: with the
                                                 // view at 100, 340 lies at 440 on the stage.
                                                 p->x = 440 - group().view->x;
                                                 p->bg->isVisible = false;
                                                 p->obj->xScale = p->obj->yScale = 1.5;
                                                 app.func().ScalseObj(*p->obj);
                                             })});
    }
    // The 300 ms shrink and the move must be over before the target grows again; 500 leaves 200 ms
    // to spare.
    after(500, [this, wt = weakOf(t), then] {
        const auto t = wt.lock();
        if (!t) return;
        app.animation().show(t, {.name = "toBig", .time = 300});
        app.audio().stop(2);
        playSound(t->sound, 2, then);
    });
}

void NamedCard::afterPraise() {
    if (Card* t = target())
        app.animation().hide(t->shared_from_this(),
                             {.name = params().shuffle ? "toBig" : "topAlpha", .time = 300});
}

void NamedCard::autoSolve() {
    control().newPlay();  // a pick still under way gives way
    // A shuffle still running would otherwise keep moving the cards, and its last tick would open
    // input in the middle of the solution.
    ticker_.cancel();
    click();
    Card* t = target();
    for (auto& c : cards()) {
        if (c.get() != t && c->faceUp()) closeCard(*c);
        if (c.get() == t && !c->faceUp()) openCard(*c);
    }
    after(600, [this, wt = weakOf(t)] {
        const auto t = wt.lock();
        if (!t) return;
        app.audio().stop(2);
        sparkle(*t, kTargetSparkle, true);
        pulse(*t);
        // The word is heard here and once more from bigTarget, whose end brings the win.
        playSound(t->sound, 2, [this] { bigTarget([this] { win(0, 300); }); });
    });
}

}  // namespace lumeko::lessons::memory
