/*
 * Carries a lesson from its scene events to its page turn. The show "will" fills the lesson group
 * and installs hooks in the shared Control and Global objects, the show "did" leads to
 * startPlay(), and the hide "will" takes both the hooks and the sounds back. In between, touch
 * handlers pass acceptTouch() and report through rightAnswer(), wrongAnswer() or win(), which runs
 * fireworks, praise and the page turn in that order. onScreen_, decided_ and won_ gate these
 * steps. Delayed callbacks are held back by three marks: the life_ token for a destroyed lesson,
 * the play number for a restarted one and showing_ for a hidden one.
 */
#include "framework/lesson.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/config.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

Lesson::Lesson(App& a, LessonInfo info)
    : app(a), info_(std::move(info)), group_(std::make_shared<LessonGroup>()) {
    group_->name = "lesson";
}

// Timers made by after() stay in the shared list and are not cancelled here. Their callbacks hold
// a weak reference to life_, which expires with this object, so they return before they use it.
Lesson::~Lesson() {
    for (auto& t : ownTimers_) t.cancel();
}

Global& Lesson::global() const {
    return app.global();
}
Control& Lesson::control() const {
    return app.control();
}
bool Lesson::onTablet() const {
    return app.engine().system().model() == "iPad";
}

// ---- phases -------------------------------------------------------------------------

void Lesson::create(const lk::SceneEvent&) {
    // The hook is stored in Control and captures a bare `this`, so it can be called after the
    // lesson is gone. Testing the weak token first keeps it from reaching a destroyed object; the
    // other hooks below follow the same pattern.
    std::weak_ptr<int> life = life_;
    control().nextView = [this, life]() -> lk::GroupPtr {
        if (life.expired()) return nullptr;
        return sceneryForSlideIn();
    };
}

void Lesson::show(const lk::SceneEvent& e) {
    if (e.phase == lk::ScenePhase::Will) {
        showWill(e);
    } else {
        showDid();
    }
}

void Lesson::hide(const lk::SceneEvent& e) {
    if (e.phase == lk::ScenePhase::Will) {
        hideWill();
    } else {
        hideDid();
    }
}

void Lesson::showWill(const lk::SceneEvent& e) {
    Global& g = global();
    Control& c = control();
    g.pageName = "play";

    // A lesson group is built for one showing; a second showing starts from a clean one.
    while (group_->numChildren() > 0) group_->child(0)->removeSelf();
    group_->x = 0;
    group_->y = 0;
    group_->alpha = 1;
    group_->tk.clear();
    group_->slots = {};
    view().insert(group_);
    const LessonParams* params = e.param<LessonParams>();
    // The params must be in place before the page is created, since it takes its idbg from them,
    // and before the builders run. A show event without params gives default values, not those of
    // the showing before.
    group_->params = params ? *params : LessonParams{};
    decided_ = false;
    won_ = false;
    onScreen_ = true;
    // The showing begins a play, and its first start joins it: what the
    // builders and the question schedule (a sound after the question, for
    // one) belongs to the play that the start then runs, not to one it drops.
    c.newPlay();

    std::weak_ptr<int> life = life_;
    // Control runs this to start the lesson over. Passing false makes startPlay() begin a new
    // play, which silences whatever was bound to the old one.
    c.actionView = [this, life] {
        if (!life.expired()) startPlay(false);
    };
    c.removeView = [this, life]() -> double {
        if (life.expired()) return 0;
        return leave();
    };

    auto page = app.page().create(*group_, group_->params.idbg);
    group_->page = page;
    g.page = page;
    // Index 0 keeps the page beneath everything else. The three groups inserted further down stack
    // in their order of insertion: scenery, then effects, then content on top.
    group_->insert(page, 0);

    // Scenery is built before content, so buildContent() can already use the page, bg and geff of
    // the group. A builder may return null: an empty group takes its place, and later code can use
    // bg and view without a test.
    group_->bg = buildScenery();
    if (!group_->bg) group_->bg = lk::Group::create();
    group_->bg->name = "bg";
    group_->geff = lk::Group::create();
    group_->geff->name = "geff";
    group_->view = buildContent();
    if (!group_->view) group_->view = lk::Group::create();
    group_->view->name = "view";
    group_->insert(group_->bg);
    group_->insert(group_->geff);
    group_->insert(group_->view);

    // The question comes after both builders, because they may still change what it asks or which
    // sounds follow it. The length it returns is what showDid() waits for when the start follows
    // the question.
    group_->timeAction = showQuestion();
}

