#include "framework/control.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/config.hpp"
#include "framework/content.hpp"
#include "framework/global.hpp"
#include "framework/page.hpp"
#include "framework/sticker_reward.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

namespace {

constexpr double kButton = 100;          // the buttons' size in points
constexpr double kHomeOpenY = 135 - 50;  // open y of each button, local to the toggle
constexpr double kNextOpenY = 218 - 50;
constexpr double kReplayOpenY = 303 - 50;
constexpr int kQuestionChannel = 1;
// The question bar: how much of the ribbon's width its rounded ends (and the
// clear margin of its picture) take, and the smallest size a caption is set
// at to fit between them.
constexpr double kTitleEnds = 40;
constexpr double kSmallestTitle = 18;
constexpr int kClickChannel = 32;

}  // namespace

// ---- buttons --------------------------------------------------------------------

OverlayButton::OverlayButton(App& app, const std::string& name) {
    obj = lk::Group::create();
    obj->name = name;
    const std::string base = app.global().imagePath("control/btn_" + name);
    up = lk::Image::create(base + "1.png", kButton, kButton);
    down = lk::Image::create(base + "2.png", kButton, kButton);
    down->isVisible = false;
    // Round buttons: a tap in a clear corner of the square reaches what lies below.
    up->hitOnDrawn = down->hitOnDrawn = true;
    obj->insert(up);
    obj->insert(down);
    // Press shows the pressed picture; a touch that ends on the button releases it.
    lk::Input& input = app.engine().input();
    app.engine().input().addTouchListener(*obj, [this, &input](const lk::TouchEvent& e) {
        switch (e.phase) {
            case lk::TouchPhase::Began:
                up->isVisible = false;
                down->isVisible = true;
                input.setFocus(obj.get(), e.id);
                return true;
            case lk::TouchPhase::Moved:
                return true;
            case lk::TouchPhase::Ended:
            case lk::TouchPhase::Cancelled: {
                up->isVisible = true;
                down->isVisible = false;
                input.setFocus(nullptr, e.id);
                const bool inside = obj->contentBounds().contains(e.x, e.y);
                if (e.phase == lk::TouchPhase::Ended && inside) release();
                return true;
            }
        }
        return true;
    });
}

// ---- the overlay ----------------------------------------------------------------

class Control::Port : public OverlayPort {
  public:
    explicit Port(Control& c) : c_(c) {}
    void hide() override { c_.hide(); }
    void hideMenu() override { c_.hideMenu(); }
    bool hasActionView() const override { return bool(c_.actionView); }
    void actionView() override {
        if (auto action = c_.actionView) action();
    }
    void leaveForMenu() override { c_.leaveLesson(); }

  private:
    Control& c_;
};

Control::Control(App& app) : app_(app) {
    Global& g = app_.global();
    group = lk::Group::create();
    group->name = "control";

    // The column: its origin is the toggle's centre, so moving the buttons
    // never shifts the column (the toggle stands at (750, 50) of the stage
    // frame before scaling).
    gbtn = lk::Group::create();
    gbtn->name = "gbtn";
    home = std::make_unique<OverlayButton>(app_, "home");
    next = std::make_unique<OverlayButton>(app_, "next");
    replay = std::make_unique<OverlayButton>(app_, "replay");
    sh = std::make_unique<OverlayButton>(app_, "sh");
    home->dy = kHomeOpenY;
    next->dy = kNextOpenY;
    replay->dy = kReplayOpenY;
    for (auto* b : {home.get(), next.get(), replay.get()}) {
        b->obj->alpha = 0;
        gbtn->insert(b->obj);
    }
    gbtn->insert(sh->obj);
    gbtn->xScale = g.dxScale;
    gbtn->yScale = g.dyScale;
    dx = 800 - kButton / 2 * g.dxScale;
    dy = kButton / 2 * g.dyScale;
    gbtn->x = dx;
    gbtn->y = dy;
    gbtn->alpha = 0.5;

    sh->onRelease = [this] { pressToggle(); };
    home->onRelease = [this] { pressHome(); };
    next->onRelease = [this] { pressNext(); };
    replay->onRelease = [this] { pressReplay(); };

    tumbi = std::make_unique<Mascot>(app_, *this);
    train = std::make_unique<RewardTrain>(app_);
    ggift = std::make_unique<GiftPanel>(app_);

    group->insert(gbtn);
    group->insert(train->group);
    group->insert(tumbi->group);
    group->insert(ggift->group);
    resetbtn();

    // Above every scene, for the whole run.
    app_.engine().stage().overlayLayer().insert(group);
    port_ = std::make_unique<Port>(*this);
    app_.setOverlay(port_.get());
}

