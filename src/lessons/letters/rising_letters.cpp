/*
 * Sends letters up the stage in bubbles, or down it in drops, and counts right taps until need_ is
 * reached. buildContent() chooses the asked letter and four starters; start() launches them, and a
 * spawner then adds more. Each traveller passes through listen() and move(), and touch() judges
 * its taps. The last right one leads through lastPop() and showBig() to the win. bb_ keeps popped
 * and departed bubbles until the content is built again, so code walking it has to check live().
 */
#include "lessons/letters/rising_letters.hpp"

#include <algorithm>
#include <cctype>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

namespace {
// One crossing takes as long as four spawns, so about four spawned bubbles are under way at a time
// if none is popped.
constexpr double kMoveMs = 10000;
constexpr double kSpawnMs = 2500;
// Copies of the asked letter added to the pool. With an alphabet of 26 the pool has 41 entries, 16
// of them the asked letter, or about two in five.
constexpr int kExtraTargets = 15;
}  // namespace

RisingLetters::RisingLetters(App& a, LessonInfo info, RisingLettersParams params)
    : LetterLesson(a, std::move(info)), p_(params) {}

// The count is drawn after the base has done its work, so anything run inside Lesson::create()
// still sees the default of 5. start() leaves it alone, and a replay keeps the same goal.
void RisingLetters::create(const lk::SceneEvent& e) {
    Lesson::create(e);
    need_ = global().random.range(5, 10);
}

lk::GroupPtr RisingLetters::buildScenery() {
    return lk::Group::create();
}

// Makes the bubble and records it in bb_, but the caller must place the group and insert it. x_
// has to be set first, since isOk comes from comparing with it.
std::shared_ptr<RisingLetters::Bubble> RisingLetters::makeBubble(const std::string& letter,
                                                                 double bubbleAlpha) {
    Func& f = app.func();
    auto b = std::make_shared<Bubble>();
    b->name = letter;
    b->isOk = letter == x_;
    b->group = lk::Group::create();
    b->obj = letterPicture(app, letter, 0.45);
    if (drops()) {
        b->bg =
            f.picture("balloon/bongnuoc" + std::to_string(global().random.range(1, 3)) + ".png");
        rescale(app, *b->bg, 0.9);
    } else {
        b->bg = f.picture("balloon/bbn.png");
        rescale(app, *b->bg, 0.6);
    }
    b->bg->alpha = bubbleAlpha;
    // The letter goes in first so that the bubble or drop lies over it.
    b->group->insert(b->obj);
    b->group->insert(b->bg);
    bb_.push_back(b);
    return b;
}

// Half the height past the edge hides the whole bubble: at 100 high, a drop starts at -50 and a
// bubble at 530.
double RisingLetters::entryY(const Bubble& b) const {
    const double h = b.group->contentBounds().height();
    return drops() ? -h / 2 : 480 + h / 2;
}

// The full height takes it clear of the far edge: at 100 high, a drop ends at 580 and a bubble at
// -100.
double RisingLetters::exitY(const Bubble& b) const {
    const double h = b.group->contentBounds().height();
    return drops() ? 480 + h : -h;
}

lk::GroupPtr RisingLetters::buildContent() {
    Global& g = global();
    auto view = lk::Group::create();
    bb_.clear();
    slots_.clear();
    count_ = 0;
    firstStarted_ = false;
    pool_ = consonants(g);
    x_ = takeOne(g.random, pool_);
    // Lays the four out by their own widths with gaps of 20. If each is 100 wide, the centres are
    // 250, 370, 490 and 610.
    double left = 200;
    for (int i = 0; i < 4; ++i) {
        const std::string l = i == 0 ? x_ : takeOne(g.random, pool_);
        auto b = makeBubble(l, 1);
        b->isOk = i == 0;
        const double w = b->group->contentBounds().width();
        b->group->x = left + w / 2;
        b->group->y = entryY(*b);
        b->group->alpha = 0;
        slots_.push_back({b->group->x, b->group->y});
        left += w + 20;
        view->insert(b->group);
    }
    std::vector<lk::GroupPtr> row;
    for (auto& b : bb_) row.push_back(b->group);
    keepRowOnStage(row);
    // keepRowOnStage() may have shifted the row, so the slots take their x again from the groups.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].x = bb_[i]->group->x;
    soundShape_ = loadSound("letter/" + x_);
    return view;
}

Question RisingLetters::question() {
    return questionNaming(x_, soundShape_);
}

double RisingLetters::showQuestion() {
    return showQuestionThenSay(soundShape_);
}

