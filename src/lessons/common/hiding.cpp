/*
 * Builds three bushes with a letter, number or coloured shape behind each, and turns taps on them
 * into names, wobbles and a win. Depth does the hiding: an item in gobj lies under the bushes, and
 * moving it to gshow brings it out over them. Letters and numbers go round a loop, from comeOut to
 * tapInTurn and back, with count_ deciding whose turn it is; shapes all take taps at once through
 * tapAsked, and the asked one ends in askedOut. The auto-solve bypasses the loop with nameAt or
 * goes straight to askedOut. start() puts back what a play moved, so the content must be built
 * before it runs.
 */
#include "lessons/common/hiding.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot_room.hpp"

namespace lumeko::lessons::common {

namespace {
const Point kBushes[3] = {{162, 160}, {640, 240}, {420, 280}};
// The front bush hides the item of index 2 and is also the spot where every item comes out, so its
// position serves both uses.
constexpr std::size_t kFront = 2;
constexpr double kShakeMs = 300;  // a wobble: three steps of 100 ms
const SparkleOptions kFound{.img = "star1", .len = 70, .sl = 8};

// The bottom edge of a picture in its parent's coordinates.
double bottomOf(const lk::ImagePtr& p) {
    // Only the height is taken from the bounds, so the lift of the scenery does not enter; y is
    // the picture's middle. A picture at y 280 and 120 high ends at 340.
    return p->y + p->contentBounds().height() / 2;
}
}  // namespace

lk::GroupPtr Hiding::buildScenery() {
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gbui = lk::Group::create();
    s->gshow = lk::Group::create();
    // Insertion order is drawing order: waiting items, then bushes, then whatever has come out.
    // Swapping these lines would uncover the waiting items or bury the one that is out.
    s->insert(s->gobj);
    s->insert(s->gbui);
    s->insert(s->gshow);
    for (int i = 0; i < 3; ++i) {
        auto bush = scaledPicture("play/bui" + std::to_string(i + 1) + ".png");
        bush->x = kBushes[i].x;
        bush->y = kBushes[i].y;
        s->gbui->insert(bush);
        s->bui.push_back(bush);
    }
    // This lift is why positions measured on the stage have scenery_->y subtracted before they are
    // used inside the scenery.
    s->y = -20;
    return s;
}

lk::GroupPtr Hiding::buildContent() {
    Global& g = global();
    Func& f = app.func();
    // What follows reads scenery_ without a test, so group().bg must already hold the group made
    // by buildScenery().
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    obj_.clear();
    std::vector<std::string> pool =
        asked() ? g.shape : (params().pool ? params().pool(g) : g.letter);
    std::vector<ColorRow> colors = g.color;
    // A pool of fewer than three names gives fewer items, so other loops go by obj_.size() and not
    // by 3.
    for (std::size_t i = 0; i < 3 && !pool.empty(); ++i) {
        Hider h;
        const std::size_t k = std::size_t(g.random.range(0, int(pool.size()) - 1));
        h.name = pool[k];
        if (asked()) {
            const std::size_t ci = std::size_t(g.random.range(0, int(colors.size()) - 1));
            const ColorRow row = colors[ci];
            pool.erase(pool.begin() + long(k));
            // Shape and colour are both taken out of their lists, so no two shapes on the stage
            // share either one. The colour list therefore needs a row for each shape drawn.
            colors.erase(colors.begin() + long(ci));
            h.sound = loadShared(h.name, "shape/" + h.name);
            h.obj = f.picture("shape/" + h.name + "1.png");
            h.obj->tint = {row.rgb[0], row.rgb[1], row.rgb[2], 1};
            f.ScalseObj(*h.obj);
        } else {
            pool.erase(pool.begin() + long(k));
            const bool letters = params().kind == Kind::Letters;
            const std::string folder = letters ? "letter/" : "number/";
            h.sound = letters ? loadShared(h.name, folder + h.name) : loadSound(folder + h.name);
            h.obj = scaledPicture(folder + h.name + ".png");
            h.obj->name = h.name;
        }
        if (params().kind != Kind::Numbers) {
            h.obj->x = kBushes[i].x;
            h.obj->alpha = 0;
        }
        scenery_->gobj->insert(h.obj);
        // Numbers and shapes keep this one listener throughout, so their taps are sifted by state
        // later; a letter gets its listener only when it comes out. The index is captured because
        // obj_ is still growing here.
        if (params().kind != Kind::Letters)
            listenBegan(*h.obj, [this, i](const lk::TouchEvent&) { touch(i); });
        obj_.push_back(h);
    }
    // A second pass, since waitingPlace() reads the item from obj_ and needs its picture already
    // in there.
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        obj_[i].first = waitingPlace(i);
        if (params().kind == Kind::Letters) obj_[i].obj->y = obj_[i].first.y;
    }
    if (asked() && !obj_.empty()) {
        const std::size_t t = std::size_t(g.random.range(0, int(obj_.size()) - 1));
        obj_[t].res = true;
        target_ = obj_[t].name;
        addSound_ = loadSound("shape/" + target_);
    }
    group().slots.gobj = scenery_->gobj;
    if (asked()) {
        // The caption and the spoken question are completed with the same target: "star" adds "
        // Star ?" to the text, and its sound follows the question.
        editQuestion().appendCaption(" " + capitalizeFirst(target_) + " ?");
        followQuestionWith({addSound_});
    }
    return view;
}