Control::~Control() {
    if (app_.overlay() == port_.get()) app_.setOverlay(nullptr);
    group->removeSelf();
    cancelColumnTweens();
    showTween_.cancel();
    homeTimer_.cancel();
    callTimer.cancel();
    nextTimer.cancel();
    for (auto& [key, s] : audio) app_.audio().dispose(s);
    if (audtitle) app_.audio().dispose(audtitle);
}

lk::TweenHandle Control::own(lk::TweenHandle h) {
    columnTweens_.erase(std::remove_if(columnTweens_.begin(), columnTweens_.end(),
                                       [](const lk::TweenHandle& t) { return !t.isActive(); }),
                        columnTweens_.end());
    columnTweens_.push_back(h);
    return h;
}

void Control::cancelColumnTweens() {
    opening_ = false;
    auto tweens = std::move(columnTweens_);
    columnTweens_.clear();
    for (auto& t : tweens) t.cancel();
}

void Control::lock() {
    isTouch = true;
    lessonHolds_ = true;
}

void Control::unLock() {
    // A page turn (and Home) keep the overlay locked until the next page.
    if (pageTurn_ || leaving_) return;
    isTouch = false;
    isShow = false;
    lessonHolds_ = false;
}

void Control::lockForPageTurn() {
    pageTurn_ = true;
    isTouch = true;
}

void Control::pageBuilt() {
    pageTurn_ = false;
    leaving_ = false;
    homeTimer_.cancel();
    unLock();
}

void Control::show() {
    group->isVisible = true;
    showTween_.cancel();
    showTween_ = app_.engine().motion().to(*gbtn, {{lk::Prop::X, dx}}, {.time = 300});
}

void Control::hide() {
    group->isVisible = false;
    // Off the lessons (the menu hides the overlay): no page turn or way home
    // is under way any more, so the next unLock counts again.
    pageTurn_ = false;
    leaving_ = false;
    resetbtn();
}

void Control::resetbtn() {
    cancelColumnTweens();
    isShow = false;
    columnOpen_ = false;
    for (auto* b : {home.get(), next.get(), replay.get()}) {
        b->obj->y = 0;
        b->obj->alpha = 0;
    }
    sh->obj->yScale = 1;
    gbtn->y = dy - 40;
    gbtn->alpha = 0.5;
}

void Control::showMenu() {
    if (isShow) return;
    isShow = true;
    columnOpen_ = true;
    cancelColumnTweens();
    opening_ = true;
    lk::Motion& m = app_.engine().motion();
    own(m.to(*gbtn, {{lk::Prop::Y, dy}, {lk::Prop::Alpha, 1}},
             {.time = 400, .easing = lk::Ease::OutExpo, .onComplete = [this, &m] {
                  for (auto* b : {home.get(), next.get(), replay.get()}) b->obj->alpha = 1;
                  sh->obj->yScale = -1;
                  // A button that shows takes its press: home, next and replay
                  // act from here on, while they still slide into place; only
                  // the toggle waits for the end of the opening.
                  if (!pageTurn_ && !leaving_ && !lessonHolds_) isTouch = false;
                  for (auto* b : {home.get(), next.get(), replay.get()}) {
                      const bool last = b == replay.get();
                      own(m.to(
                          *b->obj, {{lk::Prop::Y, b->dy}},
                          {.time = 500,
                           .easing = lk::Ease::OutExpo,
                           .onComplete = last ? std::function<void()>([this] { opening_ = false; })
                                              : std::function<void()>()}));
                  }
              }}));
}

void Control::closeColumn(bool lockRequest, bool buttonsWay) {
    cancelColumnTweens();
    columnOpen_ = false;
    lk::Motion& m = app_.engine().motion();
    auto finish = [this, lockRequest, buttonsWay] {
        if (buttonsWay) {
            if (!pageTurn_ && !leaving_ && !lessonHolds_) isTouch = false;
        } else if (!lockRequest) {
            unLock();
        }
    };
    auto rise = [this, &m, finish] {
        sh->obj->yScale = 1;
        for (auto* b : {home.get(), next.get(), replay.get()}) b->obj->alpha = 0;
        own(m.to(*gbtn, {{lk::Prop::Y, dy - 40}, {lk::Prop::Alpha, 0.5}},
                 {.time = 400, .easing = lk::Ease::OutExpo, .onComplete = finish}));
    };
    for (auto* b : {home.get(), next.get(), replay.get()}) {
        const bool last = b == replay.get();
        own(m.to(*b->obj, {{lk::Prop::Y, 0}},
                 {.time = 500,
                  .easing = lk::Ease::OutExpo,
                  .onComplete = last ? std::function<void()>(rise) : std::function<void()>()}));
    }
}

