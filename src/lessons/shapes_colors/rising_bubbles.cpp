/*
 * Runs a popping game: four bubbles rise, then a timer adds more, and popping enough that match
 * the asked shape, colour or both wins. buildContent picks the target and lays out the first four
 * unseen; start shows them, refills the draw pools in the target's favour and starts the spawner.
 * A tap goes through touch, which counts matches against need_, and the last match goes on to
 * lastPop and win. Records in bb_ outlive their groups on screen, so bursting and focus code
 * checks live() first.
 */
#include "lessons/shapes_colors/rising_bubbles.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/shapes_colors/kit.hpp"

namespace lumeko::lessons::shapes_colors {

using Kind = RisingBubblesParams::Kind;

namespace {
// A rise takes 10 s and a new bubble comes every 2.5 s, so about four are on their way at a time.
constexpr double kRiseMs = 10000;
constexpr double kSpawnMs = 2500;

// The upper bound is the last index, so v must not be empty: a size of 0 would ask for the range 0
// to -1.
template <class T>
const T& pick(Random& rnd, const std::vector<T>& v) {
    return v[std::size_t(rnd.range(0, int(v.size()) - 1))];
}
}  // namespace

RisingBubbles::RisingBubbles(App& a, LessonInfo info, RisingBubblesParams params)
    : Lesson(a, std::move(info)), p_(params) {}

void RisingBubbles::create(const lk::SceneEvent& e) {
    Lesson::create(e);
    // Drawn once per scene creation and not in buildContent, so rebuilding the content keeps the
    // same goal while count_ goes back to 0.
    need_ = global().random.range(5, 10);
}

lk::GroupPtr RisingBubbles::buildScenery() {
    return lk::Group::create();
}

// Compares names, not tints. In the Shape and Colour kinds the other property is ignored, so a red
// circle matches "circle" whatever colour was drawn into color_.
bool RisingBubbles::carriesTarget(const std::string& shape, const ColorRow& color) const {
    switch (p_.kind) {
        case Kind::Shape:
            return shape == shape_;
        case Kind::Colour:
            return color.name == color_.name;
        case Kind::ShapeInColour:
            return shape == shape_ && color.name == color_.name;
    }
    return false;
}

// Builds the bubble unplaced and without touch or movement; callers position it, insert it into a
// view, then call listen and rise. The record is appended to bb_, so right after this call
// bb_.back() is the new bubble, which bigShape relies on in lastPop's rebuild and in autoSolve.
std::shared_ptr<RisingBubbles::Bubble> RisingBubbles::makeBubble(const std::string& shape,
                                                                 const ColorRow& color,
                                                                 double bubbleScale) {
    Func& f = app.func();
    auto b = std::make_shared<Bubble>();
    b->name = shape;
    b->isOk = carriesTarget(shape, color);
    b->group = lk::Group::create();
    b->obj = f.c_shape(shape, {.color = tintOf(color)});
    b->obj->xScale = b->obj->yScale = shape == "rectangle" ? 0.38 : 0.5;
    f.ScalseObj(*b->obj);
    if (shape == "triangle") b->obj->y = -10;
    b->bg = f.picture("balloon/bbn.png");
    b->bg->xScale = b->bg->yScale = bubbleScale;
    f.ScalseObj(*b->bg);
    b->group->insert(b->obj);
    b->group->insert(b->bg);
    bb_.push_back(b);
    return b;
}

// Draws the target first, then four bubbles without repeats, which needs at least four shapes and
// four colours in the global lists. The pools are left short by those four until start refills
// them.
lk::GroupPtr RisingBubbles::buildContent() {
    Global& g = global();
    auto& rnd = g.random;
    auto view = lk::Group::create();
    bb_.clear();
    slots_.clear();
    count_ = 0;
    firstStarted_ = false;
    shapePool_ = g.shape;
    colorPool_ = g.color;
    shape_ = pick(rnd, shapePool_);
    color_ = pick(rnd, colorPool_);
    // Bubble 1 is the only target among the four; each takes its shape and
    // colour out of the pools, so the four differ in both.
    std::string s1 = shape_;
    ColorRow c1 = color_;
    // The property that is not asked for is drawn afresh, so bubble 1 need not show the unused
    // half of the shape_ and color_ pair.
    if (p_.kind == Kind::Shape) c1 = pick(rnd, colorPool_);
    if (p_.kind == Kind::Colour) s1 = pick(rnd, shapePool_);
    // Both values must still be in their pools, since erasing at end() is undefined. That holds
    // because s and c are picked from these same pools just before.
    auto take = [&](const std::string& s, const ColorRow& c) {
        shapePool_.erase(std::find(shapePool_.begin(), shapePool_.end(), s));
        colorPool_.erase(std::find_if(colorPool_.begin(), colorPool_.end(),
                                      [&](const ColorRow& r) { return r.name == c.name; }));
    };
    double x = p_.kind == Kind::Shape ? 200 : 180;
    for (int i = 0; i < 4; ++i) {
        std::string s = s1;
        ColorRow c = c1;
        if (i > 0) {
            s = pick(rnd, shapePool_);
            c = pick(rnd, colorPool_);
        }
        auto b = makeBubble(s, c, 0.62);
        // Agrees with carriesTarget here: the target's shape and colour left the pools with bubble
        // 1, so the other three cannot match in any kind.
        b->isOk = i == 0;
        take(s, c);
        const lk::Bounds bx = b->group->contentBounds();
        // x is the bubble's left edge and the group sits at its middle; the next left edge follows
        // 20 points after this bubble's right one. At y 480 plus half the height the bubble starts
        // just under the stage.
        b->group->x = x + bx.width() / 2;
        b->group->y = 480 + bx.height() / 2;
        b->group->alpha = 0;
        slots_.push_back({b->group->x, b->group->y});
        x += bx.width() + 20;
        view->insert(b->group);
    }
    // Four bubbles of the pack's size reach past the right edge from the
    // first slot: the row moves left so that every start bubble can be seen.
    const double overflow = x - 20 - 790;
    if (overflow > 0) {
        // The second limit keeps the first bubble's left edge at 10 or more. With widths of 190
        // the overflow is 210, but the shift stops at 170 and the row still runs past 790 on the
        // right.
        const double shift = std::min(
            overflow, slots_.front().x - bb_.front()->group->contentBounds().width() / 2 - 10);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            // Slots and groups move together, because start hands the slots out again and would
            // otherwise undo the shift.
            slots_[i].x -= shift;
            bb_[i]->group->x -= shift;
        }
    }
    switch (p_.kind) {
        case Kind::Shape:
            soundShape_ = loadSound("shape/" + shape_);
            break;
        case Kind::Colour:
            // In the Colour kind soundShape_ holds the colour's name, so popWords and winWords
            // need no case of their own for it.
            soundShape_ = loadSound("color/" + color_.name);
            break;
        case Kind::ShapeInColour:
            soundShape_ = loadSound("shape/" + shape_ + "s");
            soundColor_ = loadSound("color/" + color_.name);
            addSound_ = loadSound("title/that_are_the_color");
            break;
    }
    return view;
}

