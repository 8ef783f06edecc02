/*
 * Keeps a round of balloons going, from a first row of four to a timer that sends up more.
 * buildContent picks target_ and must run before any balloon is made, because makeBalloon compares
 * words with it. start then leads to firstStart or, once that has run, to replay; both hand over
 * to the spawner. Taps pass through onTouch to rightPop, which raises count_ towards needed_ and
 * ends in showBig, the step autoSolve also uses. bb_ keeps balloons that have left the stage, so
 * code walking it checks whether they are still there.
 */
#include "lessons/verbs_nouns/rising_balloons.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::verbs_nouns {

RisingBalloons::RisingBalloons(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr RisingBalloons::buildScenery() {
    return lk::Group::create();
}

// Only builds the balloon: the caller has to insert the group and add the result to bb_.
std::shared_ptr<RisingBalloons::Balloon> RisingBalloons::makeBalloon(const std::string& word) {
    auto b = std::make_shared<Balloon>();
    b->name = word;
    b->isOk = word == target_;
    b->group = lk::Group::create();
    b->group->name = word;
    b->bg = scaledPicture("balloon/bb" + std::to_string(global().random.range(1, 5)) + ".png", 0.8);
    b->obj = scaledPicture("vocabulary/" + word + ".png", 0.7);
    b->obj->alpha = 0.7;
    // Lifts the fruit by half its height, so a picture 100 high sits at -50 with its lower edge on
    // the group's origin.
    b->obj->y = -b->obj->contentBounds().height() / 2;
    b->group->insert(b->bg);
    b->group->insert(b->obj);
    // A weak pointer, because the balloon owns the group that carries this handler; a shared one
    // would form a ring that is never freed.
    std::weak_ptr<Balloon> weak = b;
    Lesson::onTouch(*b->group, [this, weak](const lk::TouchEvent& e) {
        auto b = weak.lock();
        return b && onTouch(b, e);
    });
    return b;
}

lk::GroupPtr RisingBalloons::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    // Drawn once per lesson object: a rebuild resets count_ but keeps the goal.
    if (needed_ == 0) needed_ = g.random.range(5, 10);
    bb_.clear();
    slots_.clear();
    // Stopped before the new row is made, so that an old tick cannot add a balloon to it.
    spawner_.cancel();
    firstDone_ = false;
    count_ = 0;
    pool_ = g.fruit;
    target_ = takeWord(g.random, pool_);
    double left = 200;
    for (int k = 0; k < 4; ++k) {
        const std::string word = k == 0 ? target_ : takeWord(g.random, pool_);
        auto b = makeBalloon(word);
        view->insert(b->group);
        const lk::Bounds box = b->group->contentBounds();
        // Subtracting the box's edge places the visible edge, not the origin: with xMin -40 and
        // left 200, x becomes 240. The next line puts the top edge at 480 in the same way, at the
        // foot of the stage.
        b->group->x = left - box.xMin;
        b->group->y = 480 - box.yMin;
        left += box.width() + 20;
        b->group->alpha = 0;
        slots_.push_back({b->group->x, b->group->y});
        bb_.push_back(b);
    }
    // Four balloons side by side from x 200 would reach past the right edge:
    // the row keeps on the stage.
    const double over = std::max(0.0, left - 20 - 796);
    // Four balloons 170 wide end at 940, so all move left by 144 and the row begins at 56. The
    // slots move too, since firstStart places the balloons from them.
    for (std::size_t k = 0; k < bb_.size(); ++k) {
        bb_[k]->group->x -= over;
        slots_[k].x -= over;
    }
    soundShape_ = loadSound("vocabulary/" + target_);
    editQuestion().appendCaption(" " + capitalizeFirst(target_));
    return view;
}

Question RisingBalloons::question() {
    Question q = Lesson::question();
    q.extraSounds = {soundShape_};
    return q;
}

double RisingBalloons::showQuestion() {
    const double len = Lesson::showQuestion();
    // No balloon is taken while the question plays and the first ones come in.
    global().isTouch = true;
    // The fruit's word right after the question voice (the scene's timer).
    sayAfterQuestion(len, {soundShape_});
    return len;
}

void RisingBalloons::listen(const std::shared_ptr<Balloon>& b) {
    b->listening = true;
}

void RisingBalloons::rise(const std::shared_ptr<Balloon>& b) {
    const double h = b->group->contentBounds().height();
    // The balloon holds the tween and the tween holds this callback, so a shared pointer here
    // would keep the balloon alive through itself.
    std::weak_ptr<Balloon> weak = b;
    auto done = [this, weak] {
        auto b = weak.lock();
        // A popped balloon still saying its word stays (out of sight) until
        // the word has ended.
        if (!b || b->saying) return;
        b->listening = false;
        b->group->removeSelf();
        registerLive();
    };
    b->tween = tween(*b->group, {{lk::Prop::Y, -h}}, {.time = 10000, .onComplete = done});
}

