/*
 * Runs a game of two taps on items that the lesson's row supplies. buildContent() hides the items
 * and hooks up their touches, start() drops them in one after the other, and landed() opens the
 * input. From there onTap() handles a tap with its sound, its rise and the win on the second,
 * while autoSolve() schedules the same ending for whatever is left. The flags `armed` and `tapped`
 * tie these paths together: the first says whether an item takes a tap now, the second keeps it
 * from being offered or solved again.
 */
#include "lessons/common/tap_pair.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::common {

namespace {
constexpr double kPulseMs = 300;  // the tap's pulse: three steps of 100 ms
const SparkleOptions kTapSparkle = {.img = "star1", .len = 70, .sl = 8};
}  // namespace

TapPair::TapPair(App& a, LessonInfo info, TapPairParams params)
    : LessonOf(a, std::move(info), std::move(params)) {
    fadeOutOnLeave();
}

lk::GroupPtr TapPair::buildScenery() {
    auto g = lk::Group::create();
    if (params().board) g->insert(app.func().topBoard());
    return g;
}

lk::GroupPtr TapPair::buildContent() {
    auto view = lk::Group::create();
    items_.clear();
    for (const TapPairItem& made : params().build(app, global())) {
        // The index is taken before the push_back below, so it is the one this item will have in
        // items_.
        const std::size_t i = items_.size();
        made.pic->alpha = 0;
        if (made.voice.empty()) {
            adoptShared(made.name);
        } else {
            loadShared(made.name, made.voice);
        }
        view->insert(made.pic);
        onTouchBegan(*made.pic, [this, i] { return onTap(i); });
        items_.push_back({.pic = made.pic, .name = made.name});
    }
    if (params().offerWhenBuilt) offerUntapped();
    return view;
}

void TapPair::start() {
    count_ = 0;
    for (Item& it : items_) {
        // Both stay unarmed until landed(), so a tap during the drop is refused.
        it.armed = it.tapped = false;
        // Back at its place, however a rise the replay cut short left it.
        const auto& rest = Animation::ani(*it.pic);
        // An item with no recorded resting place keeps the position it has now.
        it.pic->alpha = 0;
        it.pic->x = rest.xAni.value_or(it.pic->x);
        it.pic->y = rest.yAni.value_or(it.pic->y);
    }
    auto dropIn = [this](std::size_t i, std::function<void()> landed) {
        app.animation().show(items_[i].pic, {.name = "topAlpha",
                                             .time = 300,
                                             .len = 200,
                                             .onComplete = bind(std::move(landed))});
    };
    // The inner callback holds its own copy of dropIn, because start() has returned by the time
    // the first item lands.
    dropIn(0, [this, dropIn] { dropIn(1, [this] { landed(); }); });
}

void TapPair::landed() {
    for (Item& it : items_) {
        if (params().wobbleOnLanding) {
            app.animation().doShake(it.pic);
        } else {
            app.animation().doScale(it.pic);
        }
        if (!params().tapsFromOffer) it.armed = true;
    }
    ready();
    after(400, [this] {
        // Tapped items are left out because the auto-solve may have claimed one during these 400
        // ms; arming it again would let it be tapped while it waits to be said.
        if (params().tapsFromOffer)
            for (Item& it : items_) it.armed = !it.tapped;
        offerUntapped();
    });
}

void TapPair::offerUntapped() {
    std::vector<lk::DisplayPtr> untapped;
    for (const Item& it : items_)
        if (!it.tapped) untapped.push_back(it.pic);
    offerToRemote(untapped);
}

bool TapPair::onTap(std::size_t i) {
    using Next = TapPairParams::Next;
    Item& it = items_[i];
    if (!it.armed || !acceptTouch()) return false;
    it.armed = false;
    it.tapped = true;
    bool last = false;
    // This pace does its own counting and locks the menu on both taps; the other two leave the
    // count to countTap().
    if (params().next == Next::WhenSaidLocked) {
        control().hideMenu(true);
        last = ++count_ >= 2;
        if (last) finalAnswer();
    } else {
        last = countTap(2);
    }
    sparkleAt(it.pic, kTapSparkle, nullptr, params().sparkleDx);
    pulseAndRise(i);
    // Where the second item takes taps at once, the first name may still be playing; it is cut off
    // so that the two don't overlap.
    app.audio().stop(kWordChannel);
    click();
    const lk::SoundPtr voice = global().audio.get(it.name);
    if (last && params().fireworksWhenSaid) {
        playSound(voice, kWordChannel, [this] { win(0, 300); });
    } else if (last) {
        // playSound() starts the voice and its length becomes the delay of the praise: a name of
        // 800 ms gives win(0, 800).
        win(0, playSound(voice, kWordChannel));
    } else if (params().next == Next::AtOnce) {
        playSound(voice, kWordChannel);
        global().isTouch = false;
    } else if (params().next == Next::WhenSaid) {
        playSound(voice, kWordChannel, [this] { global().isTouch = false; });
    } else {
        playSound(voice, kWordChannel, [this] { takeNextTap(); });
    }
    return true;
}

void TapPair::pulseAndRise(std::size_t i) {
    const lk::DisplayPtr& pic = items_[i].pic;
    auto rise = [this, i] {
        app.animation().hide(items_[i].pic,
                             {.name = "topAlpha", .time = params().riseMs, .len = 200});
    };
    // A pulse asked for while the landing's wobble or pulse still runs is
    // skipped, and its end never comes: the item then rises when a pulse
    // would have ended.
    if (params().riseAfterPulseTime || Animation::ani(*pic).isAni) {
        app.animation().doScale(pic);
        after(kPulseMs, rise);
    } else {
        app.animation().doScale(pic, {.onComplete = bind(rise)});
    }
}

// Items already tapped or not yet clearly visible are passed over. With two names of 700 ms and a
// gap of 200, the items are said at 10 and 910 ms and the win follows at 1810; with nothing left
// to say it comes after 10 ms.
void TapPair::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (it.tapped || it.pic->alpha <= 0.5) continue;
        // Disarmed at once, not in solveOne(), so that an item waiting for its turn can't be
        // tapped as well.
        it.armed = false;
        it.tapped = true;
        after(t, [this, i] { solveOne(i); });
        t += global().audio.length(it.name) + params().solve.gapMs;
    }
    after(t, [this] { win(0, 600); });
}

void TapPair::solveOne(std::size_t i) {
    const TapPairParams::Solve& how = params().solve;
    const Item& it = items_[i];
    // Also silences a name still playing from a tap made just before the auto-solve.
    app.audio().stop(kWordChannel);
    if (how.sparkle) sparkleAt(it.pic, kTapSparkle);
    if (how.click) click();
    playSound(global().audio.get(it.name), kWordChannel);
    if (how.asTapped) {
        pulseAndRise(i);
    } else {
        app.animation().hide(it.pic, {.name = "topAlpha", .time = 300, .len = 70});
    }
}

}  // namespace lumeko::lessons::common
