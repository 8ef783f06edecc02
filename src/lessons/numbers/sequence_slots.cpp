/*
 * Plays a fixed chain in which three neighbouring numbers of the pool arrive as cards, and each
 * tapped card is said and moved to its slot. start resets the cards and drops in the first; tap
 * hands a card to play, whose landed callback drops in the next one or wins after the third.
 * autoSolve sends the untapped cards through the same play on a timetable. arr_ and strokes_ run
 * in parallel, so card i belongs to slot i.
 */
#include "lessons/numbers/sequence_slots.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::numbers {

SequenceSlots::SequenceSlots(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {}

lk::GroupPtr SequenceSlots::buildScenery() {
    auto s = lk::Group::create();
    s->insert(app.func().topBoard());
    return s;
}

lk::GroupPtr SequenceSlots::buildContent() {
    auto view = lk::Group::create();
    const std::vector<int> pool = numberPool(global());
    // Three neighbours must fit: in a pool of ten, first goes up to index 7, and the cards then
    // take indices 7, 8 and 9. The pool needs at least three entries.
    const int first = global().random.range(0, int(pool.size()) - 3);

    // The slots in one row, 70 apart edge to edge.
    strokes_.clear();
    double x = 0;
    for (int i = 0; i < 3; ++i) {
        auto slot = picture("play/strokenum.png", 1.3);
        const double w = slot->contentBounds().width();
        slot->x = x + w / 2;
        x += w + 70;
        view->insert(slot);
        strokes_.push_back(slot);
    }
    const auto row = view->contentBounds();
    const double h = strokes_[0]->contentBounds().height();
    // Slots 100 wide stand at 50, 220 and 390; the row's centre is 220, so the view moves to x 180
    // to bring it to 400.
    view->x = 400 - row.centerX();
    view->y = 240 - (onTablet() ? 0.8 : 0.62) * h;

    gobj_ = lk::Group::create();
    arr_.clear();
    for (int i = 0; i < 3; ++i) {
        Card c;
        c.value = pool[std::size_t(first + i)];
        c.group = lk::Group::create();
        c.group->insert(picture("play/bgnum.png", 0.9));
        c.group->insert(picture(numberPicture(c.value), 0.5));
        c.group->name = std::to_string(c.value);
        gobj_->insert(c.group);
        voice(c.value);
        listenBegan(*c.group, [this, i](const lk::TouchEvent&) { tap(std::size_t(i)); });
        arr_.push_back(c);
    }
    group().slots.gobj = gobj_;
    return view;
}

void SequenceSlots::start() {
    lockInput();
    count_ = 0;
    // The cards move in the stage's coordinates, above the slots.
    if (gobj_->parent() != &group()) group().insert(gobj_);
    for (auto& c : arr_) {
        // Only a played card has its scale recorded, and one that has landed is still at 0.85.
        if (c.active) {
            c.group->xScale = c.orgX;
            c.group->yScale = c.orgY;
        }
        c.active = false;
        c.group->x = 400;
        c.group->y = 350;
        c.group->alpha = 0;
    }
    for (std::size_t i = 0; i < strokes_.size(); ++i) {
        strokes_[i]->alpha = 0;
        after(300.0 * double(i), [this, i] {
            app.animation().show(strokes_[i], {.name = "leftAlpha", .time = 300, .len = 100});
        });
    }
    dropIn(0, true);
}

void SequenceSlots::dropIn(std::size_t i, bool first) {
    auto card = arr_[i].group;
    app.animation().show(
        card, {.name = "topAlpha", .time = 300, .len = 100, .onComplete = bind([this, card, first] {
                                                                // Later cards need no ready() here, since tap frees
                                                                // the input when the voice ends.
                                                                if (first) ready();
                                                                offerToRemote(std::vector{card});
                                                            })});
}

double SequenceSlots::play(std::size_t i, std::function<void()> landed) {
    Card& c = arr_[i];
    auto card = c.group;
    click();
    const double len = playSound(voice(c.value));
    gobj_->toFront(*card);
    // Recorded before the pulse and the flight change it, for start to restore.
    c.orgX = card->xScale;
    c.orgY = card->yScale;
    app.animation().doScale(card);
    sparkleAt(card, {.img = "star1", .len = 70, .sl = 6});
    after(len, [this, i, card, landed] {
        auto to = GFunc::getGlobalXY(strokes_[i]);
        auto from = GFunc::getGlobalXY(card);
        if (!to || !from) return;
        // Card and slot have different parents, so the card moves by the difference of their
        // global positions: a card at 400 with its slot at 230 ends at x 230. If either position
        // is missing, nothing moves and landed is not called.
        tween(*card,
              {{lk::Prop::X, card->x + to->x - from->x},
               {lk::Prop::Y, card->y + to->y - from->y},
               {lk::Prop::XScale, 0.85},
               {lk::Prop::YScale, 0.85}},
              {.time = 300, .onComplete = landed});
    });
    return len;
}

void SequenceSlots::tap(std::size_t i) {
    Card& c = arr_[i];
    if (c.active || !acceptTouch()) return;
    c.active = true;
    ++count_;
    const bool last = count_ == 3;
    if (last) {
        finalAnswer();
    } else {
        control().hideMenu(true);
    }
    // Only the waiting card shows, so the slot of this count is its own.
    const double len = play(i, [this, i, last] {
        if (last) {
            win(200);
        } else if (i + 1 < arr_.size()) {
            dropIn(i + 1, false);
        }
    });
    if (!last)
        after(len, [this] {
            ready();
            control().callBaby();
        });
}

void SequenceSlots::autoSolve() {
    double u = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].active) continue;
        arr_[i].active = true;
        after(u, [this, i] {
            play(i, [this, i] {
                if (i + 1 < arr_.size() && arr_[i + 1].group->alpha == 0)
                    app.animation().show(arr_[i + 1].group,
                                         {.name = "topAlpha", .time = 300, .len = 100});
            });
        });
        // The doubled voice length leaves room for the flight: three waiting cards with 500 ms
        // voices start at 10, 1010 and 2010 ms, and the win comes at 3210.
        u += 2 * voiceLength(arr_[i].value);
    }
    after(u + 200, [this] { win(); });
}

void SequenceSlots::afterPraise() {
    for (auto& c : arr_) app.animation().hide(c.group, {.time = 300});
    for (auto& s : strokes_) app.animation().hide(s, {.time = 300});
}

}  // namespace lumeko::lessons::numbers
