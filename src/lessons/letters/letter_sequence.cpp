/*
 * Hands out three neighbouring letters one card at a time and sends each to the next slot of a
 * row. A tap has the letter said, then fly moves the card, and its landing brings in the following
 * card and reopens input; the last landing leads to the win. The auto-solve uses the same present
 * and fly but paces them with timers. count_ is both the number of cards played and, less one, the
 * slot of the current card.
 */
#include "lessons/letters/letter_sequence.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

LetterSequence::LetterSequence(App& a, LessonInfo info) : EachOnceLesson(a, std::move(info)) {}

lk::GroupPtr LetterSequence::buildScenery() {
    auto bg = lk::Group::create();
    bg->insert(app.func().topBoard());
    return bg;
}

lk::GroupPtr LetterSequence::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    obj_.clear();
    arr_.clear();
    slotRest_.clear();
    count_ = 0;
    // Makes the next start skip its reset, as freshly built cards are already hidden and at the
    // pile's origin.
    firstStart_ = true;
    gobj_ = lk::Group::create();
    gobj_->name = "gobj";
    for (const std::string& l : drawRunOfThree(global(), global().random)) {
        Card c;
        c.value = l;
        c.group = lk::Group::create();
        c.group->name = l;
        c.bg = f.picture("play/bgnum.png");
        c.bg->xScale = c.bg->yScale = 0.8;
        f.ScalseObj(*c.bg);
        c.num = letterPicture(f, l, 0.65);
        c.group->insert(c.bg);
        c.group->insert(c.num);
        c.group->alpha = 0;
        loadShared(l, "letter/" + l);
        gobj_->insert(c.group);
        const std::size_t i = obj_.size();
        onTouchBegan(*c.group, [this, i] { return onTap(i); });
        obj_.push_back(c);
    }
    // The slots: one row, 100 points between one slot's right edge and the next.
    double left = 0;
    for (int i = 0; i < 3; ++i) {
        auto s = f.picture("play/strokenum.png");
        s->xScale = s->yScale = 1.1;
        f.ScalseObj(*s);
        // Slots 120 wide get their centres at 60, 280 and 500, and the row is 560 wide.
        const double w = s->contentBounds().width();
        s->x = left + w / 2;
        left += w + 100;
        s->alpha = 0;
        view->insert(s);
        arr_.push_back(s);
        slotRest_.push_back({s->x, s->y});
    }
    // Measured before the pile joins the view, so that the cards do not count towards the row's
    // size.
    const lk::Bounds row = view->contentBounds();
    const double h = row.height();
    view->x = 400 - row.centerX();
    view->y = 240 - (onTablet() ? 1.0 : 0.8) * h;
    // The pile, below the middle, over the slots (its place is on the stage).
    view->insert(gobj_);
    gobj_->x = 400 - view->x;
    // The pile is a child of the view, so the view's own place is taken off again. With h 150 and
    // no tablet the view is at y 120, and the pile's 367.5 on the stage becomes 247.5 here.
    gobj_->y = 240 + (onTablet() ? 1.0 : 0.85) * h - view->y;
    group().slots.gobj = gobj_;
    return view;
}

// Shows one card on the pile; what is passed as in runs once the card has arrived.
void LetterSequence::bringIn(std::size_t i, std::function<void()> in) {
    app.animation().show(obj_[i].group,
                         {.name = "topAlpha", .time = 300, .len = 100, .onComplete = bind(in)});
}

void LetterSequence::start() {
    count_ = 0;
    // A replay finds the cards in their slots, so they go back to the pile's origin, hidden and
    // free to be tapped and flown again.
    if (!firstStart_) {
        for (auto& s : arr_) s->alpha = 0;
        for (Card& c : obj_) {
            c.group->alpha = 0;
            c.isClick = false;
            c.flying = false;
            c.group->x = 0;
            c.group->y = 0;
        }
    }
    firstStart_ = false;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        auto in = [this, i] {
            app.animation().show(arr_[i], {.name = "leftAlpha", .time = 300, .len = 100});
        };
        if (i == 0) {
            in();
        } else {
            // The slots follow one another at 0, 300 and 600 ms.
            after(300.0 * double(i), in);
        }
    }
    // Input opens when the first card is in, which can be before the last slot has come to rest;
    // fly allows for that.
    bringIn(0, [this] {
        ready();
        offerToRemote(std::vector<lk::GroupPtr>{obj_[0].group});
    });
}

