/*
 * Shows a number in a bubble and lets the child find it among two numbers that keep moving in and
 * out from behind bushes. buildContent places both and picks one as the answer; start runs a chain
 * of timed steps through thinkOf and showNumbers, and picks are taken only from its end. Whether a
 * number is in or out is held by its parent group alone: gobj for hiding, gshow for out. A right
 * pick and autoSolve both bring the answer out, stop the toggling and win.
 */
#include "lessons/numbers/think_bubble_pick.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot.hpp"

namespace lumeko::lessons::numbers {

namespace {
struct Bush {
    int picture;
    Point at;
};
const Bush kBushes[2] = {{1, {630, 200}}, {3, {360, 200}}};
// bushes() returns a reference, so the empty list it gives before scenery_ is set has to outlive
// the call.
const std::vector<lk::ImagePtr> kNoBushes;
}  // namespace

ThinkBubblePick::ThinkBubblePick(App& a, LessonInfo info) : NumberLesson(a, std::move(info)) {}

lk::GroupPtr ThinkBubblePick::hidingGroup() const {
    return scenery_ ? scenery_->gobj : nullptr;
}
lk::GroupPtr ThinkBubblePick::showGroup() const {
    return scenery_ ? scenery_->gshow : nullptr;
}
const std::vector<lk::ImagePtr>& ThinkBubblePick::bushes() const {
    return scenery_ ? scenery_->bui : kNoBushes;
}

lk::GroupPtr ThinkBubblePick::buildScenery() {
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gbui = lk::Group::create();
    s->gshow = lk::Group::create();
    for (const Bush& b : kBushes) {
        auto bush = picture("play/bui" + std::to_string(b.picture) + ".png");
        bush->x = b.at.x;
        bush->y = b.at.y;
        s->gbui->insert(bush);
        s->bui.push_back(bush);
    }
    // The order of these inserts sets the layers: a bush covers a number in gobj, while one in
    // gshow lies in front of it.
    s->insert(s->gobj);
    s->insert(s->gbui);
    s->insert(s->gshow);
    return s;
}

lk::GroupPtr ThinkBubblePick::buildContent() {
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();

    // The bubble over the mascot's head.
    think_ = picture("play/think.png");
    think_->alpha = 0;
    // Used when there is no mascot: the bubble then stands at x 150, a quarter of the width to the
    // right of 120, and a bubble 200 high gets y 240.
    double mx = 120, mw = 120, mtop = 300;
    if (control().tumbi && control().tumbi->group) {
        const auto& m = control().tumbi->group;
        const auto b = m->contentBounds();
        mx = m->x;
        mw = b.width();
        mtop = b.yMin;
    }
    think_->x = mx + mw / 4;
    think_->y = mtop - 0.3 * think_->contentBounds().height();
    view->insert(think_);

    std::vector<int> pool = numberPool(global());
    obj_.clear();
    for (std::size_t i = 0; i < 2; ++i) {
        Peeker p;
        p.name = drawOut(global().random, pool);
        voice(p.name);
        p.obj = picture(numberPicture(p.name), 0.9);
        p.obj->alpha = 0;
        p.obj->name = std::to_string(p.name);
        const auto& bush = scenery_->bui[i];
        // A bush 160 high at y 200 ends at 280; a number 100 high then hides at y 200 and comes
        // out at 260.
        const double bushBottom = bush->y + bush->contentBounds().height() / 2;
        // Hiding: its lower edge 30 above the bush's; out: 20 left and 60 down.
        p.hiding = {bush->x + 30, bushBottom - 30 - p.obj->contentBounds().height() / 2};
        p.out = {p.hiding.x - 20, p.hiding.y + 60};
        p.obj->x = p.hiding.x;
        p.obj->y = p.hiding.y;
        scenery_->gobj->insert(p.obj);
        // A bush takes no touch: a tap on a bush over a hiding number picks it.
        listenBegan(*p.obj, [this, i](const lk::TouchEvent&) { pick(i); });
        obj_.push_back(p);
    }
    // The answer is drawn once per build. start does not draw it again, so a Replay asks for the
    // same number.
    ran_ = std::size_t(global().random.range(0, 1));

    thinkNumber_ = picture(numberPicture(obj_[ran_].name), 0.5);
    thinkNumber_->alpha = 0;
    thinkNumber_->x = think_->x;
    thinkNumber_->y = think_->y - thinkNumber_->contentBounds().height() / 2 + 20;
    view->insert(thinkNumber_);
    // Saying the number again lets the touch go on to the background.
    onTouch(*thinkNumber_, [this](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began) tapBubble();
        return false;
    });
    group().slots.gobj = scenery_->gobj;
    return view;
}

void ThinkBubblePick::goOut(std::size_t i) {
    Peeker& p = obj_[i];
    p.obj->x = p.out.x;
    p.obj->y = p.out.y;
    scenery_->gshow->insert(p.obj);
}

