/*
 * Puts three part cards in random order on a panel beside a darkened figure and sends each to its
 * own part, by a tap or by a drag. onCard takes the touch, fly carries the card to the point
 * landing works out, and arrive fades it while the matching overlay lights up. When the third card
 * is in, or autoSolve has placed the rest, rollCall brightens the figure, names the cards one
 * after another and wins. arr_ follows the panel's order and obj_ the order of the parts, so a
 * card finds its overlay through ind - 1.
 */
#include "lessons/body_parts/label_cards.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::body_parts {

namespace {

constexpr lk::Color kDark = {0.3, 0.3, 0.3, 1};

// One landing point: an edge or the centre of the overlay on each axis, plus a factor of the
// card's own width or height.
struct Rule {
    Ref xRef;
    double fx;
    Ref yRef;
    double fy;
};

// Where a card's centre lands on its part's overlay: [figure][dragged][part].
const Rule kLanding[2][2][3] = {{{{Ref::Centre, -0.1, Ref::Top, 0.6},
                                  {Ref::Left, 0.6, Ref::Centre, -0.2},
                                  {Ref::Left, 1.8, Ref::Bottom, -0.75}},
                                 {{Ref::Centre, -0.05, Ref::Top, 0.46},
                                  {Ref::Left, 0.45, Ref::Centre, -0.1},
                                  {Ref::Left, 1.28, Ref::Bottom, -0.55}}},
                                {{{Ref::Centre, 0.1, Ref::Top, 0.65},
                                  {Ref::Right, -0.6, Ref::Centre, 0.1},
                                  {Ref::Right, -1.5, Ref::Bottom, -0.65}},
                                 {{Ref::Centre, 0.07, Ref::Top, 0.46},
                                  {Ref::Right, -0.45, Ref::Centre, 0.1},
                                  {Ref::Right, -1.03, Ref::Bottom, -0.5}}}};

}  // namespace

LabelCards::LabelCards(App& a, LessonInfo info, LabelCardsParams params)
    : LessonOf(a, std::move(info), params) {
    // Only the tapping form changes its question here; the dragging form keeps the one it was set
    // up with.
    if (!params.drag) askWith("learn1", 26);
}

lk::GroupPtr LabelCards::buildContent() {
    Func& f = app.func();
    Global& g = global();
    fig_ = buildFigure(f, params().figure, {2, 8, 0, -7, 0});
    fig_.body->tint = kDark;
    const double bw = fig_.body->width() * fig_.body->xScale;
    table_ = f.picture("play/bgppmenu_1.png");
    table_->xScale = table_->yScale = 0.9;
    f.ScalseObj(*table_);
    table_->tint = {1, 1, 1, 0.9};
    const double tw = table_->width() * table_->xScale, th = table_->height() * table_->yScale;
    table_->x = bw / 2 + 2 * tw;
    table_->y = 0;
    fig_.view->insert(table_);

    // The parts not yet dealt. Each draw removes its entry, so the three cards are always three
    // different parts.
    std::vector<int> left = {1, 2, 3};
    const double gap = params().figure == Figure::A ? 15 : 25;
    // The running top edge for the next card, starting at the panel's top.
    double e = table_->y - th / 2;
    arr_.clear();
    obj_.assign(3, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        const int k = g.random.range(0, int(left.size()) - 1);
        Card c;
        c.ind = left[std::size_t(k)];
        left.erase(left.begin() + k);
        const std::string& part = partNames()[std::size_t(c.ind - 1)];
        c.pic = f.picture(partPicture(params().figure, part));
        c.pic->xScale = c.pic->yScale = 1;
        f.ScalseObj(*c.pic);
        const double h = c.pic->height() * c.pic->yScale;
        c.pic->x = table_->x;
        // The centre sits 0.6 of the height below e, which leaves a tenth of the height free above
        // the card. With a panel 300 high, cards 80 high and a gap of 15, the centres fall at
        // -102, -7 and 88.
        c.pic->y = e + 0.6 * h;
        e += h + gap;
        c.pic->alpha = 0;
        // Kept so that start() can bring a moved card back on a replay.
        c.home = {c.pic->x, c.pic->y};
        c.sound = loadSound("body/" + part);
        fig_.view->insert(c.pic);
        // Captures the row i, not the part number; onCard looks the card up in arr_ again.
        onTouch(*c.pic, [this, i](const lk::TouchEvent& ev) { return onCard(i, ev); });
        arr_.push_back(c);
        // After card i, the overlay of the i-th part.
        auto ov = f.picture(overlayPicture(params().figure, partNames()[i]));
        ov->xScale = ov->yScale = 1.4;
        f.ScalseObj(*ov);
        ov->alpha = 0;
        fig_.view->insert(ov);
        // Filed under the part's index i, whichever card was dealt to this row.
        obj_[i] = ov;
    }
    fig_.view->anchorChildren = true;
    const double h = fig_.view->contentBounds().height();
    const double yTablet = params().drag ? 0.8 : 0.75;
    const double yElse = params().figure == Figure::A ? 0.62 : 0.66;
    fig_.view->x = 0.6 * 800;
    fig_.view->y = (onTablet() ? yTablet : yElse) * h;
    keepFeetOnStage(fig_);
    // The panel stays whole on the stage, where the child can reach its cards.
    const double right = table_->contentBounds().xMax;
    // Shifts the whole view, so the figure and the panel keep their distance. A right edge at 830
    // moves everything 35 to the left.
    if (right > 795) fig_.view->x -= right - 795;
    return fig_.view;
}

