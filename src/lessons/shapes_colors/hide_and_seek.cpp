/*
 * Lets three shapes peek out from behind bushes and has the child pick the one that was asked for.
 * The shapes live in the scenery's layers rather than in the view that buildContent returns, and
 * moving a shape between layers is what puts it behind or in front of the bushes. start returns
 * the shapes to the back layer and gives each a pulse timer; a right touch or autoSolve ends in
 * comeOut, which clears the scene and wins. hiders_ must keep its order and size after
 * buildContent, because callbacks hold indexes and references into it.
 */
#include "lessons/shapes_colors/hide_and_seek.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/shapes_colors/kit.hpp"

namespace lumeko::lessons::shapes_colors {

namespace {
// One index serves a bush, its picture in bui and the shape behind it. The third point is also
// where comeOut brings the winning shape.
const Point kBushes[3] = {{162, 160}, {640, 240}, {420, 280}};
}

HideAndSeek::HideAndSeek(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr HideAndSeek::buildScenery() {
    Func& f = app.func();
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gbui = lk::Group::create();
    s->gshow = lk::Group::create();
    // Insertion order is drawing order: gobj lies behind the bushes and gshow in front of them.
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

lk::GroupPtr HideAndSeek::buildContent() {
    Global& g = global();
    Func& f = app.func();
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    hiders_.clear();
    std::vector<std::string> shapes = g.shape;
    std::vector<ColorRow> colors = g.color;
    for (int i = 0; i < 3; ++i) {
        const std::size_t si = std::size_t(g.random.range(0, int(shapes.size()) - 1));
        const std::size_t ci = std::size_t(g.random.range(0, int(colors.size()) - 1));
        const std::string name = shapes[si];
        const ColorRow row = colors[ci];
        // Taking the drawn name and colour out of the local copies keeps the three shapes
        // different in both. Each list needs at least three entries.
        shapes.erase(shapes.begin() + long(si));
        colors.erase(colors.begin() + long(ci));
        loadShared(name, "shape/" + name);
        auto pic = f.picture(shapeFill(name));
        pic->tint = tintOf(row);
        f.ScalseObj(*pic);
        pic->x = kBushes[i].x;
        pic->alpha = 0;
        // Inserted in the scenery's back layer, so the bush covers part of the shape; the returned
        // view stays empty.
        scenery_->gobj->insert(pic);
        hiders_.push_back({pic, name, kBushes[i].x, i, false, {}});
        listenBegan(*pic, [this, i](const lk::TouchEvent&) { touch(std::size_t(i)); });
    }
    const std::size_t t = std::size_t(g.random.range(0, 2));
    // Exactly one hider gets res. The caption, the spoken name and autoSolve all rest on this
    // choice.
    hiders_[t].res = true;
    target_ = hiders_[t].name;
    addSound_ = loadSound("shape/" + target_);
    group().slots.gobj = scenery_->gobj;
    return view;
}

Question HideAndSeek::question() {
    editQuestion().appendCaption(" " + capitalizeFirst(target_) + " ?");
    Question q = Lesson::question();
    q.extraSounds = {addSound_};
    return q;
}

double HideAndSeek::showQuestion() {
    const double t = Lesson::showQuestion();
    // The name follows the question voice. Kept in the shared list, but not
    // tied to the play: the start at the "did" phase begins a new one.
    sayAfterQuestion(t, {addSound_});
    return t;
}

void HideAndSeek::start() {
    Animation& anim = app.animation();
    for (auto& h : hiders_) {
        h.timer.cancel();
        auto obj = h.obj;
        // A touch may have left the shape in gshow, in front of the bushes, so it goes back before
        // its place is worked out.
        if (obj->parent() != scenery_->gobj.get()) scenery_->gobj->insert(obj);
        Animation::stopLoop(*obj);
        obj->alpha = 0;
        obj->x = h.dx;
        const double bushBottom = scenery_->bui[std::size_t(h.bush)]->contentBounds().yMax;
        // Leaves the shape's lower edge 20 above the bush's. With the bush's bottom at 300 and a
        // shape 120 high, y is 300 - 60 - 20 = 220.
        obj->y = bushBottom - obj->contentBounds().height() / 2 - 20;
        // The pulse starts only when the shape has appeared. The old handle is cancelled first so
        // that two timers cannot pulse one shape.
        anim.show(obj, {.time = 300, .onComplete = bind([this, &h, obj] {
                                         h.timer.cancel();
                                         h.timer = ownTimer(
                                             1500, [this, obj] { app.animation().doScale(obj); },
                                             -1);
                                     })});
    }
    after(1000, [this] {
        ready();
        std::vector<lk::DisplayPtr> objs;
        for (auto& h : hiders_) objs.push_back(h.obj);
        // A visible highlight: the remote must show which shape it is on.
        offerToRemote(objs);
    });
}

void HideAndSeek::stopPulses() {
    for (auto& h : hiders_) {
        h.timer.cancel();
        Animation::stopLoop(*h.obj);
    }
}

void HideAndSeek::touch(std::size_t i) {
    if (!acceptTouch()) return;
    Hider& h = hiders_[i];
    auto obj = h.obj;
    app.animation().doScale(obj);
    if (h.res) {
        finalAnswer();
        if (auto at = GFunc::getGlobalXY(obj))
            group().insert(app.func().doTouch(*at, {.img = "star1", .len = 70, .sl = 8}));
    } else {
        rightAnswer();  // the column closes, the idle timers are armed again
    }
    obj->y += 10;
    // Moving the shape to gshow brings it in front of its bush while its name is spoken; for a
    // wrong one, the callback of wrongAnswer moves it back to gobj.
    scenery_->gshow->insert(obj);
    app.audio().stop(2);
    click();
    // The name was loaded into the shared table under this key by buildContent.
    auto sound = global().audio.get(h.name);
    if (h.res) {
        playSound(sound, 2, [this, i] { comeOut(i, true); });
    } else {
        playSound(sound, 2,
                  [this, obj] { wrongAnswer([this, obj] { scenery_->gobj->insert(obj); }); });
    }
}

void HideAndSeek::comeOut(std::size_t t, bool fromTouch) {
    Animation& anim = app.animation();
    // The pulses stop first, so that no scaling runs against the move to the middle.
    stopPulses();
    for (auto& bush : scenery_->bui) anim.hide(bush, {.name = "topAlpha", .time = 320, .len = 90});
    for (std::size_t i = 0; i < hiders_.size(); ++i)
        if (i != t) anim.hide(hiders_[i].obj, {.name = "topAlpha", .time = 320, .len = 90});
    auto obj = hiders_[t].obj;
    const std::string name = hiders_[t].name;
    // The 400 ms wait lets the 320 ms fades of the bushes and the other shapes finish before the
    // winner moves. The click is for autoSolve alone, since touch has already made one.
    after(400, [this, obj, name, fromTouch] {
        if (!fromTouch) click();
        tween(*obj, {{lk::Prop::X, kBushes[2].x}, {lk::Prop::Y, kBushes[2].y}},
              {.time = 100, .onComplete = [this, obj, name] {
                   app.animation().doShake(obj);
                   playSound(global().audio.get(name), 2, [this] { win(300); });
               }});
    });
}

void HideAndSeek::autoSolve() {
    app.audio().stop(2);
    for (std::size_t i = 0; i < hiders_.size(); ++i)
        if (hiders_[i].res) comeOut(i, false);
}

double HideAndSeek::leave() {
    // The shapes belong to the scenery and not to the view, so they are hidden here; the returned
    // 300 matches the length of that fade.
    for (auto& h : hiders_) app.animation().hide(h.obj, {.time = 300});
    return 300;
}

void HideAndSeek::cleanUp() {
    // The pulse timers repeat and call into the lesson, so they must not outlast it.
    for (auto& h : hiders_) h.timer.cancel();
}

}  // namespace lumeko::lessons::shapes_colors