void Control::hideMenu(bool lockRequest) {
    endQuestion();
    answering_ = true;
    if (lockRequest) {
        isTouch = true;
        lessonHolds_ = true;
    }
    // Only a column that stands open (or is opening) closes; one that was
    // closed by an earlier hideMenu(1) stays where it is, so repeated calls
    // never move it further up.
    if (columnOpen_) closeColumn(lockRequest, false);
}

void Control::stopQuestion() {
    endQuestion();
}

void Control::endQuestion() {
    ++questionTurn_;
    lk::Audio& audio = app_.audio();
    audio.stop(kQuestionChannel);
    auto followers = std::move(followers_);
    followers_.clear();
    // Only the very plays that followed: the channel may hold another sound
    // by now, or the same one played again for a tap. One begun in this very
    // frame would be cut before a sound of it is heard: it is let end.
    const double now = app_.engine().clock().now();
    for (const auto& f : followers)
        if (audio.playOn(f.ch) == f.play && f.startMs < now) audio.stop(f.ch);
}

int Control::sayFollowing(const lk::SoundPtr& sound, lk::PlayOptions options) {
    tumbi->giveWay();
    const int channel = app_.audio().play(sound, std::move(options));
    followsQuestion(channel, sound);
    return channel;
}

void Control::followsQuestion(int channel, const lk::SoundPtr& sound) {
    lk::Audio& audio = app_.audio();
    if (channel <= 0 || !sound || audio.soundOn(channel) != sound) return;
    std::erase_if(followers_, [&audio](const Follower& f) { return audio.playOn(f.ch) != f.play; });
    followers_.push_back({channel, audio.playOn(channel), app_.engine().clock().now()});
}

void Control::hideMenu1() {
    endQuestion();
    isShow = false;
    if (columnOpen_) closeColumn(false, true);
}

// ---- buttons' handlers --------------------------------------------------------------

void Control::pressToggle() { toggle(false); }

void Control::toggle(bool buttonsTakeFocus) {
    if (isTouch || opening_) return;
    isTouch = true;
    callBaby();
    app_.audio().play(app_.global().audio.get("aclick1"), {.channel = kClickChannel});
    if (isShow) {
        hideMenu1();
        if (focus_) focus_->loadControls();
    } else {
        showMenu();
        if (buttonsTakeFocus && focus_) {
            focus_->saveControls();
            focus_->addOverlayControls({sh->obj, home->obj, next->obj, replay->obj});
        }
    }
}

void Control::pressHome() {
    if (isTouch) return;
    Global& g = app_.global();
    // Locked at once: a second tap, or a lesson tap, in the next 400 ms does nothing.
    leaving_ = true;
    isTouch = true;
    g.isTouch = true;
    newPlay();
    g.sweep();
    app_.audio().play(g.audio.get("aclick1"), {.channel = kClickChannel});
    hideMenu1();
    homeTimer_.cancel();
    homeTimer_ = app_.engine().motion().after(400, [this] {
        stopBaby();
        nextView = [] { return lk::GroupPtr(); };
        app_.engine().scenes().goTo("script.menu", {.effect = "fade", .time = 500});
    });
}

void Control::pressNext() {
    if (isTouch) return;
    Global& g = app_.global();
    app_.audio().play(g.audio.get("aclick1"), {.channel = kClickChannel});
    stopBaby();
    touchNext = true;
    newPlay();
    g.sweep();
    hideMenu();
    if (auto page = g.page.lock()) page->trangage();
}

void Control::pressReplay() {
    if (isTouch) return;
    Global& g = app_.global();
    app_.audio().play(g.audio.get("aclick1"), {.channel = kClickChannel});
    stopBaby(true);
    g.sweep();
    newPlay();
    if (actionView) {
        auto action = actionView;  // the hook may replace itself
        action();
    }
    hideMenu1();
    callBaby();
}