void Lesson::showDid() {
    std::weak_ptr<int> life = life_;
    global().effwin = [this, life] {
        if (!life.expired()) runAutoSolve();
    };
    if (startsAfterQuestion()) {
        // after() ties this waiting start to the present play. If a replay comes during the
        // question, startPlay(false) begins another play and this start is dropped, so the task
        // does not start twice.
        after(group_->timeAction, [this] { startPlay(true); });
    } else {
        startPlay(true);
    }
}

void Lesson::hideWill() {
    Global& g = global();
    Control& c = control();
    // The lesson counts as off screen before anything is torn down, so a callback set off by the
    // steps below finds the gates closed. The new play silences what went through bind(), while
    // the raised showing_ silences the timers of afterQuestion(), which do not use the play
    // number.
    onScreen_ = false;
    ++showing_;
    c.newPlay();
    // The question and the mascot's words belong to this lesson: they must
    // not go on speaking over the menu or whatever comes next.
    c.stopQuestion();
    c.tumbi->hush();
    cancelOwnTimers();
    // A family's clean-up runs while its sounds are still loaded and its shared keys still filled;
    // both go right after it.
    cleanUp();
    for (auto& s : sounds_) app.audio().dispose(s);
    sounds_.clear();
    // Release first, put back second: if sound A lay under a key and loadShared() replaced it with
    // B, this loop disposes B and erases the key, and the replaced_ loop then sets A again. In the
    // other order the loop would dispose A.
    for (const auto& key : sharedKeys_) {
        if (auto s = g.audio.get(key)) app.audio().dispose(s);
        g.audio.erase(key);
    }
    sharedKeys_.clear();
    for (auto& [key, sound] : replaced_) g.audio.set(key, sound);
    replaced_.clear();
    edit_.restore();
    g.sweep();
    // The hooks are this lesson's; the next lesson sets its own when it shows.
    c.actionView = nullptr;
    c.removeView = nullptr;
    g.effwin = nullptr;
}

void Lesson::hideDid() {
    // When the next page has already built this lesson afresh under the same
    // name, the fresh one is not ours to remove (the manager destroys this one).
    if (manager().scene(name()) == this) app.removeSceneLater(name(), removalDelay());
}

// ---- the question ------------------------------------------------------------------

void Lesson::askWith(std::string key, double captionSize) {
    askKey_ = std::move(key);
    askSize_ = captionSize;
}

void Lesson::followQuestionWith(std::vector<lk::SoundPtr> sounds, bool untilDecided) {
    followSounds_ = std::move(sounds);
    followUntilDecided_ = untilDecided;
}

lk::GroupPtr Lesson::buildScenery() {
    return lk::Group::create();
}

// Returns how long the caller is to wait before the page turns, 0 meaning at once. The wait is
// f.length and not the fade's own time: with the defaults the fade takes 300 ms and the turn comes
// at 400. Named objects that no longer exist are skipped, and the wait stays the same.
double Lesson::leave() {
    if (!fadeOut_) return 0;
    const FadeOut& f = *fadeOut_;
    auto fade = [&](const lk::DisplayPtr& obj) {
        app.animation().hide(obj, {.name = f.name, .time = f.time, .len = f.len});
    };
    if (f.what.empty()) fade(group().view);
    for (const auto& ref : f.what)
        if (auto obj = ref.lock()) fade(obj);
    return f.length;
}

Question Lesson::question() {
    Question q;
    q.size = askSize_;
    q.extraSounds = followSounds_;
    auto& ask = app.global().ask;
    auto cat = ask.find(info_.category);
    // Looked up with find(), so asking for an unknown category or key adds nothing to the shared
    // table. When either is missing, q.entry stays a default entry and the size and extra sounds
    // still apply.
    if (cat != ask.end()) {
        auto it = cat->second.find(askKey_.empty() ? info_.askKey() : askKey_);
        if (it != cat->second.end()) q.entry = it->second;
    }
    return q;
}

double Lesson::showQuestion() {
    Question q = question();
    const double len = control().c_title_text(q.entry, q.size, std::move(q.extraSounds));
    // What is spoken after the voice comes from followSounds_, not from the Question. Sounds that
    // an overriding question() adds to extraSounds reach the caption alone.
    sayAfterQuestion(len, followSounds_, followUntilDecided_);
    return len;
}

QuestionEdit& Lesson::editQuestion(const std::string& askKey) {
    // While an edit is active the key argument is ignored and the running edit is returned, so a
    // lesson edits one entry at a time until the hide restores it.
    if (!edit_.active())
        edit_.begin(global().question(info_.category, askKey.empty() ? info_.askKey() : askKey));
    return edit_;
}

