/*
 * Runs a popping game in which pictures carrying numbers cross the stage and those with the asked
 * number count towards a goal. buildContent lays out four of them, firstStart shows and launches
 * these, and a timer then adds more through spawn. A right tap goes from onTap to popped once the
 * number has been said, and either play goes on or sayBig ends the game; autoSolve joins at
 * sayBig. Callbacks hold indices into bb_, so entries are marked gone but kept until buildContent
 * clears the list.
 */
#include "lessons/numbers/rising_numbers.hpp"

#include <algorithm>
#include <cstdint>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

RisingNumbers::RisingNumbers(App& a, LessonInfo info, RisingNumbersParams params)
    : Lesson(a, std::move(info)), p_(params) {}

void RisingNumbers::create(const lk::SceneEvent& e) {
    Lesson::create(e);
    // Drawn once per visit: neither Replay nor the auto-solve draws it again.
    goal_ = global().random.range(5, 10);
}

lk::GroupPtr RisingNumbers::buildScenery() {
    return lk::Group::create();
}

lk::ImagePtr RisingNumbers::balloonPicture() {
    Func& f = app.func();
    lk::ImagePtr bg;
    if (p_.drops) {
        bg = f.picture("balloon/bongnuoc" + std::to_string(global().random.range(1, 3)) + ".png");
        setScale(app, *bg, 0.8);
    } else {
        bg = f.picture("balloon/bbn.png");
        setScale(app, *bg, 0.6);
    }
    return bg;
}

// isOk is fixed here by comparing with shape_, so shape_ must be drawn before the first balloon is
// made.
RisingNumbers::Balloon RisingNumbers::make(int value) {
    Balloon b;
    b.name = value;
    b.isOk = value == shape_;
    b.group = lk::Group::create();
    b.obj = numberPicture(app, value, 0.4);
    b.bg = balloonPicture();
    b.group->insert(b.obj);
    b.group->insert(b.bg);
    return b;
}

lk::GroupPtr RisingNumbers::buildContent() {
    auto view = lk::Group::create();
    spawnPool_ = numberPool(global());
    // The asked number is drawn first and goes to balloon 0, so the opening four hold it at least
    // once. firstStart refills the pool after these draws.
    shape_ = drawOut(global().random, spawnPool_);
    bb_.clear();
    slots_.clear();
    count_ = 0;
    double x = 200;
    for (std::size_t i = 0; i < 4; ++i) {
        Balloon b = make(i == 0 ? shape_ : drawOut(global().random, spawnPool_));
        const lk::Bounds box = b.group->contentBounds();
        // Each balloon is centred half its width past x, and x then moves on by the width and a
        // gap of 20: widths of 100 give centres at 250, 370, 490 and 610. Vertically it waits just
        // off the stage: a height of 120 gives y -60 for drops and 540 for balloons.
        b.group->x = x + box.width() / 2;
        b.group->y = p_.drops ? -box.height() / 2 : 480 + box.height() / 2;
        b.group->alpha = 0;
        slots_.push_back({b.group->x, b.group->y});
        x += box.width() + 20;
        view->insert(b.group);
        onTouchBegan(*b.group, [this, i] { return onTap(i); });
        bb_.push_back(b);
    }
    soundShape_ = loadSound(numberVoiceName(shape_));
    // learn5 asks with learn2's question.
    editQuestion("learn2").appendCaption(" " + numberText(shape_));
    group().slots.bbLastObj = bb_.back().obj;
    return view;
}

Question RisingNumbers::question() {
    Question q;
    q.entry = global().question(info().category, "learn2");
    q.extraSounds = {soundShape_};
    return q;
}

double RisingNumbers::showQuestion() {
    const double len = Lesson::showQuestion();
    // The scene's timer: the first start begins a new play after it.
    sayAfterQuestion(len, {soundShape_});
    return len;
}

void RisingNumbers::start() {
    if (!firstDone_) {
        firstDone_ = true;
        firstStart();
    } else {
        replay();
    }
}

void RisingNumbers::fly(std::size_t i) {
    Balloon& b = bb_[i];
    const double h = b.group->contentBounds().height();
    const double to = p_.drops ? 480 + h : -h;
    // The balloon's own tween: the lesson stops it (pop, Replay, win, hide).
    b.rise = ownTween(*b.group, {{lk::Prop::Y, to}}, {.time = 10000, .onComplete = [this, i] { remove(i); }});
}