Question RisingBubbles::question() {
    QuestionEdit& e = editQuestion();
    switch (p_.kind) {
        case Kind::Shape:
            e.appendCaption(" " + shape_ + "s");
            break;
        case Kind::Colour:
            e.appendCaption(" " + color_.name);
            break;
        case Kind::ShapeInColour:
            e.appendCaption(" " + shape_ + "s that are the color " + color_.name);
            break;
    }
    Question q = Lesson::question();
    if (p_.kind == Kind::ShapeInColour) {
        q.size = 27;
        q.extraSounds = {soundShape_, addSound_, soundColor_};
    } else {
        q.extraSounds = {soundShape_};
    }
    return q;
}

// Plays the list one sound after another by calling itself with the rest, then runs then; an empty
// list runs then at once. For {a, b} it plays a, then b, then calls then. The list is taken by
// value, so each step owns what remains.
void RisingBubbles::say(std::vector<lk::SoundPtr> sounds, int channel, std::function<void()> then,
                        bool bound) {
    if (sounds.empty()) {
        if (then) then();
        return;
    }
    lk::SoundPtr first = sounds.front();
    sounds.erase(sounds.begin());
    auto next = [this, sounds, channel, then, bound] { say(sounds, channel, then, bound); };
    if (bound) {
        playSound(first, channel, next);
        return;
    }
    // Outside the plays: the words after the question run on into the start.
    std::weak_ptr<int> alive = alive_;
    app.audio().play(
        first, {.channel = channel, .onComplete = [this, alive, next](const lk::SoundEvent& ev) {
                    if (alive.expired() || !onScreen() || !ev.completed) return;
                    next();
                }});
}

