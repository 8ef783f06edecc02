/*
 * Gives the lessons of this group their common tools: touch and sound helpers, builders for
 * stumps, shelves, pairs and boxes, and the animations that bring those objects in and out. Most
 * builders fill a group passed in by the caller and return handles to what they made, and the
 * reveal and leave methods later work on those handles. A pair has to be revealed and dismissed
 * with the same PairKind it was built with. Several methods return a time in milliseconds that the
 * caller can use to wait for the movement.
 */
#include "lessons/positions_size/kit.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/mascot_room.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::positions_size {

void PositionsLesson::pressed() {
    control().hideMenu(true);
}

double PositionsLesson::say(const std::string& key, int channel, std::function<void()> then) {
    return playSound(global().audio.get(key), channel, std::move(then));
}

// Taken from the bounds because x and y are not the middle of every object: the bars from pair(),
// for one, are anchored at their left end.
Point PositionsLesson::centreOf(const lk::DisplayObject& obj) {
    const lk::Bounds b = obj.contentBounds();
    return {b.centerX(), b.centerY()};
}

void PositionsLesson::sparkleAt(const lk::DisplayPtr& obj, SparkleOptions options) {
    if (!obj) return;
    group().insert(app.func().doTouch(centreOf(*obj), std::move(options)));
}

// The listener reports the event as handled whatever fn does, even when fn is empty.
void PositionsLesson::listen(lk::DisplayObject& obj,
                             std::function<void(const lk::TouchEvent&)> fn) {
    onTouch(obj, [fn = std::move(fn)](const lk::TouchEvent& e) {
        if (fn) fn(e);
        return true;
    });
}

void PositionsLesson::blink(const lk::DisplayPtr& obj) {
    app.animation().loopAlpha(obj, {.time = 200});
}

// The loop can be cut off at any point of its fade, so the alpha has to be put back to full by
// hand.
void PositionsLesson::stopBlink(lk::DisplayObject& obj) {
    Animation::ani(obj).anitimer.cancel();
    obj.alpha = 1;
}

// ---- builders -------------------------------------------------------------------------

std::vector<lk::ImagePtr> PositionsLesson::stumps(lk::Group& into, bool visible) {
    Func& f = app.func();
    std::vector<lk::ImagePtr> out;
    for (int i = 1; i <= 3; ++i) {
        auto stump = f.picture("play/goccay.png");
        stump->xScale = stump->yScale = 0.85;
        f.ScalseObj(*stump);
        // The three stumps stand at x = 210, 450 and 690.
        stump->x = 240.0 * i - 30;
        // Uses the height after scaling and correction, so the feet stand on 440 whatever the
        // picture's size. The shift of the whole group below then raises that line to 410.
        stump->y = 440 - stump->contentBounds().height() / 2;
        stump->alpha = visible ? 1 : 0;
        into.insert(stump);
        out.push_back(stump);
    }
    into.y = -30;
    return out;
}

// Finds the stumps again by type, in the order they were inserted. Any other plain image placed
// directly in the scenery would be returned as a stump too, while nested groups are skipped.
std::vector<lk::ImagePtr> PositionsLesson::stumpsOf(const lk::Group& scenery) {
    std::vector<lk::ImagePtr> out;
    for (const auto& c : scenery.children())
        if (auto img = std::dynamic_pointer_cast<lk::Image>(c)) out.push_back(img);
    return out;
}

