/*
 * Runs a drag game with one box and three kinds of pieces: two bars, a tall and a short picture,
 * or eight copies in two sizes. buildContent draws what is asked and marks the matching pieces
 * isOk; start resets and reveals them, and touch follows one finger per piece until release judges
 * it. In the two-piece kinds one right piece ends the game, while the size sort counts pieces
 * until toMove is reached. Flights into the box go through flyIn, for the child's answers and for
 * autoSolve alike. Delayed steps check decided() where autoSolve may have taken over meanwhile.
 */
#include "lessons/positions_size/box_drag.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/draws.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::positions_size {

using Kind = BoxDragParams::Kind;

// With eight copies of which three are small, "smaller" asks for 3 moves and "bigger" for 8 - 3 =
// 5.
int BoxDrag::toMove() const {
    if (single()) return 1;
    return asked_ == "smaller" ? smallCount_ : int(pieces_.size()) - smallCount_;
}

lk::GroupPtr BoxDrag::buildScenery() {
    auto g = lk::Group::create();
    if (params().kind == Kind::TallShort) return g;
    const bool sort = params().kind == Kind::SizeSort;
    auto board = app.func().whiteBoard(0, 0, false, sort ? 0.95 : 0.8);
    const lk::Bounds b = board->contentBounds();
    // Cancels the board's own left offset, so that its left edge lands at x 0.
    board->x = -b.xMin;
    board->y = (sort && !onTablet() ? 0.55 : 0.65) * b.height();
    g->insert(board);
    return g;
}