double RisingBubbles::showQuestion() {
    const double t = Lesson::showQuestion();
    std::vector<lk::SoundPtr> words = {soundShape_};
    if (p_.kind == Kind::ShapeInColour) words = {soundShape_, addSound_, soundColor_};
    std::weak_ptr<int> alive = alive_;
    // The words are copied into the callback, and say runs unbound on channel 0 so that the start
    // of play does not cut them.
    afterQuestion(t, [this, alive, words] {
        if (!alive.expired()) say(words, 0, {}, false);
    });
    return t;
}

std::vector<lk::SoundPtr> RisingBubbles::popWords() const {
    return {soundShape_};
}

// The win names colour before shape, while a single pop in the ShapeInColour kind says just the
// shape.
std::vector<lk::SoundPtr> RisingBubbles::winWords() const {
    if (p_.kind == Kind::ShapeInColour) return {soundColor_, soundShape_};
    return {soundShape_};
}

void RisingBubbles::listen(const std::shared_ptr<Bubble>& b) {
    // The flag keeps a second call from adding a second handler, which would make one tap count
    // twice.
    if (b->listening || !b->live()) return;
    b->listening = true;
    // The bubble owns its group, so a strong pointer in the group's handler would close a cycle
    // and keep both alive.
    std::weak_ptr<Bubble> wb = b;
    listenBegan(*b->group, [this, wb](const lk::TouchEvent&) {
        if (auto bb = wb.lock()) touch(bb);
    });
}

// Moves the group to minus its own height, which puts it wholly above the top edge. With h 160 it
// goes from 560 to -160, so 720 points in 10 s. A popped bubble keeps rising while its words play,
// so this can finish before they do.
void RisingBubbles::rise(const std::shared_ptr<Bubble>& b) {
    if (!b->live()) return;
    const double h = b->group->contentBounds().height();
    std::weak_ptr<Bubble> wb = b;
    std::weak_ptr<int> alive = alive_;
    // The lesson keeps its rises (no sweep of the shared lists stops them).
    b->tween =
        ownTween(*b->group, {{lk::Prop::Y, -h}}, {.time = kRiseMs, .onComplete = [this, wb, alive] {
                                                      if (alive.expired()) return;
                                                      if (auto bb = wb.lock()) endRise(bb);
                                                  }});
}

void RisingBubbles::endRise(const std::shared_ptr<Bubble>& b) {
    b->tween = {};
    b->listening = false;
    // Removal comes before releaseUnused: until then live() is true for this bubble, and its own
    // name would hold the shared resource.
    if (b->group) b->group->removeSelf();
    releaseUnused(b->name);
    registerLive();
}

void RisingBubbles::releaseUnused(const std::string& shape) {
    // Bubbles of one shape share its sound; it goes when the last of them has.
    for (const auto& o : bb_)
        if (o->name == shape && o->live()) return;
    releaseShared(app, shape);
}

void RisingBubbles::burst(const std::shared_ptr<Bubble>& b) {
    // live() stays true during the 100 ms fade below and turns false when the group is removed, so
    // code that must not count a bursting bubble also looks at listening.
    if (!b->live()) return;
    Animation& anim = app.animation();
    stopTouches(*b->group);
    b->listening = false;
    // The rise has to stop here, or the bubble would go on moving while it fades. Names of burst
    // bubbles are not released here; cleanUp does that.
    b->tween.cancel();
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    std::weak_ptr<Bubble> wb = b;
    anim.hide(b->obj, {.time = 100, .onComplete = [wb] {
                           if (auto bb = wb.lock()) {
                               if (bb->group) bb->group->removeSelf();
                           }
                       }});
}

// Passing nullptr spares nobody, as bb_ holds no null records.
void RisingBubbles::burstAllBut(const std::shared_ptr<Bubble>& keep) {
    for (auto& o : bb_)
        if (o != keep && o->live()) burst(o);
}

void RisingBubbles::registerLive() {
    // While the overlay's column is open its buttons hold the focus.
    if (!onScreen() || decided() || !firstStarted_ || control().isShow) return;
    std::vector<lk::DisplayPtr> items;
    for (auto& o : bb_)
        if (o->live() && o->listening) items.push_back(o->group);
    offerLive(std::move(items));
}

