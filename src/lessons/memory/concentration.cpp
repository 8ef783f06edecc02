/*
 * Plays a find-the-pairs card game. count_ holds the number of cards turned and kept, so its
 * parity tells judge() whether a card is the first or second of a pair, and the game is won when
 * it reaches the number of cards. tmp_ and valid_ hold the index and value of the last judged
 * first card. A tap goes from onCardTouch() through openCard() and sayCard() to judge(), while
 * autoSolve() plays out what is left from the same state.
 */
#include "lessons/memory/concentration.hpp"

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::memory {

namespace {
SparkleOptions pairSparkle(const lk::Color& colour) {
    return {.img = "eff1", .len = 50, .sl = 8, .color = colour, .scale = 0.6};
}
}  // namespace

Concentration::Concentration(App& a, LessonInfo info, ConcentrationParams params)
    : LessonOf(a, std::move(info), params, params.look) {
    askWith("learn5", 30);
}

// Puts in each drawn value twice, side by side: 12 cards make 6 draws and 12 values.
std::vector<std::string> Concentration::drawValues(ValueDraw& draw) {
    std::vector<std::string> values;
    for (int i = 0; i < look().cards / 2; ++i) {
        const std::string v = draw.next();
        values.push_back(v);
        values.push_back(v);
    }
    return values;
}

void Concentration::start() {
    count_ = 0;
    tmp_ = 0;
    valid_.clear();
    deal(group().timeAction + 2000);
}

// An open or departed card is turned away before acceptTouch(), so tapping it doesn't take the
// input lock. The count goes up at the tap, but tmp_ and valid_ change later, in judge(); until
// then valid_ is still the first card's value, which the check for the last pair compares with.
void Concentration::onCardTouch(Card& c) {
    if (c.isClick || c.gone) return;
    if (!acceptTouch()) return;
    Card* p = &c;
    if (params().overlayFree) {
        control().hideMenu();
        control().callBaby();
    } else {
        control().hideMenu(true);
    }
    click();
    ++count_;
    c.isClick = true;
    const int n = int(cards().size());
    openCard(c, [this, wp = weakOf(p), n] {
        const auto p = wp.lock();
        if (!p) return;
        if (!params().overlayFree) {
            if (count_ % 2 == 0 && p->val == valid_ && count_ == n) {
                // The last pair: the game is decided here.
                finalAnswer();
            } else {
                reopenForNextTap();
            }
        }
        pulse(*p);
        sayCard(*p, [this](Card& q) { judge(q); });
    });
}

void Concentration::judge(Card& c) {
    if (count_ % 2 == 1) {
        tmp_ = c.ind;
        valid_ = c.val;
        global().isTouch = false;
        return;
    }
    Card* first = byInd(tmp_);
    if (c.val == valid_ && first) {
        const lk::Color colour = drawColour();
        sparkle(c, pairSparkle(colour));
        sparkle(*first, pairSparkle(colour));
        Card* p = &c;
        chime([this, wp = weakOf(p), wf = weakOf(first)] {
            const auto p = wp.lock();
            const auto first = wf.lock();
            if (!p || !first) return;
            leaveCard(*first, [this] {
                // With 4 cards, the first pair leaves count_ at 2 and frees the input; the second
                // makes it 4 and wins.
                if (count_ == int(cards().size())) {
                    win(0, 300);
                } else {
                    global().isTouch = false;
                }
            });
            leaveCard(*p);
        });
        return;
    }
    // Takes back just the second card. The first stays open, so count_ goes from 2 to 1, and the
    // next tap makes it 2 again and is judged against the same tmp_ and valid_.
    --count_;
    Card* p = &c;
    closeCard(c, [wp = weakOf(p)] {
        if (const auto q = wp.lock()) q->isClick = false;
    });
    wrongAnswer();
}

void Concentration::autoSolve() {
    control().newPlay();  // a pick still under way gives way
    if (params().overlayFree) control().lock();
    // A card of a pick that had not been judged yet counts as covered again.
    Card* first = count_ % 2 == 1 ? byInd(tmp_) : nullptr;
    // An odd count alone doesn't prove that a first card was judged: after one solved pair, a
    // third card still being opened makes count_ 3 while tmp_ points to a card of the finished
    // pair, which the gone check rejects.
    if (first && (first->gone || first->val != valid_)) first = nullptr;
    for (auto& c : cards()) {
        if (c->gone || c.get() == first) continue;
        if (c->isClick || c->faceUp()) closeCard(*c);
        c->isClick = false;
    }
    Card* twin = nullptr;
    if (first) {
        for (auto& c : cards())
            if (!c->gone && c.get() != first && c->val == first->val) twin = c.get();
    }
    if (!first || !twin) {
        finish(revealRemainingPairs());
        return;
    }
    // Marked as taken so that revealRemainingPairs() passes over them.
    first->isClick = twin->isClick = true;
    openCard(*twin, [this, wf = weakOf(first), wt = weakOf(twin)] {
        const auto first = wf.lock();
        const auto twin = wt.lock();
        if (!first || !twin) return;
        pulse(*first);
        pulse(*twin);
        const lk::Color colour = drawColour();
        sparkle(*first, pairSparkle(colour));
        sparkle(*twin, pairSparkle(colour));
        app.audio().stop(2);
        playSound(first->sound, 2, [this, wf, wt] {
            const auto first = wf.lock();
            const auto twin = wt.lock();
            if (!first || !twin) return;
            leaveCard(*first);
            leaveCard(*twin);
            after(600, [this] { finish(revealRemainingPairs()); });
        });
    });
}

// Schedules the reveals in one go and returns the delay after which the last is over. A pair's
// slot is its sound plus 1300 ms: two pairs with 700 ms sounds start at 100 and 2100, and the
// result is 4100. With no pair left it is 100.
double Concentration::revealRemainingPairs() {
    double d = 100;
    const auto& all = cards();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Card* a = all[i].get();
        if (a->isClick || a->gone) continue;
        // Its partner: the next card with the same content still on the table.
        Card* b = nullptr;
        for (std::size_t j = i + 1; j < all.size() && !b; ++j)
            if (!all[j]->isClick && !all[j]->gone && all[j]->val == a->val) b = all[j].get();
        if (!b) continue;
        // Claimed now and not when the timer fires, so that later passes of this loop can't pair
        // the same cards again.
        a->isClick = b->isClick = true;
        after(d, [this, wa = weakOf(a), wb = weakOf(b)] {
            const auto a = wa.lock();
            const auto b = wb.lock();
            if (!a || !b) return;
            const lk::Color colour = drawColour();
            openCard(*b, [this, wb, colour] {
                const auto b = wb.lock();
                if (!b) return;
                pulse(*b);
                sparkle(*b, pairSparkle(colour), true);
            });
            openCard(*a, [this, wa, wb, colour] {
                const auto a = wa.lock();
                if (!a) return;
                pulse(*a);
                sparkle(*a, pairSparkle(colour), true);
                app.audio().stop(2);
                playSound(a->sound, 2, [this, wa, wb] {
                    const auto a = wa.lock();
                    const auto b = wb.lock();
                    if (!a || !b) return;
                    leaveCard(*a);
                    leaveCard(*b);
                });
            });
        });
        d += length(a->sound) + 1300;
    }
    return d;
}

void Concentration::finish(double delay) {
    after(delay, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::memory
