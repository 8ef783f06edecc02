/*
 * Plays a three-step ordering game. buildContent() draws three consecutive names and builds a row
 * of slots with one card per name; start() slides the slots and the first card in, and each tap
 * then runs through the spoken name, the flight and the arrival of the next card. Letters keep
 * their cards inside the view and let fly() fetch the next one, while numbers move theirs in the
 * stage's group and leave that to the callback given to fly(). count_ turns the number of taps
 * into a slot index. start() also serves replays, so it has to undo what a finished round left
 * behind.
 */
#include "lessons/common/sequence_slots.hpp"

#include "framework/app.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/loose_grid.hpp"

namespace lumeko::lessons::common {

lk::GroupPtr SequenceSlots::buildScenery() {
    auto bg = lk::Group::create();
    bg->insert(app.func().topBoard());
    return bg;
}

lk::GroupPtr SequenceSlots::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    obj_.clear();
    arr_.clear();
    slotRest_.clear();
    count_ = 0;
    firstStart_ = true;
    gobj_ = lk::Group::create();
    // The run of three, from a start that leaves room for two more.
    const std::vector<std::string> pool = params().pool ? params().pool(g) : g.letter;
    std::vector<std::string> run = pool;
    if (pool.size() >= 3) {
        // The last possible start is size - 3, because the run also takes the two names after it:
        // with 26 names s lies between 0 and 23, and 23 gives the last three. A pool of fewer than
        // three names is used whole.
        const std::size_t s = std::size_t(g.random.range(0, int(pool.size()) - 3));
        run.assign(pool.begin() + long(s), pool.begin() + long(s) + 3);
    }
    // The slots: one row, 100 (letters) or 70 points between one slot's right
    // edge and the next, closed up where the row would reach the board's frame
    // (a wide screen narrows the slots but not the gaps).
    for (int i = 0; i < 3; ++i) {
        auto s = scaledPicture("play/strokenum.png", letters() ? 1.1 : 1.3);
        if (letters()) s->alpha = 0;
        view->insert(s);
        arr_.push_back(s);
    }
    const double slotW = arr_[0]->contentBounds().width();
    const RowFit fit = fitRow(3 * slotW, 3, Func::boardFace(*app.func().topBoard()).width() - 16,
                              letters() ? 100 : 70, 20);
    double left = 0;
    for (auto& s : arr_) {
        s->xScale *= fit.scale;
        s->yScale *= fit.scale;
        // The width is read again after scaling, and a slot is placed by its centre, half its
        // width past `left`: three slots 100 wide with a gap of 70 get the centres 50, 220 and
        // 390.
        const double w = s->contentBounds().width();
        s->x = left + w / 2;
        left += w + fit.gap;
        slotRest_.push_back({s->x, s->y});
    }
    const lk::Bounds row = view->contentBounds();
    // Brings the middle of the row to x = 400: a row from 0 to 440 has its centre at 220, so the
    // view moves to 180.
    view->x = 400 - row.centerX();
    double h = 0;
    if (letters()) {
        h = row.height();
        view->y = 240 - (onTablet() ? 1.0 : 0.8) * h;
    } else {
        view->y = 240 - (onTablet() ? 0.8 : 0.62) * arr_[0]->contentBounds().height();
    }
    for (const std::string& v : run) {
        Card c;
        c.value = v;
        c.group = lk::Group::create();
        c.group->name = v;
        const std::string folder = letters() ? "letter/" : "number/";
        auto num = scaledPicture(folder + v + ".png", letters() ? 0.65 : 0.5);
        auto card = scaledPicture("play/bgnum.png", letters() ? 0.8 : 0.9);
        c.group->insert(card);
        c.group->insert(num);
        Func::lieOnFace(*num, *card);
        if (letters()) {
            num->name = v;
            c.group->alpha = 0;
            c.sound = loadShared(v, folder + v);
        } else {
            c.sound = loadSound(folder + v);
        }
        gobj_->insert(c.group);
        // The handlers keep the card's index, not a reference, since a later push_back may move
        // the cards in memory.
        const std::size_t i = obj_.size();
        if (letters()) {
            onTouchBegan(*c.group, [this, i] { return onTap(i); });
        } else {
            listenBegan(*c.group, [this, i](const lk::TouchEvent&) { onTap(i); });
        }
        obj_.push_back(c);
    }
    if (letters()) {
        // The pile, below the middle, over the slots (its place is on the stage).
        gobj_->name = "gobj";
        view->insert(gobj_);
        // The view has already been shifted, so its offset is taken off to turn a stage position
        // into one inside the view. With a row 100 high and no tablet, view->y is 160 and the
        // pile's stage y is 325, which gives 165 here.
        gobj_->x = 400 - view->x;
        gobj_->y = 240 + (onTablet() ? 1.0 : 0.85) * h - view->y;
        app.func().keepBelowTopBoard(*gobj_);
    } else if (!obj_.empty()) {
        // Where each card waits its turn, clear of the board's frame.
        lk::Group& first = *obj_.front().group;
        first.x = 400;
        first.y = 350;
        app.func().keepBelowTopBoard(first);
        // Read back after keepBelowTopBoard(), which may have changed the card's place or scale;
        // start() gives these values to all the number cards.
        pile_ = {first.x, first.y};
        pileScale_ = first.xScale;
    }
    group().slots.gobj = gobj_;
    return view;
}