void ThinkBubblePick::startToggling(std::size_t i) {
    Peeker& p = obj_[i];
    // A number may have only one timer, or two of them would move it back and forth against each
    // other.
    p.toggle.cancel();
    goOut(i);
    // Between 2100 and 2500 ms, drawn for each number, so the two can drift out of step.
    const double period = 2000 + 100.0 * global().random.range(1, 5);
    p.toggle = after(
        period,
        [this, i] {
            Peeker& q = obj_[i];
            if (q.obj->parent() == scenery_->gshow.get()) {
                q.obj->x = q.hiding.x;
                q.obj->y = q.hiding.y;
                scenery_->gobj->insert(q.obj);
            } else {
                goOut(i);
            }
        },
        -1);
}

void ThinkBubblePick::stopToggling() {
    for (auto& p : obj_) p.toggle.cancel();
}

void ThinkBubblePick::start() {
    lockInput();
    stopToggling();
    for (auto& p : obj_) {
        p.listening = false;
        p.gone = false;
        p.obj->alpha = 0;
    }
    think_->alpha = 0;
    thinkNumber_->alpha = 0;
    // The first start waits for the question; every later one 300 ms.
    const double wait = firstStart_ ? group().timeAction : 300;
    firstStart_ = false;
    after(wait, [this] {
        app.animation().show(
            think_, {.name = "bottomAlpha", .time = 300, .len = 50, .onComplete = bind([this] {
                                                                        thinkOf();
                                                                    })});
    });
}

// The toggling starts while the numbers are still invisible. They are shown 600 ms later over 300
// ms, well inside the shortest period of 2100 ms, so both appear in the out position.
void ThinkBubblePick::thinkOf() {
    playSound(voice(obj_[ran_].name));
    app.animation().show(thinkNumber_, {.time = 300, .onComplete = bind([this] {
                                                         for (std::size_t i = 0; i < obj_.size();
                                                              ++i)
                                                             startToggling(i);
                                                         after(600, [this] { showNumbers(); });
                                                     })});
}

void ThinkBubblePick::showNumbers() {
    app.animation().show(obj_[0].obj, {.time = 300});
    // Both fades last 300 ms, so the end of the second one serves for both. Taps on the numbers
    // count only from then on.
    app.animation().show(
        obj_[1].obj,
        {.time = 300, .onComplete = bind([this] {
                          for (auto& p : obj_) p.listening = true;
                          ready();
                          offerToRemote(std::vector{obj_[0].obj, obj_[1].obj}, {.typeView = "cursor"});
                      })});
}

void ThinkBubblePick::pick(std::size_t i) {
    Peeker& p = obj_[i];
    if (!p.listening || p.gone || !acceptTouch()) return;
    const bool right = i == ran_;
    if (right) {
        finalAnswer();
    } else {
        control().hideMenu(true);
    }
    click();
    const double len = say(p.name, 4);
    // The picked number must stay in view: its timer is stopped, and goOut puts it in front even
    // if it was hiding.
    p.toggle.cancel();
    app.animation().doScale(p.obj);
    goOut(i);
    p.listening = false;
    if (right) {
        sparkleAt(p.obj, {.img = "eff1", .len = 70, .sl = 8}, nullptr, 10);
        stopToggling();
        after(len, [this] {
            app.animation().hide(obj_[1 - ran_].obj, {.time = 300});
            win(0, kPraiseAfterBurstMs);
        });
        return;
    }
    // The other number stays in play with its own timer running. This one no longer listens, and
    // fades out when wrongAnswer calls back.
    after(400, [this, i] {
        wrongAnswer([this, i] {
            obj_[i].gone = true;
            obj_[i].toggle.cancel();
            app.animation().hide(obj_[i].obj, {.time = 300});
            control().callBaby();
        });
    });
}

void ThinkBubblePick::tapBubble() {
    Global& g = global();
    // The bubble answers only while input is free, and holds isTouch while it speaks. The callback
    // clears it only if the game is still undecided; otherwise it stays set.
    if (decided() || !onScreen() || g.isTouch) return;
    g.isTouch = true;
    control().hideMenu();
    control().callBaby();
    app.animation().doScale(thinkNumber_);
    click();
    say(obj_[ran_].name, 4, [this] {
        if (!decided()) global().isTouch = false;
    });
}

void ThinkBubblePick::autoSolve() {
    stopToggling();
    Peeker& right = obj_[ran_];
    app.animation().hide(obj_[1 - ran_].obj, {.time = 300});
    goOut(ran_);
    click();
    const double len = say(right.name, 4);
    app.animation().doScale(right.obj);
    sparkleAt(right.obj, {.img = "eff1", .len = 70, .sl = 8}, nullptr, 10);
    app.animation().doScale(thinkNumber_);
    // The win waits for the voice and half a second more: a voice of 600 ms puts it at 1100 ms.
    after(len + 500, [this] { win(0, kPraiseAfterBurstMs); });
}

double ThinkBubblePick::leave() {
    // A timer still running would move the numbers between the layers during the fade.
    stopToggling();
    for (const auto& o : {think_, thinkNumber_, obj_[0].obj, obj_[1].obj})
        app.animation().hide(o, {.name = "topAlpha", .time = 300, .len = 50});
    return 300;
}

}  // namespace lumeko::lessons::numbers
