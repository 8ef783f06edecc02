/*
 * Fills a board of dark letter shapes from bubbles that fall beside it. A spawned drop is made,
 * listens and falls; a touch bursts its bubble, says the letter and sends it to its slot. The
 * touch that brings a slot's letter for the first time raises the count, and the one that fills
 * the board leads through the clearing of the drops and the move to the middle into a roll call
 * and the win. The automatic solution joins at the clearing. The list of drops owns them and the
 * delayed callbacks hold weak pointers, so each callback checks that its drop still exists.
 */
#include "lessons/letters/alphabet_board.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/loose_grid.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

namespace {
// With a fall of 10 s and a new drop every 1.8 s, five or six untouched drops are on their way at
// a time.
constexpr double kFallMs = 10000;
constexpr double kSpawnMs = 1800;
constexpr int kPerRow = 6;
constexpr double kMargin = 25;
// Where the board hangs while the drops fall; the drops fall to its right,
// between kDropsFrom and kDropsTo, so that none passes over its letters.
const lk::Bounds kBoardRoom{-10, 58, 300, 330};
const double kDropsFrom = kBoardRoom.xMax + 10;
constexpr double kDropsTo = 790;
}  // namespace

AlphabetBoard::AlphabetBoard(App& a, LessonInfo info) : LetterLesson(a, std::move(info)) {
    askWith("learn3");  // the question of the letter bubbles
    fadeOutOnLeave();
}

// Builds a hidden board with one slot per letter, centred on its own origin and scaled to its
// room. The slots are recorded only when a map is passed; the scenery's copy needs none.
lk::GroupPtr AlphabetBoard::makeBoard(std::map<std::string, Slot>* slots) {
    Func& f = app.func();
    auto board = lk::Group::create();
    auto pic = f.picture("play/bangtreo.png");
    pic->yScale = 0.75;
    const lk::Bounds pb = pic->contentBounds();
    pic->x = -10 + pb.width() / 2;
    pic->y = 120;
    board->insert(pic);
    const auto& letters = global().letter;
    double x = 50, y = 60, rowHeight = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // Six slots make a row, so the seventh letter returns to x 50, below the tallest slot of
        // the row above.
        if (i > 0 && i % kPerRow == 0) {
            x = 50;
            y += rowHeight + 5;
            rowHeight = 0;
        }
        Slot s;
        s.group = lk::Group::create();
        s.khung = f.picture("play/khung.png");
        rescale(app, *s.khung, 0.35);
        // The frame stays invisible, but its bounds give the slot its size, so a narrow letter
        // gets the same room as a wide one.
        s.khung->alpha = 0;
        s.let = letterPicture(app, letters[i], 0.2);
        // The dark tint turns the letter into a silhouette; toTheMiddle gives the colours back.
        s.let->tint = {0.1, 0.1, 0.1, 1};
        s.let->alpha = 0.7;
        s.group->insert(s.khung);
        s.group->insert(s.let);
        const lk::Bounds b = s.khung->contentBounds();
        s.group->x = x + b.width() / 2;
        s.group->y = y + b.height() / 2;
        x += b.width() + 20;
        rowHeight = std::max(rowHeight, b.height());
        board->insert(s.group);
        if (slots) (*slots)[letters[i]] = s;
    }
    // The hanging board holds the whole grid of slots, with a margin.
    lk::Bounds grid = board->child(1)->contentBounds();
    for (int i = 2; i < board->numChildren(); ++i)
        grid = lk::unite(grid, board->child(i)->contentBounds());
    const lk::Bounds natural = pic->contentBounds();
    // The picture is stretched from its present size to the grid plus a margin on both sides. A
    // grid 400 wide wants 450, so a picture 300 wide is scaled by 1.5.
    pic->xScale *= (grid.width() + 2 * kMargin) / natural.width();
    pic->yScale *= (grid.height() + 2 * kMargin) / natural.height();
    pic->x = (grid.xMin + grid.xMax) / 2;
    pic->y = (grid.yMin + grid.yMax) / 2;
    // Anchored on the centre of its contents, its left edge 10 points off
    // the stage's left edge, at the top below the question bar; made small
    // enough to leave the stage's middle and the mascot free.
    const lk::Bounds bb = board->contentBounds();
    const double cx = (bb.xMin + bb.xMax) / 2, cy = (bb.yMin + bb.yMax) / 2;
    for (int i = 0; i < board->numChildren(); ++i) {
        // Moving every child puts the centre of the contents on the group's origin, so the scaling
        // here and the later move to the middle both act on the centre.
        board->child(i)->x -= cx;
        board->child(i)->y -= cy;
    }
    // The smaller ratio wins, so the board fits both ways: 0.8 by width and 0.6 by height give
    // 0.6.
    const double k = std::min(kBoardRoom.width() / bb.width(), kBoardRoom.height() / bb.height());
    board->xScale = board->yScale = k;
    board->x = kBoardRoom.xMin + k * bb.width() / 2;
    board->y = kBoardRoom.yMin + k * bb.height() / 2;
    board->alpha = 0;
    return board;
}