Point Hiding::waitingPlace(std::size_t i) const {
    const lk::ImagePtr& bush = scenery_->bui[i];
    const double h = obj_[i].obj->contentBounds().height();
    double y = 0;
    switch (params().kind) {
        case Kind::Letters:
            // In the scenery's own space (the scenery is lifted on the stage).
            y = bush->contentBounds().yMax - scenery_->y - h / 2 - 20;
            break;
        case Kind::Numbers:
            // Its lower edge 40 above its bush's.
            y = bottomOf(bush) - 40 - h / 2;
            break;
        case Kind::AskedShape:
            y = bush->contentBounds().yMax - h / 2 - 20;
            break;
    }
    // The first bush stands high: what waits behind it would peek out under
    // the question bar, so nothing waits higher than with its drawn top just
    // below the bar, also while it pulses (a tenth larger).
    const lk::Image& n = *obj_[i].obj;
    const double margin = n.drawnBounds().yMin - n.contentBounds().yMin;
    const double drawnH = n.drawnBounds().height();
    // (The scenery is lifted on the stage; the page may still be sliding in.)
    const double top = scenery_->y + y - h / 2 + margin;
    // A pulse grows from the middle, so a tenth more height adds a twentieth at the top. A shape
    // drawn 100 high needs 5 spare; if its top is 6 above the bar's lower edge, it moves down by 4
    // + 5 + 6 = 15.
    const double pulse = params().kind == Kind::AskedShape ? 0.05 * drawnH : 0;
    return {kBushes[i].x, y + std::max(0.0, kQuestionBarBottom + 4 + pulse - top)};
}

void Hiding::start() {
    if (params().kind == Kind::Numbers) lockInput();
    count_ = 0;
    out_ = -1;
    pulse_.cancel();
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        Hider& h = obj_[i];
        h.timer.cancel();
        if (params().kind == Kind::Letters) stopTouches(*h.obj);
        Animation::stopLoop(*h.obj);
        // Items that came out in the last play are still in gshow and must go back under the
        // bushes.
        if (!asked() || h.obj->parent() != scenery_->gobj.get()) scenery_->gobj->insert(h.obj);
        h.ok = false;
        h.obj->alpha = 0;
        h.obj->x = h.first.x;
        // Taps and coming out both change x and y, so they are set again here. Letters and shapes
        // are measured afresh from the stage bounds; numbers return to the place stored at build.
        h.obj->y = params().kind == Kind::Numbers ? h.first.y : waitingPlace(i).y;
        PresetOptions o{.time = 300};
        if (asked()) {
            // Each shape pulses from the time it has come in.
            o.onComplete = bind([this, i] {
                Hider& hh = obj_[i];
                hh.timer.cancel();
                hh.timer = ownTimer(
                    1500, [this, obj = hh.obj] { app.animation().doScale(obj); }, -1);
            });
        }
        app.animation().show(h.obj, std::move(o));
    }
    after(params().kind == Kind::Numbers ? 800 : 1000, [this] {
        ready();
        if (!asked()) {
            comeOut(2);
            return;
        }
        // A visible highlight: the remote must show which shape it is on.
        offerToRemote(obj_, &Hider::obj);
    });
}