// ---- the play -------------------------------------------------------------------------

void Lesson::startPlay(bool firstOfShowing) {
    // A decided game is not started again within the same showing; decided_ is cleared only by the
    // next show "will".
    if (!onScreen_ || decided_) return;
    // Replay and resume start over: nothing of the play before may act.
    if (!firstOfShowing) control().newPlay();
    cancelOwnTimers();
    // A word of the former play that began in this very frame must not make the first word of the
    // new play wait for its end.
    wordBegun_.clear();
    // Locked before start(), so touches are refused while the items come in. The lock lasts until
    // the family calls ready() or another helper that frees input.
    lockInput();
    start();
}

// Two separate locks: Control's covers the overlay, isTouch is the one acceptTouch() tests.
// reopenForNextTap() frees the first and leaves the second.
void Lesson::lockInput() {
    control().lock();
    global().isTouch = true;
}

void Lesson::ready() {
    if (decided_ || !onScreen_) return;
    control().unLock();
    global().isTouch = false;
}

// A handler that gets true now holds the input lock. Each of its paths has to end in something
// that frees it, such as wrongAnswer() or takeNextTap(), or in the final answer; otherwise every
// later touch is refused.
bool Lesson::acceptTouch() {
    Global& g = global();
    if (decided_ || !onScreen_ || g.isTouch) return false;
    g.isTouch = true;
    return true;
}

// Leaves isTouch as it is, unlike wrongAnswer(). The caller frees input itself once its own step,
// such as a flight or a word, is over.
void Lesson::rightAnswer() {
    if (decided_) return;
    control().hideMenu();
    control().callBaby();
}

void Lesson::wrongAnswer(std::function<void()> then) {
    if (decided_ || !onScreen_) return;
    control().runincorrect({.onComplete = bind([this, then] {
                                // Tested again here because finalAnswer() does not begin a new
                                // play: if the auto-solve decides the game while the try-again
                                // voice is running, bind() still lets this through, and it must
                                // not unlock a decided game.
                                if (decided_) return;
                                global().isTouch = false;
                                control().unLock();
                                if (then) then();
                            })});
    control().callBaby();
}

bool Lesson::finalAnswer(bool keepQuestion) {
    if (decided_ || !onScreen_) return false;
    // Set first, so that nothing called below can decide the game a second time. The play number
    // stays the same, so timers made by after() before this point still fire; only the lesson's
    // own timers are cancelled.
    decided_ = true;
    Global& g = global();
    Control& c = control();
    g.isTouch = true;
    c.lock();
    // Closing the column stops the question voice, which a demonstration
    // decided as it starts must not cut in the moment it begins.
    if (!keepQuestion) c.hideMenu(true);
    c.stopBaby();
    cancelOwnTimers();
    return true;
}

// With `of` = 3, taps one and two close the column and return false; tap three decides the game
// and returns true. True does not start the win sequence: the caller still has to call win(),
// which accepts a game that is decided but not yet won.
bool Lesson::countTap(int of) {
    ++count_;
    if (count_ >= of) {
        finalAnswer();
        return true;
    }
    rightAnswer();
    return false;
}

void Lesson::win(double feedbackMs, double praiseAfterMs) {
    if (won_ || !onScreen_) return;
    // Serves both ways to a win. After countTap() or the auto-solve the game is already decided
    // and this passes straight on; otherwise win() decides it here. won_ then keeps a second call
    // from running the sequence twice.
    if (!decided_ && !finalAnswer()) return;
    won_ = true;
    if (feedbackMs > 0) {
        after(feedbackMs, [this, praiseAfterMs] { winSequence(praiseAfterMs); });
    } else {
        winSequence(praiseAfterMs);
    }
}

// The fireworks go into geff, between scenery and content, and praise() later fades that whole
// group.
void Lesson::winSequence(double praiseAfterMs) {
    group_->geff->insert(app.func().eff_mulExplosion());
    if (praiseAfterMs > 0) {
        after(praiseAfterMs, [this] { praise(); });
    } else {
        praise();
    }
}

// A chain of completions: the mascot's praise ends, afterPraise() lets the family clear up, geff
// fades for 300 ms, and then the page turns. Both links go through bind(), so hiding the lesson at
// any point on the way stops the turn from happening over the next page.
void Lesson::praise() {
    control().runcorrect({.onComplete = bind([this] {
                              afterPraise();
                              app.animation().hide(
                                  group_->geff,
                                  {.name = "alpha", .time = 300, .onComplete = bind([this] {
                                                                     if (group_->page)
                                                                         group_->page->trangage();
                                                                 })});
                          })});
}

