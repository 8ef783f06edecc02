#pragma once
// The lesson page: what every lesson lays out first, and the page turn.
//
// Building a page (Page::create, the `new` of the page module) starts the
// lesson music, wakes the mascot and the idle timers, brings the overlay in,
// draws the next lesson and preloads its scene, and lays out the backgrounds:
// the lesson's own and, when the next lesson belongs to another scenery group,
// the next one with the next lesson's scenery on it, 800 points to the right.
//
// `trangage` is the page turn: input locks, the sticker reward plays when one
// is due, and the next lesson opens, in place (after the lesson's exit
// animation) or after the whole lesson slid 800 points to the left. A page
// turns once: a second call (a late touch, a second praise) does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/motion.hpp"

namespace lumeko {

class App;
class LessonPage;

// Scene parameters of a lesson: the background the page turn hands on.
struct LessonParams {
    std::optional<int> idbg;
};

// Parts of a lesson that the sticker reward hides while it plays and shows
// again. A lesson fills the slots it has; empty slots are skipped.
struct RewardSlots {
    // of `view`
    lk::DisplayRef g3, gobj, rs, gbox, gbangtreo, g5, img, gcolor;
    lk::DisplayRef bbLastObj;  // `obj` of the last element of `bb`
    // of `bg`
    lk::DisplayRef bgGbangtreo;
    // of the lesson group
    lk::DisplayRef basket, groupImg;
};

// The root group of a lesson scene, with the fields that the page turn and
// the sticker reward read.
class LessonGroup : public lk::Group {
  public:
    LessonParams params;
    std::shared_ptr<LessonPage> page;
    lk::GroupPtr bg, geff, view;
    double timeAction = 0;  // ms of the question voice
    RewardSlots slots;
    std::vector<lk::DisplayRef> tk;  // the reward's stickers or birds
};

class LessonPage : public lk::Group {
  public:
    LessonPage(App& app, LessonGroup& lesson);
    ~LessonPage() override;

    // bg[0]: the current background; bg[1]: the next one, when the next
    // lesson has other scenery.
    std::vector<lk::ImagePtr> bg;
    lk::GroupPtr nextbg;

    // Scenery groups of the lesson on screen and of the next lesson.
    int curMau = 0, nextMau = 0;
    int nextLevel = 0;

    void trangage();
    // Puts a lesson's own listener on the first background, instead of the
    // page's idle-reset listener.
    void addEventbg(lk::TouchListener listener);
    void removeEventbg();

    bool turning() const { return turning_; }

  private:
    friend class Page;
    void attachIdleReset(const lk::ImagePtr& picture);
    void lessonChange();
    void endTouchHandling();
    void openNext();
    lk::TimerHandle later(double ms, std::function<void()> fn);

    App& app_;
    std::weak_ptr<LessonGroup> lesson_;
    bool turning_ = false;
    bool opened_ = false;
    std::vector<int> idleListeners_;  // per background
    int lessonListener_ = 0;
};

// The page module: the state that all pages share (the page made last sets it).
class Page {
  public:
    explicit Page(App& app);

    int currentBg = 1;  // 1..3
    int nextBg = 1;

    // `new` of the page: builds the page of a lesson group (idbg: the
    // background index, or none for a random one).
    std::shared_ptr<LessonPage> create(LessonGroup& lesson, std::optional<int> idbg);

    static int followingBg(int index) { return index % 3 + 1; }

  private:
    App& app_;
};

}  // namespace lumeko
