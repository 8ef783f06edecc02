/*
 * Pairs coloured shapes with their outlines: three shapes on hanging boards, or two on a rock. A
 * tap on either half of a pair solves it, and the shape then travels to its outline by itself.
 * Both kinds share the Pair record, start, pairMatched and autoSolve, but the boards fly a copy
 * (makeCopy, then fly) while the rock moves the shape itself (glide). The ok flag closes a pair as
 * soon as it is solved, before any animation ends, and count_ tells when the child has solved them
 * all.
 */
#include "lessons/shapes_colors/outline_matching.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/shapes_colors/kit.hpp"

namespace lumeko::lessons::shapes_colors {

using Kind = OutlineMatchingParams::Kind;

namespace {
constexpr double kPulseMs = 200;  // doScale with its defaults
constexpr double kShakeMs = 300;  // doShake with its defaults

double shownHeight(const lk::DisplayObject& o) {
    // Uses the size of the scale without its sign, so a mirrored picture still gives a positive
    // height.
    return o.height() * std::abs(o.yScale);
}
}  // namespace

OutlineMatching::OutlineMatching(App& a, LessonInfo info, OutlineMatchingParams params)
    : LessonOf(a, std::move(info), params) {
    if (params.kind == Kind::HangingBoards)
        askWith("learn7");
    else
        askWith("", 30);
}

lk::GroupPtr OutlineMatching::buildScenery() {
    Func& f = app.func();
    auto s = std::make_shared<Scenery>();
    // The rock scenery carries no pairs; buildContent makes them later. The hanging boards get
    // theirs here, together with the scenery.
    if (params().kind == Kind::Rock) {
        s->board = f.picture("play/da.png");
        f.ScalseObj(*s->board);
        s->insert(s->board);
        s->x = 440;
        s->y = 0.7 * shownHeight(*s->board);
        return s;
    }
    s->board = f.picture("play/bang1.png");
    f.ScalseObj(*s->board);
    s->insert(s->board);
    s->x = 440;
    // With a board 400 high, y is 240 - 88 = 152, or 240 - 160 = 80 on a tablet.
    s->y = 240 - (onTablet() ? 0.4 : 0.22) * shownHeight(*s->board);
    // The boards are drawn with the scenery; the lesson hangs them itself,
    // so the slide-in shows the big board alone.
    buildBoards(*s);
    return s;
}

void OutlineMatching::buildBoards(Scenery& s) {
    Global& g = global();
    Func& f = app.func();
    auto& rnd = g.random;
    std::vector<std::string> shapes = g.shape;
    std::vector<ColorRow> colors = g.color;
    // Shuffling copies and taking the first three entries gives three different shapes in three
    // different colours. Each list must hold at least three.
    std::shuffle(shapes.begin(), shapes.end(), rnd.engine());
    std::shuffle(colors.begin(), colors.end(), rnd.engine());
    s.gbangtreo = lk::Group::create();
    double x = 0;
    for (int k = 0; k < 3; ++k) {
        auto p = std::make_shared<Pair>();
        p->name = shapes[std::size_t(k)];
        p->color = tintOf(colors[std::size_t(k)]);
        p->holder = lk::Group::create();
        auto bground = f.picture("play/bangtreo2.png");
        f.ScalseObj(*bground);
        auto pic = f.picture(shapeFill(p->name));
        pic->tint = p->color;
        const bool rect = p->name == "rectangle";
        pic->xScale = pic->yScale = rect ? 0.4 : 0.45;
        f.ScalseObj(*pic);
        pic->y = (rect ? 0.7 : 0.5) * shownHeight(*pic);
        // The board picture has to go in first: buildContent takes the holder's first child as the
        // tag to hang the shape on.
        p->holder->insert(bground);
        p->holder->insert(pic);
        p->holderPic = pic;
        const double w = bground->width() * std::abs(bground->xScale);
        // Boards stand 100 apart edge to edge. With w = 150 their centres are at 75, 325 and 575.
        p->holder->x = x + w / 2;
        p->holder->y = shownHeight(*s.board) / 2 - 0.3 * shownHeight(*bground);
        x += w + 100;
        p->holder->alpha = 0;
        // The place as built stays on record, because start deals from these points on every run
        // while the holder itself moves.
        p->place = {p->holder->x, p->holder->y};
        s.gbangtreo->insert(p->holder);
        s.pairs.push_back(p);
    }
}

lk::GroupPtr OutlineMatching::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto& rnd = g.random;
    auto view = lk::Group::create();
    count_ = 0;
    firstDone_ = false;
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    outlines_ = lk::Group::create();
    view->insert(outlines_);
    if (params().kind == Kind::HangingBoards) {
        // These are the scenery's own Pair objects, shared and not copied; the loop below adds the
        // sound and outline parts to them.
        pairs_ = scenery_->pairs;
        // The boards hang from behind the big board.
        auto& gb = scenery_->gbangtreo;
        group().insert(gb);
        const lk::Bounds bb = gb->contentBounds();
        // Centres the row on 440. Bounds from 0 to 650 have their middle at 325 and give x = 115.
        gb->x = 440 - (bb.xMin + bb.xMax) / 2 + 0;
        const lk::Bounds big = scenery_->board->contentBounds();
        gb->y = big.yMax - 0.58 * bb.height();
        // The row of boards is wider than the room right of the mascot: the
        // first board would hang against it.
        clearOfMascot(control(), *gb);
        // Each shape on the part of its board the child sees, below the big
        // board it hangs from.
        for (auto& p : pairs_)
            if (p->holder && !p->holder->children().empty())
                Func::hangOnTag(*p->holderPic, *p->holder->children().front(), big.yMax);
        double x = 0;
        for (auto& p : pairs_) {
            p->sound = loadShared(p->name, "shape/" + p->name);
            auto og = lk::Group::create();
            p->outlinePic = f.picture("shape/" + p->name + "3.png");
            p->outlinePic->xScale = p->outlinePic->yScale = 0.75;
            f.ScalseObj(*p->outlinePic);
            // The filled picture lies hidden over the outline at the same scale, and fly reveals
            // it when the copy lands. That lets the copy vanish without a visible jump.
            p->outlineFill = f.picture(shapeFill(p->name));
            p->outlineFill->xScale = p->outlineFill->yScale = 0.75;
            f.ScalseObj(*p->outlineFill);
            p->outlineFill->tint = p->color;
            p->outlineFill->alpha = 0;
            og->insert(p->outlinePic);
            og->insert(p->outlineFill);
            const double w = p->outlinePic->width() * std::abs(p->outlinePic->xScale);
            og->x = x + w / 2;
            x += w + 60;
            og->alpha = 0;
            p->outline = og;
            outlines_->insert(og);
            listen(p, *p->holder, false);
            listen(p, *og, true);
        }
        // The outlines lie on the board's face: where a wide screen narrows
        // the pictures but not the gaps between them, the gaps close up.
        lk::Bounds ob = outlines_->contentBounds();
        const double face = Func::boardFace(*scenery_->board).width() - 16;
        // The excess is shared among the gaps. With a width of 700, a face of 600 and three
        // outlines, less is 50 and they shift by 0, 50 and 100. The size test also keeps the
        // division from having a zero divisor.
        if (ob.width() > face && pairs_.size() > 1) {
            const double less = (ob.width() - face) / double(pairs_.size() - 1);
            for (std::size_t i = 0; i < pairs_.size(); ++i)
                pairs_[i]->outline->x -= less * double(i);
            // The shift has moved the right edge, so the bounds are measured again before
            // centring.
            ob = outlines_->contentBounds();
        }
        view->x = 440 - (ob.xMin + ob.xMax) / 2;
        view->y = 240 - (onTablet() ? 0.9 : 0.55) * ob.height();
        group().slots.gobj = outlines_;
        group().slots.bgGbangtreo = gb;
        return view;
    }
    // The rock: two outlines and, below them, two shapes.
    shapes_ = lk::Group::create();
    view->insert(shapes_);
    pairs_.clear();
    std::vector<std::string> names = g.shape;
    std::shuffle(names.begin(), names.end(), rnd.engine());
    // One coin toss settles both sides: the first shape enters from the left and the second from
    // the right, or the other way round, so they always come from opposite sides.
    const bool leftFirst = rnd.range(0, 1) == 0;
    double x = 0;
    for (int k = 0; k < 2; ++k) {
        auto p = std::make_shared<Pair>();
        p->name = names[std::size_t(k)];
        p->outlinePic = f.picture("shape/" + p->name + "3.png");
        p->outlinePic->xScale = p->outlinePic->yScale = 0.7;
        f.ScalseObj(*p->outlinePic);
        const double w = p->outlinePic->width() * std::abs(p->outlinePic->xScale);
        p->outlinePic->x = x + w / 2;
        x += w + 120;
        // On the rock the outline is the picture itself, not a group around it, and no outlineFill
        // is made. Code that uses the fill must stay on the hanging-boards path.
        p->outline = p->outlinePic;
        outlines_->insert(p->outlinePic);
        // Each channel is a multiple of 10 from 10 to 200, so the colour is neither pure black nor
        // full white.
        const Rgb c =
            rgb255(10.0 * rnd.range(1, 20), 10.0 * rnd.range(1, 20), 10.0 * rnd.range(1, 20));
        auto shape = f.c_shape(p->name, {.color = c, .xScale = 0.69, .yScale = 0.69});
        p->color = shape->color;
        // Read after c_shape, because building the shape is what leaves its sound in the shared
        // table under its name.
        p->sound = g.audio.get(p->name);
        shape->x = p->outlinePic->x;
        shape->y = shownHeight(*shape) + 50;
        // Holder and picture are one object here, so moving the holder moves the shape.
        p->holder = shape;
        p->holderPic = shape;
        p->eff = (k == 0) == leftFirst ? "leftAlpha" : "rightAlpha";
        p->place = {shape->x, shape->y};
        shape->alpha = 0;
        p->outlinePic->alpha = 0;
        shapes_->insert(shape);
        pairs_.push_back(p);
    }
    const lk::Bounds vb = view->contentBounds();
    view->x = 480 - (vb.xMin + vb.xMax) / 2;
    view->y = 264 - (vb.yMin + vb.yMax) / 2;
    group().slots.gobj = shapes_;
    return view;
}