void RisingNumbers::firstStart() {
    spawnPool_ = numberPool(global());
    // Each balloon takes a random slot out of a copy of slots_, so no two share one: k is drawn
    // from 0 to 3, then 0 to 2, then 0 to 1, and is 0 for the last.
    std::vector<Point> free = slots_;
    for (std::size_t i = 0; i < 4; ++i) {
        Balloon& b = bb_[i];
        const int k = global().random.range(0, int(free.size()) - 1);
        b.group->x = free[std::size_t(k)].x;
        b.group->y = free[std::size_t(k)].y;
        free.erase(free.begin() + k);
        b.obj->alpha = 1;
        b.bg->alpha = 1;
        app.animation().show(b.group, {.name = "alpha", .time = 800, .onComplete = bind([this, i] {
                                                                         if (p_.drops)
                                                                             bb_[i].bg->alpha = 0.5;
                                                                         // Until its fade is over the balloon is unarmed, and
                                                                         // onTap ignores it.
                                                                         bb_[i].armed = true;
                                                                         fly(i);
                                                                     })});
    }
    after(1000, [this] {
        ready();
        // The extra copies make the asked number come up often: with ten different numbers in the
        // pool it would be 16 of 25 entries. Replay keeps the pool, and so the weighting.
        for (int n = 0; n < 15; ++n) spawnPool_.push_back(shape_);
        std::vector<lk::GroupPtr> first;
        for (std::size_t i = 0; i < 4; ++i) first.push_back(bb_[i].group);
        offerToRemote(first);
        startSpawner(false);
    });
}

void RisingNumbers::startSpawner(bool unlockAtFirstTick) {
    // The flag sits behind a shared pointer because the lambda's own captures are const, and later
    // ticks must see that the first one has cleared it.
    auto first = std::make_shared<bool>(unlockAtFirstTick);
    ownTimer(
        2500,
        [this, first] {
            if (*first) {
                *first = false;
                ready();
            }
            spawn(false);
        },
        0);
}

// The goal, the asked number and the pool stay as they were; only the count starts again. bb_ is
// not emptied, as the fades started by clearSky call remove with their indices 100 ms later.
void RisingNumbers::replay() {
    count_ = 0;
    clearSky();
    // The Replay's start locked input; the first tick frees it again.
    startSpawner(true);
}

void RisingNumbers::spawn(bool forAutoSolve) {
    const int value =
        forAutoSolve
            ? shape_
            : spawnPool_[std::size_t(global().random.range(0, int(spawnPool_.size()) - 1))];
    Balloon b = make(value);
    const lk::Bounds box = b.group->contentBounds();
    b.group->x = global().random.range(200, 600) + box.width() / 2;
    b.group->y = p_.drops ? -box.height() / 2 : 480 + box.height() / 2;
    if (p_.drops) b.bg->alpha = 0.5;
    group().insert(b.group);
    const std::size_t i = bb_.size();
    onTouchBegan(*b.group, [this, i] { return onTap(i); });
    group().slots.bbLastObj = b.obj;
    bb_.push_back(b);
    // For the auto-solve the balloon stays unarmed and still; autoSolve places it itself.
    if (!forAutoSolve) {
        bb_[i].armed = true;
        fly(i);
        refocus();
    }
}

void RisingNumbers::refocus() {
    // The first four balloons alone could never make a pop goal of 5 to 10,
    // so the remote's focus set follows the balloons in the air. It is renewed
    // only once the highlighted balloon has gone or been popped, so that a
    // new balloon never takes the highlight from one the child is choosing.
    PresetControls* pc = presetControls(app);
    if (!pc || decided()) return;
    const lk::DisplayPtr focused = pc->focused();
    std::vector<const Balloon*> flying;
    for (const auto& b : bb_) {
        if (!b.gone && b.armed) flying.push_back(&b);
        if (focused && focused == b.group && !b.gone && b.armed) return;
    }
    std::sort(flying.begin(), flying.end(),
              [](const Balloon* a, const Balloon* b) { return a->group->x < b->group->x; });
    std::vector<lk::GroupPtr> items;
    for (const Balloon* b : flying) items.push_back(b->group);
    if (!items.empty()) offerToRemote(items);
}