// With a given word the balloon stays still and takes no taps, which is what autoSolve needs;
// without one, the word comes from pool_ and the balloon rises at once.
std::shared_ptr<RisingBalloons::Balloon> RisingBalloons::spawn(std::optional<std::string> given) {
    Global& g = global();
    const std::string word = given ? *given : drawWord(g.random, pool_);
    auto b = makeBalloon(word);
    group().insert(b->group);
    const lk::Bounds box = b->group->contentBounds();
    // The drawn number is the left edge, and the right edge is held to 796. With a box from -60 to
    // 60, a draw of 700 would give x 760 and is cut to 736.
    b->group->x = std::min(double(g.random.range(200, 700)) - box.xMin, 796 - box.xMax);
    b->group->y = 480 - box.yMin;
    bb_.push_back(b);
    if (!given) {
        listen(b);
        rise(b);
        registerLive();
    }
    return b;
}

void RisingBalloons::registerLive() {
    // While the overlay's column is open its buttons hold the focus.
    if (!onScreen() || decided() || !firstDone_ || control().isShow) return;
    // Built afresh on each call, since balloons that were popped or flew out are still in bb_.
    std::vector<lk::DisplayPtr> items;
    for (auto& o : bb_)
        if (o->listening && o->group->parent() && !o->group->isRemoved()) items.push_back(o->group);
    offerLive(std::move(items));
}

void RisingBalloons::popAway(Balloon& b) {
    // Taps are shut off and the rise is stopped first; from here the fade's end takes the group
    // off the stage.
    b.listening = false;
    b.tween.cancel();
    Animation& ani = app.animation();
    ani.hide(b.bg, {.name = "toBig", .time = 100});
    // The callback holds the group itself and not b, which is only a reference and may be gone by
    // then.
    lk::GroupPtr group = b.group;
    ani.hide(b.obj, {.name = "alpha", .time = 100, .onComplete = [group, refocus = bind([this] {
                                                                             registerLive();
                                                                         })] {
                         group->removeSelf();
                         refocus();
                     }});
}

// Does not ask whether a balloon is listening, so those still fading in go as well; except spares
// the one that was just popped right.
void RisingBalloons::popAllRising(const Balloon* except) {
    for (auto& b : bb_)
        if (b.get() != except && !b->group->isRemoved() && b->group->parent()) popAway(*b);
}

void RisingBalloons::startSpawner(bool freeInputAtFirstTick) {
    // Shared, so that the timer's function can clear the flag once and later ticks see it cleared.
    auto first = std::make_shared<bool>(freeInputAtFirstTick);
    spawner_ = ownTimer(
        2500,
        [this, first] {
            if (*first) {
                *first = false;
                ready();
            }
            spawn();
        },
        0);
}

void RisingBalloons::start() {
    if (firstDone_) {
        replay();
    } else {
        firstStart();
    }
}

void RisingBalloons::firstStart() {
    // Set at once: registerLive offers nothing before it, and a later start goes to replay.
    firstDone_ = true;
    std::vector<Point> slots = slots_;
    // The target was built first and so stands leftmost; shuffling a copy of the slots hides that.
    std::shuffle(slots.begin(), slots.end(), global().random.engine());
    for (std::size_t k = 0; k < 4 && k < bb_.size(); ++k) {
        auto b = bb_[k];
        b->group->x = slots[k].x;
        b->group->y = slots[k].y;
        b->obj->alpha = 1;
        app.animation().show(b->group, {.name = "alpha", .time = 800, .onComplete = bind([this, b] {
                                                                          listen(b);
                                                                          rise(b);
                                                                      })});
    }
    // Starts 200 ms after the 800 ms fades, when the four are already listening and rising.
    after(1000, [this] {
        ready();
        const WordList& fruit = global().fruit;
        pool_ = fruit;
        // Adds the target once per fruit: with 8 fruits the pool has 16 entries, 9 of them the
        // target. The refill is also needed because buildContent drew the first words out of
        // pool_.
        for (std::size_t i = 0; i < fruit.size(); ++i) pool_.push_back(target_);
        std::vector<lk::DisplayPtr> items;
        for (std::size_t k = 0; k < 4 && k < bb_.size(); ++k) items.push_back(bb_[k]->group);
        offerToRemote(items);
        startSpawner(false);
    });
}

