#pragma once
// The lesson overlay `control`: one group above every scene, made once at
// start-up, with what every lesson shares: the button column (a toggle that
// opens home, next and replay), the overlay's own input lock, the three hooks
// through which the current lesson is started, cleared and given its scenery,
// the question bar and its voice, the idle timers (encouragement at 10 s and
// 20 s, auto-solve at 30 s), the mascot, the reward train and the gift panel.
//
// What the overlay keeps for itself (the column's tweens, the slide-in of
// show(), the home button's delay) stays out of the shared lists, so no sweep
// cuts it short; resetbtn() cancels it.
//
// Plays. The overlay numbers the plays of the lesson on screen: a lesson's
// start, Replay, Next, Home and the lesson's hide begin a new play
// (newPlay()), and a callback bound to a play (bindPlay()) does nothing once
// another has begun. So a praise, a sound completion or a timer of a lesson
// that was left or started over can no longer turn a page or unlock input.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/mascot.hpp"
#include "framework/reward_train.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/motion/motion.hpp"

namespace lumeko {

class App;
struct QuestionEntry;

// How the remote's focus set takes a lesson's items.
struct FocusOffer {
    int row = 1;                             // items per grid row; 0 switches up and down off
    std::string typeView = "zoom2";          // the highlight ("" keeps the one in force)
    std::vector<std::string> dataView = {};  // "outerGlow": each item's glow picture
    std::vector<lk::DisplayRef> dataViewObjects = {};  // "moveUp": what rises with each
    std::string typeChoice = "selectOnce";             // each item chosen once, or "multi"
    int focusAt = 1;                                   // the item (1-based) the focus starts on
    // The items go in the order given; else the lesson offers them in the
    // order the child sees them (see Lesson::offerToRemote).
    bool inGivenOrder = false;
};

// What the overlay and the lessons need of the TV platform's controller
// layer, which registers itself with Control::setFocusPort() when it exists.
class FocusPort {
  public:
    virtual ~FocusPort() = default;
    // The items as the focus list.
    virtual void offerItems(const std::vector<lk::DisplayRef>& items, const FocusOffer& how) = 0;
    // What the remote is on (null: nothing).
    virtual lk::DisplayPtr focusedItem() const = 0;
    // Whether the mark may stand on an object: shown, and on the stage.
    virtual bool inSight(const lk::DisplayObject& obj) const = 0;
    virtual void saveControls() = 0;
    virtual void loadControls() = 0;
    virtual void removeControls() = 0;
    // Presses the way back that came with the focus list on show (a shell
    // screen's back button), as a press of the remote's select would; false
    // when the list brought none.
    virtual bool pressBack() = 0;
    // The overlay's buttons as the focus list, in the highlight style "overlay".
    virtual void addOverlayControls(const std::vector<lk::DisplayRef>& buttons) = 0;
    // Binds a controller action ("play", "start") to a routine; one per action.
    virtual void addKeyFunction(const std::string& action, std::function<void()> fn) = 0;
    virtual void removeKeyFunction(const std::string& action) = 0;
};

// A picture button of the overlay: a normal and a pressed picture; the
// release handler runs when a touch that began on it ends on it (or when the
// controller layer presses it).
class OverlayButton {
  public:
    OverlayButton(App& app, const std::string& name);
    lk::GroupPtr obj;
    lk::ImagePtr up, down;
    double dy = 0;  // y when the column is open (local to the column)
    std::function<void()> onRelease;
    void release() {
        if (onRelease) onRelease();
    }
};

class Control {
  public:
    explicit Control(App& app);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The overlay group (the app puts it above every scene).
    lk::GroupPtr group;

    // The overlay lock: while set, the four buttons ignore presses.
    bool isTouch = false;
    // The mascot's voices: "t1".."t8" praise, "f1".."f4" try-again, "hello"
    // the encouragement of a child who has been idle.
    std::map<std::string, lk::SoundPtr> audio;

    // The button column and its buttons; dx, dy its home x and its y when made.
    lk::GroupPtr gbtn;
    double dx = 0, dy = 0;
    std::unique_ptr<OverlayButton> sh, home, next, replay;
    bool isShow = false;  // the column counts as open

    // Mascot (`tumbi`), reward train (`train`) and gift panel (`ggift`).
    std::unique_ptr<Mascot> tumbi;
    std::unique_ptr<RewardTrain> train;
    std::unique_ptr<GiftPanel> ggift;

    // The question bar or picture title, and its voice.
    lk::GroupPtr title;
    lk::SoundPtr audtitle;

    lk::TimerHandle callTimer, nextTimer;
    bool touchNext = false;

    // Hooks of the current lesson.
    std::function<void()> actionView;
    std::function<double()> removeView;
    std::function<lk::GroupPtr()> nextView;

    // --- lock -------------------------------------------------------------------
    void lock();
    void unLock();

    // --- visibility and the column ----------------------------------------------
    void show();
    void hide();
    void resetbtn();
    void showMenu();
    void hideMenu(bool lockRequest = false);
    void hideMenu1();
    // Silences the question voice without touching the column.
    void stopQuestion();
    // The sounds a lesson says after the question's voice (the asked colour,
    // word or number) belong to the question: the child's answer (hideMenu),
    // a stop and the next question end them with its voice. A lesson plays
    // each one through sayFollowing (the mascot gives way to it), and asks
    // questionTurn() whether the question it follows still stands before it
    // plays the next.
    int sayFollowing(const lk::SoundPtr& sound, lk::PlayOptions options = {});
    std::uint64_t questionTurn() const { return questionTurn_; }