// The listening flag keeps a second handler off the same bubble. The handler holds a weak pointer
// because the bubble owns the group that carries it, and a shared one would keep both alive in a
// circle.
void RisingLetters::listen(const std::shared_ptr<Bubble>& b) {
    if (b->listening || !b->live()) return;
    b->listening = true;
    std::weak_ptr<Bubble> wb = b;
    onTouchBegan(*b->group, [this, wb] {
        auto bb = wb.lock();
        return bb ? touch(bb) : false;
    });
}

void RisingLetters::move(const std::shared_ptr<Bubble>& b) {
    if (!b->live()) return;
    // The four starters are made opaque and turn half clear only when they set off; spawned drops
    // are made that way.
    if (drops()) b->bg->alpha = 0.5;
    std::weak_ptr<Bubble> wb = b;
    // The handle is kept so that a pop or cleanUp() can stop the move before its end callback
    // takes the group away.
    b->tween =
        tween(*b->group, {{lk::Prop::Y, exitY(*b)}}, {.time = kMoveMs, .onComplete = [this, wb] {
                                                          auto bb = wb.lock();
                                                          if (!bb || !bb->live()) return;
                                                          bb->listening = false;
                                                          bb->group->removeSelf();
                                                          registerLive();
                                                      }});
}

// Pops a bubble without counting it. Touches and the move end first, so it fades where it stands,
// and the group goes only after the letter has faded.
void RisingLetters::burst(const std::shared_ptr<Bubble>& b) {
    Animation& anim = app.animation();
    stopTouches(*b->group);
    b->listening = false;
    b->tween.cancel();
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    std::weak_ptr<Bubble> wb = b;
    anim.hide(b->obj, {.time = 100, .onComplete = [wb] {
                           if (auto bb = wb.lock())
                               if (bb->live()) bb->group->removeSelf();
                       }});
}

// A bubble already popped by a right tap neither moves nor listens, so it is passed over and
// finishes by itself. A null keep spares no bubble.
void RisingLetters::burstMoving(const std::shared_ptr<Bubble>& keep) {
    for (auto& b : bb_)
        if (b != keep && b->live() && (b->moving() || b->listening)) burst(b);
}

void RisingLetters::start() {
    Animation& anim = app.animation();
    if (!firstStarted_) {
        // The first start (also when a Replay cut the question short).
        firstStarted_ = true;
        // A copy is shuffled, so slots_ keeps its order and the asked letter has no fixed place in
        // the row.
        std::vector<Point> slots = slots_;
        std::shuffle(slots.begin(), slots.end(), global().random.engine());
        for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) {
            auto b = bb_[i];
            b->group->x = slots[i].x;
            b->group->y = slots[i].y;
            b->group->alpha = 0;
            std::weak_ptr<Bubble> wb = b;
            anim.show(b->group, {.time = 800, .onComplete = bind([this, wb] {
                                                  if (auto bb = wb.lock()) {
                                                      listen(bb);
                                                      move(bb);
                                                  }
                                              })});
        }
        // The 800 ms entry is over by now, so the four are already listening and moving when they
        // are offered.
        after(1000, [this] {
            ready();
            // From now on any letter may come, the asked one most often.
            pool_ = global().letter;
            for (int i = 0; i < kExtraTargets; ++i) pool_.push_back(x_);
            std::vector<lk::GroupPtr> four;
            for (std::size_t i = 0; i < 4 && i < bb_.size(); ++i) four.push_back(bb_[i]->group);
            offerToRemote(four);
            startSpawner(kSpawnMs, false, [this] { spawn(); });
        });
        return;
    }
    // Replay or resume: the count, the letter and the pool stay; what moves
    // bursts, and a new spawner's first tick frees input.
    control().stopBaby(true);
    // The old spawner has to end before the new one starts, or two would feed the stage.
    stopSpawner();
    // A bubble in the middle of its pop goes too: the Replay ended its pop.
    for (auto& b : bb_)
        if (b->live()) burst(b);
    startSpawner(kSpawnMs, true, [this] { spawn(); });
}

void RisingLetters::spawn() {
    Global& g = global();
    auto b = makeBubble(pick(g.random, pool_), drops() ? 0.5 : 1);
    const double w = b->group->contentBounds().width();
    // The random part is the left edge, from 200 to 600; half the width turns it into the centre.
    b->group->x = g.random.range(200, 600) + w / 2;
    b->group->y = entryY(*b);
    group().insert(b->group);
    listen(b);
    move(b);
    registerLive();
}

