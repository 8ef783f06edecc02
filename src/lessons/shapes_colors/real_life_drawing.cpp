/*
 * Shows one random shape that, once tapped, is named, hidden and redrawn by a pencil leaving a
 * trail of red dots, after which a picture of a matching thing slides out beside it. Control runs
 * as one chain of timers and animation callbacks: start, nameAndDraw, then drawCircle or
 * drawStraight, then finish, which wins. The repeating dotTimer_ lays the trail during the drawing
 * and has to be cancelled at its end. armed_ lets a tap in only between the end of the entrance
 * and the start of the drawing.
 */
#include "lessons/shapes_colors/real_life_drawing.hpp"

#include <cmath>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::shapes_colors {

namespace {
// Both objects must share a parent, since the plain x and y are compared. The drawing steps turn
// the result into time at 10 ms a point, so 60 points take 600 ms.
double distance(const lk::DisplayObject& a, const lk::DisplayObject& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

RealLifeDrawing::RealLifeDrawing(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr RealLifeDrawing::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().whiteBoard(430, 430, true));
    return g;
}

lk::GroupPtr RealLifeDrawing::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    // type_ counts from 1 and indexes g.shape less one. Type 4 is the one drawn by the turning
    // arm, so the order of g.shape matters to nameAndDraw and finish.
    type_ = g.random.range(1, 4);
    name_ = g.shape[std::size_t(type_ - 1)];
    shape_ = f.c_drawShape(name_);
    adoptShared(name_);
    // Its centre at 55% of the stage's width, just above the board's centre.
    const lk::Bounds b = shape_->obj->contentBounds();
    // Taking off the bounds' centre puts the middle of the shape, not its origin, at 440, 225. A
    // centre at 30 across gives x = 410.
    shape_->x = 0.55 * 800 - b.centerX();
    shape_->y = 225 - b.centerY();
    const int k = g.random.range(1, 3);
    hinh_ = f.picture("play/" + name_ + std::to_string(k) + ".png");
    hinh_->xScale = hinh_->yScale = 0.8;
    f.ScalseObj(*hinh_);
    hinh_->alpha = 0;
    gtam_ = lk::Group::create();
    // Insertion order sets the layers: the picture lowest, the dots over it, the shape with its
    // pencil on top.
    view->insert(hinh_);
    view->insert(gtam_);
    view->insert(shape_);
    if (auto at = GFunc::getGlobalXY(shape_->obj)) {
        hinh_->x = at->x;
        hinh_->y = at->y;
    }
    onTouchBegan(*shape_->obj, [this] { return onTap(); });
    return view;
}

void RealLifeDrawing::start() {
    // Drops the last round's dots from both the list and the group, and makes the group visible
    // again, since finish fades it out.
    arr_.clear();
    while (gtam_->numChildren() > 0) gtam_->child(0)->removeSelf();
    gtam_->alpha = 1;
    drawn_ = false;
    // Stays false until the entrance has ended, so an early tap is refused by onTap.
    armed_ = false;
    shape_->cove->alpha = 0;
    shape_->obj->alpha = 0;
    hinh_->alpha = 0;
    shape_->hidepoint();
    app.animation().show(shape_->obj,
                         {.name = "fromBig", .time = 300, .onComplete = bind([this] {
                                                              armed_ = true;
                                                              ready();
                                                              offerToRemote({shape_->obj->ref()}, {.row = 3});
                                                          })});
}

bool RealLifeDrawing::onTap() {
    if (!armed_ || !acceptTouch()) return false;
    nameAndDraw();
    return true;
}

void RealLifeDrawing::nameAndDraw() {
    finalAnswer();
    armed_ = false;
    app.animation().doScale(shape_->obj);
    app.audio().stop(2);
    click();
    const double len = playSound(global().audio.get(name_), 2);
    // The steps follow one another: the name, 500 ms of shrinking, 300 ms for the pencil to appear
    // and a 500 ms pause. After a name of 700 ms the drawing starts about 2000 ms after the tap.
    after(len, [this] {
        app.animation().hide(shape_->obj,
                             {.name = "toSmall", .time = 500, .onComplete = bind([this] {
                                                                  app.animation().show(
                                                                      shape_->cove,
                                                                      {.name = "topAlpha",
                                                                       .time = 300,
                                                                       .onComplete = bind([this] {
                                                                           after(500, [this] {
                                                                               if (type_ == 4) {
                                                                                   drawCircle();
                                                                               } else {
                                                                                   drawStraight();
                                                                               }
                                                                           });
                                                                       })});
                                                              })});
    });
}

void RealLifeDrawing::dot(double stageX, double stageY) {
    double lx = 0, ly = 0;
    // The dot is stored in gtam_'s own coordinates, so the whole trail can be faded as one group.
    gtam_->stageToLocal(stageX, stageY, lx, ly);
    auto c = lk::Circle::create(lx, ly, 15);
    c->setFillColor({1, 0, 0, 1});
    gtam_->insert(c);
    arr_.push_back(c);
}

