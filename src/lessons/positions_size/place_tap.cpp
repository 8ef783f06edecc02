/*
 * Builds, runs and solves a lesson in which one of three places is asked for, shown as copies of a
 * picture in a row or as balls on shelves. buildContent() fills items_, and from then on an index
 * into that list is what the touch handlers, the tinting and the voice share. A tap goes through
 * touch(): a wrong one blinks until the try-again voice ends, the right one passes through
 * greyTheOthers() to sayRight(), which wins once the word is spoken. autoSolve() joins the same
 * path with the asked index.
 */
#include "lessons/positions_size/place_tap.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/draws.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::lessons::positions_size {

namespace {

// The index follows the left-to-right order of stumpsOf(): "left" is 0, "middle" is 1 and whatever
// else comes in is 2.
std::size_t stumpIndex(const std::string& name) {
    return name == "left" ? 0 : (name == "middle" ? 1 : 2);
}

bool rowLayout(const PlaceTapParams& p) {
    return p.layout == PlaceTapParams::Layout::Row;
}

}  // namespace

lk::GroupPtr PlaceTap::buildScenery() {
    auto g = lk::Group::create();
    if (rowLayout(params())) stumps(*g, params().stumpsShown);
    return g;
}

lk::GroupPtr PlaceTap::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    items_.clear();
    shelves_.clear();
    if (rowLayout(params())) {
        // The stumps of this showing (the builder also makes the slide-in's).
        stumps_ = stumpsOf(*group().bg);
        const std::vector<std::string> words = g.item;
        const std::string word = common::pick(g.random, words);
        for (const auto& name : params().order) {
            Item it;
            it.pic = app.func().picture("vocabulary/" + word + ".png");
            app.func().ScalseObj(*it.pic);
            const lk::Bounds stump = stumps_[stumpIndex(name)]->contentBounds();
            it.pic->x = stump.centerX();
            // The centre goes 0.4 of the picture's height above the stump's top, so a picture 100
            // high sinks 10 into the stump and seems to stand on it.
            it.pic->y = stump.yMin - 0.4 * it.pic->contentBounds().height();
            it.pic->alpha = 0;
            it.node = it.pic;
            it.name = name;
            it.isOk = name == params().asked;
            view->insert(it.pic);
            items_.push_back(std::move(it));
        }
    } else {
        shelves_ = shelves(*view, false);
        // Set before keepBelowQuestion(), which measures the group from here and moves it down if
        // needed.
        view->y = -15;
        keepBelowQuestion(*view);
        for (auto& s : shelves_) {
            s.isOk = s.name == params().asked;
            items_.push_back({.node = s.group, .pic = s.ball, .name = s.name, .isOk = s.isOk});
        }
        group().slots.gbangtreo = view;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        loadShared(items_[i].name, "position/" + items_[i].name);
        listenBegan(*items_[i].node, [this, i] { touch(i); });
    }
    return view;
}

lk::DisplayPtr PlaceTap::blinker(std::size_t i) const {
    return items_[i].pic;
}

std::size_t PlaceTap::askedIndex() const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].isOk) return i;
    // With no right item the first one is returned, so items_ must not be empty when this is used.
    return 0;
}

// Null for the shelves and before the stumps are known, so callers test the result.
lk::ImagePtr PlaceTap::stumpOf(std::size_t i) const {
    if (!rowLayout(params()) || stumps_.empty()) return nullptr;
    return stumps_[stumpIndex(items_[i].name)];
}

void PlaceTap::start() {
    const bool row = rowLayout(params());
    for (auto& it : items_) {
        stopBlink(*it.pic);
        // On the shelves node is the group and pic the ball in it, so both are hidden; in a row
        // they are one object.
        it.node->alpha = 0;
        it.pic->alpha = 0;
    }
    if (row) {
        revealRow(items_);
    } else {
        revealShelves(items_);
    }
    // The third copy starts 1000 ms in and the third shelf 600 ms in; input opens after that last
    // arrival.
    after(row ? 1520 : 1410, [this, row] {
        ready();
        offerToRemote(items_, &Item::node, {.typeView = row ? "zoom2" : "fade"});
    });
}

void PlaceTap::touch(std::size_t i) {
    if (!acceptTouch()) return;
    pressed();
    app.audio().stop(2);
    blink(items_[i].pic);
    click();
    if (!items_[i].isOk) {
        // The try-again voice; the tapped one may be tapped again after it.
        control().runincorrect({.onComplete = bind([this, i] {
                                    // The auto-solve may have begun during the voice; its blink
                                    // must go on and input must stay closed.
                                    if (decided()) return;
                                    stopBlink(*items_[i].pic);
                                    takeNextTap();
                                })});
        return;
    }
    finalAnswer();
    sparkleAt(items_[i].pic, {.img = "star1", .len = 50, .sl = params().sparkles, .scale = 0.5});
    greyTheOthers(i);
    sayRight(i, true);
}

void PlaceTap::greyTheOthers(std::size_t right) {
    for (std::size_t j = 0; j < items_.size(); ++j) {
        if (j == right) continue;
        items_[j].pic->tint = kGrey;
        if (auto stump = stumpOf(j)) stump->tint = kGrey;
    }
}

void PlaceTap::sayRight(std::size_t i, bool byChild) {
    say(items_[i].name, 2, [this, i, byChild] {
        stopBlink(*items_[i].pic);
        // The fade starts 500 ms after the word, together with the fireworks of win(500, 200)
        // below.
        if (!byChild && params().ballLeavesAfter)
            after(500, [this, i] {
                app.animation().hide(items_[i].pic, {.name = "alpha", .time = 300});
            });
        // The child's answer and the shelves wait 500 ms for the fireworks; the
        // auto-solve of the copies starts them at once and cheers later.
        if (!byChild && rowLayout(params())) {
            win(0, 700);
        } else {
            win(500, 200);
        }
    });
}

void PlaceTap::autoSolve() {
    app.audio().stop(2);
    // A wrongly tapped item may still be blinking when the auto-solve takes over.
    for (auto& it : items_) stopBlink(*it.pic);
    const std::size_t i = askedIndex();
    greyTheOthers(i);
    click();
    blink(items_[i].pic);
    sparkleAt(items_[i].pic, {.img = "star1", .len = 70, .sl = 8});
    sayRight(i, false);
}

// Returns the exit's length: 400 ms for the row, 100 more than its fade takes.
double PlaceTap::leave() {
    if (rowLayout(params())) {
        app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
        return 400;
    }
    return leaveShelves(items_, params().exitOrder);
}

}  // namespace lumeko::lessons::positions_size
