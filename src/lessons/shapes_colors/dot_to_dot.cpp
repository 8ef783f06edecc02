/*
 * Lets a child join the points of a random shape with a finger or a remote, or shows a pencil
 * doing it when childDraws is off. In the child's play count_ is the current point, numbered from
 * 1, or 0 once the outline is closed; beginSegment(), reach() and endSegment() move it along and
 * keep the red dots of each segment in arrDot_ under its number. Both ways end in
 * drawingRoutine(), pencilDraws() and reveal(), which wins. holding_ is the id of the finger
 * drawing, negative for none, and drawing_ marks that the pencil has taken over.
 */
#include "lessons/shapes_colors/dot_to_dot.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/shapes_colors/kit.hpp"
#include "platform/display/shapes.hpp"

namespace lumeko::lessons::shapes_colors {

namespace {
// Time between two trail dots, also the pause between two straight sides.
constexpr double kTrailMs = 35;
}

lk::GroupPtr DotToDot::buildScenery() {
    Func& f = app.func();
    auto g = lk::Group::create();
    auto board = f.c_bang2({.color = rgb255(250, 250, 250)});
    board->xScale = board->yScale = 0.93;
    f.ScalseObj(*board);
    g->insert(board);
    g->x = 440;
    g->y = 240;
    return g;
}

lk::GroupPtr DotToDot::buildContent() {
    Global& g = global();
    auto view = lk::Group::create();
    type_ = g.random.range(1, 4);
    shapeName_ = g.shape[std::size_t(type_ - 1)];
    shape_ = app.func().c_drawShape(shapeName_, {.x = 400, .y = 0});
    gtam_ = lk::Group::create();
    // Inserted before the shape, so the red dots lie beneath its points and pencil.
    view->insert(gtam_);
    view->insert(shape_);
    const lk::Bounds b = shape_->contentBounds();
    shape_->x += 440 - b.centerX();
    shape_->y += 225.6 - b.centerY();
    len_ = shape_->len;
    count_ = 1;
    firstDone_ = false;
    drawing_ = false;
    arr_.clear();
    arrDot_.clear();
    pulses_.clear();
    fadeOutOnLeave({.name = "", .length = 300, .what = {shape_, gtam_}});
    return view;
}

std::size_t DotToDot::childDots() const {
    std::size_t n = 0;
    for (const auto& [k, v] : arrDot_) n += v.size();
    return n;
}

bool DotToDot::pulsing(int i) const {
    auto it = pulses_.find(i);
    // A cancelled timer stays in the map, so finding an entry is not enough.
    return it != pulses_.end() && it->second.isActive();
}

void DotToDot::pulse(int i, double period) {
    stopPulse(i);
    auto pt = point(i);
    app.animation().doScale(pt, {.xScale = 0.5, .yScale = 0.5});
    // The first beat is played above because the timer's own comes only after a full period; it
    // then repeats until stopPulse().
    pulses_[i] = ownTimer(
        period, [this, pt] { app.animation().doScale(pt, {.xScale = 0.5, .yScale = 0.5}); }, 0);
}

void DotToDot::stopPulse(int i) {
    auto it = pulses_.find(i);
    if (it != pulses_.end()) it->second.cancel();
    // count_ is 0 after the outline closes and may be passed in here, so numbers without a point
    // are skipped.
    if (i >= 1 && i <= len_) Animation::stopLoop(*point(i));
}

void DotToDot::stopPulses() {
    for (int i = 1; i <= len_; ++i) stopPulse(i);
}

void DotToDot::removeChildDots() {
    for (auto& [k, v] : arrDot_)
        for (auto& d : v) d->removeSelf();
    arrDot_.clear();
}

void DotToDot::start() {
    const bool first = !firstDone_;
    firstDone_ = true;
    for (auto& d : arr_) d->removeSelf();
    arr_.clear();
    if (!params().childDraws) {
        // The demonstration: decided from its start, so a resume leaves it
        // running and its win counts; its question is still heard.
        finalAnswer(true);
        shape_->obj->alpha = 0;
        shape_->cove->alpha = 0;
        shape_->hidepoint();
        // With four points they appear at 10, 610, 1210 and 1810, and the pencil follows at 2410.
        for (int i = 1; i <= len_; ++i)
            after(10 + 600.0 * (i - 1),
                  [this, i] { app.animation().show(point(i), {.name = "fromBig", .time = 200}); });
        after(10 + 600.0 * len_, [this] {
            shape_->hidepoint();
            app.animation().show(
                shape_->cove,
                {.name = "topAlpha", .time = 300, .onComplete = bind([this] {
                                                      after(500, [this] { drawingRoutine(); });
                                                  })});
        });
        return;
    }
    // On a replay the old stroke is cleared while count_ and arrDot_ still describe it; both are
    // reset further down.
    if (!first && begun_) {
        stopPulse(count_);
        removeChildDots();
    }
    // The finger must be released before its id is forgotten.
    if (holding_ >= 0) holdTouch(nullptr, holding_);
    holding_ = -1;
    begun_ = false;
    count_ = 1;
    arrDot_.clear();
    shape_->obj->alpha = 0;
    shape_->cove->alpha = 0;
    shape_->hidepoint();
    for (int i = 1; i <= len_; ++i) {
        after(10 + 300.0 * (i - 1), [this, i, first] {
            stopPulse(i);
            // The points outlive a replay, so their handlers are attached on the first start only.
            if (first) attachTouch(i);
            app.animation().show(point(i), {.name = "fromBig", .time = 200});
        });
    }
    after(10 + 300.0 * len_, [this] {
        ready();
        pulse(1, 1500);
        shape_->hidepoint();
        after(500, [this] {
            app.animation().show(point(1), {.time = 300});
            registerCurrent();
        });
    });
}

void DotToDot::attachTouch(int i) {
    auto pt = point(i);
    Lesson::onTouch(*pt, [this, i](const lk::TouchEvent& e) { return onTouch(i, e); });
    // A remote's press on the current point draws its segment in one go.
    pt->setField<FocusTouch>("touch", [this](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began) pressSegment();
        return true;
    });
}