void RealLifeDrawing::drawStraight() {
    // Assigning a new handle would lose the old one, and a timer still ticking would go on adding
    // dots.
    dotTimer_.cancel();
    // Repeats until cancelled. At 10 ms a point the pencil moves 3.5 points between ticks, far
    // less than a dot's radius of 15, so the dots merge into a line.
    dotTimer_ = after(
        35,
        [this] {
            if (auto at = GFunc::getGlobalXY(shape_->cove->c)) dot(at->x, at->y);
        },
        -1);
    auto& pts = shape_->arr;
    const std::size_t n = pts.size();
    double t = 10;
    auto glide = [this](std::size_t to, double ms) {
        app.animation().show(shape_->arr[to], {.name = "alpha", .time = 300});
        const Point p = shape_->pencilPlace(to);
        tween(*shape_->cove, {{lk::Prop::X, p.x}, {lk::Prop::Y, p.y}}, {.time = ms});
    };
    // Every move is scheduled up front, with t as the running start time and 35 ms, one dot tick,
    // between sides. A square with sides of 100 starts its sides at 10, 1045, 2080 and 3115 and
    // finishes at 4135.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double ms = 10 * distance(*pts[i], *pts[i + 1]);
        after(t, [glide, i, ms] { glide(i + 1, ms); });
        t += ms + 35;
    }
    // The closing side, from the last point back to the first; arr must hold at least one point
    // here.
    const double back = 10 * distance(*pts[n - 1], *pts[0]);
    after(t, [glide, back] { glide(0, back); });
    t += back + 20;
    after(t, [this] { finish(); });
}

void RealLifeDrawing::drawCircle() {
    // The pencil lies over everything while it follows the arm's end.
    auto cove = shape_->cove;
    double sx = 0, sy = 0;
    // Read before removeSelf, while the pencil's place still follows from its old parents.
    cove->localToStage(0, 0, sx, sy);
    cove->removeSelf();
    group().insert(cove);
    cove->x = sx;
    cove->y = sy;
    dotTimer_.cancel();
    dotTimer_ = after(
        35,
        [this] {
            if (auto at = GFunc::getGlobalXY(shape_->c2)) {
                // xlen and ylen hold the pencil off the arm's end, while the dot is laid at the
                // end itself.
                shape_->cove->x = at->x + shape_->xlen;
                shape_->cove->y = at->y + shape_->ylen;
                dot(at->x, at->y);
            }
        },
        -1);
    auto& pts = shape_->arr;
    double t = 10;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double ms = 10 * distance(*pts[i], *pts[i + 1]);
        after(t, [this, i, ms] {
            app.animation().show(shape_->arr[i + 1], {.name = "alpha", .time = 300});
            // The rotation is read when the timer fires, so each turn of 60 adds to where the arm
            // then stands.
            tween(*shape_->gl, {{lk::Prop::Rotation, shape_->gl->rotation + 60}}, {.time = ms});
        });
        t += ms;
    }
    const double last = 10 * distance(*pts.back(), *pts[0]);
    after(t, [this, last] {
        app.animation().show(shape_->arr[0], {.name = "alpha", .time = 300});
        // The last turn is 70 instead of 60: with six points, five turns of 60 and this one make
        // 370 degrees, so the trail overlaps its own start.
        tween(*shape_->gl, {{lk::Prop::Rotation, shape_->gl->rotation + 70}},
              {.time = last, .onComplete = [this] { dotTimer_.cancel(); }});
    });
    t += last;
    after(t, [this] { finish(); });
}

void RealLifeDrawing::finish() {
    shape_->cove->alpha = 0;
    dotTimer_.cancel();
    shape_->hidepoint();
    drawn_ = true;
    const double len = playSound(global().audio.get(name_), 2);
    app.animation().hide(gtam_, {.name = "alpha", .time = 300});
    app.animation().show(
        shape_->obj, {.name = "fromBig",
                      .time = 500,
                      .onComplete = bind([this, len] {
                          // Counted from the end of the 500 ms entrance, though the name began
                          // before it; a name of 700 ms lets the slide start about 1200 ms into
                          // finish.
                          after(len, [this] {
                              // Shape and picture go d each in opposite directions, so 120 puts
                              // them 240 further apart.
                              const double d = type_ == 4 ? 100 : 120;
                              tween(*shape_, {{lk::Prop::X, shape_->x - d}}, {.time = 500});
                              AniState& st = Animation::ani(*hinh_);
                              st.xAni = hinh_->x + d;
                              st.yAni = hinh_->y;
                              app.animation().show(hinh_, {.name = "leftAlpha",
                                                           .time = 300,
                                                           .onComplete = bind([this] {
                                                               after(300, [this] {
                                                                   // Raised before win, so that what geff holds lies
                                                                   // over the picture that has just come in.
                                                                   group().toFront(*group().geff);
                                                                   win(100);
                                                               });
                                                           })});
                          });
                      })});
}

void RealLifeDrawing::autoSolve() {
    // Takes the same path as a tap but passes by onTap's checks; finish still brings the win.
    nameAndDraw();
}

}  // namespace lumeko::lessons::shapes_colors