// Ends a balloon's life, whether its flight finished, it was popped or the sky was cleared. The
// entry stays in bb_ so that the other indices still hold; gone makes clearSky and refocus pass
// over it.
void RisingNumbers::remove(std::size_t i) {
    Balloon& b = bb_[i];
    b.armed = false;
    b.gone = true;
    b.rise.cancel();
    b.group->removeSelf();
}

void RisingNumbers::clearSky(std::size_t keep) {
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Balloon& b = bb_[i];
        if (i == keep || b.gone) continue;
        // Disarmed at once, so a balloon cannot be tapped during its 100 ms burst; gone follows in
        // remove.
        b.armed = false;
        b.rise.cancel();
        app.animation().hide(b.bg, {.name = "toBig", .time = 100});
        app.animation().hide(
            b.obj, {.name = "alpha", .time = 100, .onComplete = bind([this, i] { remove(i); })});
    }
}

bool RisingNumbers::onTap(std::size_t i) {
    Balloon& b = bb_[i];
    if (!b.armed || !acceptTouch()) return false;
    control().hideMenu(true);
    app.audio().stop(3);
    // A wrong balloon stays armed and keeps flying, and count_ is not touched.
    if (!b.isOk) {
        app.animation().doTouchSquash(b.obj);
        click();
        wrongAnswer();
        return true;
    }
    ++count_;
    // The last pop decides the game at once: no spawn, Replay or auto-solve
    // can come between it and the win.
    if (count_ >= goal_) finalAnswer();
    const double dx = p_.drops ? 0 : 10;
    sparkle(app, group(), {b.group->x + dx, b.group->y});
    // Disarmed so that one balloon counts once. Its number travels on without the balloon picture
    // until popped stops it after the voice.
    b.armed = false;
    app.animation().doTouchSquash(b.obj);
    playSound(global().audio.get("bbn"), 14);
    app.animation().hide(b.bg, {.name = "toBig", .time = 100});
    playSound(soundShape_, 3, [this, i] { popped(i); });
    return true;
}

void RisingNumbers::popped(std::size_t i) {
    Balloon& b = bb_[i];
    b.rise.cancel();
    const bool last = count_ >= goal_;
    if (!last) {
        app.animation().hide(
            b.obj, {.name = "alpha", .time = 100, .onComplete = bind([this, i] { remove(i); })});
        // The auto-solve may have taken over while the number was being said; input and focus are
        // then left alone.
        if (!decided()) {
            ready();
            control().callBaby();
            refocus();
        }
        return;
    }
    group().slots.img = b.obj;
    clearSky(i);
    app.animation().hide(
        b.obj, {.name = "alpha", .time = 100, .onComplete = bind([this, i] {
                                                  // The number is moved and enlarged only once it has
                                                  // faded out, and sayBig shows it again later. h is
                                                  // read before the new scale is set.
                                                  Balloon& w = bb_[i];
                                                  const double h = w.obj->contentBounds().height();
                                                  w.group->x = 400;
                                                  w.group->y = 240 + h / 2;
                                                  setScale(app, *w.obj, 0.8);
                                              })});
    after(500, [this, i] { sayBig(i); });
}

void RisingNumbers::sayBig(std::size_t i) {
    Balloon& b = bb_[i];
    // The squash keeps the scale it first met as the one to come back to: the
    // number squashed at its pop would shrink back to its balloon size.
    AniState& st = Animation::ani(*b.obj);
    st.dxs.reset();
    st.dys.reset();
    app.animation().show(b.obj, {.name = "alpha", .time = 300});
    app.animation().doTouchSquash(b.obj);
    playSound(soundShape_, 3, [this] { win(); });
}

void RisingNumbers::autoSolve() {
    app.audio().stop(3);
    clearSky();
    spawn(true);
    const std::size_t i = bb_.size() - 1;
    // Taken after spawn, whose push_back can move the vector's storage and would leave an earlier
    // reference dangling.
    Balloon& b = bb_[i];
    b.bg->alpha = 0;
    b.obj->alpha = 0;
    setScale(app, *b.obj, 0.8);
    b.group->x = 400;
    b.group->y = 240;
    group().slots.img = b.obj;
    sayBig(i);
}

double RisingNumbers::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    return 400;
}

void RisingNumbers::cleanUp() {
    // The end callback of a flight uses this lesson, so no flight may be left running.
    for (auto& b : bb_) b.rise.cancel();
}

}  // namespace lumeko::lessons::numbers
