/*
 * Lets three numbered bubbles drift among unseen static bodies until each has been popped.
 * buildContent starts the physics world and adds the walls, start fades the bubbles in and gives
 * each a body when its fade ends, and cleanUp takes out the remaining bodies before it stops the
 * world. Taps reach pop through onTap, and autoSolve calls the same pop on a timer. The flags in
 * bb_ tie these together: isBody tells whether a bubble is in the world, armed whether it takes
 * taps, popped whether autoSolve may skip it.
 */
#include "lessons/numbers/number_bubble_box.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"
#include "platform/display/shapes.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

NumberBubbleBox::NumberBubbleBox(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr NumberBubbleBox::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr NumberBubbleBox::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    lk::Physics& world = app.physics();
    world.start();

    // The box: floor, ceiling, two walls and four bouncy bumpers, all unseen.
    struct Wall {
        double x, y, w, h, r, bounce;
    };
    // A row with r above 0 becomes a circular body of that radius and has no width or height; the
    // others become boxes. The bumpers bounce at 1.3, more than the 1 of the floor, while the
    // right wall has only 0.5.
    const Wall walls[] = {{400, 490, 800, 50, 0, 1}, {400, 30, 800, 50, 0, 1},
                          {10, 240, 50, 480, 0, 1},  {790, 240, 50, 480, 0, 0.5},
                          {50, 480, 0, 0, 150, 1.3}, {520, 470, 0, 0, 100, 1.3},
                          {520, 30, 0, 0, 60, 1.3},  {320, 30, 0, 0, 60, 1.3}};
    vat_.clear();
    for (const Wall& w : walls) {
        lk::DisplayPtr o;
        if (w.r > 0) {
            // The drawn radius of 10 has no bearing on collisions; the body below gets its size
            // from w.r.
            o = lk::Circle::create(w.x, w.y, 10);
        } else {
            o = lk::Rect::create(w.x, w.y, w.w, w.h);
        }
        o->alpha = 0;
        view->insert(o);
        world.addBody(*o, {.type = lk::BodyType::Static,
                           .shape = w.r > 0 ? lk::BodyShape::Circle : lk::BodyShape::Box,
                           .friction = 0.2,
                           .bounce = w.bounce,
                           .width = w.w,
                           .height = w.h,
                           .radius = w.r});
        vat_.push_back(o);
    }

    std::vector<int> pool = numberPool(global());
    bb_.clear();
    count_ = 0;
    for (int i = 1; i <= 3; ++i) {
        Bubble b;
        b.name = drawOut(global().random, pool);
        b.group = lk::Group::create();
        b.group->anchorChildren = true;
        // The smaller scale begins at 11; the number 10 is still drawn at 0.8.
        b.obj = numberPicture(app, b.name, b.name > 10 ? 0.7 : 0.8);
        b.bg = f.picture("balloon/bbn.png");
        f.ScalseObj(*b.bg);
        b.group->insert(b.obj);
        b.group->insert(b.bg);
        b.group->xScale = b.group->yScale = 0.8;
        // The first bubble starts between 280 and 380, the second between 460 and 560, the third
        // between 640 and 740, so neighbours are at least 80 apart.
        b.group->x = 10.0 * global().random.range(10, 20) + 180.0 * i;
        b.group->y = 250;
        // pop and autoSolve look the voice up under this same key, so the three must agree.
        loadShared(numberText(b.name), numberVoiceName(b.name));
        view->insert(b.group);
        const std::size_t idx = bb_.size();
        onTouchBegan(*b.group, [this, idx] { return onTap(idx); });
        bb_.push_back(b);
    }
    group().slots.bbLastObj = bb_.back().obj;
    return view;
}

// May be called for a bubble without a body: the flag makes a repeated call do nothing, which
// start, pop and cleanUp rely on.
void NumberBubbleBox::removeBody(std::size_t i) {
    Bubble& b = bb_[i];
    if (b.isBody) app.physics().removeBody(*b.group);
    b.isBody = false;
}

void NumberBubbleBox::start() {
    count_ = 0;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Bubble& b = bb_[i];
        b.armed = false;
        b.popped = false;
        b.group->alpha = 0;
        b.bg->alpha = 1;
        b.obj->alpha = 1;
        // A bubble still in the world from an earlier start leaves it here, so it stands still
        // during the fade and is not given a second body at its end.
        removeBody(i);
        // Bubbles start again from wherever they stand.
        app.animation().show(b.group,
                             {.name = "alpha", .time = 800, .onComplete = bind([this, i] {
                                                                Bubble& bb = bb_[i];
                                                                bb.isBody = app.physics().addBody(
                                                                    *bb.group,
                                                                    {.shape = lk::BodyShape::Circle,
                                                                     .friction = 0.2,
                                                                     .bounce = 0.7,
                                                                     .radius = 80});
                                                                bb.armed = true;
                                                            })});
    }
    // By 1000 the 800 ms fades are over, so the bubbles have their bodies and are armed when they
    // are offered.
    after(1000, [this] {
        ready();
        std::vector<lk::GroupPtr> items;
        for (auto& b : bb_) items.push_back(b.group);
        offerToRemote(items);
    });
}

double NumberBubbleBox::pop(std::size_t i, std::function<void()> said) {
    Bubble& b = bb_[i];
    // Cleared before anything else, so a second tap on the same bubble cannot count again.
    b.armed = false;
    b.popped = true;
    app.audio().stop(3);
    sparkle(app, group(), {b.group->x + 10, b.group->y});
    playSound(global().audio.get("bbn"), 14);
    app.animation().hide(b.bg, {.name = "toBig", .time = 100});
    const double len = playSound(global().audio.get(numberText(b.name)), 3, std::move(said));
    after(10, [this, i] {
        // Taking the body away ends the bubble's motion, so the pulse plays on the spot.
        removeBody(i);
        app.animation().doScale(bb_[i].group, {.onComplete = bind([this, i] {
                                                   app.animation().hide(
                                                       bb_[i].obj, {.name = "alpha", .time = 100});
                                               })});
    });
    return len;
}

bool NumberBubbleBox::onTap(std::size_t i) {
    if (!bb_[i].armed || !acceptTouch()) return false;
    ++count_;
    control().hideMenu(true);
    // The 3 is the number of bubbles made in buildContent; the two must change together. The first
    // two pops call ready when the voice ends, the third settles the round instead.
    if (count_ < 3) {
        pop(i, [this] {
            ready();
            control().callBaby();
        });
        return true;
    }
    finalAnswer();
    // The fireworks start at once; the praise waits for the number.
    win(0, pop(i) + 100);
    return true;
}

void NumberBubbleBox::autoSolve() {
    double t = 10;
    // Every remaining bubble is marked at once, though its pop comes later, so none can be tapped
    // while it waits its turn. With voices of 500, 600 and 700 ms the pops come at 10, 510 and
    // 1110 and the win at 1810; bubbles the child has popped add no time.
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        if (bb_[i].popped) continue;
        bb_[i].armed = false;
        bb_[i].popped = true;
        after(t, [this, i] { pop(i); });
        t += global().audio.length(numberText(bb_[i].name));
    }
    after(t, [this] { win(0, 500); });
}

double NumberBubbleBox::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    return 400;
}

void NumberBubbleBox::cleanUp() {
    // Nothing of the world outlives the lesson: its bodies go, and it stands still.
    for (std::size_t i = 0; i < bb_.size(); ++i) removeBody(i);
    // The walls need no flag, since they keep their bodies from buildContent until this point.
    for (auto& o : vat_) app.physics().removeBody(*o);
    app.physics().stop();
}

}  // namespace lumeko::lessons::numbers
