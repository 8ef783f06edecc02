/*
 * Lets the child touch the points of a close-up in whatever order and names each part, winning
 * when all are done. The base class builds the view and calls onTap() with a point's index, which
 * also indexes ok_ and isClick_. The corner layout takes its own path through onCornerTap() and
 * ends with recital(), while the other layouts go straight to win() after the last word.
 * autoSolve() plays the points still unnamed on a timed schedule.
 */
#include "lessons/body_parts/closeup_explore.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::body_parts {

CloseUpExplore::CloseUpExplore(App& a, LessonInfo info, CloseUpExploreParams params)
    : CloseUpLesson(a, std::move(info), {.closeUp = params.closeUp, .hang = params.hang}) {
    askWith(corner() ? "learn28" : "learn29");
}

lk::GroupPtr CloseUpExplore::buildContent() {
    auto view = buildCloseUp();
    // The flags are sized from points_, which buildCloseUp() has just filled.
    ok_.assign(points_.size(), false);
    isClick_.assign(points_.size(), false);
    return view;
}

lk::SoundPtr CloseUpExplore::word(std::size_t k) const {
    return corner() ? points_[k].sound : global().audio.get(points_[k].name);
}

void CloseUpExplore::start() {
    count_ = 0;
    // ok_ is cleared as the points come back, not at once; isClick_ is left as it was.
    enter([this](std::size_t k) { ok_[k] = false; });
}

bool CloseUpExplore::onTap(std::size_t k) {
    if (corner()) return onCornerTap(k);
    // A point already named has vanished; the touch is not counted twice.
    if (ok_[k]) return false;
    if (global().isTouch || decided()) return true;
    control().hideMenu(true);
    stopPoint(k);
    ok_[k] = true;
    showPart(points_[k].obj);
    app.audio().stop(kWordChannel);
    click();
    const double len = playSound(word(k), kWordChannel);
    ++count_;
    if (count_ < int(ok_.size())) {
        reopenForNextTap();
        return true;
    }
    if (finalAnswer()) after(len, [this] { win(0, 300); });
    return true;
}

bool CloseUpExplore::onCornerTap(std::size_t k) {
    if (global().isTouch || decided()) return true;
    ++count_;
    control().hideMenu(true);
    // Held until the word's end callback below. On the last point it is not released there, since
    // the recital follows instead.
    global().isTouch = true;
    app.audio().stop(kWordChannel);
    click();
    pulse(k);
    sparkle(k);
    isClick_[k] = true;
    const bool last = count_ == int(points_.size());
    if (last) {
        finalAnswer();
    } else {
        reopenForNextTap();
    }
    showPart(points_[k].obj);
    playSound(word(k), kWordChannel, [this, k, last] {
        stopPoint(k);
        if (last) {
            recital();
        } else {
            global().isTouch = false;
        }
    });
    return true;
}

// Every word once more, in the close-up's order, each part's picture going
// as its word is said.
void CloseUpExplore::recital() {
    control().lock();
    control().stopBaby();
    double d = 500;
    // Each word starts 300 ms after the one before has ended. Three words of 700 ms start at 500,
    // 1500 and 2500, and the win comes at 3700.
    for (std::size_t k = 0; k < points_.size(); ++k) {
        after(d, [this, k] {
            click();
            hidePart(points_[k].obj, 300);
            playSound(word(k), kWordChannel);
        });
        d += lk::Audio::getDuration(word(k)) + 300;
    }
    after(d + 200, [this] { win(0, 300); });
}

void CloseUpExplore::autoSolve() {
    if (corner()) {
        double d = 10;
        for (std::size_t k = 0; k < points_.size(); ++k) {
            if (isClick_[k]) continue;
            // Marked while scheduling, so named() answers true before the word is heard. With two
            // points left and words of 700 ms, they play at 10 and 1010, and the win comes at
            // 2210.
            isClick_[k] = true;
            after(d, [this, k] {
                stopPoint(k);
                pulse(k);
                click();
                sparkle(k);
                showPart(points_[k].obj);
                playSound(word(k), kWordChannel);
            });
            d += lk::Audio::getDuration(word(k)) + 300;
        }
        after(d + 200, [this] { win(0, 300); });
        return;
    }
    double d = 10;
    for (std::size_t k = 0; k < ok_.size(); ++k) {
        if (ok_[k]) continue;
        // Setting the flag now also makes onTap() pass over a point that is still waiting for its
        // turn here.
        ok_[k] = true;
        after(d, [this, k] {
            app.audio().stop(kWordChannel);
            playSound(word(k), 0);
            stopPoint(k);
            showPart(points_[k].obj);
        });
        d += lk::Audio::getDuration(word(k)) + 400;
    }
    after(d, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::body_parts