lk::GroupPtr AlphabetBoard::buildScenery() {
    // The slide-in copy shows the board alone; the lesson's own board gets
    // its slots' sounds in the content builder.
    auto scenery = lk::Group::create();
    scenery->insert(makeBoard(nullptr));
    return scenery;
}

lk::GroupPtr AlphabetBoard::buildContent() {
    Global& g = global();
    // The lesson's own board stands in place of the scenery built above.
    slots_.clear();
    board_ = makeBoard(&slots_);
    if (group().bg) {
        while (group().bg->numChildren() > 0) group().bg->child(0)->removeSelf();
        group().bg->insert(board_);
    }
    // These sounds belong to the slots and are played in the roll call; each drop loads one of its
    // own.
    for (auto& [l, s] : slots_) s.sound = loadSound("letter/" + l);
    auto view = lk::Group::create();
    bb_.clear();
    startSlots_.clear();
    placed_.clear();
    count_ = 0;
    // Sends the next start() through its first branch, which brings in the drops made below.
    firstStarted_ = false;
    ending_ = false;
    // The first four drops are consonants; start() opens the pool to the whole alphabet
    // afterwards.
    pool_ = consonants(g);
    // The four start drops in a row beside the board, 20 points apart,
    // closed up (and made smaller only if need be) to keep within it.
    double widths = 0;
    // makeDrop also appends to the list of drops, which is where the row fitting below gets its
    // number of items.
    for (int i = 0; i < 4; ++i) {
        auto d = makeDrop(takeOne(g.random, pool_));
        widths += d->group->contentBounds().width();
        view->insert(d->group);
    }
    const common::RowFit fit = common::fitRow(widths, bb_.size(), kDropsTo - kDropsFrom, 20, 6);
    double left = kDropsFrom;
    for (auto& d : bb_) {
        d->group->xScale *= fit.scale;
        d->group->yScale *= fit.scale;
        const lk::Bounds b = d->group->contentBounds();
        d->group->x = left + b.width() / 2;
        // The lower edge of the drop touches the top of the stage, so it waits just out of sight.
        d->group->y = -b.height() / 2;
        d->group->alpha = 0;
        // The places are kept apart from the drops so that start() can deal them out in a new
        // order.
        startSlots_.push_back({d->group->x, d->group->y});
        left += b.width() + fit.gap;
    }
    return view;
}

std::shared_ptr<AlphabetBoard::Drop> AlphabetBoard::makeDrop(const std::string& letter) {
    Func& f = app.func();
    auto d = std::make_shared<Drop>();
    d->name = letter;
    d->group = lk::Group::create();
    d->bg = f.picture("balloon/bongnuoc" + std::to_string(global().random.range(1, 3)) + ".png");
    rescale(app, *d->bg, 0.75);
    d->obj = letterPicture(app, letter, 0.35);
    // The letter goes in first, so the bubble is drawn over it.
    d->group->insert(d->obj);
    d->group->insert(d->bg);
    d->sound = app.audio().loadSound(global().soundPath("letter/" + letter));
    // The list keeps the drop alive. A drop that has left the stage stays in it, so the loops over
    // the list test live().
    bb_.push_back(d);
    return d;
}