void Lesson::runAutoSolve() {
    if (!onScreen_ || decided_) return;
    // Deciding before autoSolve() shuts the child out while the solution runs. won_ is still
    // false, so the win() that ends the solution goes through.
    finalAnswer();
    autoSolve();
}

// ---- timers, tweens, sounds --------------------------------------------------------------

std::function<void()> Lesson::bind(std::function<void()> fn) {
    std::weak_ptr<int> life = life_;
    Control* c = &control();
    // The play number is read now, when the callback is made, and compared when it is called: one
    // bound in play 7 does nothing once play() answers 8. The life token is tested first, so
    // nothing else is touched after the lesson is gone. An empty fn gives a callable that does
    // nothing, so callers need not test it.
    return [life, c, id = c->play(), fn = std::move(fn)] {
        if (life.expired() || c->play() != id || !fn) return;
        fn();
    };
}

lk::TimerHandle Lesson::after(double ms, std::function<void()> fn, int iterations) {
    // A negative delay counts as 0, so callers may pass a computed difference. A new play does not
    // remove the timer: it may still fire, but its callback returns at once.
    auto h = app.engine().motion().after(std::max(0.0, ms), bind(std::move(fn)),
                                         {.iterations = iterations});
    global().timer.push_back(h);
    return h;
}

lk::TimerHandle Lesson::ownTimer(double ms, std::function<void()> fn, int iterations) {
    // Finished handles are dropped at each call, so a timer that is re-armed over and over does
    // not make the list grow for the whole play.
    ownTimers_.erase(std::remove_if(ownTimers_.begin(), ownTimers_.end(),
                                    [](const lk::TimerHandle& t) { return !t.isActive(); }),
                     ownTimers_.end());
    auto h = app.engine().motion().after(std::max(0.0, ms), bind(std::move(fn)),
                                         {.iterations = iterations});
    ownTimers_.push_back(h);
    return h;
}

void Lesson::cancelOwnTimers() {
    // The list is moved out before cancelling, so the loop runs over a local copy that no change
    // to ownTimers_ can disturb. The clear() gives the moved-from vector a definite empty state.
    auto timers = std::move(ownTimers_);
    ownTimers_.clear();
    for (auto& t : timers) t.cancel();
}

lk::TweenHandle Lesson::tween(lk::DisplayObject& target, std::vector<lk::PropValue> props,
                              lk::TweenOptions options) {
    // An empty completion stays empty instead of becoming a bound no-op. Only the completion
    // follows the play; the movement itself goes on until the tween ends or is cancelled.
    if (options.onComplete) options.onComplete = bind(std::move(options.onComplete));
    auto h = app.engine().motion().to(target, std::move(props), std::move(options));
    global().tween.push_back(h);
    return h;
}

lk::SoundPtr Lesson::loadSound(const std::string& name) {
    auto s = app.audio().loadSound(global().soundPath(name));
    sounds_.push_back(s);
    return s;
}

lk::SoundPtr Lesson::loadShared(const std::string& key, const std::string& name) {
    Global& g = global();
    // The first load under a key saves the sound found there in replaced_ and leaves it loaded,
    // since it belongs to someone else. A later load finds its own sound and disposes it. With A
    // in the table, loading B and then C disposes B, keeps A aside, and the hide brings A back.
    const bool ours = std::find(sharedKeys_.begin(), sharedKeys_.end(), key) != sharedKeys_.end();
    if (ours) {
        if (auto old = g.audio.get(key)) app.audio().dispose(old);
    } else {
        sharedKeys_.push_back(key);
        if (auto other = g.audio.get(key)) replaced_[key] = other;
    }
    auto s = app.audio().loadSound(g.soundPath(name));
    g.audio.set(key, s);
    return s;
}

// To be used for a key that is already filled. Nothing goes into replaced_, so a key first claimed
// here is empty after the hide.
void Lesson::adoptShared(const std::string& key) {
    if (std::find(sharedKeys_.begin(), sharedKeys_.end(), key) == sharedKeys_.end())
        sharedKeys_.push_back(key);
}