void SequenceSlots::bringIn(std::size_t i, std::function<void()> in) {
    app.animation().show(obj_[i].group,
                         {.name = "topAlpha", .time = 300, .len = 100, .onComplete = bind(in)});
}

void SequenceSlots::start() {
    if (!letters()) lockInput();
    count_ = 0;
    // The numbers' cards move in the stage's coordinates, above the slots.
    if (!letters() && gobj_->parent() != &group()) group().insert(gobj_);
    // Letters skip this on the first start, as buildContent() has just left their cards and slots
    // hidden. Numbers need it each time, because only their first card was put at the pile and
    // nothing was hidden. On a replay it also clears isClick, without which the cards would refuse
    // every tap.
    if (!firstStart_ || !letters()) {
        for (Card& c : obj_) {
            if (!letters()) c.group->xScale = c.group->yScale = pileScale_;
            c.group->alpha = 0;
            c.isClick = false;
            c.flying = false;
            c.group->x = letters() ? 0 : pile_.x;
            c.group->y = letters() ? 0 : pile_.y;
        }
        for (auto& s : arr_) s->alpha = 0;
    }
    firstStart_ = false;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        auto in = [this, i] {
            app.animation().show(arr_[i], {.name = "leftAlpha", .time = 300, .len = 100});
        };
        // The first slot with the first card, so that it is in place when input opens.
        if (i == 0) {
            in();
        } else {
            // The second slot follows at 300 ms and the third at 600 ms, so the row fills from the
            // left while the first card is already arriving.
            after(300.0 * double(i), in);
        }
    }
    bringIn(0, [this] {
        ready();
        offerToRemote(std::vector<lk::GroupPtr>{obj_[0].group});
    });
}