std::vector<Shelf> PositionsLesson::shelves(lk::Group& into, bool tabletBall) {
    Func& f = app.func();
    // Drawn once, so all three shelves carry the same ball.
    const int k = global().random.range(1, 2);
    const char* names[3] = {"top", "middle", "bottom"};
    std::vector<Shelf> out;
    for (int i = 0; i < 3; ++i) {
        Shelf s;
        s.name = names[i];
        s.group = lk::Group::create();
        s.group->anchorChildren = true;
        s.board = f.picture(i == 0 ? "play/bangtreo1.png" : "play/bangtreo2.png");
        s.ball = f.picture("play/ball" + std::to_string(k) + ".png");
        const double boardBottom = s.board->height() / 2;
        // Both branches measure from the bottom edge of the board. With a board 40 high and a ball
        // of 50, the plain case gives 20 - 4 - 25 = -9, which rests the ball 4 above that edge;
        // the tablet case gives -24 on the top shelf and -12.5 on the others.
        if (tabletBall && onTablet()) {
            s.ball->y = boardBottom - (i == 0 ? 0.88 : 0.65) * s.ball->height();
        } else {
            s.ball->y = boardBottom - 4 - s.ball->height() / 2;
        }
        s.group->insert(s.board);
        s.group->insert(s.ball);
        f.ScalseObj(*s.group);
        out.push_back(std::move(s));
    }
    // The top shelf's centre on the stage's top edge; each lower one a little
    // to the right, its centre a fifth of its height below the one above.
    double x = 420, y = 0;
    // Each step needs the final y of the shelf above, so the order from top to bottom matters.
    // With shelves 100 high the centres come out at y = 0, 70 and 140, and x at 420, 422 and 424.
    for (int i = 0; i < 3; ++i) {
        auto& g = out[std::size_t(i)].group;
        const double h = g->contentBounds().height();
        if (i > 0) {
            const double aboveBottom = out[std::size_t(i - 1)].group->y +
                                       out[std::size_t(i - 1)].group->contentBounds().height() / 2;
            x += 2;
            y = aboveBottom + h / 5;
        }
        g->x = x;
        g->y = y;
    }
    // Inserted from the bottom up, so a higher shelf is drawn over the one below it. The returned
    // list still starts with the top shelf.
    for (int i = 2; i >= 0; --i) into.insert(out[std::size_t(i)].group);
    return out;
}

namespace {

// Two places for the two items, which one goes where drawn with equal chance.
std::pair<double, double> places(Random& rnd, double a, double b) {
    return rnd.range(1, 2) == 1 ? std::pair{a, b} : std::pair{b, a};
}

}  // namespace

// Builds both items into the given group and also sets that group's position, so a caller must not
// rely on an offset it gave the group before. The names set here describe the item, and the sides
// are drawn at random except for the bars.
Pair PositionsLesson::pair(PairKind kind, lk::Group& into) {
    Func& f = app.func();
    Random& rnd = global().random;
    Pair p;
    p.first.isOk = false;
    switch (kind) {
        case PairKind::TallShort: {
            // One number picks both pictures, so the tall and the short one come from the same
            // set. It also decides how far the shadow is shifted sideways.
            const int k = rnd.range(1, 4);
            const auto [x1, x2] = places(rnd, 320, 530);
            auto build = [&](Item& it, const std::string& file, const std::string& name, double x) {
                auto grp = lk::Group::create();
                it.pic = f.picture(file);
                it.shadow = f.picture("play/bongchau.png");
                it.shadow->xScale = it.shadow->yScale = 1.7;
                it.shadow->x = k == 4 ? 10 : (k == 2 ? -8 : 0);
                it.shadow->y = it.pic->height() / 2 - 10;
                grp->insert(it.shadow);
                grp->insert(it.pic);
                grp->x = x;
                grp->y = 440 - grp->contentBounds().height() / 2;
                f.ScalseObj(*grp);
                it.node = grp;
                it.name = name;
                into.insert(grp);
            };
            build(p.first, "play/cao" + std::to_string(k) + ".png", "taller", x1);
            build(p.second, "play/thap" + std::to_string(k) + ".png", "shorter", x2);
            into.y = -30;
            break;
        }
        case PairKind::Bars: {
            const int k = rnd.range(1, 4);
            auto build = [&](Item& it, const std::string& file, const std::string& name) {
                it.pic = f.picture(file);
                f.ScalseObj(*it.pic);
                // Anchoring at the left end makes both bars start at x = 0, so their lengths can
                // be compared directly.
                it.pic->anchorX = 0;
                it.node = it.pic;
                it.name = name;
                into.insert(it.pic);
            };
            // Here the first item is the shorter bar, whereas in the other kinds the first one is
            // the taller or bigger. Code that picks by position in the pair has to allow for this.
            build(p.first, "play/short" + std::to_string(k) + ".png", "shorter");
            build(p.second, "play/long" + std::to_string(k) + ".png", "longer");
            // With two bars 40 high, the second is centred on 60 and covers 40 to 80, which leaves
            // 20 below the first one's edge at 20.
            p.second.pic->y = p.second.pic->contentBounds().height() + 20;
            const lk::Bounds b = into.contentBounds();
            // Since the bars start at 0, this centres the longer one on 440: a width of 300 puts
            // the group at 290 and the bar between 290 and 590.
            into.x = 440 - b.width() / 2;
            into.y = 240 - 0.4 * b.height();
            break;
        }
        case PairKind::BigSmall:
        case PairKind::Animals: {
            std::string file1, file2;
            double s1 = 1, s2 = 1;
            bool mirror1 = false, mirror2 = false;
            if (kind == PairKind::BigSmall) {
                p.id = rnd.range(2, 4);
                p.ran = rnd.range(1, 2);
                // Either one picture is shown at two sizes, full and 0.4, or two different
                // pictures are shown at full size. Only the second case flips them, each
                // independently of the other.
                if (p.ran == 1) {
                    file1 = file2 = "play/da" + std::to_string(p.id) + ".png";
                    s2 = 0.4;
                } else {
                    file1 = "play/to1.png";
                    file2 = "play/nho1.png";
                    mirror1 = rnd.range(1, 2) == 1;
                    mirror2 = rnd.range(1, 2) == 1;
                }
            } else {
                static const char* animals[] = {"ant",  "cat",    "dog",   "elephant",
                                                "frog", "monkey", "rabbit"};
                const std::string word = animals[rnd.range(0, 6)];
                file1 = file2 = "vocabulary/" + word + ".png";
                s1 = 1.5;
            }
            const auto [x1, x2] = places(rnd, 300, 600);
            auto build = [&](Item& it, const std::string& file, double s, bool mirror,
                             const std::string& name, double x) {
                it.pic = f.picture(file);
                // A negative horizontal scale mirrors the picture without changing its size.
                it.pic->xScale = mirror ? -s : s;
                it.pic->yScale = s;
                it.pic->x = x;
                it.pic->y = 420 - it.pic->contentBounds().height() / 2;
                f.ScalseObj(*it.pic);
                it.pic->alpha = 0;
                it.node = it.pic;
                it.name = name;
                into.insert(it.pic);
            };
            build(p.first, file1, s1, mirror1, "bigger", x1);
            build(p.second, file2, s2, mirror2, "smaller", x2);
            into.y = -20;
            break;
        }
    }
    return p;
}