lk::GroupPtr BoxDrag::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    Func& f = app.func();
    pieces_.clear();
    slots_.clear();
    count_ = 0;
    solvedItself_ = false;
    // One draw settles the asked word, the isOk marks and the question text together; the three
    // must stay in step within each case.
    const int ran = rnd.range(1, 2);
    switch (params().kind) {
        case Kind::Bars: {
            const int k = rnd.range(1, 4);
            double ys[2] = {150, 240};
            // The rows are swapped at random, so the height of a bar gives no hint; index 0 stays
            // the shorter one.
            if (rnd.range(1, 2) == 2) std::swap(ys[0], ys[1]);
            const char* names[2] = {"shorter", "longer"};
            const std::string files[2] = {"play/short" + std::to_string(k) + ".png",
                                          "play/long" + std::to_string(k) + ".png"};
            for (int i = 0; i < 2; ++i) {
                Piece piece;
                piece.item.pic = f.picture(files[i]);
                piece.item.pic->xScale = piece.item.pic->yScale = 0.6;
                f.ScalseObj(*piece.item.pic);
                // Lines both bars up at x 100, so that their lengths differ only at the right end:
                // a bar 300 wide gets x 250.
                piece.item.pic->x = 100 + piece.item.pic->contentBounds().width() / 2;
                piece.item.pic->y = ys[i] - (onTablet() ? 35 : 0);
                piece.item.node = piece.item.pic;
                piece.item.name = names[i];
                piece.item.isOk = i + 1 == ran;
                view->insert(piece.item.pic);
                pieces_.push_back(std::move(piece));
            }
            asked_ = ran == 1 ? "shorter" : "longer";
            // The question is worded for "longer", so only the other draw needs the replacement.
            if (ran == 1) editQuestion().replaceWord("longer", "shorter", true);
            box_ = box(1);
            break;
        }
        case Kind::TallShort: {
            pair_ = pair(PairKind::TallShort, *view);
            for (Item* it : {&pair_.first, &pair_.second}) {
                Piece piece;
                // The copy refers to the same picture as pair_, so revealPair can work on pair_
                // while the drag works on pieces_. The isOk mark below is set on the copy in
                // pieces_ alone.
                piece.item = *it;
                pieces_.push_back(std::move(piece));
            }
            pieces_[std::size_t(ran - 1)].item.isOk = true;
            const lk::Bounds vb = view->contentBounds();
            // Into the left part of the stage, but not behind the mascot.
            const double picLeft = std::min(pair_.first.pic->contentBounds().xMin,
                                            pair_.second.pic->contentBounds().xMin);
            // Puts the leftmost picture at x 150, but never shifts left by more than half the
            // width: with width 600 and picLeft 200 the choice is between -300 and -50, and -50
            // wins.
            view->x = std::max(-vb.width() / 2, 150 - picLeft);
            view->y = -120;
            keepBelowQuestion(*view);
            asked_ = ran == 1 ? "taller" : "shorter";
            if (ran == 2) editQuestion().replaceWord("taller", "shorter", true);
            box_ = box(0.9);
            break;
        }
        case Kind::SizeSort: {
            asked_ = ran == 1 ? "smaller" : "bigger";
            // The empty test guards front(), which must not be called on an empty list; the
            // animals then stand in.
            const std::vector<std::string> words =
                rnd.range(1, 2) == 1 ? g.animal1
                                     : (g.ghephinh.empty() ? g.animal1 : g.ghephinh.front());
            const std::string word = common::pick(rnd, words);
            // From 2 to 6 small copies out of eight leaves at least two of either size, so there
            // is always more than one piece to move.
            smallCount_ = rnd.range(2, 6);
            double x = 0, y = 0, rowBottom = 0;
            for (int i = 0; i < 8; ++i) {
                Piece piece;
                piece.item.pic = f.picture("vocabulary/" + word + ".png");
                // All copies are laid out at the large scale, whatever size they get in start, so
                // each slot has room for a big one.
                piece.item.pic->xScale = piece.item.pic->yScale = 0.7;
                f.ScalseObj(*piece.item.pic);
                const lk::Bounds b = piece.item.pic->contentBounds();
                // The fifth copy opens the second row, 30 below the lowest bottom edge of the
                // first.
                if (i == 4) {
                    x = 0;
                    y = rowBottom + 30;
                }
                piece.item.pic->x = x + b.width() / 2;
                piece.item.pic->y = y + b.height() / 2;
                x += b.width() + 40;
                rowBottom = std::max(rowBottom, y + b.height());
                piece.item.pic->alpha = 0;
                piece.item.node = piece.item.pic;
                // The two tests must agree: with smallCount_ 3 and "bigger" asked, copies 0 to 2
                // give true against false and are wrong, while 3 to 7 give false against false and
                // are right.
                piece.item.isOk = (i < smallCount_) == (asked_ == "smaller");
                slots_.push_back({piece.item.pic->x, piece.item.pic->y});
                view->insert(piece.item.pic);
                pieces_.push_back(std::move(piece));
            }
            const lk::Bounds vb = view->contentBounds();
            view->x = 0.1 * vb.width();
            view->y = (onTablet() ? 0.45 : 0.3) * vb.height();
            // At full size the right column reached over the board's frame and
            // the box: the copies stand a little smaller, inside the board.
            view->xScale = view->yScale = 0.82;
            if (ran == 1) editQuestion().replaceWord("bigger", "smaller", true);
            box_ = box(0.9);
            break;
        }
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (!pieces_[i].item.name.empty())
            loadShared(pieces_[i].item.name, "compare/" + pieces_[i].item.name);
        // The listener keeps the index and looks the piece up in pieces_ at each touch, so the
        // order of pieces_ must not change after this.
        listen(*pieces_[i].item.node, [this, i](const lk::TouchEvent& e) { touch(i, e); });
    }
    return view;
}

double BoxDrag::showQuestion() {
    // The box is made in buildContent, so the content has to be built before the question is
    // shown.
    layBox(box_, params().kind == Kind::SizeSort ? 0.4 : 0.5);
    return PositionsLesson::showQuestion();
}

