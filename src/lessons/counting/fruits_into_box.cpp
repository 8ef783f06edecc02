/*
 * Sends tapped fruits into a box while a thought bubble shows the running count. create draws the
 * amount and the picture, buildScenery makes the fruits, and buildContent adds the box and bubble
 * and attaches the taps, so it needs fruits_ filled first. start puts everything back to its
 * opening state and stacks the layers. onTap counts a fruit and hands it to fly, and the last one
 * schedules the clearing away and the win; autoSolve does the same for the fruits that are left.
 */
#include "lessons/counting/fruits_into_box.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/mathlib.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::counting {

FruitsIntoBox::FruitsIntoBox(App& a, LessonInfo info) : CountingLesson(a, std::move(info)) {
    fadeOutOnLeave();
}

void FruitsIntoBox::create(const lk::SceneEvent& e) {
    // Drawn before the scenery is first built, so a slide-in shows the same fruit.
    Global& g = global();
    Random& rnd = g.random;
    n_ = rnd.range(6, 10);
    const std::string word = g.fruit.empty() ? "apple" : common::pick(rnd, g.fruit);
    // The coin is tossed only for these four words, since && stops before rnd.range for the
    // others.
    const bool variant =
        (word == "apple" || word == "grapes" || word == "orange" || word == "tomato") &&
        rnd.range(1, 2) == 1;
    path_ = "vocabulary/" + word + (variant ? "1" : "") + ".png";
    scale_ = variant ? 0.5 : 0.6;
    CountingLesson::create(e);
}

lk::GroupPtr FruitsIntoBox::buildScenery() {
    auto bg = lk::Group::create();
    rows_ = bg;
    fruits_.clear();
    double x = 0, y = 0;
    for (int i = 1; i <= n_; ++i) {
        Fruit f;
        f.obj = picture(path_, scale_);
        const lk::Bounds b = f.obj->contentBounds();
        f.home = {x + b.width() / 2, y + b.height() / 2};
        f.obj->x = f.home.x;
        f.obj->y = f.home.y;
        f.obj->alpha = 0;
        x += b.width() + 20;
        // One break is enough: n_ is at most 10, so the second row holds one to five fruits.
        if (i == 5) {
            x = 0;
            y += b.height() + 20;
        }
        bg->insert(f.obj);
        fruits_.push_back(f);
    }
    const lk::Bounds rb = bg->contentBounds();
    // Five big fruits a row centred on 520 reach past the right edge, and the
    // rows' top under the question bar: the rows keep between the think
    // bubble and the right edge, below the bar, made smaller when they must.
    constexpr double kLeft = 270, kRight = 796, kTop = 58;
    // The floor of 1.0 keeps an empty width from dividing by zero. Rows 1052 wide get 526 / 1052 =
    // 0.5, while rows of 526 or less keep their size.
    const double k = std::min(1.0, (kRight - kLeft) / std::max(1.0, rb.width()));
    bg->xScale = bg->yScale = k;
    bg->x = std::min(520 - k * rb.width() / 2, kRight - k * rb.xMax);
    // With k at 1 and yMin at 0, rows 200 high start at 240 - 170 = 70, but rows 300 high would
    // start at -15 and are held at 58.
    bg->y = std::max(240 - 0.85 * k * rb.height(), kTop - k * rb.yMin);
    return bg;
}

lk::GroupPtr FruitsIntoBox::buildContent() {
    auto view = lk::Group::create();
    box_ = lk::Group::create();
    back_ = picture("play/box2.png");
    box_->insert(back_);
    const lk::Bounds bb = back_->contentBounds();
    box_->x = 800 - 0.55 * bb.width();
    box_->y = 480 - 0.9 * bb.height();
    view->insert(box_);
    bubble_ = thoughtBubble(*view, n_, 1.0 / 3);
    // The front is a group of its own at the back's position and is left out of the view, so that
    // start can lay it over the fruits.
    gbox_ = lk::Group::create();
    front_ = picture("play/box3.png");
    gbox_->insert(front_);
    gbox_->x = box_->x;
    gbox_->y = box_->y;
    for (std::size_t k = 0; k < bubble_.num.size(); ++k)
        numeralTouch(bubble_.num[k], int(k) + 1, 3, false);
    for (std::size_t i = 0; i < fruits_.size(); ++i)
        listenBegan(*fruits_[i].obj, [this, i] { onTap(i); });
    // Loads every count's voice into the cache ahead of the taps.
    for (int k = 1; k <= n_; ++k) numberVoice(k);
    group().slots.gbox = gbox_;
    return view;
}