void LetterSequence::present(std::size_t i) {
    Card& c = obj_[i];
    // The card must pass over the others of the pile on its way.
    gobj_->toFront(*c.group);
    app.animation().doScale(c.group);
    click();
    burstAt(app.func(), group(), *c.group, {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
}

// Moves card i to the slot. landed runs only when the next card has come in, or right after the
// flight if there is none.
void LetterSequence::fly(std::size_t i, std::size_t slot, std::function<void()> landed) {
    Card& c = obj_[i];
    c.flying = true;
    // To where the slot rests, wherever the card or the slot is on its way in:
    // a card still sliding onto the pile lands in its slot all the same.
    const Point rest = slotRest_[slot];
    // The slot lives in the view and the card in gobj_, so the point goes through stage
    // coordinates. With the view at (120, 120) and the pile at (280, 247.5) in it, a slot at (60,
    // 0) is (180, 120) on the stage and (-220, -247.5) for the card.
    double sx = rest.x, sy = rest.y, tx = rest.x, ty = rest.y;
    if (auto* row = arr_[slot]->parent()) row->localToStage(rest.x, rest.y, sx, sy);
    gobj_->stageToLocal(sx, sy, tx, ty);
    tween(*c.group,
          {{lk::Prop::X, tx}, {lk::Prop::Y, ty}, {lk::Prop::XScale, 0.9}, {lk::Prop::YScale, 0.9}},
          {.time = 300, .onComplete = [this, i, slot, landed] {
               app.animation().hide(arr_[slot], {.name = "alpha", .time = 300});
               // The next card is already on its way, so it is only made visible; bringing it in
               // again would disturb its flight, and landed is not called.
               if (i + 1 < obj_.size() && obj_[i + 1].flying) {
                   // (without sounds the auto-solve sends the next card off at once)
                   obj_[i + 1].group->alpha = 1;
               } else if (i + 1 < obj_.size()) {
                   bringIn(i + 1, landed);
               } else if (landed) {
                   landed();
               }
           }});
}

bool LetterSequence::onTap(std::size_t i) {
    Card& c = obj_[i];
    if (c.isClick || !acceptTouch()) return false;
    c.isClick = true;
    const bool last = countTap(count_);
    present(i);
    // countTap has already counted this card, so the first tap gives slot 0.
    const std::size_t slot = std::size_t(count_ - 1);
    app.audio().stop(2);
    const double len = playSound(global().audio.get(c.value), 2);
    after(len, [this, i, slot, last] {
        fly(i, slot, [this, i, last] {
            if (last) {
                after(200, [this] { win(); });
                return;
            }
            // Reset only after the flight and the next card's entry, so that the pause between two
            // cards takes no taps.
            global().isTouch = false;
            offerToRemote(std::vector<lk::GroupPtr>{obj_[i + 1].group});
        });
    });
    return true;
}

void LetterSequence::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].isClick) continue;
        // Marked at once, so that a waiting card can no longer be tapped.
        obj_[i].isClick = true;
        after(t, [this, i] {
            ++count_;
            present(i);
            // Worked out when the timer fires, so that cards placed by taps before the auto-solve
            // keep their slots and the rest go on from there.
            const std::size_t slot = std::size_t(count_ - 1);
            playSound(global().audio.get(obj_[i].value), 0, [this, i, slot] { fly(i, slot, {}); });
        });
        // Twice the letter's length: once for saying it, once for the flight. Three letters of 500
        // ms start at 10, 1010 and 2010, and the win comes at 3310.
        t += 2 * global().audio.length(obj_[i].value);
    }
    after(t + 300, [this] { win(); });
}

void LetterSequence::afterPraise() {
    // Each card is faded and not the whole pile, since start resets the cards' alpha but never
    // that of gobj_.
    for (const Card& c : obj_) app.animation().hide(c.group, {.name = "alpha", .time = 300});
}

}  // namespace lumeko::lessons::letters
