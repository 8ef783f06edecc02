/*
 * Lets three letter bubbles bounce between invisible static bodies until each has been popped.
 * buildContent starts the physics world, then sets up the box and the bubbles; start fades the
 * bubbles in and gives each a moving body only afterwards. A tap or the auto-solve marks a bubble
 * as popped, and burst takes its body away before its pictures go. isBody tells whether a bubble
 * has a body, and body changes during play must keep it in step.
 */
#include "lessons/letters/letter_bubble_box.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::lessons::letters {

LetterBubbleBox::LetterBubbleBox(App& a, LessonInfo info) : EachOnceLesson(a, std::move(info)) {}

lk::GroupPtr LetterBubbleBox::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr LetterBubbleBox::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    lk::Physics& world = app.physics();
    world.start();

    // The box: floor, ceiling, two walls (the right one less bouncy) and four
    // bumpers that send a bubble off faster than it came; none of it is seen.
    struct Part {
        double x, y, w, h, r, bounce;
    };
    // With x and y as centres, the walls leave a room from 35 to 765 across and from 55 to 465
    // down. The circles bulge into it: the one at (50, 480) with radius 150 reaches up to y 330.
    const Part parts[] = {{400, 490, 800, 50, 0, 1}, {400, 30, 800, 50, 0, 1},
                          {10, 240, 50, 480, 0, 1},  {790, 240, 50, 480, 0, 0.5},
                          {50, 480, 0, 0, 150, 1.3}, {520, 470, 0, 0, 100, 1.3},
                          {520, 30, 0, 0, 60, 1.3},  {320, 30, 0, 0, 60, 1.3}};
    vat_.clear();
    for (const Part& p : parts) {
        lk::DisplayPtr o;
        // A radius above 0 marks a bumper; the same test picks the display object and the body's
        // shape, so the two must stay alike.
        if (p.r > 0) {
            o = lk::Circle::create(p.x, p.y, p.r);
        } else {
            o = lk::Rect::create(p.x, p.y, p.w, p.h);
        }
        o->alpha = 0;
        view->insert(o);
        world.addBody(*o, {.type = lk::BodyType::Static,
                           .shape = p.r > 0 ? lk::BodyShape::Circle : lk::BodyShape::Box,
                           .friction = 0.2,
                           .bounce = p.bounce,
                           .width = p.w,
                           .height = p.h,
                           .radius = p.r});
        vat_.push_back(o);
    }

    bb_.clear();
    count_ = 0;
    int i = 0;
    for (const std::string& l : drawDifferent(g.random, consonantsOf(g), 3)) {
        ++i;
        Bubble b;
        b.name = l;
        b.group = lk::Group::create();
        b.group->name = l;
        b.obj = letterPicture(f, l, 0.7);
        b.bg = f.picture("balloon/bbn.png");
        b.bg->xScale = b.bg->yScale = 0.8;
        f.ScalseObj(*b.bg);
        b.group->insert(b.obj);
        b.group->insert(b.bg);
        // i counts from 1 here, which gives (280, 220), (460, 240) and (640, 260). Neighbours are
        // a good 180 apart, so their bodies of radius 80 do not overlap at first.
        b.group->x = 100 + 180.0 * i;
        b.group->y = 200 + 20.0 * i;
        // Kept under the letter itself, the key by which onTap and autoSolve fetch the sound and
        // its length.
        loadShared(l, "letter/" + l);
        view->insert(b.group);
        // Taken before the push_back, so it is the index this bubble is about to get.
        const std::size_t idx = bb_.size();
        onTouchBegan(*b.group, [this, idx] { return onTap(idx); });
        bb_.push_back(b);
    }
    group().slots.bbLastObj = bb_.back().obj;
    return view;
}

// May be called for a bubble without a body: the flag makes a second call do nothing, which start
// and burst both count on.
void LetterBubbleBox::removeBody(std::size_t i) {
    Bubble& b = bb_[i];
    if (b.isBody) app.physics().removeBody(*b.group);
    b.isBody = false;
}

void LetterBubbleBox::start() {
    count_ = 0;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Bubble& b = bb_[i];
        b.popped = false;
        b.bg->alpha = 1;
        b.obj->alpha = 1;
        // It hangs still while it fades in, and floats once it has a body.
        removeBody(i);
        app.animation().show(
            b.group,
            {.name = "alpha",
             .time = 800,
             .onComplete = bind([this, i] {
                 // Keeps the result of addBody, so a body that was not made is never removed
                 // later.
                 Bubble& bb = bb_[i];
                 bb.isBody = app.physics().addBody(
                     *bb.group,
                     {.shape = lk::BodyShape::Circle, .friction = 0.3, .bounce = 1, .radius = 80});
             })});
    }
    // Later than the 800 ms fade, so that the bubbles have begun to float when input opens.
    after(1000, [this] {
        ready();
        std::vector<lk::GroupPtr> items;
        for (const auto& b : bb_) items.push_back(b.group);
        offerToRemote(items);
    });
}

void LetterBubbleBox::burst(std::size_t i) {
    // First of all, so that the world no longer moves the bubble during its pulse and the others
    // stop bouncing off it.
    removeBody(i);
    app.animation().doScale(bb_[i].group,
                            {.onComplete = bind([this, i] {
                                 // The two pictures are hidden and not the group, which is why
                                 // start sets their alpha back one by one.
                                 app.animation().hide(bb_[i].bg, {.name = "toBig", .time = 100});
                                 app.animation().hide(bb_[i].obj, {.name = "alpha", .time = 100});
                             })});
}

bool LetterBubbleBox::onTap(std::size_t i) {
    Bubble& b = bb_[i];
    // popped is tested first, so a tap on a burst bubble never reaches acceptTouch.
    if (b.popped || !acceptTouch()) return false;
    b.popped = true;
    app.audio().stop(3);
    playSound(global().audio.get("bbn"));
    const bool last = countTap(count_);
    burstAt(app.func(), group(), *b.group, {.img = "star1", .len = 70, .sl = 8}, 10);
    // The next bubble is taken only once this letter has been said.
    playSound(global().audio.get(b.name), 3, nextOrWin(last, 300));
    after(10, [this, i] { burst(i); });
    return true;
}

// Lines up the bubbles that are left, each starting when the letter before it has been said. With
// two left, of 600 and 700 ms, they burst at about 10 and 610 and the win comes at 1310.
void LetterBubbleBox::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        if (bb_[i].popped) continue;
        // Set now and not in the timer, so that onTap refuses a bubble that is still waiting for
        // its turn.
        bb_[i].popped = true;
        after(t, [this, i] {
            app.audio().stop(3);
            playSound(global().audio.get(bb_[i].name), 3);
            burst(i);
        });
        t += global().audio.length(bb_[i].name);
    }
    after(t, [this] { win(0, 500); });
}

double LetterBubbleBox::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    // 100 ms more than the view needs to go.
    return 400;
}

void LetterBubbleBox::cleanUp() {
    // Nothing of the world outlives the lesson: its bodies go, and it stands still.
    app.physics().stop();
    // Brought in line with the stopped world, so that no later removeBody asks for a body that is
    // gone.
    for (auto& b : bb_) b.isBody = false;
}

}  // namespace lumeko::lessons::letters