    // --- idle timers ------------------------------------------------------------
    void callBaby();
    void stopBaby(bool keepAction = false);
    // The lesson begins to say a word: the mascot's encouragement or
    // try-again still being said gives way to it.
    void lessonSpeaks();

    // --- question -----------------------------------------------------------------
    // Shows the question bar and speaks it; the voice's length in ms.
    double c_title_text(const QuestionEntry& entry, double size = 32,
                        std::vector<lk::SoundPtr> extraSounds = {});
    // The picture title "title/t<n>.png" and its voice; the voice's length.
    double c_title(int n);

    // --- mascot -------------------------------------------------------------------
    void runnormal() { tumbi->runnormal(); }
    void runcorrect(ReactionOptions o = {}) { tumbi->runcorrect(std::move(o)); }
    void runincorrect(ReactionOptions o = {}) { tumbi->runincorrect(std::move(o)); }
    void runda(ReactionOptions o = {}) { tumbi->runda(std::move(o)); }
    void rungoright() { tumbi->rungoright(); }
    void runtalk(ReactionOptions o = {}) { tumbi->runtalk(std::move(o)); }

    // --- reward train and gift panel ----------------------------------------------
    void runTrain(std::function<void()> onArrived = {}) { train->runTrain(std::move(onArrived)); }
    void stopTrain(std::function<void()> onGone = {}) { train->stopTrain(std::move(onGone)); }
    void addSticker(const std::string& name) { ggift->addSticker(name); }

    // --- plays --------------------------------------------------------------------
    std::uint64_t play() const { return play_; }
    // Begins a new play: every callback bound to an older one is inert, and a
    // mascot reaction still waiting for its turn is dropped.
    void newPlay();
    std::function<void()> bindPlay(std::function<void()> fn);

    // --- page turn ------------------------------------------------------------------
    // The page turn's lock: the overlay stays locked (whatever the column's
    // closing would do) until the next page is built.
    void lockForPageTurn();
    // Called by each new page: ends a page turn's or Home's lock and unlocks.
    void pageBuilt();
    bool pageTurning() const { return pageTurn_; }

    // Leaving a lesson by the back key: what the overlay must drop (a new play,
    // the idle timers and hooks, the train and the gift panel back at rest).
    void leaveLesson();

    // The buttons' handlers (also the controller layer's presses).
    void pressToggle();
    void pressHome();
    void pressNext();
    void pressReplay();

    // The controller layer (TV platform only); null elsewhere.
    void setFocusPort(FocusPort* port);
    FocusPort* focusPort() const { return focus_; }
    // The controller's `start` action: the toggle, outside the shell screens.
    void pressStart();

    // Tests: whether the column is open on screen (opening or open).
    bool columnOpen() const { return columnOpen_; }

  private:
    // The toggle's press; from the remote, the opened column's buttons also
    // become the focus list (the lesson's list is kept to come back to).
    void toggle(bool buttonsTakeFocus);
    void closeColumn(bool lockRequest, bool buttonsWay);
    void cancelColumnTweens();
    void removeTitle();
    // Restarts the question's voice on its channel (a tap on the bar, the remote's play).
    void sayQuestionAgain();
    void encourage();
    // A word of the lesson or its question is being said.
    bool lessonHeard() const;
    // The question's voice on its channel, the mascot giving way to it.
    void sayQuestion(lk::PlayOptions options = {});
    void autoSolveStep();
    lk::TweenHandle own(lk::TweenHandle h);

    // How start-up and the app-wide listeners reach the overlay.
    class Port;
    std::unique_ptr<Port> port_;

    App& app_;
    FocusPort* focus_ = nullptr;
    std::uint64_t play_ = 1;
    std::uint64_t titleSerial_ = 0;
    // Stops the question's voice and the sounds that follow it.
    void endQuestion();
    // The play on `channel` follows the question and ends with it.
    void followsQuestion(int channel, const lk::SoundPtr& sound);
    std::uint64_t questionTurn_ = 0;
    struct Follower {
        int ch = 0;
        std::uint64_t play = 0;
        double startMs = 0;
    };
    std::vector<Follower> followers_;
    // A touched answer is being answered (hideMenu) and the child has not
    // been given the next turn yet (callBaby, stopBaby, a new play).
    bool answering_ = false;
    bool columnOpen_ = false;
    bool pageTurn_ = false;
    bool leaving_ = false;
    // The current lesson locked the overlay (lock, hideMenu(1)) and frees it
    // itself (unLock): an opening or closing of the column that ends in the
    // meantime must not free it, or a final answer taken while the column
    // moved would leave the buttons live through the praise.
    bool lessonHolds_ = false;
    bool opening_ = false;  // the column opens: the toggle waits for its end
    std::vector<lk::TweenHandle> columnTweens_;
    lk::TweenHandle showTween_;
    lk::TimerHandle homeTimer_;
};

}  // namespace lumeko