void DotToDot::registerCurrent() {
    if (!app.isTV() || decided() || !onScreen()) return;
    // Only the current point is offered, so this has to run again whenever a segment has ended.
    offerToRemote(std::vector<lk::DisplayPtr>{point(count_)}, {.typeChoice = "multi"});
}

void DotToDot::addDot(double sx, double sy, std::vector<lk::DisplayPtr>* list) {
    double lx = sx, ly = sy;
    // Touches come in stage coordinates, while the dots live in gtam_'s own space.
    gtam_->stageToLocal(sx, sy, lx, ly);
    auto dot = lk::Circle::create(lx, ly, 15);
    dot->setFillColor({1, 0, 0, 1});
    gtam_->insert(dot);
    if (list) list->push_back(dot);
}

void DotToDot::showTarget(int t) {
    app.animation().show(point(t), {.name = "fromBig", .time = 200, .onComplete = bind([this, t] {
                                                                        // The show may finish after drawingRoutine() has
                                                                        // stopped the pulses; without this check it would
                                                                        // start a new one under the pencil.
                                                                        if (!drawing_)
                                                                            pulse(t, 1000);
                                                                    })});
}

void DotToDot::beginSegment(int touchId, double, double) {
    control().hideMenu();
    control().callBaby();
    // Keeps other touches out until endSegment() frees it; after the closing segment it stays set.
    global().isTouch = true;
    app.audio().stop(3);
    click();
    holding_ = touchId;
    begun_ = true;
    stopPulse(count_);
    showTarget(targetOf(count_));
    arrDot_[count_].clear();
}

bool DotToDot::reach() {
    // The target reached: true when the outline is closed.
    const int t = targetOf(count_);
    click();
    app.animation().hide(point(count_), {.time = 300});
    stopPulse(count_);
    stopPulse(t);
    // With four points count_ runs from 1 to 4, and the fourth target makes it 5, which closes the
    // outline.
    ++count_;
    if (count_ > len_) {
        playSound(global().audio.get("ting"), 12);
        // No point has number 0, so neither a finger nor the remote can begin a segment during the
        // wait for the pencil.
        count_ = 0;
        stopPulse(1);
        if (holding_ >= 0) holdTouch(nullptr, holding_);
        holding_ = -1;
        for (auto& [k, v] : arrDot_)
            for (auto& d : v) app.animation().hide(d, {.time = 300});
        shape_->hidepoint();
        after(500, [this] { drawingRoutine(); });
        return true;
    }
    // The finger is still held, so one stroke can run on through several points.
    showTarget(targetOf(count_));
    arrDot_[count_].clear();
    return false;
}