int Lesson::onTouchBegan(lk::DisplayObject& obj, std::function<bool()> fn) {
    // The listener is not tied to a play, so a handler has to guard itself, normally with
    // acceptTouch(). Phases other than Began answer false and pass on to what lies below.
    return app.engine().input().addTouchListener(
        obj, [fn = std::move(fn)](const lk::TouchEvent& e) {
            return e.phase == lk::TouchPhase::Began && fn && fn();
        });
}

double Lesson::playSound(const lk::SoundPtr& sound, int channel, std::function<void()> onComplete) {
    // Control is told before the sound starts, and only for channels that config counts as word
    // channels.
    if (config::lessonWordChannel(channel)) control().lessonSpeaks();
    lk::PlayOptions o{.channel = channel};
    if (onComplete) {
        auto done = bind(std::move(onComplete));
        o.onComplete = [done](const lk::SoundEvent&) { done(); };
    }
    app.audio().play(sound, std::move(o));
    return lk::Audio::getDuration(sound);
}

void Lesson::sayOnChannel(const lk::SoundPtr& sound, int channel, std::function<void(double)> begun,
                          std::function<void()> onComplete) {
    const double now = app.engine().clock().now();
    // Two words said at clock 1000, the first 600 ms long: the second comes back here about 1600,
    // no longer finds a word begun in that frame, and cuts in normally. If several were waiting
    // and return in the same frame, the first one speaks and the others wait again for its length.
    if (wordJustBegan(channel)) {
        after(wordBegun_.at(channel).lengthMs, [this, sound, channel, begun, onComplete] {
            sayOnChannel(sound, channel, begun, onComplete);
        });
        return;
    }
    app.audio().stop(channel);
    const double ms = playSound(sound, channel, std::move(onComplete));
    // Recorded before `begun` runs, so a further word said from inside that callback already waits
    // for this one.
    wordBegun_[channel] = {now, ms};
    if (begun) begun(ms);
}

bool Lesson::wordJustBegan(int channel) const {
    auto it = wordBegun_.find(channel);
    // The exact comparison holds because both values are readings of the same clock, equal within
    // one frame. A word of length 0 does not count, as there is no end to wait for and a retry
    // would come back with no delay.
    return it != wordBegun_.end() && it->second.atMs == app.engine().clock().now() &&
           it->second.lengthMs > 0;
}

// ---- the steps most lessons take ---------------------------------------------------------

void Lesson::afterQuestion(double ms, std::function<void()> fn, bool untilDecided) {
    std::weak_ptr<int> life = life_;
    // Does not go through bind(), which would tie the step to a play. The captured showing number
    // does the work instead: a timer made in showing 0 does nothing in showing 1, even though
    // onScreen_ is true again.
    global().timer.push_back(app.engine().motion().after(
        std::max(0.0, ms), [this, life, showing = showing_, untilDecided, fn = std::move(fn)] {
            if (life.expired() || showing != showing_ || !onScreen_) return;
            if (untilDecided && decided_) return;
            if (fn) fn();
        }));
}

void Lesson::sayAfterQuestion(double ms, std::vector<lk::SoundPtr> sounds, bool untilDecided,
                              std::function<void()> then) {
    if (sounds.empty() && !then) return;
    std::weak_ptr<int> life = life_;
    auto chain = std::make_shared<std::function<void(std::size_t)>>();
    // The chain holds itself only through the weak handle its steps capture.
    std::weak_ptr<std::function<void(std::size_t)>> weakChain = chain;
    // They follow the question: once the child has answered it (or another
    // question has come), what is left of them is not said.
    const std::uint64_t turn = control().questionTurn();
    // `then` is bound to the play running now, unlike the sounds, which follow the showing. A
    // restart therefore drops `then`.
    auto done = then ? bind(std::move(then)) : std::function<void()>{};
    *chain = [this, life, showing = showing_, sounds, weakChain, turn, done](std::size_t i) {
        if (life.expired() || showing != showing_ || !onScreen_) return;
        // Index i walks through the list. With two sounds, step 0 plays the first and its
        // completion calls step 1; step 2 exists only if there is a `then` to run. A changed
        // question turn ends the walk early and goes straight to `then`.
        if (i >= sounds.size() || control().questionTurn() != turn) {
            if (done) done();
            return;
        }
        lk::PlayOptions o;
        if (i + 1 < sounds.size() || done) {
            // The completion holds the chain strongly, which keeps it alive while the sound plays
            // and after the timer that started it has gone. The chain itself captures just a weak
            // handle, so there is no ownership cycle.
            auto next = weakChain.lock();
            o.onComplete = [next, i](const lk::SoundEvent&) {
                if (next) (*next)(i + 1);
            };
        }
        control().sayFollowing(sounds[i], std::move(o));
    };
    afterQuestion(
        ms, [chain] { (*chain)(0); }, untilDecided);
}

