#pragma once
// The lesson base: the scene contract implemented once.
//
// A lesson family derives from Lesson (through LessonOf when its table rows
// give it parameters) and supplies five things: its scenery builder (none
// when it has no scenery), its content builder, its start routine, its
// answer rules (touch handlers built on the helpers below) and its
// auto-solve. Everything else is here: the phases, the page, the question,
// the overlay's hooks, the input lock, the win sequence, the auto-solve
// path, hide and removal.
//
//   class PopTheBalloon : public LessonOf<PopParams> {
//       using LessonOf::LessonOf;
//       lk::GroupPtr buildScenery() override { ... }  // also the next lesson's slide-in
//       lk::GroupPtr buildContent() override { ... }  // fills view; sets group().slots
//       void start() override { ...; after(600, [this] { ready(); }); }
//       void autoSolve() override { after(500, [this] { win(); }); }
//       // a touch handler:  if (!acceptTouch()) return true;  ...  right ? win(len) :
//       wrongAnswer();
//   };
//
// Phases (the scene manager's events):
//   create       nextView := the scenery builder (also when only preloaded)
//   show "will"  pageName "play"; the lesson group into the scene; params;
//                actionView and removeView; the page (lowest child, also
//                `page` of global); bg, geff, view; the question (timeAction)
//   show "did"   effwin := the auto-solve; the start (after the question
//                voice when startsAfterQuestion())
//   hide "will"  a new play; the lesson's sounds released; its own timers
//                cancelled; an edited question entry restored; a sweep
//   hide "did"   the scene is removed 500 ms later
//
// Plays and decisions. The show "will", every later start (Replay, resume)
// and the hide begin a new play (the first start joins the showing's, so what
// the question schedules is heard); a callback made through after(), tween(), playSound(), bind()
// or ownTimer() belongs to the play that made it and does nothing once
// another play has begun, so nothing of a left or restarted lesson can act.
// A game is decided once: after the final answer (by the child or by the
// auto-solve), acceptTouch() refuses every touch and win() and the auto-solve
// do nothing, whatever a late touch, a held drag or a re-armed idle timer
// tries.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/content.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/page.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/motion.hpp"
#include "platform/scene/scene.hpp"

namespace lumeko {

class App;
class Control;
struct Global;

// Where a lesson stands in its category's table.
struct LessonInfo {
    std::string category;  // "shapes_colors"
    int number = 0;        // N of "script.<category>.learn<N>"
    std::string sceneName() const {
        return "script." + category + ".learn" + std::to_string(number);
    }
    std::string askKey() const { return "learn" + std::to_string(number); }
};

// The question a lesson shows: its entry, the caption size and the sounds a
// tap on the caption plays after the voice.
struct Question {
    QuestionEntry entry;
    double size = 32;
    std::vector<lk::SoundPtr> extraSounds;
};

// How the remote's focus set takes a lesson's items (on the TV platform).
using RemoteOffer = FocusOffer;

// One unseen part of a physics box: a box (w x h) or, with r > 0, a round bumper.
struct BoxPart {
    double x = 0, y = 0, w = 0, h = 0, r = 0;
    double bounce = 1;
};

// How a lesson's view fades out when it leaves: the preset (none: a plain
// fade), its time, how long after the fade began the page turns, the slide
// of a sliding preset, and what fades (nothing named: the view), each with
// the same preset.
struct FadeOut {
    std::string name = "topAlpha";
    double time = 300;
    double length = 400;
    double len = 50;
    std::vector<lk::DisplayRef> what = {};
};

// How a dragged item is held: the finger's offset from it, taken at the
// first move and kept until the lesson lets it go (`taken = false`).
struct Grip {
    bool taken = false;
    double dx = 0, dy = 0;
};

class Lesson : public lk::Scene {
  public:
    Lesson(App& app, LessonInfo info);
    ~Lesson() override;

    const LessonInfo& info() const { return info_; }
    LessonGroup& group() const { return *group_; }
    const std::shared_ptr<LessonGroup>& groupPtr() const { return group_; }
    bool decided() const { return decided_; }
    // The win sequence has begun (for tests).
    bool won() const { return won_; }
    // How many of the task's items the child has done so far (tapped, found,
    // placed, or the turn a family counts from 1): the family counts them in
    // count_ as it plays, and resets it when a task starts.
    int count() const { return count_; }
    bool onScreen() const { return onScreen_; }
    // A lesson the child only watches (a demonstration that writes or draws
    // by itself): it holds input and the overlay locked from its start to
    // its page turn, so it never becomes ready for a tap.
    virtual bool watchOnly() const { return false; }

    // The scene manager's events.
    void create(const lk::SceneEvent& e) override;
    void show(const lk::SceneEvent& e) override;
    void hide(const lk::SceneEvent& e) override;