void OutlineMatching::listen(const std::shared_ptr<Pair>& p, lk::DisplayObject& item,
                             bool isOutline) {
    // The pair owns the item and the item holds the listener, so a strong pointer would form a
    // cycle and keep both alive.
    std::weak_ptr<Pair> wp = p;
    listenBegan(item, [this, wp, isOutline](const lk::TouchEvent&) {
        auto pp = wp.lock();
        if (!pp) return;
        if (params().kind == Kind::HangingBoards) {
            tapBoards(pp, isOutline);
        } else {
            tapRock(pp, isOutline);
        }
    });
}

// Copies sit directly in the lesson's group, so they do not go away with a board and have to be
// taken out one by one.
void OutlineMatching::removeCopies() {
    for (auto& p : pairs_) {
        if (p->copy) p->copy->removeSelf();
        p->copy = nullptr;
    }
}

// Makes a pair playable again and hides its outline for the entrance. placeHome is used instead of
// plain x and y so that later animations start from the new place.
void OutlineMatching::placeForEntrance(Pair& p, Point at) {
    p.ok = false;
    Animation::placeHome(*p.holder, at.x, at.y);
    p.outline->alpha = 0;
}

void OutlineMatching::start() {
    Animation& anim = app.animation();
    count_ = 0;
    solvedByChild_ = false;
    std::vector<Point> places;
    for (auto& p : pairs_) places.push_back(p->place);
    // Outlines and shapes were built in the same order. Without this shuffle each shape would
    // stand in line with its own outline and give the answer away.
    std::shuffle(places.begin(), places.end(), global().random.engine());
    if (params().kind == Kind::HangingBoards) {
        // A replay must undo what fly left behind: the copies, the hidden board shapes, the
        // revealed fills and the faded outlines. On the first start none of this exists yet.
        if (firstDone_) {
            removeCopies();
            for (auto& p : pairs_) {
                p->holder->alpha = 0;
                p->holderPic->alpha = 1;
                p->outlineFill->alpha = 0;
                p->outlinePic->alpha = 1;
                Animation::stopLoop(*p->outlineFill);
            }
        }
        firstDone_ = true;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            auto p = pairs_[i];
            placeForEntrance(*p, places[i]);
            anim.show(p->outline,
                      {.time = 300, .onComplete = bind([this, p] {
                                        app.animation().show(
                                            p->holder,
                                            {.name = "topAlpha", .time = 600, .len = 100});
                                    })});
        }
    } else {
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            auto p = pairs_[i];
            p->holder->alpha = 0;
            // Rock listeners are dropped here and attached again only after the shape has come in.
            // This keeps half-entered shapes from being tapped and a replay from attaching a
            // second set.
            stopTouches(*p->holder);
            stopTouches(*p->outline);
            placeForEntrance(*p, places[i]);
            anim.show(
                p->outline,
                {.time = 300,
                 .onComplete = bind([this, p] {
                     app.animation().show(
                         p->holder,
                         {.name = p->eff, .time = 300, .len = 100, .onComplete = bind([this, p] {
                                                                       listen(p, *p->holder, false);
                                                                       listen(p, *p->outline, true);
                                                                   })});
                 })});
        }
    }
    after(660, [this] {
        ready();
        std::vector<lk::GroupPtr> holders;
        for (auto& p : pairs_) holders.push_back(p->holder);
        offerToRemote(holders);
    });
}

