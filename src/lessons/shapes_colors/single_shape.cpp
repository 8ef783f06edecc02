/*
 * Puts one tappable item on screen, either a randomly tinted shape or a splat from the colour
 * table, and wins once its name has been spoken. buildContent picks the item and its sound, start
 * brings it in and calls ready when the entrance ends, and both a tap and autoSolve finish in
 * sayNameAndWin. The kind in the parameters is tested at each stage, so a change to one kind has
 * to be followed through all of them.
 */
#include "lessons/shapes_colors/single_shape.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::shapes_colors {

lk::GroupPtr SingleItem::buildScenery() {
    auto g = lk::Group::create();
    Func& f = app.func();
    if (params().kind == SingleItemParams::Kind::Shape) {
        g->insert(f.whiteBoard(400, 240));
    } else {
        g->insert(f.topBoard());
    }
    return g;
}

lk::GroupPtr SingleItem::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    Func& f = app.func();
    if (params().kind == SingleItemParams::Kind::Shape) {
        name_ = common::pick(rnd, g.shape);
        // A greenish tint, different at every lesson.
        const Rgb tint =
            rgb255(10.0 * rnd.range(0, 15), 10.0 * rnd.range(5, 25), 10.0 * rnd.range(0, 10));
        // Draws of 3, 20 and 5 give the tint (30, 200, 50). Green is at least 50, so the shape is
        // never black.
        auto shape = f.c_shape(name_, {.color = tint});
        adoptShared(name_);
        sound_ = g.audio.get(name_);
        item_ = shape;
    } else {
        const ColorRow& row = common::pick(rnd, g.color);
        name_ = row.name;
        auto splat = f.c_color(Rgb{row.rgb[0], row.rgb[1], row.rgb[2], 1});
        splat->name = name_;
        sound_ = loadShared(name_, "color/" + name_);
        item_ = splat;
    }
    item_->x = 400;
    item_->y = onTablet() ? 195 : 215;  // a little higher on the taller tablet screen
    view->insert(item_);
    onTouchBegan(*item_, [this] { return onTap(); });
    return view;
}

void SingleItem::start() {
    Animation& ani = app.animation();
    // Held in a variable because the two kinds reach it differently: the shape after topAlpha and
    // then a pulse, the splat straight after fromBig.
    auto done = bind([this] {
        ready();
        offerToRemote({item_->ref()});
    });
    if (params().kind == SingleItemParams::Kind::Shape) {
        item_->alpha = 0;
        ani.show(item_,
                 {.name = "topAlpha", .time = 300, .len = 100, .onComplete = bind([this, done] {
                                                                   app.animation().doScale(
                                                                       item_, {.onComplete = done});
                                                               })});
    } else {
        ani.show(item_, {.name = "fromBig", .time = 100, .onComplete = done});
    }
}

bool SingleItem::onTap() {
    if (!acceptTouch()) return false;
    sayNameAndWin(true);
    return true;
}

// A tap passes true and the solver false; only the sparkle depends on it.
void SingleItem::sayNameAndWin(bool stars) {
    finalAnswer();
    const bool shape = params().kind == SingleItemParams::Kind::Shape;
    if (stars) {
        SparkleOptions o{.img = "star1", .len = shape ? 80 : 70, .sl = 8};
        if (shape) o.scale = 0.6;
        sparkleAt(item_, o);
    }
    app.animation().doScale(item_);
    click();
    // The length of the name is the delay before the win, so the praise does not cut into the
    // word.
    const double len = playSound(sound_, shape ? 5 : 6);
    after(len, [this, shape] {
        if (shape) {
            // The shape leaves with the praise.
            tween(*item_, {{lk::Prop::Alpha, 0}}, {.time = 300, .delay = 300});
            win();
        } else {
            win(300);
        }
    });
}

void SingleItem::autoSolve() {
    sayNameAndWin(false);
}

// A shape that was won has already been faded out by sayNameAndWin, so only the splat is hidden
// here. The 400 returned outlasts the 300 ms hide by 100.
double SingleItem::leave() {
    if (params().kind == SingleItemParams::Kind::Colour)
        app.animation().hide(item_, {.name = "topAlpha", .time = 300});
    return 400;
}

}  // namespace lumeko::lessons::shapes_colors
