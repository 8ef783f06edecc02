/*
 * Builds the page behind a lesson and later turns it to the next one. Page::create picks the
 * backgrounds, asks the level chooser what follows and preloads that scene, so that the turn has
 * it ready. trangage starts the turn, lessonChange either waits out an exit or slides the lesson
 * left, and openNext changes scene. The delayed steps go through later, which ties them to the
 * page's lifetime and puts them in the shared timer list. The background chosen for the far side
 * travels to the next lesson as a scene parameter.
 */
#include "framework/page.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/ranlevel.hpp"
#include "framework/sticker_reward.hpp"
#include "platform/engine.hpp"
#include "platform/scene/scene.hpp"

namespace lumeko {

namespace {
constexpr int kMenuMusic = 10;
constexpr int kLessonMusic = 11;
}  // namespace

Page::Page(App& app) : app_(app) {}

std::shared_ptr<LessonPage> Page::create(LessonGroup& lesson, std::optional<int> idbg) {
    Global& g = app_.global();
    Control& control = app_.control();
    lk::Audio& audio = app_.audio();

    control.pageBuilt();
    if (g.music) {
        audio.stop(kMenuMusic);
        // Music already playing on the lesson channel is left alone, so it runs on from page to
        // page instead of starting over.
        if (!audio.isChannelActive(kLessonMusic)) {
            audio.setVolume(0.75, kLessonMusic);
            audio.play(g.audio.get("aplay"), {.channel = kLessonMusic, .loops = -1});
        }
    }
    control.runnormal();
    control.callBaby();
    g.auto_ = false;

    // A value from 1 to 3 is used as given, and anything else is replaced by a random one.
    // openNext passes nextBg here, so the new lesson opens on the picture the last page ended
    // with.
    currentBg = (idbg && *idbg >= 1 && *idbg <= 3) ? *idbg : g.random.range(1, 3);
    control.show();

    auto page = std::make_shared<LessonPage>(app_, lesson);
    Ranlevel& chooser = app_.ranlevel();
    // Read before loadnextlevel, while the next values are read after it. The comparison of curMau
    // with nextMau decides below whether the page slides.
    page->curMau = chooser.getcurmau();
    chooser.loadnextlevel();
    page->nextLevel = chooser.getnextlevel();
    page->nextMau = chooser.getnextmau();

    // The preload runs the next lesson's create, which sets nextView. The
    // next lesson may be the one that is leaving now (a lesson can come back
    // after one other): it is built afresh, so that its create runs.
    const std::string nextScene = g.levelpath + std::to_string(page->nextLevel);
    lk::SceneManager& scenes = app_.engine().scenes();
    // When the next scene is the current one it is not removed, since it is still on show.
    if (scenes.scene(nextScene) && scenes.current() != nextScene) {
        app_.settleRemoval(nextScene);
        scenes.remove(nextScene);
    }
    app_.preloadScene(nextScene);
    g.loadSceneName = nextScene;

    auto first = app_.newImage(
        page.get(), g.imagePath("control/bg" + std::to_string(currentBg) + ".jpg"), 800, 480);
    first->x = 400;
    first->y = 240;
    page->bg.push_back(first);
    page->attachIdleReset(first);

    // With equal values the page stays in place, so one picture is enough and the background
    // carries over.
    if (page->curMau == page->nextMau) {
        nextBg = currentBg;
    } else {
        nextBg = followingBg(currentBg);
        auto second = app_.newImage(
            page.get(), g.imagePath("control/bg" + std::to_string(nextBg) + ".jpg"), 800, 480);
        // One stage width right of the first picture's 400, so a slide of 800 to the left brings
        // it to the same place.
        second->x = 1200;
        second->y = 240;
        page->bg.push_back(second);
        page->attachIdleReset(second);
        if (control.nextView) {
            // Called through a copy, so the builder stays alive even if the call changes
            // control.nextView.
            auto builder = control.nextView;
            if (auto scenery = builder()) {
                scenery->x += 800;
                page->insert(scenery);
                page->nextbg = scenery;
            }
        }
    }
    return page;
}

// ---- the page ------------------------------------------------------------------------

LessonPage::LessonPage(App& app, LessonGroup& lesson)
    : app_(app), lesson_(std::static_pointer_cast<LessonGroup>(lesson.shared_from_this())) {
    name = "page";
}

LessonPage::~LessonPage() = default;

// Needs a page already owned by a shared_ptr. Called from the constructor, the weak pointer would
// be empty and fn would never run.
lk::TimerHandle LessonPage::later(double ms, std::function<void()> fn) {
    // Every step of the page is swept with its lesson; should one outlive
    // the page all the same, it does nothing.
    std::weak_ptr<lk::DisplayObject> self = weak_from_this();
    auto h = app_.engine().motion().after(ms, [self, fn = std::move(fn)] {
        if (!self.expired()) fn();
    });
    app_.global().timer.push_back(h);
    return h;
}

void LessonPage::attachIdleReset(const lk::ImagePtr& picture) {
    // 100 ms later, so the tap that opened the lesson does not count.
    lk::DisplayRef ref = picture;
    later(100, [this, ref] {
        auto pic = ref.lock();
        if (!pic || pic->isRemoved()) return;
        lk::Input& input = app_.engine().input();
        lk::DisplayObject* raw = pic.get();
        const int id = input.addTouchListener(*pic, [this, raw, &input](const lk::TouchEvent& e) {
            if (e.phase == lk::TouchPhase::Began) {
                app_.control().callBaby();
                // Focus ties the rest of this touch to the picture until it ends or is cancelled.
                input.setFocus(raw, e.id);
            } else if (e.phase == lk::TouchPhase::Ended || e.phase == lk::TouchPhase::Cancelled) {
                input.setFocus(nullptr, e.id);
            }
            // A lesson's own background listener, when there is one, gets the touch too.
            return lessonListener_ == 0 || raw != bg.front().get();
        });
        // Kept so that endTouchHandling can remove the listener before the scene changes.
        idleListeners_.push_back(id);
    });
}

// Replaces the lesson's earlier listener, if any. Only the first picture gets it, and a page
// without pictures ignores the call.
void LessonPage::addEventbg(lk::TouchListener listener) {
    if (bg.empty()) return;
    lk::Input& input = app_.engine().input();
    if (lessonListener_) input.removeListener(lessonListener_);
    // A touch on the background also puts the idle timers off, whichever of
    // the two listeners gets it first.
    lessonListener_ = input.addTouchListener(
        *bg.front(), [this, listener = std::move(listener)](const lk::TouchEvent& e) {
            if (e.phase == lk::TouchPhase::Began) app_.control().callBaby();
            return listener(e);
        });
}

void LessonPage::removeEventbg() {
    if (lessonListener_) app_.engine().input().removeListener(lessonListener_);
    // Zero also tells the idle listeners that no lesson listener is waiting for the touch.
    lessonListener_ = 0;
}

// Starts the turn once: later calls return at turning_, as does a call after the lesson has gone.
// Both branches end in lessonChange, one through the sticker reward and the other after 10 ms.
void LessonPage::trangage() {
    auto lesson = lesson_.lock();
    if (turning_ || !lesson) return;
    turning_ = true;
    Global& g = app_.global();
    Control& control = app_.control();

    control.lockForPageTurn();
    g.isTouch = true;
    // The button's own width is added to the stage's 800 so that it clears the right edge.
    const double out = 800 + control.gbtn->contentBounds().width();
    g.tween.push_back(
        app_.engine().motion().to(*control.gbtn, {{lk::Prop::X, out}}, {.time = 300}));
    control.stopBaby();
    StickerReward::releaseVoices(app_);

    if (g.countWin > g.maxWin) {
        StickerReward::run(app_, *lesson, [this] { lessonChange(); });
    } else {
        later(10, [this] {
            if (auto title = app_.control().title)
                app_.animation().hide(title, {.name = "topAlpha", .time = 300});
            lessonChange();
        });
    }
}

void LessonPage::endTouchHandling() {
    lk::Input& input = app_.engine().input();
    input.setFocus(nullptr);
    for (int id : idleListeners_) input.removeListener(id);
    idleListeners_.clear();
    removeEventbg();
    app_.control().tumbi->stopAtFrame(1);
}

// Without a slide, the next scene opens after 100 ms, plus the exit's length if one runs. With a
// slide, the steps add up to 100 + 100 + 3000 + 20 = 3220 ms.
void LessonPage::lessonChange() {
    Control& control = app_.control();
    if (curMau == nextMau) {
        if (control.touchNext) {
            control.touchNext = false;
            endTouchHandling();
            later(100, [this] { openNext(); });
        } else {
            endTouchHandling();
            double d = 0;
            if (control.removeView) {
                auto exit = control.removeView;
                // The exit starts here and returns how long it takes; a result of 500 opens the
                // next lesson after 600 ms.
                d = exit();
            }
            later(d + 100, [this] { openNext(); });
        }
        return;
    }
    control.touchNext = false;
    later(100, [this] {
        app_.control().rungoright();
        later(100, [this] {
            // The page holds its lesson weakly, so the lesson may have gone during the delays; the
            // turn then stops here.
            auto lesson = lesson_.lock();
            if (!lesson) return;
            app_.global().tween.push_back(app_.engine().motion().to(
                *lesson, {{lk::Prop::X, lesson->x - 800}}, {.time = 3000, .onComplete = [this] {
                                                                // Touch handling ends only after the slide, so the
                                                                // background listeners stay attached while it moves.
                                                                endTouchHandling();
                                                                later(20, [this] { openNext(); });
                                                            }}));
        });
    });
}

void LessonPage::openNext() {
    // Lets a second call do nothing, so the scene change is asked for once per page.
    if (opened_) return;
    opened_ = true;
    Global& g = app_.global();
    const int next = app_.page().nextBg;
    app_.engine().scenes().goTo(g.levelpath + std::to_string(nextLevel),
                                {.effect = "", .params = LessonParams{.idbg = next}});
}

}  // namespace lumeko
