/*
 * Runs a tapping game in which three numbers hide behind bushes and come out one at a time. The
 * scenery holds three layers, and moving a number from the back layer to the front one is what
 * brings it out. count_ drives the order: outIndex() derives from it the only number that may be
 * tapped, going from index 2 down to 0. touch() handles one find and then calls comeOut() for the
 * next, while autoSolve() plays the remaining numbers on a timetable of its own.
 */
#include "lessons/numbers/bush_numbers.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::numbers {

namespace {
const Point kBushes[3] = {{162, 160}, {640, 240}, {420, 280}};
// Gives bushes() something lasting to return by reference while there is no scenery.
const std::vector<lk::ImagePtr> kNoBushes;

// The bottom edge of a picture in its parent's coordinates.
double bottomOf(const lk::ImagePtr& p) {
    // Takes y as the picture's centre, so half the height leads to the lower edge.
    return p->y + p->contentBounds().height() / 2;
}
}  // namespace

BushNumbers::BushNumbers(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {}

const std::vector<lk::ImagePtr>& BushNumbers::bushes() const {
    return scenery_ ? scenery_->bui : kNoBushes;
}
lk::GroupPtr BushNumbers::hidingGroup() const {
    return scenery_ ? scenery_->gobj : nullptr;
}
lk::GroupPtr BushNumbers::showGroup() const {
    return scenery_ ? scenery_->gshow : nullptr;
}

lk::GroupPtr BushNumbers::buildScenery() {
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gbui = lk::Group::create();
    s->gshow = lk::Group::create();
    // Insertion order sets the depth: hidden numbers at the back, bushes over them, shown numbers
    // in front. The three groups share one origin, so a number can change layer and keep its x and
    // y.
    s->insert(s->gobj);
    s->insert(s->gbui);
    s->insert(s->gshow);
    for (int i = 0; i < 3; ++i) {
        auto bush = picture("play/bui" + std::to_string(i + 1) + ".png");
        bush->x = kBushes[i].x;
        bush->y = kBushes[i].y;
        s->gbui->insert(bush);
        s->bui.push_back(bush);
    }
    s->y = -20;
    return s;
}

lk::GroupPtr BushNumbers::buildContent() {
    // The scenery must exist by now, because the numbers are placed from its bushes and inserted
    // into its back layer. The view returned below stays empty.
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    std::vector<int> pool = numberPool(global());
    obj_.clear();
    for (std::size_t i = 0; i < 3; ++i) {
        Hider h;
        h.name = drawOut(global().random, pool);
        voice(h.name);
        h.obj = picture(numberPicture(h.name));
        h.obj->name = std::to_string(h.name);
        // Its lower edge 40 above its bush's.
        h.first = {kBushes[i].x,
                   bottomOf(scenery_->bui[i]) - 40 - h.obj->contentBounds().height() / 2};
        scenery_->gobj->insert(h.obj);
        listenBegan(*h.obj, [this, i](const lk::TouchEvent&) { touch(i); });
        obj_.push_back(h);
    }
    group().slots.gobj = scenery_->gobj;
    return view;
}

void BushNumbers::start() {
    lockInput();
    count_ = 0;
    // Everything an earlier round may have changed is undone here: the pulse, the scaling loop,
    // the layer, the found mark and the position.
    pulse_.cancel();
    for (auto& h : obj_) {
        Animation::stopLoop(*h.obj);
        scenery_->gobj->insert(h.obj);
        h.obj->alpha = 0;
        h.ok = false;
        h.obj->x = h.first.x;
        h.obj->y = h.first.y;
        app.animation().show(h.obj, {.time = 300});
    }
    after(800, [this] {
        ready();
        // Index 2 matches outIndex() while count_ is 0; any other start would leave the shown
        // number deaf to taps.
        comeOut(2);
    });
}

void BushNumbers::comeOut(std::size_t i) {
    // Every number comes out in front of the front bush, in the middle.
    auto obj = obj_[i].obj;
    obj->x = kBushes[2].x;
    // The number stands on the same lower edge as the front bush: with that edge at 360 and a
    // number 120 high, y is 300.
    obj->y = bottomOf(scenery_->bui[2]) - obj->contentBounds().height() / 2;
    scenery_->gshow->insert(obj);
    offerToRemote(std::vector{obj}, {.typeView = "none"});
    pulse_.cancel();
    // The -1 makes the timer repeat without end, so each path that moves on from this number has
    // to cancel pulse_.
    pulse_ = after(
        1500, [this, obj] { app.animation().doScale(obj); }, -1);
}

void BushNumbers::touch(std::size_t i) {
    Hider& h = obj_[i];
    // Only the number that is out takes a tap.
    if (h.ok || i != outIndex() || h.obj->parent() != scenery_->gshow.get()) return;
    if (!acceptTouch()) return;
    // From here outIndex() already names the next number. That one is still in the back layer, so
    // the parent test above turns its taps away until comeOut() runs. After the third find
    // outIndex() is no longer a valid index, which is why the last round goes to win() and not to
    // comeOut().
    ++count_;
    const bool last = count_ == 3;
    if (last) {
        finalAnswer();
    } else {
        control().hideMenu(true);
    }
    pulse_.cancel();
    found(i);
    if (!last)
        after(voiceLength(h.name), [this] {
            ready();
            control().callBaby();
        });
    after(300, [this, i, last] {
        app.animation().doShake(
            obj_[i].obj, {.onComplete = bind([this, i, last] {
                              after(500, [this, i, last] {
                                  app.animation().hide(
                                      obj_[i].obj, {.name = "topAlpha", .time = 320, .len = 90});
                                  if (last) {
                                      win(0, kPraiseAfterBurstMs);
                                  } else {
                                      after(320, [this] { comeOut(outIndex()); });
                                  }
                              });
                          })});
    });
}

void BushNumbers::found(std::size_t i) {
    Hider& h = obj_[i];
    h.ok = true;
    sparkleAt(h.obj, {.img = "star1", .len = 70, .sl = 8});
    app.animation().doScale(h.obj);
    // The shift adds to the current y, and start() takes it back by restoring the first position.
    h.obj->y += 10;
    app.audio().stop(2);
    click();
    say(h.name, 2);
}

// Numbers already found are skipped. With all three left and voices of 500 ms, they play at 10,
// 810 and 1610, and the win comes at 2410 + 500 = 2910.
void BushNumbers::autoSolve() {
    pulse_.cancel();
    double t = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].ok) continue;
        after(t, [this, i] {
            // Numbers still hidden come out in front of their own bushes.
            scenery_->gshow->insert(obj_[i].obj);
            found(i);
            app.animation().doShake(obj_[i].obj,
                                    {.onComplete = bind([this, i] {
                                         after(500, [this, i] {
                                             app.animation().hide(
                                                 obj_[i].obj,
                                                 {.name = "topAlpha", .time = 320, .len = 90});
                                         });
                                     })});
        });
        t += voiceLength(obj_[i].name) + 300;
    }
    after(t + 500, [this] { win(0, kPraiseAfterBurstMs); });
}

double BushNumbers::leave() {
    // The returned 300 equals the length of these fades; change both together.
    for (auto& h : obj_) app.animation().hide(h.obj, {.time = 300});
    return 300;
}

}  // namespace lumeko::lessons::numbers