void FruitsIntoBox::start() {
    // Done once, as the stacking stays right for later starts.
    if (first_) {
        // The fruits over the view and the box's front over the fruits, so a
        // fruit falls between the box's back and front.
        group().insert(group().bg);
        group().insert(gbox_);
        first_ = false;
    }
    for (auto* o : {bubble_.think.get(), back_.get(), front_.get()}) o->alpha = 0;
    count_ = 0;
    Random& rnd = global().random;
    std::vector<lk::ImagePtr> focus;
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        Fruit& f = fruits_[i];
        // An old flight must end before the reset, or it would go on moving the fruit away from
        // its home.
        Animation::stop(*f.obj);
        f.obj->alpha = 0;
        f.obj->x = f.home.x;
        f.obj->y = f.home.y;
        setScale(*f.obj, scale_);
        bubble_.num[i]->alpha = 0;
        // A whole turn to the left, a whole turn to the right or none; it unwinds to 0 while the
        // fruit appears.
        f.obj->rotation = 360.0 * rnd.range(-1, 1);
        f.ok = false;
        showPreset(f.obj, {.name = "fromBig", .time = 400});
        tween(*f.obj, {{lk::Prop::Rotation, 0}}, {.time = 400});
        focus.push_back(f.obj);
    }
    // The box and bubble wait for the fruits' 400 ms entrance, and taps are opened by ready only
    // when the bubble is in.
    after(400, [this, focus] {
        showPreset(back_, {.name = "topAlpha", .time = 300});
        showPreset(front_, {.name = "topAlpha", .time = 300});
        showPreset(bubble_.think, {.name = "topAlpha", .time = 300, .onComplete = [this, focus] {
                                       ready();
                                       offerToRemote(focus, {.row = 3});
                                   }});
    });
}

void FruitsIntoBox::fly(std::size_t i) {
    Fruit& f = fruits_[i];
    const auto from = GFunc::getGlobalXY(f.obj).value_or(Point{});
    const auto to = GFunc::getGlobalXY(back_).value_or(Point{});
    const double a = MathLib::angleOf(from, to);
    double lx = 0, ly = 0;
    // The fruit's x and y belong to rows_, which is moved and may be scaled, so the stage point
    // has to be converted. The shift of -20, 0 or 20 spreads the fruits in the box.
    rows_->stageToLocal(to.x + 20.0 * global().random.range(-1, 1), to.y - 30, lx, ly);
    arcFlight(f.obj, {lx, ly}, a / 2, 1000, true, group().geff, 0.3, {});
}

void FruitsIntoBox::onTap(std::size_t i) {
    Fruit& f = fruits_[i];
    if (f.ok || !acceptTouch()) return;
    control().hideMenu(true);
    const int c = ++count_;
    // The flight starts when the pulse ends, so the two do not work on the fruit's scale at once.
    pulse(f.obj, [this, i] { fly(i); });
    sparkleAt(f.obj, {.img = "star1", .len = 50, .sl = 8, .scale = 0.4});
    stopChannel(3);
    click();
    sayCount(c, n_);
    f.ok = true;
    // Brings the fruit over its neighbours for the flight.
    rows_->toFront(*f.obj);
    stepNumeral(bubble_, c);
    if (c >= n_) {
        finalAnswer();
        // With a last voice of 800 ms the fruits shrink at 1300 and the bubble goes at 2100, which
        // is the sum of the two values given to win.
        const double lenN = voiceLength(n_);
        after(lenN + 500, [this] { shrinkAll(); });
        after(2 * lenN + 500, [this] { hideBubble(); });
        win(lenN + 500, lenN);
    }
}

void FruitsIntoBox::shrinkAll() {
    for (auto& f : fruits_) hidePreset(f.obj, {.name = "toSmall", .time = 300});
}

void FruitsIntoBox::hideBubble() {
    hidePreset(bubble_.think, {.name = "topAlpha", .time = 300});
    // Only the last numeral needs hiding, because stepNumeral has faded each earlier one as the
    // count went up.
    hidePreset(bubble_.num[std::size_t(n_ - 1)], {.name = "topAlpha", .time = 300});
}

void FruitsIntoBox::autoSolve() {
    double t = 10;
    int running = count_;
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        if (fruits_[i].ok) continue;
        // Marked before its turn comes, so a tap in the meantime cannot count the fruit twice.
        fruits_[i].ok = true;
        const int c = ++running;
        after(t, [this, i, c] {
            Fruit& f = fruits_[i];
            pulse(f.obj, [this, i] { fly(i); });
            stopChannel(3);
            playSound(numberVoice(c), 3);
            rows_->toFront(*f.obj);
            stepNumeral(bubble_, c);
        });
        // With four of six taken and voices of 600 ms, the fifth goes at 10 and the sixth at 1510;
        // t ends at 3010, so the fruits shrink at 3510 and the bubble goes at 3810.
        t += voiceLength(c) + 900;
    }
    count_ = n_;
    after(t + 500, [this] { shrinkAll(); });
    after(t + 800, [this] { hideBubble(); });
    win(t + 500, 300);
}

}  // namespace lumeko::lessons::counting
