/*
 * Keeps three letters behind bushes and brings them to the front one at a time to be tapped and
 * named. The letters live in the scenery's layers, not in the content view, so buildScenery has to
 * run before buildContent. comeOut and onTap call each other through timers, with count_ choosing
 * the next letter, until the third tap wins. thetimer_ drives the pulse of the letter that is out
 * and has to be cancelled whenever that letter is done or the lesson stops.
 */
#include "lessons/letters/hiding_letters.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

namespace {
const Point kBushes[3] = {{162, 160}, {640, 240}, {420, 280}};
constexpr std::size_t kFront = 2;
constexpr double kShakeMs = 300;  // a wobble: three steps of 100 ms
}  // namespace

HidingLetters::HidingLetters(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr HidingLetters::buildScenery() {
    Func& f = app.func();
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gbui = lk::Group::create();
    s->gshow = lk::Group::create();
    // The order of these inserts is the depth: letters in gobj are covered by the bushes in gbui,
    // and letters moved to gshow stand before them.
    s->insert(s->gobj);
    s->insert(s->gbui);
    s->insert(s->gshow);
    for (int i = 0; i < 3; ++i) {
        auto bush = f.picture("play/bui" + std::to_string(i + 1) + ".png");
        f.ScalseObj(*bush);
        bush->x = kBushes[i].x;
        bush->y = kBushes[i].y;
        s->gbui->insert(bush);
        s->bui.push_back(bush);
    }
    s->y = -20;
    return s;
}

// Puts the letter's lower edge 20 above that of its own bush. With the bush ending at 300 on the
// stage and the scenery at y = -20, the bottom is 320 here, and a letter 100 high gets y = 320 -
// 50 - 20 = 250.
double HidingLetters::waitingY(std::size_t i) const {
    // In the scenery's own space (the scenery is lifted on the stage).
    const double bushBottom = scenery_->bui[i]->contentBounds().yMax - scenery_->y;
    return bushBottom - obj_[i].pic->contentBounds().height() / 2 - 20;
}

// Measured from the front bush whichever letter is asked for, with the lower edge 20 below the
// bush's: in the same example 320 - 50 + 20 = 290.
double HidingLetters::outY(std::size_t i) const {
    const double bushBottom = scenery_->bui[kFront]->contentBounds().yMax - scenery_->y;
    return bushBottom - obj_[i].pic->contentBounds().height() / 2 + 20;
}

lk::GroupPtr HidingLetters::buildContent() {
    Global& g = global();
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    obj_.clear();
    std::vector<std::string> pool = consonants(g);
    for (std::size_t i = 0; i < 3; ++i) {
        Hider h;
        h.name = takeOne(g.random, pool);
        h.pic = letterPicture(app, h.name);
        h.dx = kBushes[i].x;
        h.pic->x = h.dx;
        h.pic->alpha = 0;
        scenery_->gobj->insert(h.pic);
        loadShared(h.name, "letter/" + h.name);
        obj_.push_back(h);
    }
    // A second pass, because waitingY reads the picture's height through obj_, which the first
    // loop is still filling.
    for (std::size_t i = 0; i < 3; ++i) obj_[i].pic->y = waitingY(i);
    group().slots.gobj = scenery_->gobj;
    return view;
}

void HidingLetters::start() {
    count_ = 0;
    out_ = -1;
    thetimer_.cancel();
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        Hider& h = obj_[i];
        // An earlier run may have left a letter out with its touch handler on and in gshow.
        // Handler and loop are removed and the letter goes back behind the bushes.
        stopTouches(*h.pic);
        Animation::stopLoop(*h.pic);
        scenery_->gobj->insert(h.pic);
        h.ok = false;
        h.pic->alpha = 0;
        h.pic->x = h.dx;
        h.pic->y = waitingY(i);
        app.animation().show(h.pic, {.time = 300});
    }
    after(1000, [this] {
        ready();
        comeOut();
    });
}