void Lesson::takeNextTap() {
    // ready() makes the same test, but callBaby() would still run after it and re-arm the idle
    // calls of a finished game.
    if (decided_ || !onScreen_) return;
    ready();
    control().callBaby();
}

void Lesson::reopenForNextTap() {
    if (decided_ || !onScreen_) return;
    control().unLock();
    control().callBaby();
}

double Lesson::click(std::function<void()> then) {
    return playSound(global().audio.get("aclick1"), 32, std::move(then));
}

double Lesson::chime(std::function<void()> then) {
    app.audio().stop(12);
    return playSound(global().audio.get("ting"), 12, std::move(then));
}

void Lesson::acknowledgeTap(bool fully) {
    control().hideMenu(fully);
    control().callBaby();
    click();
}

void Lesson::sparkleAt(const lk::DisplayPtr& obj, SparkleOptions options, lk::Group* into,
                       double dx, double dy) {
    if (!obj) return;
    if (auto at = GFunc::getGlobalXY(obj)) {
        // The sparkle is placed in stage coordinates, which is why a target group has to stand at
        // the stage's origin.
        auto s = app.func().doTouch({at->x + dx, at->y + dy}, std::move(options));
        if (into) {
            into->insert(s);
        } else {
            group_->insert(s);
        }
    }
}

lk::TimerHandle Lesson::sparkleTrail(const lk::DisplayPtr& obj, SparkleOptions options,
                                     lk::Group* into, double periodMs, int times) {
    // Weak references keep the trail from holding alive an object that the lesson has removed.
    std::weak_ptr<lk::DisplayObject> ref = obj;
    std::weak_ptr<lk::DisplayObject> target;
    if (into) target = into->shared_from_this();
    // Remembers whether a group was given at all. Without it, a target that has gone would look
    // the same as none given, and the sparkles would move over to the lesson group.
    const bool own = into == nullptr;
    return after(
        periodMs,
        [this, ref, target, own, options] {
            auto o = ref.lock();
            if (!o) return;
            if (own) {
                sparkleAt(o, options);
            } else if (auto t = std::dynamic_pointer_cast<lk::Group>(target.lock())) {
                sparkleAt(o, options, t.get());
            }
        },
        times);
}

void Lesson::offerToRemote(const std::vector<lk::DisplayRef>& items, RemoteOffer how) {
    FocusPort* port = control().focusPort();
    if (!app.isTV() || !port) return;
    if (how.inGivenOrder) {
        port->offerItems(items, how);
        return;
    }
    port->offerItems(inReadingOrder(items, how), how);
}

std::vector<lk::DisplayRef> Lesson::inReadingOrder(const std::vector<lk::DisplayRef>& items,
                                                   RemoteOffer& how) {
    // The order the items were built in means nothing to the child, who
    // expects the right button to move the mark to the right and on to the
    // next line's start, and down and up to keep to a column. The item the
    // lesson focuses first keeps the focus wherever it now stands.
    std::vector<lk::Bounds> boxes;
    for (const auto& r : items) {
        const auto o = r.lock();
        // An item that has gone still gets an empty box, so that the indices in grid.order keep
        // matching `items`.
        boxes.push_back(o ? o->contentBounds() : lk::Bounds{});
    }
    const funcrules::ReadingGrid grid = funcrules::readingGrid(boxes, how.row);
    const std::vector<std::size_t>& order = grid.order;
    how.row = grid.row;
    // focusAt counts from 1 and anything lower is taken as 1. With focusAt 3 the item looked for
    // has index 2; if the order comes out as 2, 0, 1, it is found at k = 0 and focusAt becomes 1.
    const std::size_t first = std::size_t(std::max(1, how.focusAt) - 1);
    std::vector<lk::DisplayRef> out;
    std::vector<std::string> view;
    std::vector<lk::DisplayRef> partners;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        if (i == first) how.focusAt = int(k) + 1;
        out.push_back(items[i]);
        // The parallel lists are reordered along with the items only when they have one entry per
        // item; a list of another length is passed on untouched.
        if (how.dataView.size() == items.size()) view.push_back(how.dataView[i]);
        if (how.dataViewObjects.size() == items.size()) partners.push_back(how.dataViewObjects[i]);
    }
    if (how.dataView.size() == items.size()) how.dataView = std::move(view);
    if (how.dataViewObjects.size() == items.size()) how.dataViewObjects = std::move(partners);
    return out;
}