  protected:
    // ---- what a family supplies ----------------------------------------------------
    // The scenery, laid out as the lesson shows it. Also built for the slide-in
    // while the lesson before is on screen: it must depend on nothing of a
    // running task. Whatever it loads into the shared sound table for the
    // slide-in is taken out again, so it cannot disturb the lesson on screen.
    // By default an empty group: the lesson shows only its content.
    virtual lk::GroupPtr buildScenery();
    // The content: the choosable items and everything that changes in a task.
    virtual lk::GroupPtr buildContent() = 0;
    // Resets the task and brings the items in; calls ready() at its end.
    virtual void start() = 0;
    // Does what the child was asked to do and ends with win(). Runs with the
    // game already decided (input locked, idle timers stopped).
    virtual void autoSolve() = 0;
    // The exit animation before a page turn to the same scenery; its length.
    // By default none, or the view's fade that fadeOutOnLeave() sets.
    virtual double leave();
    // The question; by default the entry that askWith() names (this lesson's
    // own entry of `ask` unless told) at its caption size, followed by the
    // sounds of followQuestionWith().
    virtual Question question();
    // Shows the question; by default the question bar (c_title_text).
    virtual double showQuestion();
    // True: the start waits for the question voice (timeAction ms).
    virtual bool startsAfterQuestion() const { return false; }
    // Called from the hide "will", before the sweep (a family's own clean-up).
    virtual void cleanUp() {}
    // How long after its hide the scene is removed.
    virtual double removalDelay() const { return 500; }
    // The mascot's praise of a win has ended; the fireworks fade and the page
    // turns next (a family's leaving of the won task).
    virtual void afterPraise() {}

    // ---- what a family gives as data rather than code ---------------------------------
    // The entry of the lesson's category that the default question() asks
    // (empty: the lesson's own) and the caption's size. A family sets it in its
    // constructor, or in a builder when the task draws it.
    void askWith(std::string key, double captionSize = 32);
    // The sounds that follow the question voice: the default showQuestion()
    // says them after it (with `untilDecided`, not once the game is decided),
    // and a tap on the caption plays them after the voice again. A builder
    // sets them as it draws the task.
    void followQuestionWith(std::vector<lk::SoundPtr> sounds, bool untilDecided = false);
    // The default leave() fades the view (or what `how` names) out. A builder
    // that makes what fades sets it there.
    void fadeOutOnLeave(FadeOut how = {}) { fadeOut_ = std::move(how); }

    // ---- what the base gives a family ------------------------------------------------
    // The channel a lesson says its words on (the first of the plan's word channels).
    static constexpr int kWordChannel = 2;
    App& app;
    Global& global() const;
    Control& control() const;
    // True on the tablet model ("iPad"), whose taller screen some layouts
    // use by lifting their content higher.
    bool onTablet() const;

    // The touch gate of a began phase: false while the game is decided or
    // input is locked; otherwise it locks input (isTouch) and answers true.
    bool acceptTouch();
    // Locks input and the overlay (the start does this first).
    void lockInput();
    // The task is ready for the child: overlay unlocked, input free.
    void ready();
    // A right answer that leaves more to do: the column closes, idle timers re-armed.
    void rightAnswer();
    // A wrong answer: the mascot's try-again; input is free again when its
    // voice ends (then `then` runs).
    void wrongAnswer(std::function<void()> then = {});
    // Decides the game, once: input and overlay locked, the column closed,
    // the idle timers stopped. False when it was decided already. A lesson
    // decided from its start (a demonstration) keeps its question playing.
    bool finalAnswer(bool keepQuestion = false);
    // Counts one more item done: the last of `of` is the final answer, any
    // other a right answer. True for the last.
    bool countTap(int of);
    // The final answer and, feedbackMs later, the fireworks, the praise
    // (praiseAfterMs after the fireworks) and the page turn. Does nothing
    // once the game was decided by another win.
    void win(double feedbackMs = 0, double praiseAfterMs = 0);