void RisingBubbles::start() {
    Animation& anim = app.animation();
    if (!firstStarted_) {
        // The first start (also when a Replay cut the question short).
        firstStarted_ = true;
        std::vector<Point> slots = slots_;
        // Bubble 1 is the match and was laid out first, so without the shuffle the right answer
        // would stand leftmost each time.
        std::shuffle(slots.begin(), slots.end(), global().random.engine());
        for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) {
            auto b = bb_[i];
            b->group->x = slots[i].x;
            b->group->y = slots[i].y;
            b->group->alpha = 0;
            std::weak_ptr<Bubble> wb = b;
            // Touch and movement begin when the 800 ms fade-in ends, so a half-visible bubble
            // cannot be tapped.
            anim.show(b->group, {.time = 800, .onComplete = bind([this, wb] {
                                                  if (auto bb = wb.lock()) {
                                                      listen(bb);
                                                      rise(bb);
                                                  }
                                              })});
        }
        // At 1000 ms the 800 ms fade-in is over, so the four are listening by the time ready opens
        // input and the remote gets them.
        after(1000, [this] {
            ready();
            Global& g = global();
            // Refills the pools in full, then adds copies of the target to raise its odds. With 8
            // shapes and 5 extra copies, 6 of 13 draws give the target; in ShapeInColour, 8 of
            // each with 10 extra give 11 in 18 for each half, about 37% for both together.
            shapePool_ = g.shape;
            colorPool_ = g.color;
            const int extra = p_.kind == Kind::ShapeInColour ? 10 : 5;
            if (p_.kind != Kind::Colour)
                for (int i = 0; i < extra; ++i) shapePool_.push_back(shape_);
            if (p_.kind != Kind::Shape)
                for (int i = 0; i < extra; ++i) colorPool_.push_back(color_);
            std::vector<lk::DisplayPtr> four;
            for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) four.push_back(bb_[i]->group);
            offerToRemote(four);
            startSpawner(false);
        });
        return;
    }
    // Replay: the count, the target and the pools stay; the live bubbles go
    // and a new spawner's first tick frees input.
    control().stopBaby(true);
    burstAllBut(nullptr);
    // Passing true holds input back until the first tick, 2.5 s later, when a fresh bubble arrives
    // with it.
    startSpawner(true);
}

void RisingBubbles::startSpawner(bool unlockFirst) {
    // Cancelling first keeps two spawners from running side by side after a Replay.
    spawner_.cancel();
    // The flag is shared on the heap because the callback may be copied; each copy then sees that
    // ready has already been called.
    auto first = std::make_shared<bool>(unlockFirst);
    spawner_ = ownTimer(
        kSpawnMs,
        [this, first] {
            if (*first) {
                *first = false;
                ready();
            }
            spawn();
        },
        0);
}

void RisingBubbles::spawn() {
    Global& g = global();
    auto& rnd = g.random;
    const std::string s = pick(rnd, shapePool_);
    const ColorRow c = pick(rnd, colorPool_);
    auto b = makeBubble(s, c, p_.kind == Kind::ShapeInColour ? 0.6 : 0.62);
    const lk::Bounds bx = b->group->contentBounds();
    // The random number is the left edge, 200 to 600, and half the width turns it into the centre.
    b->group->x = rnd.range(200, 600) + bx.width() / 2;
    b->group->y = 480 + bx.height() / 2;
    group().insert(b->group);
    // listen comes before registerLive, which leaves out bubbles that are not listening.
    listen(b);
    rise(b);
    registerLive();
}

// A wrong bubble stays, keeps rising and can be tapped again. A right one is counted and loses its
// backdrop at once, but its shape stays until the words end, and input stays locked that long.
void RisingBubbles::touch(const std::shared_ptr<Bubble>& b) {
    if (!b->listening || global().isTouch || decided()) return;
    Animation& anim = app.animation();
    app.audio().stop(3);
    if (!acceptTouch()) return;
    if (!b->isOk) {
        control().hideMenu();
        anim.doTouchSquash(b->obj);
        click();
        wrongAnswer();
        return;
    }
    if (auto at = GFunc::getGlobalXY(b->group))
        group().insert(
            app.func().doTouch({at->x + 10, at->y}, {.img = "star1", .len = 70, .sl = 8}));
    ++count_;
    stopTouches(*b->group);
    b->listening = false;
    anim.doTouchSquash(b->group);
    playSound(global().audio.get("bbn"), 14);
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    // With need_ 5 the fifth match gives count_ 5 and is the last; its words lead to lastPop
    // instead of freeing input.
    const bool last = count_ >= need_;
    if (last) {
        finalAnswer();  // also ends the spawner
    } else {
        rightAnswer();
    }
    registerLive();
    std::weak_ptr<Bubble> wb = b;
    say(popWords(), 3, [this, wb, last] {
        auto bb = wb.lock();
        if (!bb) return;
        if (last) {
            lastPop(bb);
            return;
        }
        // Input is free when the words end, whatever became of the bubble.
        global().isTouch = false;
        // The rise was left running, so endRise may already have removed the group during the
        // words; then there is nothing to hide.
        if (!bb->live()) return;
        bb->tween.cancel();
        app.animation().hide(bb->obj, {.time = 100, .onComplete = [wb] {
                                           if (auto x = wb.lock())
                                               if (x->group) x->group->removeSelf();
                                       }});
    });
}

