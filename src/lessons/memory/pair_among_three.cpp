/*
 * Lets the child open covered cards until the two alike are open together. drawValues puts the
 * pair first, so cards 1 and 2 are the right ones wherever deal places them. onCardTouch counts
 * the pick in count_ and opens the card, and judge compares it with the earlier pick, kept in tmp_
 * (its number) and valid_ (whether it belongs to the pair). A miss sets count_ back to 1, not 0,
 * because a pair card is still open. A found pair and autoSolve both finish through showPair and
 * win.
 */
#include "lessons/memory/pair_among_three.hpp"

#include <optional>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::memory {

namespace {
const SparkleOptions kPairSparkle{.img = "star1", .len = 50, .sl = 5, .scale = 0.7};
}

PairAmongThree::PairAmongThree(App& a, LessonInfo info, PairAmongThreeParams params)
    : CardLesson(a, std::move(info), params.look) {
    askWith("learn1");
}

std::vector<std::string> PairAmongThree::drawValues(ValueDraw& draw) {
    const std::string pair = draw.next();
    // Values are drawn without repeats, so the odd card can never match the pair.
    const std::string odd = draw.next();
    std::string folder = "vocabulary/";
    if (look().content == Content::Shape) folder = "shape/";
    if (look().content == Content::Number) folder = "number/";
    if (look().content == Content::Letter) folder = "letter/";
    // The pair's word once more, for the auto-solve.
    pairSound_ = loadSound(folder + pair);
    return {pair, pair, odd};
}

void PairAmongThree::start() {
    count_ = 0;
    for (auto& c : cards()) c->isOk = c->ind <= 2;
    deal(group().timeAction + 2000);
}

void PairAmongThree::onCardTouch(Card& c) {
    // An open card takes no second pick; otherwise one pair card tapped twice would pass as the
    // pair.
    if (c.isOpen || c.gone) return;
    if (!acceptTouch()) return;
    Card* p = &c;
    control().hideMenu(true);
    click();
    ++count_;
    c.isOpen = true;
    openCard(c, [this, wp = weakOf(p)] {
        const auto p = wp.lock();
        if (!p) return;
        // The winning pick is settled before its word is spoken, so no further card can be taken
        // while judge is still waiting for the word to end.
        if (count_ == 2 && valid_ && p->isOk) {
            finalAnswer();
        } else {
            reopenForNextTap();
        }
        pulse(*p);
        if (p->isOk) sparkle(*p, kPairSparkle);
        sayCard(*p, [this](Card& q) { judge(q); });
    });
}

// Example: card 3, then card 1. The first pick stores tmp_ 3 and valid_ false; the second is a
// miss, so card 3 closes, tmp_ becomes 1, valid_ true and count_ 1. Card 2 then makes count_ 2 and
// wins.
void PairAmongThree::judge(Card& c) {
    if (count_ == 1) {
        tmp_ = c.ind;
        valid_ = c.isOk;
        global().isTouch = false;
        return;
    }
    if (valid_ && c.isOk) {
        showPair(
            300, [this] { win(0, 300); }, true);
        return;
    }
    // A miss: the odd card of the two closes; the pair card stays open as
    // the first card of the next pick.
    count_ = 1;
    Card* odd = &c;
    if (c.isOk) {
        odd = byInd(tmp_);
        tmp_ = c.ind;
        valid_ = true;
    }
    if (odd)
        closeCard(*odd, [wo = weakOf(odd)] {
            // Cleared only when the cover is back, so the closing card cannot be picked halfway.
            if (const auto q = wo.lock()) q->isOpen = false;
        });
    wrongAnswer();
}

void PairAmongThree::showPair(double again, std::function<void()> then, bool withChime) {
    Animation& anim = app.animation();
    Card* first = byInd(1);
    Card* second = byInd(2);
    // Side by side, 200 points apart, about the row's centre (the row is
    // placed by the centre of what it shows).
    const double mid = 440 - group().view->x;
    for (auto& c : cards()) {
        // Stays empty for the odd card, which shrinks away and is not shown again.
        std::optional<double> to;
        if (c.get() == first) to = mid - 100;
        if (c.get() == second) to = mid + 100;
        anim.hide(c,
                  {.name = "toSmall", .time = 300, .onComplete = bind([wp = weakOf(c.get()), to] {
                                                       const auto p = wp.lock();
                                                       if (p && to) p->x = *to;
                                                   })});
    }
    after(again, [this, wf = weakOf(first), ws = weakOf(second), then, withChime] {
        const auto first = wf.lock();
        const auto second = ws.lock();
        if (withChime) chime();
        app.audio().stop(2);
        playSound(withChime ? (second ? second->sound : nullptr) : pairSound_, 2, then);
        for (const auto& p : {first, second})
            if (p) app.animation().show(p, {.name = "toBig", .time = 300});
    });
}

void PairAmongThree::autoSolve() {
    control().newPlay();  // a pick still under way gives way
    // Brings the table to one state whatever the child had opened: odd card covered, both pair
    // cards face up. A pair card already face up is left as it is.
    for (auto& c : cards()) {
        if (!c->isOk) {
            if (c->faceUp() || c->isOpen) closeCard(*c);
            c->isOpen = false;
        } else if (!c->faceUp()) {
            click();
            sparkle(*c, kPairSparkle);
            c->isOpen = true;
            openCard(*c);
        }
    }
    after(500, [this] {
        for (auto& c : cards())
            if (c->isOk) pulse(*c);
        playSound(pairSound_, 2, [this] {
            showPair(
                500, [this] { win(0, 300); }, false);
        });
    });
}

}  // namespace lumeko::lessons::memory
