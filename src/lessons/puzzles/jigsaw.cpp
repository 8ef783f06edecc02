/*
 * Runs the puzzles of four or six pieces, in which missing pieces are dragged or pressed into
 * place or the whole picture is assembled. The pieces in obj_ and the slots in arr_ match by
 * index, and that index travels through the touch handlers, the flights and the auto-solve.
 * start() resets the round, draws what is missing and deals the loose pieces; a touch then goes
 * from onPieceTouch() to pressed() and released(), which picks assembled(), rightPiece() or
 * wrongPiece(). When count_ reaches its goal, showWhole() shows the picture, speaks its word and
 * leads to the win. holding_ lets one finger hold one piece at a time.
 */
#include "lessons/puzzles/jigsaw.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::puzzles {

namespace {

// The tint of an empty slot in the assembling lessons.
constexpr lk::Color kDark = {0.1, 0.1, 0.1, 0.5};

}  // namespace

using common::pick;
using common::takeOne;

Jigsaw::Jigsaw(App& a, LessonInfo info, JigsawParams params)
    : LessonOf(a, std::move(info), params) {
    // `this->` is needed: the parameter of the same name hides the method and has already been
    // moved from.
    if (!press()) askWith(this->info().number == 6 ? "learn2" : "learn1", 27);
    // A four-piece lesson draws its picture when its scene is made (for a
    // lesson that follows another, when the page before preloads it), so its
    // slide-in board is of that picture.
    if (!six()) name_ = pick(global().random, fourPiecePictures());
    // The press lessons need the count before start(), because buildContent() words the caption by
    // it. The drag lessons draw theirs at the first start.
    if (press()) missing_ = drawMissingCount();
}

// Fewer than all the pieces are drawn, so part of the picture stays to guide the child.
int Jigsaw::drawMissingCount() {
    return six() ? global().random.range(2, 4) : global().random.range(1, 3);
}

// The tint of a slot whose piece is missing; the other slots keep their full colour.
lk::Color Jigsaw::dimTint() const {
    return six() ? lk::Color{0, 0, 0, 0.5} : lk::Color{0.1, 0.1, 0.1, 0.2};
}

lk::GroupPtr Jigsaw::buildScenery() {
    Func& f = app.func();
    // The six-piece board needs no picture name, which is why that name can wait until
    // buildContent().
    if (six()) return buildSixPieceBoard(f, assemble(), assemble() && onTablet());
    auto board = buildFourPieceBoard(f, name_);
    if (assemble()) {
        // Tinted already here so that the board is dark while it slides in.
        for (auto& s : board->arr) tintSlot(*s, kDark);
    }
    return board;
}

lk::GroupPtr Jigsaw::buildContent() {
    Func& f = app.func();
    Global& g = global();
    lk::GroupPtr view;
    if (six()) {
        name_ = pick(g.random, sixPiecePictures());
        // Relies on group().bg being the board that buildScenery() made, since the result of the
        // cast is used straight away.
        auto board = std::dynamic_pointer_cast<SixPieceBoard>(group().bg);
        SixPieceContent c = buildSixPieceContent(f, name_, *board);
        view = c.view;
        arr_ = c.arr;
        obj_ = c.obj;
        room_ = c.room;
        gobj_ = c.gobj;
        img_ = c.img;
        group().slots.gobj = gobj_;
        group().slots.groupImg = img_;
    } else {
        board4_ = std::dynamic_pointer_cast<FourPieceBoard>(group().bg);
        FourPieceTray t = buildFourPieceTray(f, name_, *board4_);
        view = t.view;
        // With four pieces the slots and the whole picture belong to the board; with six they come
        // with the content.
        arr_ = board4_->arr;
        obj_ = t.obj;
        room_ = t.room;
        img_ = board4_->img;
    }
    if (assemble()) {
        // The six-piece slots exist only from here on, so this is their first tint.
        for (auto& s : arr_) tintSlot(*s, kDark);
    }
    word_ = loadSound(wordSound(name_));
    // The handlers keep the index and look the piece up at each touch, so obj_ must keep its order
    // and size from here on.
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        onTouch(
            *obj_[i].pic, [this, i](const lk::TouchEvent& e) { return onPieceTouch(i, e); });
    }
    // The caption says "pieces" when more than one is missing.
    if (press() && missing_ > 1) editQuestion().replaceWord("piece", "pieces", false);
    return view;
}