void Lesson::offerLive(std::vector<lk::DisplayPtr> items, RemoteOffer how) {
    // Nulls go first, because centreX below dereferences each item.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    // The items go from left to right as they stand on the stage (they may
    // lie in different groups), so that the remote's right button walks on
    // to the right whenever the set is offered again. Items that float up
    // or fall keep no lines: left to right alone.
    auto centreX = [](const lk::DisplayPtr& o) {
        const lk::Bounds b = o->contentBounds();
        return (b.xMin + b.xMax) / 2;
    };
    // A stable sort keeps items with equal centres in the order given, so they do not change
    // places from one offer to the next.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return centreX(a) < centreX(b); });
    offerKeepingMark(std::move(items), std::move(how));
}

void Lesson::offerAgain(std::vector<lk::DisplayPtr> items, RemoteOffer how) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    const std::vector<lk::DisplayRef> refs(items.begin(), items.end());
    items.clear();
    // inReadingOrder() also rewrites the row and the partner lists in `how`. The focus it works
    // out does not last, since offerKeepingMark() sets its own.
    for (const auto& r : inReadingOrder(refs, how)) items.push_back(r.lock());
    offerKeepingMark(std::move(items), std::move(how));
}

void Lesson::offerKeepingMark(std::vector<lk::DisplayPtr> items, RemoteOffer how) {
    FocusPort* port = control().focusPort();
    if (!app.isTV() || !port) return;
    if (items.empty()) {
        withdrawFromRemote();
        return;
    }
    // The item the remote is on keeps the mark while the child can see it;
    // one that has floated off the stage hands it to the first in sight.
    auto inSight = [port](const lk::DisplayPtr& o) { return port->inSight(*o); };
    lk::DisplayPtr focused = port->focusedItem();
    auto at = std::find(items.begin(), items.end(), focused);
    // The null test has to come first, as inSight dereferences its argument. The mark moves when
    // the remote is on nothing, on an item out of sight, or on one that is not in this set.
    if (!focused || !inSight(focused) || at == items.end())
        at = std::find_if(items.begin(), items.end(), inSight);
    // Turned into a count from 1: the item at index 2 gives 3. With nothing in sight the mark
    // falls on the first item.
    how.focusAt = at == items.end() ? 1 : int(at - items.begin()) + 1;
    // The items are already in their final order; sorting them by lines again would undo the
    // left-to-right order of offerLive().
    how.inGivenOrder = true;
    offerToRemote(std::vector<lk::DisplayRef>(items.begin(), items.end()), std::move(how));
}

void Lesson::withdrawFromRemote() {
    FocusPort* port = control().focusPort();
    if (app.isTV() && port) port->removeControls();
}

std::vector<lk::DisplayPtr> Lesson::physicsBox(lk::Group& into, const std::vector<BoxPart>& parts,
                                               double friction) {
    lk::Physics& world = app.physics();
    world.start();
    std::vector<lk::DisplayPtr> out;
    for (const BoxPart& p : parts) {
        lk::DisplayPtr o;
        // A positive radius decides both the display object and the body shape, so the two always
        // agree; w and h play no part in the circle drawn. The result has the same order as
        // `parts`, so a caller can pair them by index.
        if (p.r > 0) {
            o = lk::Circle::create(p.x, p.y, p.r);
        } else {
            o = lk::Rect::create(p.x, p.y, p.w, p.h);
        }
        o->alpha = 0;
        into.insert(o);
        world.addBody(*o, {.type = lk::BodyType::Static,
                           .shape = p.r > 0 ? lk::BodyShape::Circle : lk::BodyShape::Box,
                           .friction = friction,
                           .bounce = p.bounce,
                           .width = p.w,
                           .height = p.h,
                           .radius = p.r});
        out.push_back(o);
    }
    return out;
}

lk::ImagePtr Lesson::scaledPicture(const std::string& file, double scale) {
    auto p = app.func().picture(file);
    // Set before ScalseObj(), because assigning it afterwards would overwrite any scale that call
    // gives the picture.
    p->xScale = p->yScale = scale;
    app.func().ScalseObj(*p);
    return p;
}

// ---- the engine, as lessons use it ----------------------------------------------------------

lk::ListenerId Lesson::onTouch(lk::DisplayObject& obj, lk::TouchListener fn) {
    return app.engine().input().addTouchListener(obj, std::move(fn));
}