void LabelCards::start() {
    const bool first = firstStart_;
    firstStart_ = false;
    lockInput();
    count_ = 0;
    // Drops a delayed ready() from an earlier start, which could otherwise open input in the
    // middle of this entrance.
    cancelOwnTimers();
    // No finger holds a card; onCard takes any value from 0 up as a held touch.
    holding_ = -1;
    Animation& anim = app.animation();
    if (!first) {
        for (std::size_t i = 0; i < arr_.size(); ++i) {
            Card& c = arr_[i];
            c.trail.cancel();
            c.placed = false;
            c.pic->x = c.home.x;
            c.pic->y = c.home.y;
            obj_[i]->alpha = 0;
        }
    }
    for (auto& c : arr_) anim.show(c.pic, {.name = "toBig", .time = 500});
    // The first round waits for the group's own action time; a replay waits 500 ms when dragging
    // and 1000 ms when tapping.
    const double delay = first ? group().timeAction : (params().drag ? 500 : 1000);
    ownTimer(delay, [this] {
        ready();
        std::vector<lk::ImagePtr> byY;
        for (auto& c : arr_) byY.push_back(c.pic);
        // Sorts a copy, as the touch handlers depend on the order of arr_.
        Func::sortWithY(byY);
        offerToRemote(byY, {.typeView = "none"});
    });
}

// Works from the card's bounds at the moment of the call. For the head of figure A, a tapped card
// 80 high lands 0.6 * 80 = 48 below the overlay's top. A dragged one has been enlarged to 1.35, so
// it is 108 high and its smaller factor 0.46 gives about 50, nearly the same spot.
Point LabelCards::landing(const Card& c, bool dragged) const {
    const lk::Bounds ob = obj_[std::size_t(c.ind - 1)]->contentBounds();
    const lk::Bounds cb = c.pic->contentBounds();
    const Rule& r = kLanding[params().figure == Figure::A ? 0 : 1][dragged ? 1 : 0][c.ind - 1];
    return {edgeOf(r.xRef, ob, true) + r.fx * cb.width(),
            edgeOf(r.yRef, ob, false) + r.fy * cb.height()};
}

void LabelCards::fly(std::size_t i, bool dragged, std::function<void()> onArrive) {
    Card& c = arr_[i];
    const Point to = landing(c, dragged);
    const lk::Bounds cb = c.pic->contentBounds();
    // The target and the bounds share one coordinate space, while x belongs to the card's parent,
    // so only the difference is added. With x 200, centre 600 and target 450, x becomes 50. This
    // holds as long as the parent is not scaled.
    std::vector<lk::PropValue> props = {{lk::Prop::X, c.pic->x + to.x - cb.centerX()},
                                        {lk::Prop::Y, c.pic->y + to.y - cb.centerY()}};
    // A dragged card is already enlarged by the touch, so only a tapped one grows on the way.
    if (!dragged) {
        props.push_back({lk::Prop::XScale, 1.3});
        props.push_back({lk::Prop::YScale, 1.3});
    }
    // A dragged card still has the trail from its touch; that one must end before the handle is
    // replaced.
    c.trail.cancel();
    c.trail = sparkleTrail(c.pic, trailSparkle());
    tween(*c.pic, std::move(props), {.time = 500, .onComplete = bind([this, i, onArrive] {
                                                      arr_[i].trail.cancel();
                                                      if (onArrive) onArrive();
                                                  })});
}

// The card fades into its part, which shows lit on the dark figure.
void LabelCards::arrive(std::size_t i) {
    Card& c = arr_[i];
    app.audio().play(global().audio.get("ting4"), {});
    app.animation().hide(c.pic, {.name = "alpha", .time = 200});
}