// Prepares the picture that flies, still invisible and lying over the shape on the board. It goes
// into the lesson's group, because the original is bound to its board. A copy from an earlier call
// is removed first.
void OutlineMatching::makeCopy(Pair& p) {
    Func& f = app.func();
    if (p.copy) p.copy->removeSelf();
    p.copy = f.picture(shapeFill(p.name));
    p.copy->tint = p.color;
    p.copy->xScale = p.copy->yScale = 0.45;
    f.ScalseObj(*p.copy);
    p.copy->alpha = 0;
    if (auto at = GFunc::getGlobalXY(p.holderPic)) {
        p.copy->x = at->x;
        p.copy->y = at->y;
    }
    group().insert(p.copy);
}

void OutlineMatching::fly(const std::shared_ptr<Pair>& p, double ms) {
    if (!p->copy) return;
    auto from = GFunc::getGlobalXY(p->holderPic);
    auto to = GFunc::getGlobalXY(p->outline);
    // Copy and original swap visibility in the same step, so the shape seems to leave the board.
    p->copy->alpha = 1;
    p->holderPic->alpha = 0;
    if (!from || !to) return;
    // The copy starts from 0.45 and the filled outline uses 0.75. Multiplying by 0.75 / 0.45,
    // about 1.67, makes the copy land at the size of the fill.
    const double k = 0.75 / 0.45;
    tween(*p->copy,
          {{lk::Prop::X, p->copy->x + to->x - from->x},
           {lk::Prop::Y, p->copy->y + to->y - from->y},
           {lk::Prop::XScale, p->copy->xScale * k},
           {lk::Prop::YScale, p->copy->yScale * k}},
          {.time = ms, .easing = lk::Ease::OutQuad, .onComplete = [this, p] {
               // On landing the fill takes over from the copy, and the empty outline fades out
               // beneath it.
               p->outlineFill->alpha = 1;
               if (p->copy) p->copy->alpha = 0;
               app.animation().doScale(p->outlineFill);
               tween(*p->outlinePic, {{lk::Prop::Alpha, 0}}, {.time = 100});
           }});
}