// The picture and then the group over it are put into the lesson's group before the base class
// shows the question.
double Jigsaw::showQuestion() {
    if (six()) {
        group().insert(img_);
        group().insert(gobj_);
    }
    return Lesson::showQuestion();
}

// ---- the start --------------------------------------------------------------------------

void Jigsaw::start() {
    // Tells the first start from a replay, which has to undo the last round and waits a different
    // time.
    const bool first = firstStart_;
    firstStart_ = false;
    lockInput();
    count_ = 0;
    // A timer left from the last round could otherwise draw missing pieces or open input in the
    // middle of this one.
    cancelOwnTimers();
    // A flight that was cut short does not reach the callback that ends its sparkle trail, so the
    // trails are stopped here.
    for (auto& t : trails_) t.cancel();
    trails_.clear();
    // -1 means that no finger holds a piece.
    holding_ = -1;
    // The pool holds piece numbers from 1, not indexes; drawMissing() takes 1 off.
    pool_.clear();
    for (int k = 1; k <= params().pieces; ++k) pool_.push_back(k);
    // A replay keeps the count of the first start; only the choice of the pieces is drawn anew.
    if (drag() && first) missing_ = drawMissingCount();

    if (!first) {
        // Every piece back in the tray (the deal gives it its place again),
        // every slot as built.
        for (std::size_t i = 0; i < obj_.size(); ++i) {
            PuzzlePiece& p = obj_[i];
            p.isClick = p.missing = p.placed = p.moved = false;
            p.pic->alpha = 0;
            // A picked-up piece has grown to its slot's size, so the tray's scale has to be put
            // back.
            p.pic->xScale = p.trayXScale;
            p.pic->yScale = p.trayYScale;
            arr_[i]->alpha = 0;
            tintSlot(*arr_[i], assemble() ? kDark : kFullColour);
        }
    }

    // Assembling has no missing pieces to draw: all of them are dealt.
    if (assemble()) {
        dealAssembly(first);
        return;
    }
    // The missing-piece lessons show the whole picture during the question.
    if (!six()) {
        showBoard();
    }
    // The first start waits for the lesson's own opening to pass, a replay only 500 ms.
    ownTimer(first ? group().timeAction : 500, [this] { drawMissing(); });
}

void Jigsaw::showBoard() {
    // The slots grow only once the board has come in, since they lie on it.
    auto slotsIn = bind([this] {
        for (auto& s : arr_) app.animation().show(s, {.name = "toBig"});
    });
    app.animation().show(board4_->bangtreo, {.name = "topAlpha", .onComplete = slotsIn});
}

