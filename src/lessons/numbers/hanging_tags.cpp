#include "lessons/numbers/hanging_tags.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;
namespace {

// Tags 1 to 9: the bottom row is 5, 3, 1 and the middle row 6, 4, 2 (left to
// right); 7, 8 and 9 hang from the top edge of the stage.
constexpr Point kPlaces[] = {{660, 360}, {660, 230}, {440, 360}, {440, 230}, {220, 360},
                             {220, 230}, {220, 0},   {440, 0},   {660, 0}};
// Reading order for the remote: top row, middle row, bottom row.
constexpr std::size_t kReading[] = {6, 7, 8, 5, 3, 1, 4, 2, 0};

}  // namespace

lk::GroupPtr HangingTags::buildContent() {
    auto view = lk::Group::create();
    view->x = 30;
    Func& f = app.func();
    std::vector<int> pool = numberValues(global());
    bangteo_.clear();
    count_ = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        Tag t;
        t.value = takeOne(global().random, pool);
        t.group = lk::Group::create();
        t.group->anchorChildren = true;
        t.board = f.picture(i < 6 ? "play/bangtreo2.png" : "play/bangtreo1.png");
        f.ScalseObj(*t.board);
        t.obj = numberPicture(app, t.value, 0.4);
        t.group->insert(t.board);
        t.group->insert(t.obj);
        // The number sits at the foot of its tag, 4 above the tag's bottom edge.
        t.obj->x = t.board->x;
        t.obj->y += (t.board->contentBounds().yMax - 4) - t.obj->contentBounds().yMax;
        t.group->x = kPlaces[i].x;
        t.group->y = kPlaces[i].y;
        loadShared(numberText(t.value), numberVoiceName(t.value));
        view->insert(t.group);
        onTouchBegan(*t.obj, [this, i] { return onTap(i); });
        bangteo_.push_back(t);
    }
    // The tags fade from the last to the first.
    FadeOut fade{.length = 800};
    for (auto t = bangteo_.rbegin(); t != bangteo_.rend(); ++t) fade.what.push_back(t->group);
    fadeOutOnLeave(fade);
    return view;
}

void HangingTags::start() {
    // A number that was tapped stays gone (count_ keeps it), so the game
    // still ends at the ninth number whatever Replay or a resume did.
    for (std::size_t k = bangteo_.size(); k-- > 0;) {
        Tag& t = bangteo_[k];
        t.armed = false;
        t.group->alpha = 0;
        app.animation().show(t.group, {.name = "topAlpha", .onComplete = bind([this, k] {
                                                               bangteo_[k].armed = !bangteo_[k].ok;
                                                           })});
    }
    after(660, [this] {
        ready();
        std::vector<lk::ImagePtr> items;
        for (std::size_t k : kReading)
            if (!bangteo_[k].ok) items.push_back(bangteo_[k].obj);
        offerToRemote(items, {.row = 3});
    });
}

void HangingTags::say(std::size_t i, std::function<void()> then) {
    Tag& t = bangteo_[i];
    app.audio().stop(3);
    click();
    playSound(global().audio.get(numberText(t.value)), 3, std::move(then));
    sparkleOn(app, group(), t.obj, {.img = "eff1", .len = 50, .sl = 5});
}

bool HangingTags::onTap(std::size_t i) {
    Tag& t = bangteo_[i];
    if (!t.armed || t.ok || !acceptTouch()) return false;
    ++count_;
    control().hideMenu(true);
    app.animation().doScale(t.obj);
    t.armed = false;
    t.ok = true;
    const bool last = count_ == 9;
    if (last) finalAnswer();
    say(i, [this, last] {
        if (last) return;
        takeNextTap();
    });
    const double len = global().audio.length(numberText(t.value));
    after(len / 2, [this, i] { app.animation().hide(bangteo_[i].obj, {.name = "toBig"}); });
    if (last) win(len / 2, len + 100);
    return true;
}

void HangingTags::autoSolve() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < bangteo_.size(); ++i)
        if (!bangteo_[i].ok) order.push_back(i);
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return bangteo_[a].value < bangteo_[b].value;
    });
    double t = 10;
    for (std::size_t i : order) {
        bangteo_[i].armed = false;
        bangteo_[i].ok = true;
        after(t, [this, i] {
            say(i);
            app.animation().hide(bangteo_[i].obj, {.name = "toBig"});
        });
        t += global().audio.length(numberText(bangteo_[i].value));
    }
    after(t, [this] { win(0, 200); });
}

}  // namespace lumeko::lessons::numbers