void Control::setFocusPort(FocusPort* port) {
    if (focus_) focus_->removeKeyFunction("start");
    focus_ = port;
    if (focus_) focus_->addKeyFunction("start", [this] { pressStart(); });
}

void Control::pressStart() {
    const std::string& scene = app_.engine().scenes().current();
    if (scene == "script.menu" || scene == "script.loading" ||
        scene == "control.selectPlayerDevice" || scene == "control.setupControls")
        return;
    // Outside a lesson (the chooser, the settings screen, the album) the
    // overlay is hidden: its buttons must not become the focus list there.
    // The remote's menu button goes back instead, as the screen's own back
    // button does.
    if (!group->isVisible) {
        if (focus_) focus_->pressBack();
        return;
    }
    toggle(true);
}

void Control::leaveLesson() {
    newPlay();
    // The question of the lesson left is not spoken over the menu.
    app_.audio().stop(kQuestionChannel);
    StickerReward::releaseVoices(app_);
    stopBaby();
    nextView = [] { return lk::GroupPtr(); };
    train->putBack();
    ggift->putBack();
}

// ---- idle timers ----------------------------------------------------------------------

void Control::callBaby() {
    Global& g = app_.global();
    answering_ = false;
    lk::Motion& m = app_.engine().motion();
    callTimer.cancel();
    callTimer = m.after(10000, [this] { encourage(); }, {.iterations = 2});
    g.timer.push_back(callTimer);
    nextTimer.cancel();
    nextTimer = m.after(30000, [this] { autoSolveStep(); });
    g.timer.push_back(nextTimer);
}

void Control::stopBaby(bool keepAction) {
    if (!keepAction) actionView = nullptr;
    answering_ = false;
    callTimer.cancel();
    nextTimer.cancel();
}

void Control::encourage() {
    // It is for a child who has been idle: not for one whose touched answer
    // the lesson is still answering (its word may come only once a card has
    // turned or a fruit has flown), nor over a word being said.
    if (answering_ || lessonHeard()) return;
    tumbi->encourage();
}

bool Control::lessonHeard() const {
    const lk::Audio& a = app_.audio();
    for (int ch = 1; ch <= lk::Audio::kChannels; ++ch)
        if (config::lessonWordChannel(ch) && a.isChannelPlaying(ch)) return true;
    return false;
}

void Control::lessonSpeaks() {
    tumbi->giveWay();
}

void Control::autoSolveStep() {
    Global& g = app_.global();
    g.auto_ = true;
    if (g.effwin) {
        auto solve = g.effwin;
        solve();
    }
    if (focus_) focus_->removeControls();
}

// ---- plays ------------------------------------------------------------------------------

void Control::newPlay() {
    ++play_;
    answering_ = false;
    tumbi->dropReaction();
}

std::function<void()> Control::bindPlay(std::function<void()> fn) {
    return [this, id = play_, fn = std::move(fn)] {
        if (id == play_ && fn) fn();
    };
}

// ---- question --------------------------------------------------------------------------

void Control::removeTitle() {
    ++titleSerial_;
    if (focus_) focus_->removeKeyFunction("play");
    endQuestion();
    if (title) {
        title->removeSelf();
        title.reset();
    }
    if (audtitle) {
        app_.audio().dispose(audtitle);
        audtitle.reset();
    }
}