    // A timer in the shared list, tied to the current play.
    lk::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
    // A timer of the lesson's own (outside the shared lists), tied to the
    // current play; the lesson cancels it at the start, the win and the hide.
    lk::TimerHandle ownTimer(double ms, std::function<void()> fn, int iterations = 1);
    void cancelOwnTimers();
    // A tween in the shared list; its completion is tied to the current play.
    lk::TweenHandle tween(lk::DisplayObject& target, std::vector<lk::PropValue> props,
                          lk::TweenOptions options = {});
    // Loads "<audiopath><name><audioFileType>"; released when the lesson is hidden.
    lk::SoundPtr loadSound(const std::string& name);
    // Loads a sound into the shared table under a key; the key is cleared and
    // the sound released when the lesson is hidden.
    lk::SoundPtr loadShared(const std::string& key, const std::string& name);
    // A key of the shared sound table that a builder filled for this lesson
    // (c_shape loads its name sound there): released and cleared at the hide.
    void adoptShared(const std::string& key);
    // A touch listener for the began phase: `fn` answers whether it took the
    // touch (one it does not take reaches what lies below). Removing the
    // object takes the listener off.
    int onTouchBegan(lk::DisplayObject& obj, std::function<bool()> fn);
    // Plays on a channel (0: the first free one); the completion is tied to
    // the current play. Returns the sound's length in ms.
    double playSound(const lk::SoundPtr& sound, int channel = 0,
                     std::function<void()> onComplete = {});
    // Says a word on a channel, cutting what the channel holds, except a word
    // begun there in this very frame: that one would be cut before a sound of
    // it is heard, so this word waits for its end. `begun` runs as the word
    // starts (with its length in ms), `onComplete` as it ends; both are tied
    // to the current play.
    void sayOnChannel(const lk::SoundPtr& sound, int channel,
                      std::function<void(double)> begun = {},
                      std::function<void()> onComplete = {});
    // True when a word that sayOnChannel began in this very frame holds the
    // channel: a word said there now waits for its end.
    bool wordJustBegan(int channel) const;
    // Any callback, tied to the current play.
    std::function<void()> bind(std::function<void()> fn);
    // A question entry of the lesson's category (by default its own), to
    // change while it runs; put back when the lesson is hidden.
    QuestionEdit& editQuestion(const std::string& askKey = "");

    // ---- the steps most lessons take ----------------------------------------------------
    // Plays the sounds one after another, `ms` from now (the question voice's
    // length): a timer of the shared list that lives as long as this showing of
    // the lesson (the play the start begins right after the question does not
    // drop it); with `untilDecided`, not once the game is decided. They belong
    // to the question: once the child answers it (the overlay's hideMenu) or
    // another question comes, what is left of them is not said. `then` runs
    // when they are over, said or not.
    void sayAfterQuestion(double ms, std::vector<lk::SoundPtr> sounds, bool untilDecided = false,
                          std::function<void()> then = {});
    // The same timer for any step after the question.
    void afterQuestion(double ms, std::function<void()> fn, bool untilDecided = false);
    // The next tap is the child's: input and the overlay free, the mascot's
    // idle calls re-armed. Nothing once the game is decided or the lesson has left.
    void takeNextTap();
    // The overlay free and the idle calls re-armed while the lesson still
    // holds input for a step of its own (a word, a flight) that frees it as
    // it ends. Nothing once the game is decided or the lesson has left.
    void reopenForNextTap();
    // The click of a tap ("aclick1" on the click channel), `then` as it
    // ends; its length.
    double click(std::function<void()> then = {});
    // The chime of a step done right ("ting" on the chime channel, cutting
    // the chime before), `then` as it ends; its length.
    double chime(std::function<void()> then = {});
    // A tap taken: the overlay's column closes (all of it with `fully`), the
    // mascot is called and the click plays.
    void acknowledgeTap(bool fully = false);
    // A sparkle at the object's centre on the stage, moved by (dx, dy), put
    // into `into` (a group at the stage's origin; the lesson group when null).
    void sparkleAt(const lk::DisplayPtr& obj, SparkleOptions options, lk::Group* into = nullptr,
                   double dx = 0, double dy = 0);
    // A trail of sparkles behind a moving object: every `periodMs` (0 times:
    // until cancelled) one at its centre. Ends with the play, or once the
    // object or the group it sparkles into is gone.
    lk::TimerHandle sparkleTrail(const lk::DisplayPtr& obj, SparkleOptions options,
                                 lk::Group* into = nullptr, double periodMs = 10, int times = 0);
    static SparkleOptions trailSparkle() { return {.img = "eff2", .yroi = 10, .scale = 0.45}; }
    // Hands the items to the remote's focus set (the TV platform only;
    // elsewhere nothing happens), in the order the child sees them: line by
    // line from the top, each from left to right (unless `inGivenOrder`); a
    // grid's row is its lines' length.
    void offerToRemote(const std::vector<lk::DisplayRef>& items, RemoteOffer how = {});
    template <class Ptr>
    void offerToRemote(const std::vector<Ptr>& items, RemoteOffer how = {}) {
        std::vector<lk::DisplayRef> refs;
        for (const auto& i : items)
            if (i) refs.push_back(i);
        offerToRemote(refs, std::move(how));
    }
    // The same for one member of each item: offerToRemote(fruits_, &Fruit::obj).
    template <class Items, class Item, class Ptr>
    void offerToRemote(const Items& items, Ptr Item::*member, RemoteOffer how = {}) {
        std::vector<lk::DisplayRef> refs;
        for (const auto& i : items)
            if (i.*member) refs.push_back(i.*member);
        offerToRemote(refs, std::move(how));
    }
    // The focus set of a lesson that adds and removes items while it plays:
    // every item that can be chosen now, from left to right as they stand,
    // the mark where the remote is on (a new item never takes it away, and
    // the right button goes on to the next item on the right); none left
    // takes the focus set away.
    void offerLive(std::vector<lk::DisplayPtr> items, RemoteOffer how = {});
    // The set offered again, the mark kept as offerLive keeps it, for items
    // that stay where they are: in the order the child reads them.
    void offerAgain(std::vector<lk::DisplayPtr> items, RemoteOffer how = {});
    void withdrawFromRemote();
    // Offers items in the order given, the mark on the one the remote is on
    // while it is in sight, else on the first in sight.
    void offerKeepingMark(std::vector<lk::DisplayPtr> items, RemoteOffer how);
    // The items in the order the child sees them, with the offer's focus,
    // partners and row made to match.
    static std::vector<lk::DisplayRef> inReadingOrder(const std::vector<lk::DisplayRef>& items,
                                                      RemoteOffer& how);
    // The unseen box of static bodies that bubbles bounce in; the world starts.
    std::vector<lk::DisplayPtr> physicsBox(lk::Group& into, const std::vector<BoxPart>& parts,
                                           double friction = 0.2);
    // A picture under the picture folder at a scale, kept in aspect on the stage.
    lk::ImagePtr scaledPicture(const std::string& file, double scale = 1);