// The callbacks keep pointers into p, so the pair must stay alive and in place until both items
// have arrived. arrived is called once per item: straight after the slide for bars, and after an
// extra doScale() for the rest.
double PositionsLesson::revealPair(PairKind kind, Pair& p, std::function<void(Item&)> arrived) {
    Animation& ani = app.animation();
    Random& rnd = global().random;
    for (Item* it : {&p.first, &p.second}) {
        // Clears any tint and visibility left over from an earlier showing, so the same pair can
        // be revealed again.
        it->pic->tint = kNoTint;
        it->pic->alpha = 0;
        auto done = bind([this, it, arrived, kind] {
            if (kind == PairKind::Bars) {
                if (arrived) arrived(*it);
                return;
            }
            app.animation().doScale(it->pic, {.onComplete = bind([it, arrived] {
                                                  if (arrived) arrived(*it);
                                              })});
        });
        switch (kind) {
            case PairKind::TallShort:
                // Only this kind is sure to have a shadow, and it is used without a check, so kind
                // must match the one given to pair().
                it->shadow->alpha = 0;
                ani.show(it->shadow, {.name = "toBig", .time = 500});
                ani.show(it->pic,
                         {.name = "topAlpha", .time = 500, .len = 150, .onComplete = done});
                break;
            case PairKind::Bars:
                ani.show(it->pic, {.name = "leftAlpha",
                                   .time = 100.0 * rnd.range(2, 3),
                                   .len = 100,
                                   .onComplete = done});
                break;
            case PairKind::BigSmall:
            case PairKind::Animals:
                ani.show(it->pic, {.name = p.dropsIn() && kind == PairKind::BigSmall ? "topAlpha"
                                                                                     : "fromBig",
                                   .time = 500,
                                   .len = 150,
                                   .onComplete = done});
                break;
        }
    }
    // Covers the longest entrance with a little to spare: 300 ms plus 50 for bars, 500 plus 60 for
    // the others. The doScale() that follows starts at 500 and is not added in.
    return kind == PairKind::Bars ? 350 : 560;
}