double Control::c_title_text(const QuestionEntry& entry, double size,
                             std::vector<lk::SoundPtr> extraSounds) {
    Global& g = app_.global();
    removeTitle();
    const std::uint64_t serial = titleSerial_;

    auto bar = lk::Group::create();
    bar->name = "title";
    auto pic = lk::Image::create(g.imagePath("play/bg_question.png"));
    pic->xScale = pic->yScale = 0.5;
    // The ribbon takes the taps, not its rounded ends' clear corners: items
    // that pass behind the bar stay touchable there.
    pic->hitOnDrawn = true;
    bar->insert(pic);
    // A long caption at its size is wider than the ribbon and runs past its
    // rounded ends: it is set smaller, to fit between them. (Measured on a
    // text of its own, so the caption's glyphs are drawn only when shown.
    // Glyphs are drawn at the screen's size, so a text is not quite as much
    // narrower as its size: a point less until it fits.)
    const double room = pic->width() * pic->xScale - kTitleEnds;
    const auto wide = [&entry](double s) {
        return lk::Text::create({.text = entry.caption, .font = "HelveticaNeue.ttf", .fontSize = s})
            ->width();
    };
    double fitted = size;
    if (const double w = wide(size); room > 0 && w > room) {
        fitted = std::max(kSmallestTitle, std::floor(size * room / w));
        while (fitted > kSmallestTitle && wide(fitted) > room) fitted -= 1;
    }
    auto dark = lk::Text::create({.text = entry.caption,
                                  .font = "HelveticaNeue.ttf",
                                  .fontSize = fitted,
                                  .color = {5 / 255.0, 65 / 255.0, 61 / 255.0, 1}});
    auto light = lk::Text::create({.text = entry.caption,
                                   .font = "HelveticaNeue.ttf",
                                   .fontSize = fitted,
                                   .color = {247 / 255.0, 248 / 255.0, 242 / 255.0, 1}});
    light->alpha = 0.9;
    light->x = -3;
    light->y = -3;
    bar->insert(dark);
    bar->insert(light);
    const double h = pic->height() * 0.5;
    bar->x = 340;
    bar->y = h / 2 - 2;
    bar->alpha = 0;
    group->insert(bar);
    title = bar;
    lk::Log::event("caption", {{"text", entry.caption}});

    app_.audio().stop(kQuestionChannel);
    audtitle = app_.audio().loadSound(g.soundPath("title/" + entry.voice));
    sayQuestion();

    // A tap on the bar says the question again, then the further sounds one
    // after the other.
    auto extras = std::make_shared<std::vector<lk::SoundPtr>>(std::move(extraSounds));
    const std::string voicePath = g.soundPath("title/" + entry.voice);
    app_.engine().input().addTouchListener(
        *bar, [this, serial, extras, voicePath](const lk::TouchEvent& e) {
            if (e.phase != lk::TouchPhase::Ended || serial != titleSerial_) return true;
            lk::Audio& a = app_.audio();
            // Said again from its start: what followed the last saying ends too.
            endQuestion();
            if (!audtitle || !audtitle->loaded()) {
                if (audtitle) a.dispose(audtitle);
                audtitle = a.loadSound(voicePath);
            }
            sayQuestion({.onComplete = [this, serial, extras](const lk::SoundEvent& ev) {
                if (!ev.completed || serial != titleSerial_) return;
                double at = 0;
                Global& g = app_.global();
                // They end with the question, as the lesson's own do.
                const std::uint64_t turn = questionTurn_;
                for (const auto& s : *extras) {
                    auto play = [this, serial, turn, s] {
                        if (serial != titleSerial_ || turn != questionTurn_) return;
                        sayFollowing(s);
                    };
                    if (at == 0) {
                        play();
                    } else {
                        g.timer.push_back(app_.engine().motion().after(at, play));
                    }
                    at += lk::Audio::getDuration(s) + 100;
                }
            }});
            return true;
        });
    if (focus_) focus_->addKeyFunction("play", [this] { sayQuestionAgain(); });

    app_.animation().show(bar, {.name = "topAlpha", .time = 300});
    return lk::Audio::getDuration(audtitle);
}

void Control::sayQuestionAgain() {
    app_.audio().stop(kQuestionChannel);
    sayQuestion();
}

void Control::sayQuestion(lk::PlayOptions options) {
    tumbi->giveWay();
    options.channel = kQuestionChannel;
    app_.audio().play(audtitle, std::move(options));
}

double Control::c_title(int n) {
    Global& g = app_.global();
    removeTitle();
    const std::uint64_t serial = titleSerial_;
    auto bar = lk::Group::create();
    bar->name = "title";
    auto pic = lk::Image::create(g.imagePath("title/t" + std::to_string(n) + ".png"));
    pic->hitOnDrawn = true;
    bar->insert(pic);
    bar->x = 400;
    bar->y = 10 + pic->height() / 2;
    bar->alpha = 0;
    group->insert(bar);
    title = bar;

    audtitle = app_.audio().loadSound(g.soundPath("title/t" + std::to_string(n)));
    sayQuestion();
    // Every phase restarts the voice; the touch goes on to what lies below.
    app_.engine().input().addTouchListener(*bar, [this, serial](const lk::TouchEvent&) {
        if (serial != titleSerial_) return false;
        sayQuestionAgain();
        return false;
    });
    if (focus_) focus_->addKeyFunction("play", [this] { sayQuestionAgain(); });
    app_.animation().show(bar, {.name = "topAlpha", .time = 300});
    return lk::Audio::getDuration(audtitle);
}

}  // namespace lumeko