void BoxDrag::start() {
    Animation& ani = app.animation();
    Random& rnd = global().random;
    count_ = 0;
    // Clears what an earlier run may have left behind: trails, running tweens, a finger still held
    // and the dimming. The tweens must go before the pieces are placed, or they would keep pulling
    // them elsewhere.
    for (auto& piece : pieces_) {
        piece.sparkles.cancel();
        cancelTweensOf(*piece.item.node);
        if (piece.held) holdTouch(nullptr, piece.touchId);
        piece.held = false;
        piece.isClick = false;
        piece.item.pic->tint = kNoTint;
    }
    // The entrances below take 200 or 300 ms, so 350 lets them finish before touches count; the
    // tall and short pair reports its own time instead.
    double open = 350;
    const char* look = "lineChoice";
    switch (params().kind) {
        case Kind::Bars:
            for (auto& piece : pieces_) {
                piece.item.pic->alpha = 0;
                ani.show(piece.item.pic,
                         {.name = "leftAlpha", .time = 100.0 * rnd.range(2, 3), .len = 100});
            }
            break;
        case Kind::TallShort: {
            open = revealPair(PairKind::TallShort, pair_);
            look = "cursor";
            break;
        }
        case Kind::SizeSort: {
            std::vector<Point> free = slots_;
            for (std::size_t i = 0; i < pieces_.size(); ++i) {
                auto pic = pieces_[i].item.pic;
                pic->alpha = 0;
                const double s = int(i) < smallCount_ ? 0.4 : 0.7;
                auto& rest = Animation::ani(*pic);
                // The rest scale is the one of the copy's first showing.
                if (!rest.xScaleAni) {
                    pic->xScale = pic->yScale = s;
                    app.func().ScalseObj(*pic);
                }
                // Each slot is removed once dealt, so no two copies share a place and the sizes
                // end up mixed over the board.
                const std::size_t k = std::size_t(rnd.range(0, int(free.size()) - 1));
                Animation::placeHome(*pic, free[k].x, free[k].y);
                free.erase(free.begin() + long(k));
                ani.show(pic, {.name = "toBig", .time = 100.0 * rnd.range(2, 3)});
            }
            break;
        }
    }
    after(open, [this, look] {
        ready();
        std::vector<lk::DisplayPtr> nodes;
        for (auto& piece : pieces_) nodes.push_back(piece.item.node);
        offerToRemote(nodes, {.typeView = look});
    });
}

void BoxDrag::sparkleWhile(Piece& piece) {
    piece.sparkles.cancel();
    piece.sparkles = sparkleTrail(piece.item.node, trailSparkle());
}

void BoxDrag::touch(std::size_t i, const lk::TouchEvent& e) {
    Piece& piece = pieces_[i];
    auto node = piece.item.node;
    switch (e.phase) {
        case lk::TouchPhase::Began:
            // isClick marks a sorted piece that has already been accepted; it can't be picked up
            // and counted a second time.
            if (piece.isClick || !acceptTouch()) return;
            pressed();
            app.animation().doScale(node);
            app.audio().stop(3);
            click();
            // The place at pick-up serves twice in release: to tell a plain tap from a drag, and
            // as the spot a wrong piece returns to.
            piece.orgPos = {node->x, node->y};
            piece.held = true;
            piece.grip.taken = false;
            piece.touchId = e.id;
            holdTouch(node.get(), e.id);
            if (params().kind == Kind::Bars && piece.item.isOk) sparkleWhile(piece);
            if (params().kind == Kind::SizeSort) group().view->toFront(*node);
            return;
        case lk::TouchPhase::Moved: {
            // Only the finger that picked the piece up may move it, and a decided game stops the
            // drag at once.
            if (!piece.held || e.id != piece.touchId || decided()) return;
            if (!dragWithFinger(*node, e, piece.grip)) return;
            if (params().kind != Kind::Bars)
                sparkleAt(node, {.img = "eff2", .yroi = 10, .scale = 0.45});
            return;
        }
        // A cancelled touch is judged just like a lifted finger, so a piece is not left held.
        case lk::TouchPhase::Ended:
        case lk::TouchPhase::Cancelled:
            if (!piece.held || e.id != piece.touchId) return;
            piece.held = false;
            holdTouch(nullptr, e.id);
            release(i);
            return;
    }
}

void BoxDrag::flyIn(std::size_t i, double ms, double across, std::function<void()> then) {
    Piece& piece = pieces_[i];
    auto node = piece.item.node;
    const Point from = centreOf(*node);
    // Moves by the distance between the centres, so a picture whose origin is off its centre still
    // fits: node x 200 with its centre at 210 and the box centre at 600 ends at x 590.
    const Point to = centreOf(*box_.back);
    double dy = to.y - from.y;
    // A taller picture stands up out of the box.
    if (params().kind == Kind::TallShort && piece.item.name == "taller") dy -= 100;
    tween(*node, {{lk::Prop::X, node->x + to.x - from.x + across}, {lk::Prop::Y, node->y + dy}},
          {.time = ms, .onComplete = std::move(then)});
}

void BoxDrag::dimOthers() {
    for (auto& piece : pieces_)
        if (!piece.item.isOk) piece.item.pic->tint = kDim;
}

void BoxDrag::sayAndWin(std::size_t i) {
    app.animation().doScale(pieces_[i].item.node);
    say(pieces_[i].item.name, 0, [this] { win(0, 300); });
}