lk::ListenerId Lesson::listenBegan(lk::DisplayObject& obj, std::function<void()> began) {
    return listenBegan(obj, [began = std::move(began)](const lk::TouchEvent&) {
        if (began) began();
    });
}

lk::ListenerId Lesson::listenBegan(lk::DisplayObject& obj,
                                   std::function<void(const lk::TouchEvent&)> began) {
    return onTouch(obj, [began = std::move(began)](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began && began) began(e);
        // Takes every phase, not just the first, so nothing of a touch on this object reaches what
        // lies below, in contrast to onTouchBegan().
        return true;
    });
}

void Lesson::stopTouches(const lk::DisplayObject& obj) {
    app.engine().input().removeListenersOf(obj);
}

bool Lesson::dragWithFinger(lk::DisplayObject& item, const lk::TouchEvent& e, Grip& grip,
                            lk::Group* frame) {
    lk::Group* in = frame ? frame : item.parent();
    if (!in) return false;
    double lx = 0, ly = 0;
    in->stageToLocal(e.x, e.y, lx, ly);
    // The first call only records the offset and leaves the item where it is. With item.x at 100
    // and the finger at 130, dx is 30; when the finger reaches 150 the item goes to 120. Without
    // the offset the item would jump to the finger.
    if (!grip.taken) {
        grip = {.taken = true, .dx = lx - item.x, .dy = ly - item.y};
    }
    item.x = lx - grip.dx;
    item.y = ly - grip.dy;
    return true;
}

void Lesson::holdTouch(lk::DisplayObject* obj, int touchId) {
    app.engine().input().setFocus(obj, touchId);
}

lk::FrameHandle Lesson::everyFrame(std::function<void()> fn, lk::DisplayRef owner) {
    // Bound once, outside the frame listener, so that every frame is checked against the play in
    // which everyFrame() was called. After a new play the listener may still run, but the step
    // does nothing.
    auto step = bind(std::move(fn));
    return app.engine().motion().onEnterFrame([step](const lk::FrameEvent&) { step(); },
                                              std::move(owner));
}

void Lesson::cancelTweensOf(const lk::DisplayObject& obj) {
    app.engine().motion().cancelTweensOf(obj);
}

lk::TweenHandle Lesson::ownTween(lk::DisplayObject& target, std::vector<lk::PropValue> props,
                                 lk::TweenOptions options) {
    if (options.onComplete) options.onComplete = bind(std::move(options.onComplete));
    // The handle is not added to global().tween, so whoever calls this has to keep it and cancel
    // the tween when it is no longer wanted.
    return app.engine().motion().to(target, std::move(props), std::move(options));
}

lk::GroupPtr Lesson::sceneryForSlideIn() {
    // The slide-in shows only pictures: what the builder puts into the shared
    // sound table is taken out again, so the lesson on screen keeps its own
    // sounds under those keys and frees nothing that the builder made.
    Global& g = global();
    // These are copies, not references, so they still show the table as it was after the builder
    // has changed it.
    const auto names = g.audio.byName();
    const auto numbers = g.audio.byNumber();
    lk::GroupPtr scenery = buildScenery();
    auto held = [&](const lk::SoundPtr& s) {
        for (const auto& [k, v] : names)
            if (v == s) return true;
        for (const auto& [k, v] : numbers)
            if (v == s) return true;
        return false;
    };
    auto settle = [&](auto& before, const auto& now, auto restore, auto erase) {
        for (const auto& [key, sound] : now) {
            auto it = before.find(key);
            if (it != before.end() && it->second == sound) continue;
            // A sound that was in either table before belongs to someone else and is not released,
            // even if the builder put it under another key. For example, if a key held A and now
            // holds B, B is disposed and A is set again; a key that is new is erased.
            if (sound && !held(sound)) app.audio().dispose(sound);
            if (it != before.end()) {
                restore(key, it->second);
            } else {
                erase(key);
            }
        }
    };
    // Copied again, because restoring and erasing change the live table while settle() walks
    // through these entries.
    const auto namesNow = g.audio.byName();
    const auto numbersNow = g.audio.byNumber();
    auto namesBefore = names;
    auto numbersBefore = numbers;
    settle(
        namesBefore, namesNow, [&](const std::string& k, lk::SoundPtr s) { g.audio.set(k, s); },
        [&](const std::string& k) { g.audio.erase(k); });
    settle(
        numbersBefore, numbersNow, [&](int k, lk::SoundPtr s) { g.audio.set(k, s); },
        [&](int k) { g.audio.erase(k); });
    return scenery;
}

}  // namespace lumeko