void DotToDot::endSegment() {
    // Only the unfinished segment is wiped. Let go between points 2 and 3, and the dots from 1 to
    // 2 stay, with 2 still the current point.
    for (auto& d : arrDot_[count_]) d->removeSelf();
    arrDot_[count_].clear();
    const int t = targetOf(count_);
    auto tp = point(t);
    app.animation().hide(tp, {.time = 300, .onComplete = bind([this, t] {
                                               stopPulse(t);
                                               // Touches are freed only once the target has faded,
                                               // so a new stroke cannot show it again while the old
                                               // hide is running.
                                               if (!decided()) global().isTouch = false;
                                           })});
    pulse(count_, 1000);
    holding_ = -1;
    registerCurrent();
}

bool DotToDot::onTouch(int i, const lk::TouchEvent& e) {
    auto pt = point(i);
    switch (e.phase) {
        case lk::TouchPhase::Began:
            if (global().isTouch || decided() || !onScreen() || i != count_) return true;
            // Ties the finger to this point, so its moves keep arriving after it has left the
            // point's picture.
            holdTouch(pt.get(), e.id);
            beginSegment(e.id, e.x, e.y);
            return true;
        case lk::TouchPhase::Moved: {
            if (holding_ != e.id || drawing_ || decided()) return true;
            // i is still the point where the stroke began; count_ may have moved on since, so the
            // dot and the target go by count_. The dot is added before reach() so that it belongs
            // to the segment just finished.
            addDot(e.x, e.y, &arrDot_[count_]);
            const lk::Bounds tb = point(targetOf(count_))->contentBounds();
            if (e.x >= tb.xMin && e.x <= tb.xMax && e.y >= tb.yMin && e.y <= tb.yMax) reach();
            return true;
        }
        case lk::TouchPhase::Ended:
        case lk::TouchPhase::Cancelled:
            // Another finger's release must not end the stroke.
            if (holding_ != e.id) return true;
            holdTouch(nullptr, e.id);
            if (drawing_ || decided() || count_ == 0) {
                holding_ = -1;
                return true;
            }
            endSegment();
            return true;
    }
    return true;
}

void DotToDot::pressSegment() {
    if (global().isTouch || decided() || !onScreen() || count_ < 1) return;
    // A remote has no finger to hold, hence the id -1, which also means nobody is holding.
    beginSegment(-1, 0, 0);
    holding_ = -1;
    // A straight row of dots from the current point to the target.
    const lk::Bounds a = point(count_)->contentBounds();
    const lk::Bounds b = point(targetOf(count_))->contentBounds();
    for (int s = 1; s <= 8; ++s) {
        // Eighths of the way, ending on the target: from x = 100 to x = 180 the dots stand at 110,
        // 120 and so on up to 180.
        const double k = s / 8.0;
        addDot(a.centerX() + (b.centerX() - a.centerX()) * k,
               a.centerY() + (b.centerY() - a.centerY()) * k, &arrDot_[count_]);
    }
    // When the outline is closed there is no current point left for endSegment() to work on.
    // Otherwise reach() has moved count_ to a segment without dots, so endSegment() wipes nothing
    // and offers the new point to the remote.
    if (reach()) return;
    // Reached and let go: the reached point is the current one.
    endSegment();
}

void DotToDot::drawingRoutine() {
    // drawing_ is set on the first call, so a second one cannot start another pencil.
    if (drawing_) return;
    drawing_ = true;
    finalAnswer();
    if (holding_ >= 0) holdTouch(nullptr, holding_);
    holding_ = -1;
    withdrawFromRemote();
    stopPulses();
    // The demonstration has already shown its pencil in start().
    if (!params().childDraws) {
        pencilDraws();
        return;
    }
    removeChildDots();
    shape_->hidepoint();
    count_ = 0;
    const Point p0 = shape_->pencilPlace(0);
    shape_->cove->x = p0.x;
    shape_->cove->y = p0.y;
    app.animation().show(
        shape_->cove, {.name = "topAlpha", .time = 300, .onComplete = bind([this] {
                                                            after(500, [this] { pencilDraws(); });
                                                        })});
}