// Clearing the pointer makes a second call do nothing. That matters because cleanUp() goes over
// drops that landing or falling out has already released.
void AlphabetBoard::release(Drop& d) {
    if (d.sound) app.audio().dispose(d.sound);
    d.sound = nullptr;
}

void AlphabetBoard::listen(const std::shared_ptr<Drop>& d) {
    // The flag keeps a drop from getting two listeners, which would handle one touch twice.
    if (d->listening || !d->live()) return;
    d->listening = true;
    // A shared pointer in the listener would make the drop own itself through its group, and it
    // would never be freed.
    std::weak_ptr<Drop> wd = d;
    onTouchBegan(*d->group, [this, wd] {
        auto dd = wd.lock();
        return dd ? touch(dd) : false;
    });
}

void AlphabetBoard::fall(const std::shared_ptr<Drop>& d) {
    if (!d->live()) return;
    d->bg->alpha = 0.5;
    d->falling = true;
    const double h = d->group->contentBounds().height();
    std::weak_ptr<Drop> wd = d;
    d->tween =
        tween(*d->group, {{lk::Prop::Y, 480 + h}}, {.time = kFallMs, .onComplete = [this, wd] {
                                                        auto dd = wd.lock();
                                                        if (!dd || !dd->live()) return;
                                                        // A missed drop leaves play in full: it stops
                                                        // listening, gives back its sound and goes from the
                                                        // stage, and the remote's list is renewed without
                                                        // it.
                                                        dd->falling = false;
                                                        dd->listening = false;
                                                        release(*dd);
                                                        dd->group->removeSelf();
                                                        registerLive();
                                                    }});
}

void AlphabetBoard::start() {
    Animation& anim = app.animation();
    placed_.clear();
    count_ = 0;
    if (!firstStarted_) {
        // The first start (also when a Replay cut the question short).
        firstStarted_ = true;
        anim.show(board_, {.name = "topAlpha", .time = 300, .len = 50});
        // Shuffled, so that the drops do not enter in the order in which they were drawn.
        std::vector<Point> slots = startSlots_;
        std::shuffle(slots.begin(), slots.end(), global().random.engine());
        for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) {
            auto d = bb_[i];
            d->group->x = slots[i].x;
            d->group->y = slots[i].y;
            d->group->alpha = 0;
            std::weak_ptr<Drop> wd = d;
            anim.show(d->group, {.time = 800, .onComplete = bind([this, wd] {
                                                  if (auto dd = wd.lock()) {
                                                      // Drops can be touched only once their 800 ms
                                                      // entrance is over, and they begin to fall at the
                                                      // same moment.
                                                      listen(dd);
                                                      fall(dd);
                                                  }
                                              })});
        }
        // At 1000 ms the start drops are already falling. Only now does the pool hold every
        // letter, so the first four can come again.
        after(1000, [this] {
            ready();
            pool_ = global().letter;
            std::vector<lk::GroupPtr> four;
            for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) four.push_back(bb_[i]->group);
            offerToRemote(four);
            startSpawner(kSpawnMs, false, [this] { spawn(); });
        });
        return;
    }
    // Replay or resume: the board dark again, every drop taken away.
    control().stopBaby(true);
    // Stopped before the clearing, so that no new drop joins the list while the old ones go.
    stopSpawner();
    board_->alpha = 1;
    for (auto& [l, s] : slots_) {
        // Landed letters had hidden their silhouettes; every slot has to show again to be filled
        // anew.
        s.group->alpha = 1;
        s.group->xScale = s.group->yScale = 1;
    }
    for (auto& d : bb_) {
        // A drop already off the stage has nothing to animate, only its sound to give back.
        if (!d->live()) {
            release(*d);
            continue;
        }
        stopTouches(*d->group);
        d->listening = false;
        d->tween.cancel();
        std::weak_ptr<Drop> wd = d;
        // Sound and group go only after the 100 ms animation has ended.
        auto gone = [this, wd] {
            if (auto dd = wd.lock()) {
                release(*dd);
                if (dd->live()) dd->group->removeSelf();
            }
        };
        // A falling drop still has its bubble, which bursts; one that is not falling, such as a
        // letter on the board, just shrinks.
        if (d->falling) {
            app.animation().hide(d->bg, {.name = "toBig", .time = 100});
            app.animation().hide(d->obj, {.time = 100, .onComplete = gone});
        } else {
            app.animation().hide(d->obj, {.name = "toSmall", .time = 100, .onComplete = gone});
        }
        d->falling = false;
    }
    startSpawner(kSpawnMs, true, [this] { spawn(); });
}