// The one of index 2 comes out first, then 1, then 0, each in front of the
// front bush, pulsing until it is tapped.
void Hiding::comeOut(std::size_t i) {
    if (i >= obj_.size()) return;
    Hider& h = obj_[i];
    auto obj = h.obj;
    scenery_->gshow->insert(obj);
    obj->x = kBushes[kFront].x;
    if (params().kind == Kind::Letters) {
        out_ = int(i);
        const double bushBottom = scenery_->bui[kFront]->contentBounds().yMax - scenery_->y;
        // The letter's lower edge ends 20 below the bush's: with the bush ending at 360 and a
        // letter 100 high, y is 330 and the edge 380. A number instead stands level with the
        // bush's bottom.
        obj->y = bushBottom - obj->contentBounds().height() / 2 + 20;
        Animation::ani(*obj).xAni = obj->x;
        Animation::ani(*obj).yAni = obj->y;
        obj->alpha = 1;
        onTouchBegan(*obj, [this, i] { return touch(i); });
    } else {
        obj->y = bottomOf(scenery_->bui[kFront]) - obj->contentBounds().height() / 2;
    }
    offerToRemote(std::vector{obj}, {.typeView = "none"});
    // One handle serves whichever item is out, so the previous pulse is cancelled before the
    // handle is reused.
    pulse_.cancel();
    pulse_ = after(
        1500, [this, obj] { app.animation().doScale(obj); },
        params().kind == Kind::Letters ? 0 : -1);
}

bool Hiding::touch(std::size_t i) {
    if (!asked()) return tapInTurn(i);
    tapAsked(i);
    return true;
}

void Hiding::found(std::size_t i) {
    Hider& h = obj_[i];
    // This mark makes the auto-solve pass the item over, and a number ignore further taps.
    h.ok = true;
    sparkleAt(h.obj, kFound);
    app.animation().doScale(h.obj);
    h.obj->y += 10;
    // Channel 2 is cleared first, so a name still being spoken gives way to this one.
    app.audio().stop(2);
    click();
    playSound(h.sound, 2);
}

bool Hiding::tapInTurn(std::size_t i) {
    Hider& h = obj_[i];
    const bool letters = params().kind == Kind::Letters;
    if (letters) {
        // The letter that is out takes the tap; input is not held for its name.
        if (global().isTouch || decided() || !onScreen()) return false;
        // With the input not held, removing the listener is what keeps a second tap from counting
        // the same letter twice.
        stopTouches(*h.obj);
        found(i);
    } else {
        // Only the number that is out takes a tap.
        if (h.ok || i != outIndex() || h.obj->parent() != scenery_->gshow.get()) return true;
        if (!acceptTouch()) return true;
    }
    // Raised only after the check against outIndex(), which is computed from it. Tapping index 2
    // takes count_ from 0 to 1, so the next out is index 1, then 0; at 3 the game is won and
    // outIndex() is no longer used to bring one out.
    ++count_;
    out_ = -1;
    const bool last = count_ >= 3;
    if (last) {
        finalAnswer();
    } else if (letters) {
        rightAnswer();
    } else {
        control().hideMenu(true);
    }
    pulse_.cancel();
    if (!letters) found(i);
    // The input is freed by the length of the name, independently of the wobble and fade that lead
    // to the next number.
    if (!last && !letters) after(lk::Audio::getDuration(h.sound), [this] { takeNextTap(); });
    auto next = [this, i, last] {
        app.animation().hide(obj_[i].obj, {.name = "topAlpha", .time = 320, .len = 90});
        if (last) {
            win(0, 300);
        } else {
            after(320, [this] { comeOut(outIndex()); });
        }
    };
    if (letters) {
        // The wobble takes 300 ms; the steps keep their own times, as a
        // wobble asked for while a pulse still runs is skipped.
        auto obj = h.obj;
        after(300, [this, obj] { app.animation().doShake(obj); });
        // Counted from the tap, the letter starts to fade at 300 + 300 + 500 = 1100 ms, and the
        // next comes out 320 ms later, at 1420.
        after(300 + kShakeMs + 500, next);
        return true;
    }
    after(300, [this, i, next] {
        app.animation().doShake(obj_[i].obj,
                                {.onComplete = bind([this, next] { after(500, next); })});
    });
    return true;
}