// Each path returns true, even for a tap that is refused. A wrong tap leaves the bubble
// travelling, while a right one stops it, pops it and says the letter before the letter fades.
bool RisingLetters::touch(const std::shared_ptr<Bubble>& b) {
    if (!b->listening) return true;
    // Leaving here, ahead of stop(3), keeps a tap made while input is locked from cutting off the
    // letter's sound.
    if (global().isTouch || decided()) return true;
    Animation& anim = app.animation();
    app.audio().stop(3);
    if (!acceptTouch()) return true;
    if (!b->isOk) {
        control().hideMenu();
        click();
        anim.doTouchSquash(b->obj);
        wrongAnswer();
        return true;
    }
    if (auto at = GFunc::getGlobalXY(b->group))
        group().insert(
            app.func().doTouch({at->x + 10, at->y}, {.img = "star1", .len = 70, .sl = 8}));
    ++count_;
    // The count is raised first: with need_ at 5, the fifth right tap is the last.
    const bool last = count_ >= need_;
    if (last) {
        finalAnswer();  // also ends the spawner
    } else {
        rightAnswer();
    }
    stopTouches(*b->group);
    b->listening = false;
    anim.doTouchSquash(b->group);
    b->tween.cancel();
    auto pop = global().audio.get("bbn");
    const double popLen = playSound(pop);
    anim.hide(b->bg, {.name = "toBig", .time = 100});
    registerLive();
    std::weak_ptr<Bubble> wb = b;
    // The letter's sound overlaps the pop: a pop of 400 ms lets it start after 200.
    after(popLen / 2, [this, wb, last] {
        playSound(soundShape_, 3, [this, wb, last] {
            auto bb = wb.lock();
            // A replay may have burst the bubble meanwhile. The input lock must still be lifted,
            // or touch() would go on refusing taps.
            if (!bb || !bb->live()) {
                if (!last) global().isTouch = false;
                return;
            }
            if (last) {
                lastPop(bb);
                return;
            }
            global().isTouch = false;
            app.animation().hide(bb->obj, {.time = 100, .onComplete = [wb] {
                                               if (auto x = wb.lock())
                                                   if (x->live()) x->group->removeSelf();
                                           }});
        });
    });
    return true;
}

void RisingLetters::lastPop(const std::shared_ptr<Bubble>& b) {
    group().slots.img = b->obj;
    burstMoving(b);
    stopSpawner();
    // Measured while the letter is still small: a height of 80 puts the group at y 280. The move
    // and rescale wait for the 100 ms fade, and the letter returns only at 500, so the jump is not
    // seen.
    const double h = b->obj->contentBounds().height();
    app.animation().hide(b->obj, {.time = 100, .onComplete = bind([this, b, h] {
                                                   rescale(app, *b->obj, 1);
                                                   b->group->x = 400;
                                                   b->group->y = 240 + h / 2;
                                               })});
    after(500, [this, b] { showBig(b->obj); });
}

// Shared ending of lastPop() and autoSolve(): the win waits until the letter's sound has ended.
void RisingLetters::showBig(const lk::ImagePtr& letter) {
    app.animation().show(letter, {.time = 300, .onComplete = bind([this, letter] {
                                                   app.animation().doTouchSquash(letter);
                                                   playSound(soundShape_, 3, [this] { win(); });
                                               })});
}

void RisingLetters::autoSolve() {
    app.audio().stop(3);
    stopSpawner();
    burstMoving(nullptr);
    // One more bubble with the letter, standing still in the middle.
    auto b = makeBubble(x_, 0);
    rescale(app, *b->obj, 1);
    b->obj->alpha = 0;
    b->group->x = 400;
    b->group->y = 240;
    group().insert(b->group);
    group().slots.bbLastObj = b->obj;
    showBig(b->obj);
}

double RisingLetters::leave() {
    app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    return 400;
}

// Also reaches bubbles that never moved, such as the one from autoSolve(), whose handle is still
// the default one.
void RisingLetters::cleanUp() {
    stopSpawner();
    for (auto& b : bb_) b->tween.cancel();
}

// Offers a fresh list each time, so it has to be called after a bubble's listening flag or its
// life on the stage changes.
void RisingLetters::registerLive() {
    if (!onScreen() || decided() || !firstStarted_) return;
    std::vector<lk::DisplayPtr> items;
    for (auto& o : bb_)
        if (o->live() && o->listening) items.push_back(o->group);
    offerLive(std::move(items));
}

}  // namespace lumeko::lessons::letters