    // The items done so far (see count()).
    int count_ = 0;

    // ---- the engine, as lessons use it ---------------------------------------------------
    // A touch listener for every phase; `fn` answers whether it took the touch.
    lk::ListenerId onTouch(lk::DisplayObject& obj, lk::TouchListener fn);
    // Every touch on the item is taken; `began` runs for a touch that begins.
    lk::ListenerId listenBegan(lk::DisplayObject& obj,
                               std::function<void(const lk::TouchEvent&)> began);
    lk::ListenerId listenBegan(lk::DisplayObject& obj, std::function<void()> began);
    void stopTouches(const lk::DisplayObject& obj);
    // A moved touch drags the item: it follows the finger in the coordinates
    // of `frame` (its parent when null) at the grip's offset. False when
    // there is no frame to follow in.
    bool dragWithFinger(lk::DisplayObject& item, const lk::TouchEvent& e, Grip& grip,
                        lk::Group* frame = nullptr);
    // Gives the object every phase of a touch (null lets the touch go).
    void holdTouch(lk::DisplayObject* obj, int touchId);
    // A per-frame step, tied to the current play, that ends with its owner.
    lk::FrameHandle everyFrame(std::function<void()> fn, lk::DisplayRef owner = {});
    void cancelTweensOf(const lk::DisplayObject& obj);
    // A tween the lesson keeps itself (outside the shared list); its
    // completion is tied to the current play.
    lk::TweenHandle ownTween(lk::DisplayObject& target, std::vector<lk::PropValue> props,
                             lk::TweenOptions options = {});

  private:
    void showWill(const lk::SceneEvent& e);
    void showDid();
    void hideWill();
    void hideDid();
    void startPlay(bool firstOfShowing);
    void runAutoSolve();
    void winSequence(double praiseAfterMs);
    void praise();
    lk::GroupPtr sceneryForSlideIn();

    LessonInfo info_;
    std::shared_ptr<LessonGroup> group_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int showing_ = 0;  // counts the hides: a timer of one showing stays out of the next
    std::vector<lk::SoundPtr> sounds_;
    std::vector<std::string> sharedKeys_;
    std::map<std::string, lk::SoundPtr> replaced_;  // what loadShared() stood in for
    std::vector<lk::TimerHandle> ownTimers_;
    struct WordBegun {
        double atMs = 0;  // the clock when it began
        double lengthMs = 0;
    };
    std::map<int, WordBegun> wordBegun_;  // by channel, the last word sayOnChannel began
    QuestionEdit edit_;
    std::string askKey_;  // empty: the lesson's own
    double askSize_ = 32;
    std::vector<lk::SoundPtr> followSounds_;
    bool followUntilDecided_ = false;
    std::optional<FadeOut> fadeOut_;
    bool decided_ = false;
    bool onScreen_ = false;
    bool won_ = false;
};

// A family whose table rows give it parameters: they are held here, given
// once at construction and read through params(). `Base` is Lesson or a
// category's lesson base built on it; whatever such a base takes besides
// the app and the row follows the parameters.
template <class Params, class Base = Lesson>
class LessonOf : public Base {
  public:
    template <class... BaseArgs>
    LessonOf(App& app, LessonInfo info, Params params, BaseArgs&&... baseArgs)
        : Base(app, std::move(info), std::forward<BaseArgs>(baseArgs)...), p_(std::move(params)) {}

  protected:
    const Params& params() const { return p_; }

  private:
    Params p_;
};

}  // namespace lumeko
