/*
 * Runs a lesson in which a drawn number num_ becomes a floating bubble and, once solved, is
 * counted up to. buildContent makes the bubbles 1 to num_ in order plus the walls, and start puts
 * them back in place and gives the last one a physics body when its entrance ends. The flag
 * listening_ lets a tap through only from then on. A tap and autoSolve both lead to countUp, which
 * lays its steps on a running delay and ends in win. cleanUp takes the body off and stops the
 * physics.
 */
#include "lessons/numbers/count_up_bubbles.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::lessons::numbers {

CountUpBubbles::CountUpBubbles(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {
    fadeOutOnLeave();
}

// The row grows from 75 apart, and each bubble short of ten moves it 35 to the right. With n = 10
// it runs from x 45 to 720, with n = 5 from 220 to 520, and a single bubble stands at 360.
Point CountUpBubbles::rowPlace(int i, int n) {
    return {75.0 * i - 30 + 35.0 * (10 - n), 150};
}

lk::GroupPtr CountUpBubbles::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto view = lk::Group::create();
    std::vector<int> pool = numberValues(g);
    // Drops the first value and keeps the next ten. The table must hold at least eleven values,
    // since resize fills a shorter pool with zeros, and a drawn 0 would leave number_ empty for
    // the back() below.
    pool.erase(pool.begin());
    pool.resize(10);
    num_ = takeOne(g.random, pool);

    number_.clear();
    for (int i = 1; i <= num_; ++i) {
        // The bubble builder also loads the number's voice under the whole
        // number's key of the shared table; the lesson keeps its own voice
        // instead and leaves that key as it stood.
        const lk::SoundPtr before = g.audio.get(i);
        auto b = f.c_bubble(i);
        if (auto loaded = g.audio.get(i); loaded != before) {
            app.audio().dispose(loaded);
            if (before) {
                g.audio.set(i, before);
            } else {
                g.audio.erase(i);
            }
        }
        voice(i);
        f.ScalseObj(*b);
        view->insert(b);
        number_.push_back(b);
    }
    listenBegan(*number_.back(), [this](const lk::TouchEvent&) { tap(); });

    // The unseen box the big bubble floats in: floor, walls, ceiling and two
    // round bumpers, on the left wall and under the ceiling.
    vat_ = physicsBox(*view, {{400, 460, 800, 50},
                              {10, 240, 50, 800},
                              {790, 240, 50, 800},
                              {400, 10, 800, 50},
                              {60, 240, 0, 0, 60},
                              {400, 60, 0, 0, 60}});
    return view;
}

void CountUpBubbles::removeBody() {
    // The isBody flag lets start() and cleanUp() call this whether or not a body was ever added.
    auto b = big();
    if (b->isBody) app.physics().removeBody(*b);
    b->isBody = false;
}

void CountUpBubbles::start() {
    // Draws of 3 and 10 give a gravity of (-0.3, -1).
    Random& rnd = global().random;
    // Always upwards (the stage's y grows downwards), a little sideways.
    app.physics().setGravity(-0.1 * rnd.range(-3, 3), -0.1 * rnd.range(10, 20));
    lockInput();
    listening_ = false;
    // The body of an earlier run must go before the bubble is put back at its starting point.
    removeBody();
    Func& f = app.func();
    for (int i = 1; i < num_; ++i) {
        auto& b = number_[std::size_t(i - 1)];
        const Point at = rowPlace(i, num_);
        b->alpha = 0;
        b->x = at.x;
        b->y = at.y;
        b->xScale = b->yScale = 0.35;
        f.ScalseObj(*b);
    }
    auto b = big();
    b->alpha = 0;
    b->x = 400;
    b->y = 340;
    app.animation().show(
        b, {.name = "fromBig",
            .time = 300,
            .onComplete = bind([this] {
                // The body is added only when the entrance is over, so physics and the show never
                // move the bubble together.
                auto bb = big();
                bb->isBody = app.physics().addBody(
                    *bb,
                    {.shape = lk::BodyShape::Circle, .friction = 0.2, .bounce = 0.7, .radius = 80});
                // The pop takes the body off (and marks it gone) itself.
                bb->removeBody = [this] { app.physics().removeBody(*big()); };
                ready();
                listening_ = true;
                offerToRemote(std::vector{bb}, {.row = 3});
            })});
}

void CountUpBubbles::tap() {
    if (!listening_ || !acceptTouch()) return;
    finalAnswer();
    listening_ = false;
    countUp(300, 500);
}

void CountUpBubbles::autoSolve() {
    countUp(200, 0);
}

void CountUpBubbles::countUp(double gap, double pause) {
    auto b = big();
    const double len = say(num_, 2);
    sparkleAt(b, {.img = "star1", .len = 70, .sl = 8});
    b->no(bind([this] {
        playSound(global().audio.get("bbn"));
        tween(*big(), {{lk::Prop::X, 400}, {lk::Prop::Y, 340}, {lk::Prop::Rotation, 0}},
              {.time = 600});
    }));
    // The first bubble waits for N's voice and 300 more. Each later one waits for the voice before
    // it plus the gap: voices of 800 for N and 700 for "1" with gap 300 start the bubbles at 1100
    // and 2100.
    double t = len + 300;
    for (int i = 1; i < num_; ++i) {
        after(t, [this, i] {
            auto bi = number_[std::size_t(i - 1)];
            app.animation().show(
                bi, {.name = "topAlpha", .time = 300, .onComplete = bind([this, i] {
                                                          say(i, 2);
                                                          number_[std::size_t(i - 1)]->no();
                                                      })});
        });
        t += voiceLength(i) + gap;
    }
    after(t, [this, pause] {
        const Point at = rowPlace(num_, num_);
        tween(*big(),
              {{lk::Prop::X, at.x},
               {lk::Prop::Y, at.y},
               {lk::Prop::XScale, 0.35},
               {lk::Prop::YScale, 0.35}},
              {.time = 500, .onComplete = [this, pause] {
                   // The scale is set plainly to 0.35 before ScalseObj, just as start() does for
                   // the rest of the row.
                   auto bb = big();
                   bb->xScale = bb->yScale = 0.35;
                   app.func().ScalseObj(*bb);
                   say(num_, 2);
                   app.animation().doScale(bb,
                                           {.onComplete = bind([this, pause] { win(0, pause); })});
               }});
    });
}

void CountUpBubbles::cleanUp() {
    // The world stands still again; the gravity drawn here stays in force.
    removeBody();
    app.physics().stop();
}

}  // namespace lumeko::lessons::numbers