void SequenceSlots::present(std::size_t i) {
    Card& c = obj_[i];
    gobj_->toFront(*c.group);
    app.animation().doScale(c.group);
    click();
    sparkleAt(c.group, {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
}

double SequenceSlots::sayNumber(std::size_t i) {
    Card& c = obj_[i];
    click();
    const double len = playSound(c.sound);
    gobj_->toFront(*c.group);
    app.animation().doScale(c.group);
    sparkleAt(c.group, {.img = "star1", .len = 70, .sl = 6});
    return len;
}

// Both kinds end in the same tween, but `landed` comes at different moments: for numbers as the
// card reaches its slot, for letters only after the next card has come in as well, or at once when
// there is no next card.
void SequenceSlots::fly(std::size_t i, std::size_t slot, std::function<void()> landed) {
    Card& c = obj_[i];
    c.flying = true;
    double tx = 0, ty = 0, scale = 0.9;
    if (letters()) {
        // To where the slot rests, wherever the card or the slot is on its way
        // in: a card still sliding onto the pile lands in its slot all the same.
        const Point rest = slotRest_[slot];
        double sx = rest.x, sy = rest.y;
        tx = rest.x;
        ty = rest.y;
        if (auto* row = arr_[slot]->parent()) row->localToStage(rest.x, rest.y, sx, sy);
        gobj_->stageToLocal(sx, sy, tx, ty);
    } else {
        auto to = GFunc::getGlobalXY(arr_[slot]);
        auto from = GFunc::getGlobalXY(c.group);
        if (!to || !from) return;
        // The card moves by the distance between the two global positions, so the slot and the
        // card may have different parents: a card at x 400, seen at 400, with its slot seen at 180
        // goes to 400 + 180 - 400 = 180.
        tx = c.group->x + to->x - from->x;
        ty = c.group->y + to->y - from->y;
        scale = 0.85;
    }
    tween(*c.group,
          {{lk::Prop::X, tx},
           {lk::Prop::Y, ty},
           {lk::Prop::XScale, scale},
           {lk::Prop::YScale, scale}},
          {.time = 300, .onComplete = [this, i, slot, landed] {
               if (!letters()) {
                   if (landed) landed();
                   return;
               }
               app.animation().hide(arr_[slot], {.name = "alpha", .time = 300});
               // A next card that is already flying is only made visible. Sliding it in from above
               // would set a second movement against its flight, and `landed` is not called on
               // this path.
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

bool SequenceSlots::onTap(std::size_t i) {
    Card& c = obj_[i];
    // isClick is tested first, so another tap on a placed card returns before acceptTouch() is
    // asked.
    if (c.isClick || !acceptTouch()) return false;
    c.isClick = true;
    const bool last = letters() ? countTap(3) : ++count_ == 3;
    if (!letters()) {
        if (last) {
            finalAnswer();
        } else {
            control().hideMenu(true);
        }
    }
    // Only the waiting card shows, so the slot of this count is its own.
    const std::size_t slot = std::size_t(count_ - 1);
    double len = 0;
    if (letters()) {
        present(i);
        app.audio().stop(2);
        len = playSound(c.sound, 2);
    } else {
        len = sayNumber(i);
    }
    // The flight waits for the whole name. For letters the callback runs with the next card
    // already in place, so input can open right there; for numbers it still has to bring that card
    // in before offering it.
    after(len, [this, i, slot, last] {
        fly(i, slot, [this, i, last] {
            if (last) {
                if (letters()) {
                    after(200, [this] { win(); });
                } else {
                    win(200);
                }
                return;
            }
            if (letters()) {
                global().isTouch = false;
                offerToRemote(std::vector<lk::GroupPtr>{obj_[i + 1].group});
            } else if (i + 1 < obj_.size()) {
                bringIn(i + 1, [this, card = obj_[i + 1].group] {
                    offerToRemote(std::vector<lk::GroupPtr>{card});
                });
            }
        });
    });
    // Runs when the name ends, which is also when the flight starts, so the numbers do not wait
    // for the landing here.
    if (!letters() && !last) after(len, [this] { takeNextTap(); });
    return true;
}

void SequenceSlots::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].isClick) continue;
        // Marked now rather than when its turn comes, so that a card still waiting in the schedule
        // can't be tapped and sent off twice.
        obj_[i].isClick = true;
        after(t, [this, i] {
            if (letters()) {
                // Letters count at the moment the card is sent, continuing from the taps already
                // made: after one tap the next card gets slot 1.
                ++count_;
                const std::size_t slot = std::size_t(count_ - 1);
                present(i);
                playSound(obj_[i].sound, 0, [this, i, slot] { fly(i, slot, {}); });
                return;
            }
            // The numbers fly into their own slots; the next card comes in.
            after(sayNumber(i), [this, i] {
                fly(i, i, [this, i] {
                    // The alpha test leaves alone a next card that is already showing, which would
                    // otherwise slide in a second time.
                    if (i + 1 < obj_.size() && obj_[i + 1].group->alpha == 0)
                        app.animation().show(obj_[i + 1].group,
                                             {.name = "topAlpha", .time = 300, .len = 100});
                });
            });
        });
        // Each card gets twice the length of its name, leaving time for the flight after the
        // voice. With three names of 500 ms the cards start at 10, 1010 and 2010 ms, and the win
        // comes at 3310 for letters or 3210 for numbers.
        t += 2 * lk::Audio::getDuration(obj_[i].sound);
    }
    after(t + (letters() ? 300 : 200), [this] { win(); });
}

void SequenceSlots::afterPraise() {
    for (const Card& c : obj_)
        app.animation().hide(c.group, {.name = letters() ? "alpha" : "", .time = 300});
    // The letters' slots were already faded out one by one as the cards landed in fly().
    if (!letters())
        for (auto& s : arr_) app.animation().hide(s, {.time = 300});
}

}  // namespace lumeko::lessons::common