// Letter 3 comes out first, then letter 2, then letter 1, each in front of
// the front bush, pulsing until it is tapped.
void HidingLetters::comeOut() {
    // Also guards the next line, where 2 - count_ would go negative and turn into a huge index.
    if (count_ >= 3) return;
    const std::size_t i = std::size_t(2 - count_);
    Hider& h = obj_[i];
    out_ = int(i);
    scenery_->gshow->insert(h.pic);
    h.pic->x = kBushes[kFront].x;
    h.pic->y = outY(i);
    // The stored resting place has to follow the move, or it would still describe the spot behind
    // the bush.
    Animation::ani(*h.pic).xAni = h.pic->x;
    Animation::ani(*h.pic).yAni = h.pic->y;
    h.pic->alpha = 1;
    // The handler is added only now, so a letter that is still waiting cannot be tapped.
    onTouchBegan(*h.pic, [this, i] { return onTap(i); });
    offerToRemote(std::vector{h.pic}, {.typeView = "none"});
    auto pic = h.pic;
    thetimer_.cancel();
    thetimer_ = after(
        1500, [this, pic] { app.animation().doScale(pic); }, 0);
}

bool HidingLetters::onTap(std::size_t i) {
    Global& g = global();
    if (g.isTouch || decided() || !onScreen()) return false;
    Hider& h = obj_[i];
    // Removed at once, so a second tap on the same letter cannot raise count_ again.
    stopTouches(*h.pic);
    click();
    app.animation().doScale(h.pic);
    if (auto at = GFunc::getGlobalXY(h.pic))
        group().insert(app.func().doTouch(*at, {.img = "star1", .len = 70, .sl = 8}));
    h.ok = true;
    h.pic->y += 10;
    app.audio().stop(2);
    playSound(g.audio.get(h.name), 2);
    ++count_;
    out_ = -1;
    thetimer_.cancel();
    const bool last = count_ >= 3;
    if (last) {
        finalAnswer();
    } else {
        rightAnswer();
    }
    // The wobble takes 300 ms; the steps keep their own times, as a wobble
    // asked for while a pulse still runs is skipped.
    auto pic = h.pic;
    after(300, [this, pic] { app.animation().doShake(pic); });
    // Counted from the tap: wobble at 300, exit at 1100, and the next letter at 1420. After the
    // third letter the win is called at 1100 instead.
    after(300 + kShakeMs + 500, [this, pic, last] {
        app.animation().hide(pic, {.name = "topAlpha", .time = 320, .len = 90});
        if (last) {
            win(0, 300);
        } else {
            after(320, [this] { comeOut(); });
        }
    });
    return true;
}

// The automatic counterpart of onTap. It leaves count_ alone and never calls comeOut, so autoSolve
// alone sets the order and the win.
void HidingLetters::nameAt(std::size_t i) {
    Hider& h = obj_[i];
    h.ok = true;
    stopTouches(*h.pic);
    // A letter still waiting comes out at its own bush.
    scenery_->gshow->insert(h.pic);
    h.pic->alpha = 1;
    h.pic->y += 10;
    app.audio().stop(2);
    playSound(global().audio.get(h.name), 2);
    auto pic = h.pic;
    app.animation().doShake(pic);
    after(kShakeMs + 500,
          [this, pic] { app.animation().hide(pic, {.name = "topAlpha", .time = 320, .len = 90}); });
}

void HidingLetters::autoSolve() {
    thetimer_.cancel();
    // The letters still to do, in the order 1, 2, 3, one after another.
    double at = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].ok) continue;
        after(at, [this, i] { nameAt(i); });
        // Names follow each other by their lengths: with two letters left at 600 and 700, they
        // start at 10 and 610, at ends as 1310, and win is given 1810.
        at += lk::Audio::getDuration(global().audio.get(obj_[i].name));
    }
    win(at + 500, 300);
}

double HidingLetters::leave() {
    // The letters sit in the scenery, so they are faded here one by one; the value returned
    // matches the fade's 300 ms.
    for (auto& h : obj_) app.animation().hide(h.pic, {.name = "alpha", .time = 300});
    return 300;
}

void HidingLetters::cleanUp() {
    // The pulse repeats until cancelled and its callback uses this object, so it must not outlast
    // the lesson.
    thetimer_.cancel();
}

}  // namespace lumeko::lessons::letters