double PositionsLesson::leavePair(PairKind kind, Pair& p) {
    Animation& ani = app.animation();
    for (Item* it : {&p.first, &p.second}) {
        if (kind == PairKind::Bars) {
            ani.hide(it->pic, {.name = "leftAlpha", .time = 300, .len = 100});
            continue;
        }
        // Pictures of stones and animals have no shadow, hence the check.
        if (it->shadow) ani.hide(it->shadow, {.name = "toSmall", .time = 300});
        ani.hide(it->pic, {.name = "topAlpha", .time = 300, .len = 100});
    }
    return 300;
}

// Items start at 10, 510, 1010 and so on, which leaves 200 ms between one 300 ms entrance and the
// next. The name doubles as the direction, \"top\" giving \"topAlpha\", so it must form a preset
// that show() knows.
void PositionsLesson::revealRow(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].node->alpha = 0;
        auto node = items[i].node;
        const std::string preset = items[i].name + "Alpha";
        after(10 + 500.0 * double(i),
              [this, node, preset] { app.animation().show(node, {.name = preset, .time = 300}); });
    }
}

// The ball is hidden separately from its shelf, so the shelf comes down empty and the ball appears
// only once it has arrived. The next shelf starts 20 ms after that and overlaps with the ball's
// entrance.
void PositionsLesson::revealShelves(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].node->alpha = 0;
        items[i].pic->alpha = 0;
        auto node = items[i].node;
        auto ball = items[i].pic;
        after(10 + 300.0 * double(i), [this, node, ball] {
            app.animation().show(
                node, {.name = "topAlpha", .time = 280, .onComplete = bind([this, ball] {
                                                            app.animation().show(
                                                                ball,
                                                                {.name = "fromBig", .time = 200});
                                                        })});
        });
    }
}

// The order list sets the timing: its names leave at 10, 310 and 610 ms. A name that matches no
// item still uses up its slot, and items sharing a name leave together. The fixed 910 fits three
// names, the last of which is gone at 890.
double PositionsLesson::leaveShelves(const std::vector<Item>& items,
                                     const std::vector<std::string>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (const auto& it : items) {
            if (it.name != order[k]) continue;
            auto node = it.node;
            after(10 + 300.0 * double(k),
                  [this, node] { app.animation().hide(node, {.name = "topAlpha", .time = 280}); });
        }
    }
    return 910;
}

// Moves the group down only, and never further than the room left above 478. If it needs 30 but
// its bottom is at 460, it moves 18; if the bottom is already past 478, it stays where it is.
void PositionsLesson::keepBelowQuestion(lk::Group& g) {
    const lk::Bounds b = g.contentBounds();
    if (b.yMin >= kQuestionBarBottom) return;
    g.y += std::min(kQuestionBarBottom - b.yMin, std::max(0.0, 478 - b.yMax));
}

lk::GroupPtr PositionsLesson::barBoard() {
    auto g = lk::Group::create();
    g->insert(app.func().whiteBoard(440, 240, false, 1));
    return g;
}

// Back and front are separate pictures so that other things can be drawn between them, which is
// what layBox() arranges.
Box PositionsLesson::box(double scale) {
    Func& f = app.func();
    Box b{f.picture("play/long_box_2.png"), f.picture("play/long_box_1.png")};
    for (auto* p : {&b.back, &b.front}) {
        (*p)->xScale = (*p)->yScale = scale;
        f.ScalseObj(**p);
    }
    return b;
}

void PositionsLesson::layBox(const Box& b, double fromRight) {
    LessonGroup& lg = group();
    // Measured before the tilt is set, since rotated bounds would be larger. For a box 200 wide,
    // fromRight = 0.5 gives x = 700, so the untilted box would end at the right edge of the stage.
    const lk::Bounds size = b.back->contentBounds();
    for (const auto& p : {b.back, b.front}) {
        p->x = 800 - fromRight * size.width();
        p->y = 480 - size.height() / 2;
        p->rotation = -15;
    }
    // Inserting the back at the view's index pushes the view up by one, so the index must be read
    // again for the front. With the view at 2, the back takes 2, the view moves to 3 and the front
    // goes to 4.
    lg.insert(b.back, lg.indexOf(*lg.view));
    lg.insert(b.front, lg.indexOf(*lg.view) + 1);
    lg.slots.groupImg = b.back;
    lg.slots.img = b.front;
}

}  // namespace lumeko::lessons::positions_size
