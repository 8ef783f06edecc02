/*
 * Plays a countdown out of a gift box into a grid. create draws the start number, buildScenery
 * works out one slot for each number, and buildContent puts the numbers hidden inside the box. A
 * tap on the big number and autoSolve both end in open, which sets the whole timetable: comeOut
 * for each number, then close, which wins. slots_ runs in order of appearance while obj_ is
 * indexed by value, and comeOut translates between them.
 */
#include "lessons/counting/gift_box_countdown.hpp"

#include "framework/control.hpp"

namespace lumeko::lessons::counting {

void GiftBoxCountdown::create(const lk::SceneEvent& e) {
    // Drawn before the scenery is first built, so a slide-in shows the same grid.
    const auto pool = numberNames(global());
    n_ = std::stoi(pool[std::size_t(global().random.range(5, 21) - 1)]);
    LightBoxLesson::create(e);
}

lk::GroupPtr GiftBoxCountdown::buildScenery() {
    auto bg = lk::Group::create();
    // Up to 10 the numbers make one row, as there are at most 11 of them. Above that they break
    // after every eighth: 20 gives 21 numbers in rows of 8, 8 and 5.
    const int perRow = n_ <= 10 ? 20 : 8;
    const double factor = n_ <= 10 ? 1.8 : (n_ <= 15 ? 0.6 : 0.25);
    std::vector<lk::ImagePtr> pics;
    double edge = 0, top = 0;
    for (int k = 0; k <= n_; ++k) {
        // These pictures stay at alpha 0 and serve to measure the grid; the class keeps only their
        // centres, in slots_.
        auto p = numberPicture(std::to_string(n_ - k), 0.3);
        const lk::Bounds b = p->contentBounds();
        p->x = edge + b.width() / 2;
        p->y = top + b.height() / 2;
        p->alpha = 0;
        edge += b.width() + 30;
        if ((k + 1) % perRow == 0) {
            edge = 0;
            top += b.height() + 25;
        }
        bg->insert(p);
        pics.push_back(p);
    }
    const lk::Bounds gb = bg->contentBounds();
    const double dx = 400 - gb.centerX();
    // Puts the grid's centre above the middle by a share of its height: a single row 50 high is
    // centred at 240 - 90 = 150.
    const double dy = 240 - gb.height() * factor - gb.centerY();
    slots_.clear();
    for (auto& p : pics) {
        p->x += dx;
        p->y += dy;
        slots_.push_back({p->x, p->y});
    }
    return bg;
}

lk::GroupPtr GiftBoxCountdown::buildContent() {
    auto view = lk::Group::create();
    img_ = numberPicture(std::to_string(n_), 0.8);
    img_->x = 400;
    img_->y = 480 - 1.2 * img_->contentBounds().height();
    numberVoice(n_);

    buildBox(
        [](MovieClip& clip) {
            const lk::Bounds cb = clip.contentBounds();
            clip.x = 800 - 0.6 * cb.width();
            clip.y = 480 - 0.9 * cb.height();
        },
        true);
    obj_.clear();
    for (int n = 0; n <= n_; ++n) {
        // Each number waits at the clip's position, so it seems to rise from the box when comeOut
        // shows it.
        auto p = numberPicture(std::to_string(n), 0.3);
        p->x = box_.clip->x;
        p->y = box_.clip->y;
        p->alpha = 0;
        box_.inside->insert(p);
        numberVoice(n);
        obj_.push_back(p);
    }
    box_.group->alpha = 0;
    view->insert(img_);
    view->insert(box_.group);
    listenBegan(*img_, [this] {
        if (!acceptTouch()) return;
        // The answer is settled before the show starts, since this one tap is all the lesson asks
        // for.
        finalAnswer();
        click();
        open(true);
    });
    group().slots.rs = box_.inside;
    group().slots.gobj = box_.inside;
    group().slots.img = img_;
    return view;
}

void GiftBoxCountdown::start() {
    img_->alpha = 0;
    tween(*img_, {{lk::Prop::Alpha, 1}}, {.time = 300, .onComplete = [this] {
                                              ready();
                                              offerToRemote(std::vector<lk::ImagePtr>{img_});
                                          }});
}

void GiftBoxCountdown::autoSolve() {
    open(false);
}

void GiftBoxCountdown::open(bool) {
    pulse(img_);
    sparkleAt(img_, {.img = "star1", .len = 70, .sl = 8});
    // playSound gives back the voice's length, and the countdown waits for it plus 600 ms.
    const double lenN = playSound(numberVoice(n_), 2);
    tween(*box_.group, {{lk::Prop::Alpha, 1}},
          {.time = 300, .onComplete = [this] {
               openBox([this] { hidePreset(img_, {.name = "toBig", .time = 300}); });
           }});
    after(lenN + 600, [this] {
        // Stars rise from the open box until it closes.
        timerOpen_ = ownTimer(
            100, [this] { starFromBox(); }, 0);
        // Each number waits for the voice before it and 600 ms more. With n_ at 4 and voices of
        // 400 ms they leave at 100, 1100, 2100, 3100 and 4100, and the box closes at 5100.
        double t = 100;
        for (int k = 0; k <= n_; ++k) {
            after(t, [this, k] { comeOut(k); });
            t += voiceLength(n_ - k) + 600;
        }
        after(t, [this] { close(); });
    });
}

void GiftBoxCountdown::comeOut(int k) {
    // With n_ at 6, k = 2 brings out number 4 and sends it to the third slot.
    const int value = n_ - k;
    const auto& p = obj_[std::size_t(value)];
    const Point slot = slots_[std::size_t(k)];
    playSound(numberVoice(value), 2);
    showPreset(
        p, {.name = "toBig", .time = 300, .onComplete = [this, p, slot] {
                // Three full turns, spread over the same second as the arc.
                tween(*p, {{lk::Prop::Rotation, -1080}}, {.time = 1000});
                // A timer of the lesson's own: the win stops it, also in mid-flight.
                auto trail = ownTimer(
                    20,
                    [this, ref = p->ref()] {
                        // The weak reference lets the number go while the timer still runs; the
                        // tick then does nothing.
                        if (auto q = ref.lock()) sparkleAt(q, trailSparkle(), group().geff.get());
                    },
                    0);
                arc(p,
                    {.x = slot.x, .y = slot.y, .time = 1000, .onComplete = [this, p, slot, trail] {
                         // Captures are const in this lambda, so the handle is copied before it is
                         // cancelled.
                         auto t = trail;
                         t.cancel();
                         // A short glide settles the number exactly on its slot after the arc.
                         tween(*p, {{lk::Prop::X, slot.x}, {lk::Prop::Y, slot.y}}, {.time = 200});
                     }});
            }});
}

void GiftBoxCountdown::close() {
    // Stopped first, so that no star rises from a closing box.
    timerOpen_.cancel();
    // The burst as the box goes; the praise a moment later.
    closeBox([this] { win(0, 300); });
}

}  // namespace lumeko::lessons::counting