void DotToDot::trailDot() {
    double sx = 0, sy = 0;
    // For type 2 the arm turns and the pencil is carried to its end on each tick; otherwise the
    // pencil is itself moved and the dot is taken from it.
    if (shape_->type == 2) {
        shape_->c2->localToStage(0, 0, sx, sy);
        double px = sx, py = sy;
        if (auto* parent = shape_->cove->parent()) parent->stageToLocal(sx, sy, px, py);
        shape_->cove->x = px + shape_->xlen;
        shape_->cove->y = py + shape_->ylen;
    } else {
        shape_->cove->c->localToStage(0, 0, sx, sy);
    }
    addDot(sx, sy, &arr_);
}

void DotToDot::pencilDraws() {
    auto& pts = shape_->arr;
    auto dist = [&](int i, int j) {
        return MathLib::lengthOf({pts[std::size_t(i)]->x, pts[std::size_t(i)]->y},
                                 {pts[std::size_t(j)]->x, pts[std::size_t(j)]->y});
    };
    trail_.cancel();
    shape_->cove->alpha = 1;
    if (shape_->type == 2) {
        // The pencil follows the turning arm's end, in the lesson group.
        double sx = 0, sy = 0;
        shape_->cove->localToStage(0, 0, sx, sy);
        // The stage position is read before the pencil changes parent and converted afterwards, so
        // it does not jump.
        group().insert(shape_->cove);
        double lx = sx, ly = sy;
        group().stageToLocal(sx, sy, lx, ly);
        shape_->cove->x = lx;
        shape_->cove->y = ly;
    }
    after(10, [this, dist] {
        // At 10 ms a unit the pencil covers about 3.5 units between dots of radius 15, so they
        // overlap into a line.
        trail_ = after(
            kTrailMs, [this] { trailDot(); }, 0);
        double t = 0;
        if (shape_->type == 2) {
            // Each side adds 60 degrees and the closing one 70; with six points that makes 370,
            // ten past a full turn.
            double rot = shape_->gl->rotation;
            for (int i = 1; i < len_; ++i) {
                const double d = 10 * dist(i - 1, i);
                rot += 60;
                after(t, [this, i, d, rot] {
                    app.animation().show(point(i + 1), {.time = 300});
                    tween(*shape_->gl, {{lk::Prop::Rotation, rot}}, {.time = d});
                });
                t += d;
            }
            const double d = 10 * dist(0, len_ - 1);
            rot += 70;
            after(t, [this, d, rot] {
                app.animation().show(point(1), {.time = 300});
                tween(*shape_->gl, {{lk::Prop::Rotation, rot}}, {.time = d, .onComplete = [this] {
                                                                     trail_.cancel();
                                                                     reveal();
                                                                 }});
            });
            return;
        }
        for (int i = 1; i < len_; ++i) {
            const double d = 10 * dist(i - 1, i);
            const Point to = shape_->pencilPlace(std::size_t(i));
            after(t, [this, i, d, to] {
                app.animation().show(point(i + 1), {.time = 300});
                tween(*shape_->cove, {{lk::Prop::X, to.x}, {lk::Prop::Y, to.y}}, {.time = d});
            });
            // The pause lets one side finish before the next begins. Four points with sides of 100
            // start their sides at 0, 1035, 2070 and 3105, and reveal() follows at 4125.
            t += d + kTrailMs;
        }
        const double d = 10 * dist(0, len_ - 1);
        const Point home = shape_->pencilPlace(0);
        after(t, [this, d, home] {
            app.animation().show(point(1), {.time = 300});
            tween(*shape_->cove, {{lk::Prop::X, home.x}, {lk::Prop::Y, home.y}}, {.time = d});
        });
        after(t + d + 20, [this] { reveal(); });
    });
}

void DotToDot::reveal() {
    shape_->cove->alpha = 0;
    trail_.cancel();
    shape_->hidepoint();
    app.audio().stop(5);
    const double len = playSound(global().audio.get(shapeName_), 2);
    app.animation().hide(gtam_, {.time = 300});
    app.animation().show(shape_->obj,
                         {.name = "fromBig", .time = 500, .onComplete = bind([this, len] {
                                                              // The win waits for the shape's show and then for
                                                              // the full length of its name, which began before
                                                              // the show.
                                                              after(len, [this] {
                                                                  group().toFront(*group().geff);
                                                                  win();
                                                              });
                                                          })});
}

void DotToDot::cleanUp() {
    // The pulses and the trail repeat without end, so they are cancelled here.
    stopPulses();
    trail_.cancel();
    releaseShared(app, shapeName_);
}

}  // namespace lumeko::lessons::shapes_colors
