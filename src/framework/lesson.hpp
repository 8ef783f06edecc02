#pragma once
// The lesson base: the scene contract implemented once.
//
// A lesson family derives from Lesson and supplies five things: its scenery
// builder, its content builder, its start routine, its answer rules (touch
// handlers built on the helpers below) and its auto-solve. Everything else is
// here: the phases, the page, the question, the overlay's hooks, the input
// lock, the win sequence, the auto-solve path, hide and removal.
//
//   class PopTheBalloon : public Lesson {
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
// Plays and decisions. Every start (also Replay and resume) and the hide begin
// a new play; a callback made through after(), tween(), playSound(), bind()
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
#include <vector>

#include "framework/content.hpp"
#include "framework/page.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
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

class Lesson : public lk::Scene {
  public:
    Lesson(App& app, LessonInfo info);
    ~Lesson() override;

    const LessonInfo& info() const { return info_; }
    LessonGroup& group() const { return *group_; }
    const std::shared_ptr<LessonGroup>& groupPtr() const { return group_; }
    bool decided() const { return decided_; }
    bool onScreen() const { return onScreen_; }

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
    virtual lk::GroupPtr buildScenery() = 0;
    // The content: the choosable items and everything that changes in a task.
    virtual lk::GroupPtr buildContent() = 0;
    // Resets the task and brings the items in; calls ready() at its end.
    virtual void start() = 0;
    // Does what the child was asked to do and ends with win(). Runs with the
    // game already decided (input locked, idle timers stopped).
    virtual void autoSolve() = 0;
    // The exit animation before a page turn to the same scenery; its length.
    virtual double leave() { return 0; }
    // The question; by default this lesson's entry of `ask`.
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

    // ---- what the base gives a family ------------------------------------------------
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
    // the idle timers stopped. False when it was decided already.
    bool finalAnswer();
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
    // Any callback, tied to the current play.
    std::function<void()> bind(std::function<void()> fn);
    // A question entry of the lesson's category (by default its own), to
    // change while it runs; put back when the lesson is hidden.
    QuestionEdit& editQuestion(const std::string& askKey = "");

  private:
    void showWill(const lk::SceneEvent& e);
    void showDid();
    void hideWill();
    void hideDid();
    void startPlay();
    void runAutoSolve();
    void winSequence(double praiseAfterMs);
    void praise();
    lk::GroupPtr sceneryForSlideIn();

    LessonInfo info_;
    std::shared_ptr<LessonGroup> group_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::vector<lk::SoundPtr> sounds_;
    std::vector<std::string> sharedKeys_;
    std::map<std::string, lk::SoundPtr> replaced_;  // what loadShared() stood in for
    std::vector<lk::TimerHandle> ownTimers_;
    QuestionEdit edit_;
    bool decided_ = false;
    bool onScreen_ = false;
    bool won_ = false;
};

}  // namespace lumeko