void BoxDrag::release(std::size_t i) {
    Piece& piece = pieces_[i];
    // The auto-solve took over while the piece was held: it has it now.
    if (decided()) {
        // After an auto-solve the trail belongs to its flight, which cancels it on landing;
        // otherwise nobody else would stop it here.
        if (!solvedItself_) piece.sparkles.cancel();
        return;
    }
    app.audio().stop(12);
    auto node = piece.item.node;
    // Only isOk is tested, not where the piece was let go: a right piece flies to the box from
    // wherever it is.
    if (piece.item.isOk) {
        if (single()) {
            dimOthers();
            finalAnswer();
            after(300, [this, i] {
                playSound(global().audio.get("ting"), 12);
                flyIn(i, 300, 0, [this, i] {
                    pieces_[i].sparkles.cancel();
                    after(500, [this, i] { sayAndWin(i); });
                });
            });
            return;
        }
        // Accepted and counted at release, but the count is compared on landing, so the last piece
        // is seen in the box before the win.
        piece.isClick = true;
        ++count_;
        after(300, [this, i] {
            playSound(global().audio.get("ting"), 12);
            // An offset of -20, 0 or 20 spreads the pieces a little, so they don't all cover one
            // another.
            flyIn(i, 300, 20.0 * global().random.range(-1, 1), [this] {
                // The auto-solve may have started during the flight and brings its own win, so
                // this landing must not add one.
                if (decided()) return;
                if (count_ >= toMove()) {
                    finalAnswer();
                    dimOthers();
                    win(500, 300);
                } else {
                    takeNextTap();
                }
            });
        });
        return;
    }
    const bool moved = node->x != piece.orgPos.x || node->y != piece.orgPos.y;
    // A wrong piece that was only tapped costs nothing; after a short pause the next tap is taken.
    if (!moved) {
        after(300, [this] { takeNextTap(); });
        return;
    }
    control().runincorrect({.onComplete = bind([this, i] {
                                // By the time the try-again is over the game may be decided, and
                                // then the piece must not be pulled back.
                                if (decided()) return;
                                Piece& p = pieces_[i];
                                tween(*p.item.node,
                                      {{lk::Prop::X, p.orgPos.x}, {lk::Prop::Y, p.orgPos.y}},
                                      {.time = 300, .onComplete = [this] { takeNextTap(); }});
                            })});
}

void BoxDrag::autoSolve() {
    // Set before any flight starts, because release and afterPraise use it to tell this ending
    // from the child's own.
    solvedItself_ = true;
    app.audio().stop(3);
    if (single()) {
        click();
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (!pieces_[i].item.isOk) {
                pieces_[i].item.pic->tint = kDim;
                continue;
            }
            after(100, [this, i] {
                Piece& p = pieces_[i];
                app.animation().doScale(p.item.node);
                app.audio().stop(12);
                sparkleWhile(p);
                flyIn(i, 800, 0, [this, i] {
                    pieces_[i].sparkles.cancel();
                    const double len = playSound(global().audio.get("ting"), 12);
                    // Waits for the length of the ting, so that the word is spoken after it and
                    // not over it.
                    after(len, [this, i] { sayAndWin(i); });
                });
            });
        }
        return;
    }
    // Starts are spaced by the sound's length plus 100: a ting of 900 ms gives starts at 100, 1100
    // and 2100, and with t at 3 the win is called at 3100.
    const double step = lk::Audio::getDuration(global().audio.get("ting")) + 100;
    int t = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (!pieces_[i].item.isOk) continue;
        after(100 + step * t++, [this, i] {
            Piece& p = pieces_[i];
            app.audio().stop(3);
            click();
            app.animation().doScale(p.item.node);
            app.audio().stop(12);
            sparkleWhile(p);
            flyIn(i, 800, 10.0 * global().random.range(-2, 2), [this, i] {
                pieces_[i].sparkles.cancel();
                playSound(global().audio.get("ting"), 12);
            });
        });
    }
    after(100 + step * t, [this] { win(0, 300); });
}

void BoxDrag::afterPraise() {
    if (!single() && solvedItself_) app.animation().hide(group().view, {.time = 300});
}

double BoxDrag::leave() {
    // The sorted copies get no exit of their own here, but the same 300 ms is reported for both
    // branches.
    if (!single()) return 300;
    for (auto& piece : pieces_)
        app.animation().hide(piece.item.node, {.name = "leftAlpha", .time = 300, .len = 100});
    return 300;
}

}  // namespace lumeko::lessons::positions_size