void Jigsaw::dealAssembly(bool first) {
    Animation& anim = app.animation();
    // Every piece both draws a place and is shown, so one list serves as both arguments of
    // layLoose().
    std::vector<std::size_t> all(obj_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    if (!six()) {
        showBoard();
        layLoose(all, all);
        for (auto& p : obj_) anim.show(p.pic, {.name = "toBig"});
        after(100, [this] {
            ready();
            registerFocus({0, 1, 2, 3});
        });
        return;
    }
    ownTimer(first ? group().timeAction : 500, [this, all] {
        Animation& an = app.animation();
        // dx_ is the way from the picture's present x to 400. A picture at 250 gives 150, and
        // showWhole() later slides it by that much.
        an.hide(img_, {.name = "alpha", .onComplete = bind([this] { dx_ = 400 - img_->x; })});
        for (auto& s : arr_) an.show(s, {.name = "toBig"});
        layLoose(all, all);
        for (auto& p : obj_) an.show(p.pic, {.name = "toBig", .time = 1000});
        // Input opens 500 ms after the pieces, which take 1000 ms to grow, are all there.
        ownTimer(1500, [this] {
            ready();
            registerFocus({0, 1, 2, 3, 4, 5});
        });
    });
}

void Jigsaw::drawMissing() {
    Animation& anim = app.animation();
    Random& rnd = global().random;
    for (int m = 0; m < missing_ && !pool_.empty(); ++m) {
        // The number is taken out of the pool, so no piece is drawn twice. Number 3 means obj_[2]
        // and its slot arr_[2].
        const int k = takeOne(rnd, pool_);
        obj_[std::size_t(k - 1)].missing = true;
        tintSlot(*arr_[std::size_t(k - 1)], dimTint());
    }
    // The pieces that draw a place, and those of them that show.
    std::vector<std::size_t> drawn, shown;
    if (!six()) {
        for (std::size_t i = 0; i < obj_.size(); ++i) drawn.push_back(i);
        shown = drawn;
    } else if (press()) {
        for (std::size_t i = 0; i < obj_.size(); ++i)
            if (obj_[i].missing) drawn.push_back(i);
        // One extra piece with four missing, else enough to make four
        // pieces in the tray: the lowest-numbered pieces not missing.
        int extras = missing_ == 4 ? 1 : 4 - missing_;
        // With numbers 1 and 4 missing, two extras are due and the loop takes numbers 2 and 3,
        // which makes four loose pieces. With four missing one extra is added, which makes five.
        for (std::size_t i = 0; i < obj_.size() && extras > 0; ++i) {
            if (!obj_[i].missing) {
                drawn.push_back(i);
                --extras;
            }
        }
        shown = drawn;
        // The missing pieces were put in first; sorted by number, the order of the remote's focus
        // does not give them away.
        std::sort(shown.begin(), shown.end());
    } else {
        // All six draw a place here though only the missing ones show.
        for (std::size_t i = 0; i < obj_.size(); ++i) {
            drawn.push_back(i);
            if (obj_[i].missing) shown.push_back(i);
        }
    }
    if (six()) {
        anim.hide(img_, {.name = "alpha", .onComplete = bind([this] { dx_ = 400 - img_->x; })});
        for (auto& s : arr_) anim.show(s, {.name = "toBig"});
    }
    layLoose(drawn, shown);
    for (std::size_t i : shown) {
        if (six())
            anim.show(obj_[i].pic, {.name = "toBig", .time = 1000});
        else
            anim.show(obj_[i].pic, {.name = "toBig"});
    }
    // Opens input when the pieces are in; the six-piece ones need 1000 of the 1500 ms to grow.
    ownTimer(six() ? 1500 : 300, [this, shown] {
        ready();
        registerFocus(shown);
    });
}

// Every piece in `shown` must be in `drawn` too, or its place would stay 0. If pieces 0 and 2 are
// shown and drew places 4 and 1, piece 2 is laid first and piece 0 second: the places give an
// order, not a position with gaps.
void Jigsaw::layLoose(const std::vector<std::size_t>& drawn,
                      const std::vector<std::size_t>& shown) {
    Random& rnd = global().random;
    // Each piece drawn takes one of the places left, as many as pieces; the
    // pieces shown lie over the grid in the order of the places they drew.
    std::vector<std::size_t> left(obj_.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<std::size_t> place(obj_.size(), 0);
    for (std::size_t i : drawn) place[i] = takeOne(rnd, left);
    std::vector<std::size_t> byPlace = shown;
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    std::vector<PuzzlePiece*> pieces;
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < byPlace.size(); ++k) {
        pieces.push_back(&obj_[byPlace[k]]);
        // The pieces are sorted already, so the order passed on is simply 0, 1, 2 and so on.
        order.push_back(k);
    }
    dealLoose(pieces, order, room_);
}

void Jigsaw::registerFocus(const std::vector<std::size_t>& which) {
    // Focus matters on a TV alone; elsewhere nothing is registered.
    if (!app.isTV()) return;
    std::vector<lk::DisplayRef> refs;
    for (std::size_t i : which) refs.push_back(obj_[i].pic);
    offerToRemote(refs);
}

// ---- touches ----------------------------------------------------------------------------

bool Jigsaw::onPieceTouch(std::size_t i, const lk::TouchEvent& e) {
    PuzzlePiece& p = obj_[i];
    switch (e.phase) {
        case lk::TouchPhase::Began: {
            // A second finger cannot take a piece while one is held, and a placed piece no longer
            // reacts.
            if (holding_ >= 0 || p.placed) return true;
            if (drag() && six() && !p.missing) return true;  // only the missing pieces react
            // Asked last, so that a press which is ignored anyway does not get this far.
            if (!acceptTouch()) return true;
            pressed(i, e.id);
            return true;
        }
        case lk::TouchPhase::Moved: {
            // Moves of other fingers are dropped, and in the press lessons a piece does not follow
            // the finger.
            if (holding_ != e.id || press()) return true;
            // The offset is taken at the first move and kept for later drags.
            if (!dragWithFinger(*p.pic, e, p.grip)) return true;
            // wrongPiece() uses this to tell a real drag from a mere tap.
            p.moved = true;
            sparkleAt(p.pic, trailSparkle());
            return true;
        }
        case lk::TouchPhase::Ended:
        case lk::TouchPhase::Cancelled:
            if (holding_ != e.id) return true;
            // The hold is given up before the test below, so the finger is released even when the
            // lesson is already decided.
            holdTouch(nullptr, e.id);
            holding_ = -1;
            // The auto-solve took over while the piece was held: it stays.
            if (decided()) return true;
            released(i);
            return true;
    }
    return true;
}

void Jigsaw::pressed(std::size_t i, int touchId) {
    PuzzlePiece& p = obj_[i];
    control().hideMenu(true);
    click();
    sparkleAt(p.pic, {.img = "star1", .len = 50, .sl = 8, .scale = 0.5});
    // Place and scale are noted before the piece grows, because wrongPiece() sends it back to
    // exactly these.
    p.pressedAt = {p.pic->x, p.pic->y};
    p.pressedXScale = p.pic->xScale;
    p.pressedYScale = p.pic->yScale;
    p.moved = false;
    holding_ = touchId;
    holdTouch(p.pic.get(), touchId);
    if (six()) {
        // The held piece must not pass behind the other loose ones.
        if (lk::Group* parent = p.pic->parent()) parent->toFront(*p.pic);
    }
    // A loose piece grows to its slot's size as it is picked up; a six-piece
    // piece that is dragged pulses once it has that size (a pressed one
    // grows on its way home, and an extra stays as it lies).
    if (!six() || !press()) {
        std::function<void()> grown;
        // The picture is held by a reference that has to be locked, so a picture that is gone by
        // the end of the growth is skipped.
        if (six()) grown = [this, pic = lk::DisplayRef(p.pic)] {
            if (auto o = pic.lock()) app.animation().doScale(o);
        };
        tween(*p.pic, {{lk::Prop::XScale, p.slotXScale}, {lk::Prop::YScale, p.slotYScale}},
              {.time = 100, .onComplete = bind(std::move(grown))});
    }
    if (assemble()) {
        // Counted when picked up, not when it lands. isClick also keeps the auto-solve from flying
        // a piece that the child has already taken.
        ++count_;
        p.isClick = true;
    } else if (drag() && six()) {
        // Counted at the press: only missing pieces can be pressed here.
        ++count_;
        // Clearing this at the press keeps the piece from being pressed again and takes it off the
        // auto-solve's list; released() must therefore not rely on it in this mode.
        p.missing = false;
        p.isClick = true;
    }
}

// Where the piece was let go is not looked at: a right piece flies to its slot from anywhere.
void Jigsaw::released(std::size_t i) {
    PuzzlePiece& p = obj_[i];
    if (assemble()) {
        flyHome(i, 300, true, false, [this, i] { assembled(i); });
        return;
    }
    // This has to come before the test of p.missing, which pressed() has already cleared here; the
    // piece would otherwise be treated as wrong.
    if (drag() && six()) {
        rightPiece(i);
        return;
    }
    if (p.missing) {
        rightPiece(i);
        return;
    }
    wrongPiece(i);
}

// The loose piece fades out and its slot then appears in full colour in its place. Input opens
// again only after that, unless this was the last piece.
void Jigsaw::assembled(std::size_t i) {
    chime();
    app.animation().hide(
        obj_[i].pic,
        {.name = "alpha", .onComplete = bind([this, i] {
                              tintSlot(*arr_[i], kFullColour);
                              arr_[i]->alpha = 1;
                              if (count_ == params().pieces) {
                                  // If the answer has been settled in the meantime, the ending is
                                  // left to whoever settled it.
                                  if (!finalAnswer()) return;
                                  ownTimer(500, [this] {
                                      showWhole([this] { after(200, [this] { win(0, 300); }); });
                                  });
                                  return;
                              }
                              takeNextTap();
                          })});
}

void Jigsaw::rightPiece(std::size_t i) {
    PuzzlePiece& p = obj_[i];
    // The six-piece drag was counted in pressed(), and counting it again would end the round too
    // early.
    if (!(drag() && six())) ++count_;
    p.placed = true;
    p.missing = false;
    // With three missing, the third right piece makes count_ 3 and is the last.
    const bool last = count_ >= missing_;
    if (!last) {
        // Input opens before the flight ends, so the next piece can be picked up while this one is
        // still on its way.
        reopenForNextTap();
    } else if (!(drag() && six())) {
        // The answer is settled before the flight, so nothing else can be pressed during it. The
        // six-piece drag settles it on arrival instead, in the callback below.
        finalAnswer();
    }
    chime();
    flyHome(i, 500, true, true, [this, i, last] {
        const auto rest = [this, last] {
            if (last) {
                if (drag() && six() && !finalAnswer()) return;
                ownTimer(500, [this] {
                    showWhole([this] { after(six() ? 200 : 300, [this] { win(0, 300); }); });
                });
                return;
            }
            global().isTouch = false;
        };
        // A four-piece picture stays lying on its slot; a six-piece one fades and the slot shows
        // in full colour instead.
        if (!six()) {
            rest();
            return;
        }
        tintSlot(*arr_[i], kFullColour);
        app.animation().hide(obj_[i].pic, {.name = "alpha", .onComplete = bind(rest)});
    });
}

// What happens depends on the mode: an extra of the six stays put, a pressed piece of the four
// goes back after the voice, a dragged one goes back during it, and one that was only tapped
// shrinks without a voice.
void Jigsaw::wrongPiece(std::size_t i) {
    PuzzlePiece& p = obj_[i];
    Control& c = control();
    if (press() && six()) {
        // An extra stays where it is and can be pressed again.
        reopenForNextTap();
        c.runincorrect({.onComplete = bind([this] {
                            if (!decided()) global().isTouch = false;
                        })});
        return;
    }
    // Returns the piece to the place and scale noted in pressed(), then runs `then`.
    const auto backHome = [this, i](double ms, std::function<void()> then) {
        PuzzlePiece& q = obj_[i];
        tween(*q.pic,
              {{lk::Prop::X, q.pressedAt.x},
               {lk::Prop::Y, q.pressedAt.y},
               {lk::Prop::XScale, q.pressedXScale},
               {lk::Prop::YScale, q.pressedYScale}},
              {.time = ms, .onComplete = bind(std::move(then))});
    };
    // Opens input again unless the lesson was decided while the voice or the way back was running.
    const auto free = [this] {
        if (decided()) return;
        takeNextTap();
    };
    if (press()) {
        // One after the other: the voice, 300 ms of way back, then input.
        c.runincorrect({.onComplete = bind([backHome, free] { backHome(300, free); })});
        return;
    }
    if (p.moved) {
        // Way back and voice start together, and the end of the voice opens input.
        backHome(500, [] {});
        c.runincorrect({.onComplete = bind(free)});
        return;
    }
    // A wrong piece tapped without a move only shrinks back, silently.
    tween(*p.pic, {{lk::Prop::XScale, p.pressedXScale}, {lk::Prop::YScale, p.pressedYScale}},
          {.time = 100, .onComplete = bind(free)});
}

// ---- flights, the whole picture, the auto-solve --------------------------------------

void Jigsaw::flyHome(std::size_t i, double ms, bool growToSlot, bool trail,
                     std::function<void()> onArrive) {
    PuzzlePiece& p = obj_[i];
    // Piece and slot can lie in different groups, so their stage positions are compared and only
    // the difference is added to the piece's own x and y. From (300, 400) to (120, 200) that is
    // -180 and -200, so a piece whose own x is 50 goes to -130. If either position cannot be had,
    // the piece stays where it is but onArrive still runs.
    const auto from = GFunc::getGlobalXY(p.pic);
    const auto to = GFunc::getGlobalXY(arr_[i]);
    double dx = 0, dy = 0;
    if (from && to) {
        dx = to->x - from->x;
        dy = to->y - from->y;
    }
    // The distance on the stage, in the piece's own group (never scaled).
    std::vector<lk::PropValue> props = {{lk::Prop::X, p.pic->x + dx}, {lk::Prop::Y, p.pic->y + dy}};
    if (growToSlot) {
        props.push_back({lk::Prop::XScale, p.slotXScale});
        props.push_back({lk::Prop::YScale, p.slotYScale});
    }
    lk::TimerHandle trailTimer;
    if (trail) {
        trailTimer = sparkleTrail(p.pic, trailSparkle());
        // A second handle is kept so that start() can end the trail if the flight never finishes.
        trails_.push_back(trailTimer);
    }
    tween(*p.pic, std::move(props),
          {.time = ms, .onComplete = bind([trailTimer, onArrive = std::move(onArrive)]() mutable {
                           // The sparkles stop before the arrival is handled, which may start a
                           // fade of the same piece.
                           trailTimer.cancel();
                           if (onArrive) onArrive();
                       })});
}

// Swaps slots and loose pieces for the whole picture and runs `then` when the word has been
// spoken.
void Jigsaw::showWhole(std::function<void()> then) {
    Animation& anim = app.animation();
    for (auto& s : arr_) anim.hide(s, {.name = "alpha"});
    // Assembled pieces have been hidden one by one as they landed, so only the other modes have
    // some to fade.
    if (!assemble()) {
        for (auto& p : obj_)
            if (p.pic->alpha > 0) anim.hide(p.pic, {.name = "alpha"});
    }
    auto done = bind(std::move(then));
    if (!six()) {
        // With four pieces the picture is already in its place, so the word starts along with the
        // fade.
        anim.show(img_, {.name = "alpha"});
        playSound(word_, 0, done);
        return;
    }
    // With six the steps follow each other: the fade, 300 ms of sliding by dx_ to x 400, then the
    // pulse together with the word.
    anim.show(img_, {.name = "alpha", .onComplete = bind([this, done] {
                                          tween(*img_, {{lk::Prop::X, img_->x + dx_}},
                                                {.time = 300, .onComplete = bind([this, done] {
                                                                  app.animation().doScale(img_);
                                                                  playSound(word_, 0, done);
                                                              })});
                                      })});
}

void Jigsaw::afterPraise() {
    // board4_ is set only for four pieces, so the six-piece lessons must leave before it is used.
    if (six()) return;
    // The board and the picture rise away before the page turns.
    app.animation().hide(board4_->bangtreo, {.name = "topAlpha", .len = 100});
    app.animation().hide(img_, {.name = "topAlpha", .len = 100});
}

void Jigsaw::autoSolve() {
    Global& g = global();
    // Each piece gets the click's length plus a second. With a click of 200 ms, three pieces start
    // at 10, 1210 and 2410, and the whole picture follows at 3610.
    const double step = lk::Audio::getDuration(g.audio.get("aclick1")) + 1000;
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        const PuzzlePiece& p = obj_[i];
        // When assembling, the pieces not yet picked up are left to do; otherwise those that are
        // missing and not placed.
        if (assemble() ? !p.isClick : (p.missing && !p.placed)) pending.push_back(i);
    }
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const std::size_t i = pending[k];
        after(10 + double(k) * step, [this, i] {
            PuzzlePiece& p = obj_[i];
            if (lk::Group* parent = p.pic->parent(); parent && (six() || !assemble()))
                parent->toFront(*p.pic);
            click();
            const double ms = assemble() && !six() ? 500 : 300;
            flyHome(i, ms, true, false, [this, i] {
                PuzzlePiece& q = obj_[i];
                // Marks the piece as done, so a later touch on it is ignored.
                q.placed = true;
                chime();
                // The four-piece lessons with missing pieces leave the piece lying on its slot
                // until showWhole() fades it.
                if (assemble() || six()) {
                    app.animation().hide(q.pic, {.name = "alpha"});
                    tintSlot(*arr_[i], kFullColour);
                }
            });
        });
    }
    // With nothing left to place this comes after 10 ms, so the lesson still ends with the
    // picture, the word and the win.
    after(10 + double(pending.size()) * step, [this] { showWhole([this] { win(0, 300); }); });
}

}  // namespace lumeko::lessons::puzzles