// Keeps target_ and count_, so right pops made before the replay still count. Input opens with the
// spawner's first tick.
void RisingBalloons::replay() {
    control().stopBaby(true);
    popAllRising();
    startSpawner(true);
}

bool RisingBalloons::onTouch(const std::shared_ptr<Balloon>& b, const lk::TouchEvent& e) {
    if (!b->listening) return false;
    if (e.phase != lk::TouchPhase::Began) return true;
    // Checked before the sound is stopped, so a tap that comes too early is swallowed without
    // cutting off the word on channel 3.
    if (decided() || global().isTouch) return true;
    app.audio().stop(3);
    if (!acceptTouch()) return true;
    // A wrong balloon goes on rising and listening, and count_ stays as it was.
    if (!b->isOk) {
        control().hideMenu();
        click();
        app.animation().doScale(b->obj);
        wrongAnswer();
        return true;
    }
    rightPop(b, e);
    return true;
}

// The fruit at full size (aspect-corrected), standing in the middle of the
// stage: the balloon below the centre by 0.6 of the picture's height at
// balloon size, the picture where it hung on the balloon.
void RisingBalloons::standBig(Balloon& b) {
    // Read before yScale is overwritten below. With h 100 the group stands at y 300 and the fruit,
    // hung 50 higher, is centred on 250.
    const double h = b.obj->height() * b.obj->yScale;
    b.group->x = 400;
    b.group->y = 240 + 0.6 * h;
    b.group->xScale = b.group->yScale = 1;
    b.obj->xScale = global().dxScale;
    b.obj->yScale = global().dyScale;
}

void RisingBalloons::rightPop(const std::shared_ptr<Balloon>& b, const lk::TouchEvent& e) {
    playSound(global().audio.get("aballoon"), 14);
    app.animation().hide(b->bg, {.name = "toBig", .time = 100});
    group().insert(app.func().doTouch({e.x, e.y}, {.img = "star1", .len = 70, .sl = 4}));
    ++count_;
    // Blocks a second tap on the same balloon, while saying keeps the end of the rise from
    // removing it before the word is over.
    b->listening = false;
    b->saying = true;
    app.animation().doTouchSquash(b->group);
    const bool last = count_ >= needed_;
    if (last) {
        finalAnswer();
    } else {
        rightAnswer();
    }
    // The popped balloon keeps rising, with its fruit still in view, until the word's callback
    // cancels the tween.
    playSound(soundShape_, 3, [this, b, last] {
        b->tween.cancel();
        if (last) {
            group().slots.img = b->obj;
            popAllRising(b.get());
            // The 500 ms leave time for the 100 ms fade below, whose end puts the balloon in its
            // big place; showBig must find it there.
            after(500, [this, b] { showBig(b); });
        } else {
            // Frees input for the next balloon, as onTouch ignores taps while this is set.
            global().isTouch = false;
        }
        app.animation().hide(b->obj,
                             {.name = "alpha", .time = 100, .onComplete = bind([this, b, last] {
                                                                b->saying = false;
                                                                if (!last) {
                                                                    b->group->removeSelf();
                                                                    return;
                                                                }
                                                                standBig(*b);
                                                                // The group may have left the stage by now, and
                                                                // showBig needs it there.
                                                                if (!b->group->parent())
                                                                    group().insert(b->group);
                                                            })});
    });
}

// The big picture fades in, squeezes while the word is said, and the lesson is won.
void RisingBalloons::showBig(const std::shared_ptr<Balloon>& b) {
    // Only the fruit is to be seen: the group is made opaque, the balloon picture is hidden and
    // obj alone fades in.
    b->group->alpha = 1;
    b->bg->alpha = 0;
    app.animation().show(
        b->obj, {.name = "alpha", .time = 300, .onComplete = bind([this, b] {
                                                   app.animation().doTouchSquash(b->obj);
                                                   playSound(soundShape_, 3, [this] { win(); });
                                               })});
}

void RisingBalloons::autoSolve() {
    app.audio().stop(3);
    // Order matters: the timer stops first so no new balloon follows, and the old ones are popped
    // before the target is spawned, or it would be popped with them.
    spawner_.cancel();
    popAllRising();
    auto b = spawn(target_);
    // Both pictures are made invisible before the move, so nothing shows until showBig fades the
    // fruit in.
    b->bg->alpha = 0;
    b->obj->alpha = 0;
    standBig(*b);
    group().slots.bbLastObj = b->obj;
    showBig(b);
}

double RisingBalloons::leave() {
    // The 300 ms fade fits within the 400 returned.
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    return 400;
}

}  // namespace lumeko::lessons::verbs_nouns