// Sets the shape to full size and hands it to the group's slots. toGroup or the ShapeInColour kind
// selects groupImg, otherwise img is used; the other slot is left as it was.
void RisingBubbles::bigShape(const std::shared_ptr<Bubble>& b, bool toGroup) {
    Func& f = app.func();
    b->obj->xScale = b->obj->yScale = 1;
    f.ScalseObj(*b->obj);
    if (toGroup || p_.kind == Kind::ShapeInColour) {
        group().slots.groupImg = b->obj;
    } else {
        group().slots.img = b->obj;
    }
    group().slots.bbLastObj = bb_.empty() ? lk::DisplayRef{} : lk::DisplayRef(bb_.back()->obj);
}

void RisingBubbles::lastPop(const std::shared_ptr<Bubble>& popped) {
    auto b = popped;
    burstAllBut(b);
    // Waits 500 ms, shows the shape, says the win words and then calls win. Both paths below hide
    // the shape before calling this.
    auto showBig = [this](std::shared_ptr<Bubble> big) {
        after(500, [this, big] {
            app.animation().show(big->obj, {.time = 300});
            app.animation().doTouchSquash(big->obj);
            say(winWords(), 3, [this] { win(); });
        });
    };
    if (!b->live()) {
        // It rose out of sight while its words played: the same shape, made anew.
        ColorRow c = color_;
        // A bubble does not keep its colour row, so the row is found again by comparing tints;
        // color_ stands in if none matches. The removed bubble's obj can still be read because the
        // record holds it.
        for (const auto& row : global().color)
            if (tintOf(row) == b->obj->color) c = row;
        b = makeBubble(b->name, c, 0.62);
        b->bg->alpha = 0;
        b->group->x = 400;
        b->group->y = 240;
        group().insert(b->group);
        bigShape(b, false);
        b->obj->alpha = 0;
        showBig(b);
        return;
    }
    b->tween.cancel();
    std::weak_ptr<Bubble> wb = b;
    app.animation().hide(b->obj, {.time = 100, .onComplete = bind([this, wb, showBig] {
                                                   auto bb = wb.lock();
                                                   // The checks are repeated because 100 ms have passed
                                                   // and the group could have been removed meanwhile.
                                                   if (!bb || !bb->live()) return;
                                                   const double h =
                                                       bb->obj->contentBounds().height();
                                                   bb->group->x = 400;
                                                   // h is measured before bigShape enlarges the shape,
                                                   // so the offset is half of the small height.
                                                   bb->group->y = 240 + h / 2;
                                                   bigShape(bb, false);
                                                   showBig(bb);
                                               })});
}

void RisingBubbles::autoSolve() {
    Global& g = global();
    auto& rnd = g.random;
    app.audio().stop(3);
    // The spawner stops before the burst, so no new bubble appears afterwards. The answer is made
    // after the burst for the same reason: it must not be burst with the others.
    spawner_.cancel();
    burstAllBut(nullptr);
    std::string s = shape_;
    ColorRow c = color_;
    // As in buildContent, the property that was not asked for is random; the asked one comes from
    // the target.
    if (p_.kind == Kind::Shape) c = pick(rnd, colorPool_);
    if (p_.kind == Kind::Colour) s = pick(rnd, shapePool_);
    auto b = makeBubble(s, c, 0.62);
    b->bg->alpha = 0;
    b->group->x = 400;
    b->group->y = 240;
    group().insert(b->group);
    bigShape(b, true);
    b->obj->alpha = 0;
    app.animation().show(b->obj, {.time = 300});
    app.animation().doTouchSquash(b->obj);
    click();
    say(winWords(), 3, [this] { win(); });
}

double RisingBubbles::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    // 100 ms more than the fade takes.
    return 400;
}

void RisingBubbles::cleanUp() {
    spawner_.cancel();
    // Covers every record, including bubbles that already left, so one name can be released
    // several times here.
    for (auto& b : bb_) {
        b->tween.cancel();
        releaseShared(app, b->name);
    }
}

}  // namespace lumeko::lessons::shapes_colors