void OutlineMatching::tapBoards(const std::shared_ptr<Pair>& p, bool outlineTapped) {
    // The pair must be open, touches free, the round undecided and the lesson on screen; otherwise
    // the tap has no effect at all.
    if (p->ok || global().isTouch || decided() || !onScreen()) return;
    app.audio().stop(3);
    const double len = playSound(p->sound, 3);
    SparkleOptions o{.img = "star1", .len = 70, .sl = 8};
    if (!outlineTapped) o.color = p->color;
    sparkleAt(outlineTapped ? lk::DisplayPtr(p->outlineFill) : p->holderPic, o);
    // Set before the delayed flight, so a second tap during the pulse or shake cannot count the
    // pair twice.
    p->ok = true;
    makeCopy(*p);
    if (outlineTapped) {
        app.animation().doScale(p->outline);
        // fly measures both places when it runs, so it waits for the pulse to end. A tapped
        // outline takes 200 + 500 = 700 ms in all, a tapped shape 300 + 300 = 600 ms.
        after(kPulseMs, [this, p] { fly(p, 500); });
    } else {
        app.animation().doShake(p->holderPic);
        after(kShakeMs, [this, p] { fly(p, 300); });
    }
    after(500, [this] { playSound(global().audio.get("ting4")); });
    ++count_;
    pairMatched(len);
}