void AlphabetBoard::spawn() {
    Global& g = global();
    // Each letter comes once, in random order, before any comes again.
    if (pool_.empty()) pool_ = g.letter;
    auto d = makeDrop(takeOne(g.random, pool_));
    d->bg->alpha = 0.5;
    const lk::Bounds b = d->group->contentBounds();
    // A left edge drawn from 300 to 700, as wide a spread as the room beside
    // the board gives.
    const double share = (g.random.range(300, 700) - 300) / 400.0;
    // The draw is turned into a share of the free width: 500 gives 0.5, the middle of it. The
    // lower limit of 0 keeps a drop wider than the room at its left border.
    d->group->x = kDropsFrom + share * std::max(0.0, kDropsTo - b.width() - kDropsFrom) +
                  b.width() / 2;
    d->group->y = -b.height() / 2;
    group().insert(d->group);
    listen(d);
    fall(d);
    // Called after listen(), because only listening drops are offered to the remote.
    registerLive();
}

bool AlphabetBoard::touch(const std::shared_ptr<Drop>& d) {
    // A refused touch is still answered with true, so it goes no further.
    if (!d->listening || global().isTouch || decided()) return true;
    app.audio().stop(3);
    if (!acceptTouch()) return true;
    Animation& anim = app.animation();
    sparkleAt(d->group, {.img = "eff1", .len = 30, .sl = 8}, nullptr, 10);
    stopTouches(*d->group);
    d->listening = false;
    anim.doTouchSquash(d->group);
    // The fall has to stop here, or its end would remove the drop while the letter is being said
    // or flying.
    d->tween.cancel();
    d->falling = false;
    const double popLen = playSound(global().audio.get("bbn"));
    anim.hide(d->bg, {.name = "toBig", .time = 100});
    // A letter counts once, also when a second drop of it is tapped while
    // the first is still on its way to the board.
    const bool fresh = slots_.at(d->name).group->alpha > 0 && placed_.insert(d->name).second;
    if (fresh) ++count_;
    // Only a letter that is new to the board can finish the lesson; a second drop of a placed
    // letter still flies there but does not count.
    const bool finishes = fresh && count_ >= int(slots_.size());
    if (finishes) {
        finalAnswer();
    } else {
        rightAnswer();
    }
    registerLive();
    std::weak_ptr<Drop> wd = d;
    // The voice starts after a twentieth of the pop, so the two nearly run together: a pop of 400
    // ms gives a wait of 20.
    after(popLen / 20, [this, wd, finishes] {
        auto dd = wd.lock();
        if (!dd) return;
        playSound(dd->sound, 3, [this, wd, finishes] {
            auto d2 = wd.lock();
            if (!d2 || !d2->live()) {
                // The drop may have been cleared away during the voice. The input hold is lifted
                // all the same, since touch() refuses drops while it is set.
                if (!finishes) global().isTouch = false;
                return;
            }
            // Onto the silhouette of its letter.
            const auto from = GFunc::getGlobalXY(d2->group);
            const auto to = GFunc::getGlobalXY(slots_.at(d2->name).let);
            // Lifted before the flight, so the next drop can be touched while this one is under
            // way. After the last letter the hold stays.
            if (!finishes) global().isTouch = false;
            if (!from || !to) {
                land(d2, finishes);
                return;
            }
            d2->tween = tween(*d2->group,
                              {{lk::Prop::X, d2->group->x + to->x - from->x},
                               {lk::Prop::Y, d2->group->y + to->y - from->y},
                               {lk::Prop::XScale, d2->group->xScale * 0.6},
                               {lk::Prop::YScale, d2->group->yScale * 0.6}},
                              {.time = 300, .onComplete = [this, wd, finishes] {
                                   if (auto d3 = wd.lock()) land(d3, finishes);
                               }});
        });
    });
    return true;
}

