/*
 * Keeps three holes supplied with random numbers until a clock set in start wins the game, however
 * many were hit. spawn adds a number to obj_ and raises it frame by frame; hit says a risen
 * number, hides it and then calls spawn for the same hole. Entries stay in obj_ for the whole
 * game, so the indexes held by callbacks remain good until start clears it. Taps on the background
 * or on a number not fully up go to background, which only swings the hammer.
 */
#include "lessons/numbers/number_whack.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/page.hpp"
#include "platform/display/mask.hpp"

namespace lumeko::lessons::numbers {

namespace {
constexpr double kHoleY = 400;
constexpr double kRiseStep = 6;
constexpr double kRisenBelow = 378;
}  // namespace

NumberWhack::NumberWhack(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {}

lk::GroupPtr NumberWhack::buildScenery() {
    auto s = lk::Group::create();
    for (int i = 1; i <= 3; ++i) {
        auto hole = picture("play/ho.png");
        hole->x = 220.0 * i;
        hole->y = kHoleY;
        hole->alpha = 0;
        s->insert(hole);
    }
    return s;
}

lk::GroupPtr NumberWhack::buildContent() {
    group().bg->alpha = 0;
    auto view = lk::Group::create();
    ho_.clear();
    for (int i = 1; i <= 3; ++i) {
        auto hole = picture("play/ho.png");
        hole->x = 220.0 * i;
        hole->y = kHoleY;
        view->insert(hole);
        ho_.push_back(hole);
    }
    // Inserted after the holes and before the hammer, so the numbers are drawn over the holes and
    // the hammer over both.
    gobj_ = lk::Group::create();
    view->insert(gobj_);
    bua_ = app.func().c_bua();
    app.func().ScalseObj(*bua_);
    bua_->x = 400;
    bua_->y = 240;
    view->insert(bua_);
    view->y = -40;
    group().slots.gobj = gobj_;
    // Taps on the background swing the hammer too.
    if (group().page)
        group().page->addEventbg([this](const lk::TouchEvent& e) { return background(e); });
    return view;
}

void NumberWhack::start() {
    lockInput();
    // The rising callbacks index into obj_, so they must be cancelled before it is cleared or they
    // would reach past its end.
    for (auto& m : obj_) m.rising.cancel();
    std::vector<lk::ImagePtr> pics;
    for (auto& m : obj_) pics.push_back(m.obj);
    GFunc::removeArrayObject(pics);
    obj_.clear();
    for (int h = 1; h <= 3; ++h) spawn(h);
    // Hits are not counted; time alone ends the game.
    after(kGameMs, [this] { win(0, kPraiseAfterBurstMs); });
    // A rise takes 18 frames, 600 ms at 30 frames a second, so the first three numbers are up by
    // then.
    after(1000, [this] {
        ready();
        registerStanding();
    });
}

void NumberWhack::spawn(int hole) {
    const std::vector<int> pool = numberPool(global());
    // The pool is fetched afresh for each number and nothing is taken out, so the same number can
    // stand in two holes.
    const int v = pool[std::size_t(global().random.range(0, int(pool.size()) - 1))];
    // Loaded now, so the voice is ready when the number is hit.
    voice(v);
    Mole m;
    m.obj = app.func().picture(numberPicture(v));
    m.obj->xScale = m.obj->yScale = 0.5;
    app.func().ScalseObj(*m.obj);
    m.obj->name = std::to_string(v);
    m.id = hole;
    m.name = v;
    m.dy = kHoleY;
    m.obj->x = 220.0 * hole;
    // The mask keeps its window on the hole while the number moves, so the
    // number seems to come out of it.
    m.obj->setMask(lk::Mask::load(global().imagePath("play/maskho.png")));
    m.obj->maskScaleX = m.obj->maskScaleY = 2;
    m.obj->y = m.dy + 80;
    // The picture is at half scale, so a stage distance counts double in its own units. At the
    // start y is 480 and maskY is (400 - 480) * 2 = -160.
    m.obj->maskY = (m.dy - m.obj->y) * 2;
    gobj_->insert(m.obj);
    // The place this number will have once it is pushed at the end; the callbacks use it only
    // after that.
    const std::size_t i = obj_.size();
    listenBegan(*m.obj, [this, i](const lk::TouchEvent& e) { hit(i, e); });
    m.rising = everyFrame(
        [this, i] {
            // Looked up again on each frame, because obj_ may move its elements when another hole
            // is refilled.
            Mole& mm = obj_[i];
            mm.obj->y -= kRiseStep;
            mm.obj->maskY = (mm.dy - mm.obj->y) * 2;
            // From 480 in steps of 6, the 17th frame gives exactly 378, which is not below the
            // limit; the 18th gives 372 and stops the rise.
            if (mm.obj->y < kRisenBelow) {
                mm.rising.cancel();
                mm.up = true;
            }
        },
        m.obj->ref());
    global().run.push_back(m.rising);
    // Pushed last, so the stored copy carries the handle that hit, start and autoSolve cancel.
    obj_.push_back(m);
}

void NumberWhack::swing(double x, double y) {
    const auto b = bua_->contentBounds();
    // The touch's stage point, used as it is inside the view.
    bua_->x = x + b.width() / 3;
    bua_->y = y - b.height() / 2;
    bua_->dap();
}

void NumberWhack::hit(std::size_t i, const lk::TouchEvent& e) {
    Mole& m = obj_[i];
    // A number still rising lets the tap through to the background.
    if (!m.up) {
        background(e);
        return;
    }
    if (decided() || !onScreen() || global().isTouch) return;
    // Dropped at once: a second tap during the pulse or the fade goes to the background, so the
    // number is not said twice and its hole gets one replacement.
    m.up = false;
    control().hideMenu();
    control().callBaby();
    click();
    // Copied out for the callbacks, since spawn grows obj_ and could leave a reference to this
    // element dangling.
    auto obj = m.obj;
    const int hole = m.id;
    app.animation().doScale(obj, {.onComplete = bind([this, obj, hole] {
                                      app.animation().hide(obj, {.name = "topAlpha",
                                                                 .time = 500,
                                                                 .len = 200,
                                                                 .onComplete = bind([this, hole] {
                                                                     spawn(hole);
                                                                     registerStanding();
                                                                 })});
                                  })});
    swing(e.x, e.y);
    say(m.name, 2);
    m.rising.cancel();
}

bool NumberWhack::background(const lk::TouchEvent& e) {
    if (!onScreen()) return false;
    // A touch swings the hammer only as it begins. Later phases act only while the touch is
    // focused: moves leave stars and the end lets go of the hold.
    if (e.phase == lk::TouchPhase::Began) {
        swing(e.x, e.y);
        control().callBaby();
        // The background keeps the touch, also one that began on a rising number.
        if (group().page && !group().page->bg.empty() && group().page->bg[0])
            holdTouch(group().page->bg[0].get(), e.id);
    } else if (e.phase == lk::TouchPhase::Moved && e.focused) {
        // The star goes into the lesson group, so the group's own x is taken off the stage point.
        group().insert(app.func().doTouch({e.x - group().x, e.y},
                                          {.img = "star1", .sl = 1, .yroi = 30, .scale = 0.45}));
    } else if (e.focused) {
        holdTouch(nullptr, e.id);
    }
    return true;
}

void NumberWhack::registerStanding() {
    std::vector<lk::ImagePtr> items;
    for (auto& m : obj_)
        if (m.obj->alpha > 0 && m.obj->isVisible && !m.obj->isRemoved()) items.push_back(m.obj);
    // A refilled hole's number sits at the end of obj_; after hole 1 is refilled the stored order
    // is 2, 3, 1, and sorting by x restores the order on the stage.
    Func::sortWithX(items);
    offerToRemote(items);
}

std::vector<std::size_t> NumberWhack::newestThree() const {
    std::vector<std::size_t> out;
    // Newest first: with five entries the result is 4, 3, 2, and with fewer than three it holds
    // what there is. k stays above 0 inside the loop, so the unsigned k - 1 cannot wrap.
    for (std::size_t k = obj_.size(); k > 0 && out.size() < 3; --k) out.push_back(k - 1);
    return out;
}

void NumberWhack::autoSolve() {
    double t = 10;
    for (std::size_t i : newestThree()) {
        after(t, [this, i] {
            Mole& m = obj_[i];
            // Each number can still be hit until its turn comes; from here a tap on it only swings
            // the hammer.
            m.up = false;
            m.rising.cancel();
            say(m.name, 2);
            app.animation().hide(m.obj, {.name = "topAlpha", .time = 500, .len = 100});
        });
        // Voices of 500, 600 and 700 ms start at 10, 510 and 1110, and the win follows at 1810.
        t += voiceLength(obj_[i].name);
    }
    after(t, [this] { win(0, kPraiseAfterBurstMs); });
}

double NumberWhack::leave() {
    for (std::size_t i : newestThree())
        app.animation().hide(obj_[i].obj, {.name = "topAlpha", .time = 500, .len = 100});
    // Equal to the hide time above; a longer hide needs a longer value here.
    return 500;
}

}  // namespace lumeko::lessons::numbers