void OutlineMatching::pairMatched(double len) {
    if (count_ >= int(pairs_.size())) {
        // Records that the child finished the set; afterPraise clears the hanging boards away only
        // in that case.
        solvedByChild_ = true;
        finalAnswer();
        win(len);
    } else {
        rightAnswer();
    }
}

void OutlineMatching::glide(const std::shared_ptr<Pair>& p, double ms, bool hideOutline) {
    app.animation().doScale(p->holder);
    after(kPulseMs, [this, p, ms, hideOutline] {
        // The outline's coordinates can be used as they are, because shapes_ and outlines_ lie
        // side by side in the view and neither is shifted within it.
        tween(*p->holder, {{lk::Prop::X, p->outline->x}, {lk::Prop::Y, p->outline->y}},
              {.time = ms, .easing = lk::Ease::OutQuad, .onComplete = [p, hideOutline] {
                   if (hideOutline) p->outline->alpha = 0;
               }});
    });
}

void OutlineMatching::tapRock(const std::shared_ptr<Pair>& p, bool outlineTapped) {
    if (p->ok || global().isTouch || decided() || !onScreen()) return;
    app.audio().stop(5);
    lk::DisplayPtr tapped = outlineTapped ? lk::DisplayPtr(p->outline) : lk::DisplayPtr(p->holder);
    // Raises the tapped picture among its siblings, so a gliding shape passes over the other one.
    if (auto* parent = tapped->parent()) parent->toFront(*tapped);
    click();
    SparkleOptions o{.img = "star1", .len = 70, .sl = 8};
    if (!outlineTapped) o.color = p->color;
    sparkleAt(tapped, o);
    const double len = playSound(p->sound, 5);
    // Both halves go deaf at once; start attaches them again for the next round.
    stopTouches(*p->holder);
    stopTouches(*p->outline);
    ++count_;
    p->ok = true;
    glide(p, 500, true);
    pairMatched(len);
}

void OutlineMatching::autoSolve() {
    const bool boards = params().kind == Kind::HangingBoards;
    double t = 10;
    for (auto& p : pairs_) {
        if (p->ok) continue;
        // Marked now and not when its turn comes, so the child cannot tap a pair that is still
        // waiting in the queue.
        p->ok = true;
        after(t, [this, p, boards] {
            if (boards) {
                makeCopy(*p);
                app.audio().stop(3);
                playSound(p->sound, 3);
                sparkleAt(p->holder, {.img = "eff1", .len = 70, .sl = 8, .color = p->color});
                fly(p, 500);
                after(400, [this] { playSound(global().audio.get("ting4")); });
            } else {
                app.audio().stop(5);
                click();
                sparkleAt(p->holder, {.img = "star1", .len = 70, .sl = 8, .color = p->color});
                playSound(p->sound, 5);
                glide(p, 300, false);
            }
        });
        // The next pair waits for this name, plus 500 ms on the boards. Sounds of 800, 1000 and
        // 900 ms start the boards at 10, 1310 and 2810, and the win comes at 4210.
        t += lk::Audio::getDuration(p->sound) + (boards ? 500 : 0);
    }
    after(t, [this] {
        // Copies were inserted into the group along the way, so the effects layer is raised above
        // them before the win.
        group().toFront(*group().geff);
        win();
    });
}

void OutlineMatching::afterPraise() {
    Animation& anim = app.animation();
    if (params().kind == Kind::Rock) {
        // Each rock shape leaves with the same effect it entered with, so the two part to opposite
        // sides.
        for (auto& p : pairs_) anim.hide(p->holder, {.name = p->eff, .time = 300, .len = 50});
        return;
    }
    // After autoSolve the solved boards stay in view, since solvedByChild_ is set only in
    // pairMatched.
    if (!solvedByChild_) return;
    anim.hide(outlines_, {.name = "topAlpha", .time = 300, .len = 100});
    if (scenery_ && scenery_->gbangtreo)
        anim.hide(scenery_->gbangtreo, {.name = "topAlpha", .time = 300, .len = 100});
}

void OutlineMatching::cleanUp() {
    removeCopies();
    // The shape builder left the rock's names in the shared table.
    if (params().kind == Kind::Rock)
        for (auto& p : pairs_) releaseShared(app, p->name);
}

}  // namespace lumeko::lessons::shapes_colors