// Ends a drop's flight: its sound is given back, the silhouette gives way to the letter, and the
// last letter starts the ending.
void AlphabetBoard::land(const std::shared_ptr<Drop>& d, bool finishes) {
    release(*d);
    Slot& s = slots_.at(d->name);
    if (s.group->alpha > 0) s.group->alpha = 0;
    // The letter now sits on the board: it moves with it.
    if (d->live() && d->group->parent() != board_.get()) {
        board_->insert(d->group);
        d->group->x = s.group->x + s.let->x;
        d->group->y = s.group->y + s.let->y;
        // Dividing by the board's scale keeps the size seen on the stage: on a board at 0.5, a
        // letter at 0.2 becomes 0.4, which shows as 0.2 again.
        d->group->xScale /= board_->xScale;
        d->group->yScale /= board_->yScale;
    }
    if (finishes) {
        stopSpawner();
        clearDrops();
        // Leaves time for the 100 ms shrinking of the drops before the board moves.
        after(500, [this] { toTheMiddle(); });
    }
}

void AlphabetBoard::clearDrops() {
    ending_ = true;
    // This takes the letters already on the board too; the roll call shows the slots' own letters
    // in their place.
    for (auto& d : bb_) {
        if (!d->live()) continue;
        stopTouches(*d->group);
        d->listening = false;
        d->tween.cancel();
        d->falling = false;
        app.animation().hide(d->group, {.name = "toSmall", .time = 100});
    }
}

void AlphabetBoard::toTheMiddle() {
    tween(*board_, {{lk::Prop::X, 410}, {lk::Prop::Y, 190}},
          {.time = 300, .onComplete = [this] {
               for (auto& [l, s] : slots_) {
                   // The silhouettes become the coloured letters while their slots are hidden, so
                   // the change is not seen. The scale is reset as well, because autoSolve()
                   // shrinks the slots.
                   s.let->tint = {1, 1, 1, 1};
                   s.let->alpha = 1;
                   s.group->alpha = 0;
                   s.group->xScale = s.group->yScale = 1;
               }
               after(100, [this] { rollCall(0); });
           }});
}

// Shows and says one letter, then calls itself for the next 100 ms after the voice ends. The last
// letter leads to the win instead.
void AlphabetBoard::rollCall(std::size_t i) {
    const auto& letters = global().letter;
    if (i >= letters.size()) return;
    Slot& s = slots_.at(letters[i]);
    sparkleAt(s.group, {.img = "eff1", .len = 30, .sl = 4});
    app.animation().show(s.group, {.name = "toBig", .time = 100});
    const double len = playSound(s.sound);
    if (i + 1 < letters.size()) {
        after(len + 100, [this, i] { rollCall(i + 1); });
    } else {
        win(len + 400);
    }
}

void AlphabetBoard::autoSolve() {
    app.audio().stop(3);
    stopSpawner();
    clearDrops();
    // Slots still dark are shrunk away with the rest, so the roll call begins from an empty board,
    // as after the last letter.
    for (auto& [l, s] : slots_) app.animation().hide(s.group, {.name = "toSmall", .time = 100});
    after(500, [this] { toTheMiddle(); });
}

void AlphabetBoard::cleanUp() {
    // Stopped first, so that no drop with a newly loaded sound appears after the loop has released
    // the others.
    stopSpawner();
    for (auto& d : bb_) {
        d->tween.cancel();
        release(*d);
    }
}

void AlphabetBoard::registerLive() {
    // Nothing is offered before the first start, after the decision or while the lesson is off the
    // screen.
    if (!onScreen() || decided() || !firstStarted_) return;
    std::vector<lk::DisplayPtr> items;
    for (auto& d : bb_)
        if (d->live() && d->listening) items.push_back(d->group);
    // The list is built afresh on each call, so drops that were touched, landed or fell out drop
    // from it by no longer listening.
    offerLive(std::move(items));
}

}  // namespace lumeko::lessons::letters
