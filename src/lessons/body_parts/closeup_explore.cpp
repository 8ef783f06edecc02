#include "lessons/body_parts/closeup_explore.hpp"

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::body_parts {

namespace {
constexpr int kWordChannel = 2;
constexpr int kClickChannel = 32;
}  // namespace

CloseUpExplore::CloseUpExplore(App& a, LessonInfo info, CloseUpExploreParams params)
    : Lesson(a, std::move(info)), p_(params) {}

lk::GroupPtr CloseUpExplore::buildContent() {
    Func& f = app.func();
    const WordList& names = global().body;
    const std::size_t pos = std::size_t(p_.closeUp - 1);
    // Without the close-up list the builder logs the missing name and the
    // lesson still shows its board.
    const std::string name = pos < names.size() ? names[pos] : std::string("head");
    view_ = lk::Group::create();
    board_ = f.picture("play/bangbody.png");
    closeUp_ = f.c_body(name);
    const bool head = p_.closeUp == 1;
    board_->xScale = board_->yScale = head ? 0.85 : 0.9;
    f.ScalseObj(*board_);
    f.ScalseObj(*closeUp_);
    board_->x = board_->y = 0;
    view_->insert(board_);
    view_->insert(closeUp_);
    // The close-up hangs centred on its board: placed higher, as far as its
    // own height above the stage's middle, its top points would sit under
    // the caption bar and could not be touched.
    closeUp_->x = board_->x;
    closeUp_->y = board_->y;
    if (head) {
        view_->x = 400;
        view_->y = 0.52 * view_->contentBounds().height();
    } else {
        view_->anchorChildren = true;
        view_->x = 440;
        view_->y = 240 - (onTablet() ? 0.13 : 0.05) * view_->contentBounds().height();
    }
    boardRestY_ = board_->y;
    const std::size_t n = closeUp_->arr.size();
    ok_.assign(n, false);
    armed_.assign(n, false);
    blinks_.resize(n);
    for (const BodyPart& bp : closeUp_->arr) adoptShared(bp.name);
    return view_;
}

Question CloseUpExplore::question() {
    return {.entry = global().question(info().category, "learn29"), .size = 32, .extraSounds = {}};
}

lk::SoundPtr CloseUpExplore::word(std::size_t k) const {
    return global().audio.get(closeUp_->arr[k].name);
}

void CloseUpExplore::stopPoint(std::size_t k) {
    blinks_[k].cancel();
    closeUp_->arr[k].point->alpha = 0;
}

void CloseUpExplore::start() {
    lockInput();
    count_ = 0;
    for (std::size_t k = 0; k < ok_.size(); ++k) stopPoint(k);
    closeUp_->alpha = 0;
    const double boardH = board_->contentBounds().height();
    board_->y = -boardH / 2;
    board_->alpha = 0;
    tween(*board_, {{lk::Prop::Y, boardRestY_}, {lk::Prop::Alpha, 1}},
          {.time = 1000,
           .easing = lk::Ease::InQuad,
           .onComplete = bind([this] {
               app.animation().show(
                   closeUp_, {.name = "fromBig",
                              .time = 300,
                              .onComplete = bind([this] {
                                  for (std::size_t k = 0; k < ok_.size(); ++k) {
                                      auto& bp = closeUp_->arr[k];
                                      bp.obj->alpha = 0;
                                      bp.point->alpha = 1;
                                      ok_[k] = false;
                                      if (!armed_[k]) {
                                          armed_[k] = true;
                                          onTouchBegan(*bp.point, [this, k] { return onTap(k); });
                                      }
                                      if (app.isTV()) continue;
                                      std::weak_ptr<lk::DisplayObject> pt = bp.point;
                                      blinks_[k].cancel();
                                      blinks_[k] = after(
                                          500,
                                          [pt] {
                                              if (auto o = pt.lock())
                                                  o->alpha = o->alpha < 0.5 ? 1 : 0.2;
                                          },
                                          0);
                                  }
                              })});
           })});
    after(1500, [this] {
        ready();
        if (app.isTV()) {
            std::vector<lk::DisplayRef> refs;
            for (const BodyPart& bp : closeUp_->arr) refs.push_back(bp.point->ref());
            addFocusControls(app, refs, {.typeView = "none", .typeChoice = "selectOnce"});
        }
    });
}

bool CloseUpExplore::onTap(std::size_t k) {
    // A point already named has vanished; the touch is not counted twice.
    if (ok_[k]) return false;
    if (global().isTouch || decided()) return true;
    control().hideMenu(true);
    stopPoint(k);
    ok_[k] = true;
    app.animation().show(closeUp_->arr[k].obj, {.name = "fromBig", .time = 400});
    app.audio().stop(kWordChannel);
    app.audio().play(global().audio.get("aclick1"), {.channel = kClickChannel});
    const double len = playSound(word(k), kWordChannel);
    ++count_;
    if (count_ < int(ok_.size())) {
        control().unLock();
        control().callBaby();
        return true;
    }
    if (finalAnswer()) after(len, [this] { win(0, 300); });
    return true;
}

void CloseUpExplore::autoSolve() {
    double d = 10;
    for (std::size_t k = 0; k < ok_.size(); ++k) {
        if (ok_[k]) continue;
        ok_[k] = true;
        after(d, [this, k] {
            app.audio().stop(kWordChannel);
            playSound(word(k), 0);
            stopPoint(k);
            app.animation().show(closeUp_->arr[k].obj, {.name = "fromBig", .time = 400});
        });
        d += lk::Audio::getDuration(word(k)) + 400;
    }
    after(d, [this] { win(0, 300); });
}

double CloseUpExplore::leave() {
    for (std::size_t k = 0; k < ok_.size(); ++k) blinks_[k].cancel();
    Animation& anim = app.animation();
    anim.hide(board_, {.name = "topAlpha", .time = 300, .len = 0});
    anim.hide(closeUp_, {.name = "topAlpha", .time = 300, .len = 0});
    return 1000;
}

}  // namespace lumeko::lessons::body_parts