bool LabelCards::onCard(std::size_t i, const lk::TouchEvent& e) {
    Card& c = arr_[i];
    Control& ctl = control();
    switch (e.phase) {
        case lk::TouchPhase::Began: {
            // A card counts as placed from its first touch, so it cannot be taken twice, and while
            // one is held no other can be picked up.
            if (c.placed || holding_ >= 0 || !acceptTouch()) return true;
            ctl.hideMenu(true);
            app.audio().stop(kWordChannel);
            click();
            // Counts cards taken, not cards landed; the checks for 3 further down rely on this.
            ++count_;
            c.placed = true;
            if (params().drag) {
                holding_ = e.id;
                // Ties the finger's later events to this card, even when the finger runs ahead of
                // the picture.
                holdTouch(c.pic.get(), e.id);
                tween(*c.pic, {{lk::Prop::XScale, 1.35}, {lk::Prop::YScale, 1.35}}, {.time = 100});
                c.trail = sparkleTrail(c.pic, trailSparkle());
                return true;
            }
            app.animation().doScale(c.pic);
            sparkleAt(c.pic, {.img = "eff1", .len = 50, .sl = 6, .scale = 0.7});
            // The last card settles the round at the touch, before its word and flight; earlier
            // ones let the next tap in.
            if (count_ == 3) {
                finalAnswer();
            } else {
                reopenForNextTap();
            }
            playSound(c.sound, kWordChannel, [this, i] {
                fly(i, false, [this, i] {
                    arrive(i);
                    app.animation().show(obj_[std::size_t(arr_[i].ind - 1)],
                                         {.name = "alpha", .time = 200, .onComplete = bind([this] {
                                                                            if (count_ == 3) {
                                                                                rollCall();
                                                                            } else {
                                                                                global().isTouch =
                                                                                    false;
                                                                            }
                                                                        })});
                });
            });
            return true;
        }
        case lk::TouchPhase::Moved: {
            // Ignores the moves of any finger other than the one holding the card.
            if (holding_ != e.id) return true;
            dragWithFinger(*c.pic, e, c.grip);
            return true;
        }
        case lk::TouchPhase::Ended:
        // A cancelled touch is handled like a release, so the card does not stay hanging where the
        // finger lost it.
        case lk::TouchPhase::Cancelled: {
            if (holding_ != e.id) return true;
            holding_ = -1;
            holdTouch(nullptr, e.id);
            if (decided()) return true;  // the auto-solve took over while it was held
            if (count_ < 3) {
                reopenForNextTap();
            }
            // There is no test of where the card was dropped: wherever it is let go, it flies to
            // its own part.
            fly(i, true, [this, i] {
                arrive(i);
                app.animation().show(obj_[std::size_t(arr_[i].ind - 1)],
                                     {.name = "alpha", .time = 200});
                playSound(arr_[i].sound, 0, [this] {
                    if (count_ < 3) {
                        global().isTouch = false;
                        return;
                    }
                    // Unlike the tapping form, dragging settles the round only after the last
                    // card's word has ended.
                    if (finalAnswer()) rollCall();
                });
            });
            return true;
        }
    }
    return true;
}

// The closing round, reached from both forms of play and from autoSolve. Cards are named in their
// order on the panel, from the places where they landed.
void LabelCards::rollCall() {
    chime();
    fig_.body->tint = {1, 1, 1, 1};
    app.animation().hide(table_, {.name = "toSmall"});
    after(1000, [this] {
        // The overlays go, because the cards themselves now show the parts.
        for (auto& ov : obj_) ov->alpha = 0;
        double at = 300;
        for (std::size_t i = 0; i < arr_.size(); ++i) {
            after(at, [this, i] {
                Card& c = arr_[i];
                // Neighbouring cards and overlays share the group, so the card being named is
                // raised above them.
                if (lk::Group* parent = c.pic->parent()) parent->toFront(*c.pic);
                c.pic->alpha = 1;
                // One card blinks at a time; the one before keeps its alpha.
                blink_.cancel();
                blink_ = after(kBlinkMs, blinkStep(c.pic), 0);
                playSound(c.sound);
            });
            // With 700 ms words the cards are named at 300, 3000 and 5700 ms and the win comes at
            // 8400, counted from the end of the one-second pause.
            at += lk::Audio::getDuration(arr_[i].sound) + 2000;
        }
        after(at, [this] {
            // The last card's blink has no successor to cancel it, so it is stopped here.
            blink_.cancel();
            win(0, 300);
        });
    });
}

void LabelCards::autoSolve() {
    const int sl = params().figure == Figure::A ? 6 : 8;
    double at = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (arr_[i].placed) continue;
        // Marked at once, before the timer runs, so a touch on a waiting card is turned away.
        arr_[i].placed = true;
        after(at, [this, i, sl] {
            Card& c = arr_[i];
            app.animation().doScale(c.pic);
            sparkleAt(c.pic, {.img = "eff1", .len = 50, .sl = sl, .scale = 0.7});
            playSound(c.sound, kWordChannel, [this, i] {
                fly(i, false, [this, i] {
                    arrive(i);
                    app.animation().show(obj_[std::size_t(arr_[i].ind - 1)],
                                         {.name = "alpha", .time = 200});
                });
            });
        });
        // The 1000 ms after the word cover the 500 ms flight and the 200 ms fade, so one card is
        // in before the next starts. Three 600 ms words start at 10, 1610 and 3210 ms, and the
        // roll call follows at 4810.
        at += lk::Audio::getDuration(arr_[i].sound) + 1000;
    }
    after(at, [this] { rollCall(); });
}

double LabelCards::leave() {
    std::vector<lk::ImagePtr> cards;
    for (auto& c : arr_) {
        // Leaving may interrupt a flight or a drag, so the trails are ended before the cards go
        // out with the figure.
        c.trail.cancel();
        cards.push_back(c.pic);
    }
    return leaveFigure(app.animation(), fig_, cards);
}

}  // namespace lumeko::lessons::body_parts