// The auto-solve's counterpart of a tap: it names and fades one item but leaves count_ alone and
// calls no next one out, as autoSolve() times the whole row and the win.
void Hiding::nameAt(std::size_t i) {
    Hider& h = obj_[i];
    // One still waiting comes out at its own bush.
    scenery_->gshow->insert(h.obj);
    if (params().kind == Kind::Numbers) {
        found(i);
        app.animation().doShake(h.obj, {.onComplete = bind([this, i] {
                                            after(500, [this, i] {
                                                app.animation().hide(
                                                    obj_[i].obj,
                                                    {.name = "topAlpha", .time = 320, .len = 90});
                                            });
                                        })});
        return;
    }
    h.ok = true;
    stopTouches(*h.obj);
    h.obj->alpha = 1;
    h.obj->y += 10;
    app.audio().stop(2);
    playSound(h.sound, 2);
    auto obj = h.obj;
    app.animation().doShake(obj);
    after(kShakeMs + 500,
          [this, obj] { app.animation().hide(obj, {.name = "topAlpha", .time = 320, .len = 90}); });
}

void Hiding::tapAsked(std::size_t i) {
    if (!acceptTouch()) return;
    Hider& h = obj_[i];
    auto obj = h.obj;
    app.animation().doScale(obj);
    if (h.res) {
        finalAnswer();
        sparkleAt(obj, kFound);
    } else {
        rightAnswer();  // the column closes, the idle timers are armed again
    }
    obj->y += 10;
    // The shape is drawn over its bush while it is named. A wrong one goes back under it only when
    // wrongAnswer() runs its callback.
    scenery_->gshow->insert(obj);
    app.audio().stop(2);
    click();
    if (h.res) {
        playSound(h.sound, 2, [this, i] { askedOut(i, true); });
    } else {
        playSound(h.sound, 2,
                  [this, obj] { wrongAnswer([this, obj] { scenery_->gobj->insert(obj); }); });
    }
}

void Hiding::stopPulses() {
    for (auto& h : obj_) {
        h.timer.cancel();
        Animation::stopLoop(*h.obj);
    }
}

void Hiding::askedOut(std::size_t t, bool fromTouch) {
    Animation& anim = app.animation();
    // Pulses have to end before the move to the middle, because a wobble asked for during a pulse
    // is skipped.
    stopPulses();
    for (auto& bush : scenery_->bui) anim.hide(bush, {.name = "topAlpha", .time = 320, .len = 90});
    for (std::size_t i = 0; i < obj_.size(); ++i)
        if (i != t) anim.hide(obj_[i].obj, {.name = "topAlpha", .time = 320, .len = 90});
    auto obj = obj_[t].obj;
    auto sound = obj_[t].sound;
    // The wait outlasts the 320 ms fades, so the asked shape moves across a cleared scene.
    after(400, [this, obj, sound, fromTouch] {
        // A tap has already made its click in tapAsked(), so only the auto-solve adds one here.
        if (!fromTouch) click();
        tween(*obj, {{lk::Prop::X, kBushes[kFront].x}, {lk::Prop::Y, kBushes[kFront].y}},
              {.time = 100, .onComplete = [this, obj, sound] {
                   app.animation().doShake(obj);
                   playSound(sound, 2, [this] { win(300); });
               }});
    });
}

void Hiding::autoSolve() {
    if (asked()) {
        app.audio().stop(2);
        for (std::size_t i = 0; i < obj_.size(); ++i)
            if (obj_[i].res) askedOut(i, false);
        return;
    }
    pulse_.cancel();
    // The ones still to do, in the order 1, 2, 3, one after another.
    const bool letters = params().kind == Kind::Letters;
    double at = 10;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        if (obj_[i].ok) continue;
        after(at, [this, i] { nameAt(i); });
        // Each start waits for the name before it. Three numbers of 600 ms each start at 10, 910
        // and 1810, and the win comes at 2710 + 500 = 3210; letters have no extra 300. With
        // nothing left to name, the win comes at 510.
        at += lk::Audio::getDuration(obj_[i].sound) + (letters ? 0 : 300);
    }
    if (letters) {
        win(at + 500, 300);
    } else {
        after(at + 500, [this] { win(0, 300); });
    }
}

double Hiding::leave() {
    for (auto& h : obj_)
        app.animation().hide(h.obj,
                             {.name = params().kind == Kind::Letters ? "alpha" : "", .time = 300});
    // Equal to the fade time above; change the two together.
    return 300;
}

void Hiding::cleanUp() {
    pulse_.cancel();
    // Shape pulses repeat through their own handles, apart from pulse_, so each one is cancelled
    // too.
    for (auto& h : obj_) h.timer.cancel();
}

}  // namespace lumeko::lessons::common
