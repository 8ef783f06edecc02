/*
 * Fruits fly out of a box, darken on landing and are lit again as they are counted. start puts
 * everything back and shows the box, then spill sends the fruits to their places on timers and
 * closes the box, which opens the play. onTap and autoSolve share lightUp, which marks the fruit,
 * restores its colour and moves the numeral and count_ on together. isClick is the mark that stops
 * a fruit from being counted twice.
 */
#include "lessons/counting/box_fruit_count.hpp"

#include "framework/control.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::counting {

namespace {
const lk::Color kFull{1, 1, 1, 1};
const lk::Color kDark{50 / 255.0, 50 / 255.0, 50 / 255.0, 1};
}  // namespace

lk::GroupPtr BoxFruitCount::buildContent() {
    Global& g = global();
    Random& rnd = g.random;
    auto view = lk::Group::create();
    n_ = rnd.range(5, 10);
    // An empty list would give range a top of -1, so row 0 and a fixed word stand in for it.
    const int row = g.fruit.empty() ? 0 : rnd.range(0, int(g.fruit.size()) - 1);
    const std::string word = g.fruit.empty() ? "apple" : g.fruit[std::size_t(row)];
    // The first fruit of the list has a second picture.
    path_ = "vocabulary/" + word + (row == 0 && rnd.range(1, 2) == 1 ? "1" : "") + ".png";
    num_.clear();
    for (int i = 1; i <= n_; ++i) {
        auto p = numberPicture(std::to_string(i), 0.7);
        p->x = 700;
        p->y = 220 - p->contentBounds().height() / 2;
        p->alpha = 0;
        view->insert(p);
        numeralTouch(p, i, 3, true);
        num_.push_back(p);
        numberVoice(i);
    }
    buildBox([](MovieClip& clip) {
        const lk::Bounds cb = clip.contentBounds();
        // The box's right edge meets x 800 and its centre lies 0.7 of its height above y 480.
        clip.x = 800 - cb.width() / 2;
        clip.y = 480 - 0.7 * cb.height();
    });
    box_.light->alpha = 0;
    box_.front->alpha = 0;
    fruits_.clear();
    for (int i = 1; i <= n_; ++i) {
        Fruit f;
        f.obj = picture(path_, 0.01);
        f.obj->x = box_.clip->x;
        f.obj->y = box_.clip->y;
        f.obj->alpha = 0;
        // The first five stand at x 70 to 550, higher up when a second row follows. The 60-wide
        // term centres that second row under them: with seven fruits, the last two stand at 250
        // and 370, around the same middle of 310.
        if (i <= 5) {
            f.place = {120.0 * i - 50, n_ == 5 ? 180.0 : 100.0};
        } else {
            f.place = {120.0 * (i - 5) - 50 + 60.0 * (10 - n_), 220};
        }
        box_.inside->insert(f.obj);
        const std::size_t k = fruits_.size();
        listenBegan(*f.obj, [this, k] { onTap(k); });
        fruits_.push_back(f);
    }
    box_.group->alpha = 0;
    view->insert(box_.group);
    group().slots.gobj = box_.inside;
    return view;
}

void BoxFruitCount::start() {
    count_ = 0;
    box_.light->xScale = 0.5;
    box_.light->yScale = 0.1;
    box_.light->alpha = 0;
    for (auto& p : num_) p->alpha = 0;
    for (auto& f : fruits_) {
        // Stopped before the values are reset, so that motion left from an earlier round does not
        // write over them.
        Animation::stop(*f.obj);
        f.obj->alpha = 0;
        f.obj->rotation = 0;
        setScale(*f.obj, 0.01);
        f.obj->x = box_.clip->x;
        f.obj->y = box_.clip->y;
        f.isClick = false;
    }
    box_.clip->alpha = 1;
    box_.front->alpha = 0;
    box_.clip->stopAtFrame(1);
    box_.inside->alpha = 1;
    box_.group->alpha = 0;
    showPreset(box_.group, {.name = "topAlpha", .onComplete = [this] { spill(); }});
}

void BoxFruitCount::spill() {
    landed_ = 0;
    closed_ = false;
    openBox();
    burstFromBox();
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        auto& f = fruits_[i];
        // A fruit left uncounted in an earlier round is still dark, and start does not reset the
        // tint.
        f.obj->tint = kFull;
        const double s = 600 + 700.0 * double(i);
        after(s, [this, i] {
            auto& fr = fruits_[i];
            sparkleTrail(fr.obj, trailSparkle(), group().geff.get(), 20, 50);
            after(300, [this] { playSound(global().audio.get("ting1"), 0); });
            // This tween turns, grows and reveals the fruit while the arc below moves it; both
            // last 1500, so the landing code runs as the flight ends.
            tween(*fr.obj,
                  {{lk::Prop::Alpha, 1},
                   {lk::Prop::Rotation, -1080},
                   {lk::Prop::XScale, 0.5},
                   {lk::Prop::YScale, 0.5}},
                  {.time = 1500, .onComplete = [this, i] {
                       auto& f2 = fruits_[i];
                       // A fruit tapped in flight has already been counted and stays lit.
                       if (!f2.isClick) f2.obj->tint = kDark;
                       corrected(*f2.obj);
                       ++landed_;
                       offerOnceSettled();
                   }});
            const double d = MathLib::lengthOf({fr.obj->x, fr.obj->y}, fr.place);
            arc(fr.obj, {.x = fr.place.x, .y = fr.place.y, .r = d / 3, .time = 1500});
        });
    }
    // The closing can begin before the last landing: with five fruits the last leaves at 3400 and
    // lands near 4900, while closeBox is called at 4400. Hence both landed_ and closed_ are kept.
    after(600 + 700.0 * n_ + 300, [this] {
        closeBox([this] {
            ready();
            closed_ = true;
            offerToRemote(fruits_, &Fruit::obj);
        });
    });
}

// Called at each landing, and goes on only if the box closed before the last one. If it closes
// later, the offer made at the close already finds every fruit at rest.
void BoxFruitCount::offerOnceSettled() {
    if (!closed_ || landed_ != fruits_.size() || decided()) return;
    std::vector<lk::DisplayPtr> left;
    for (const auto& f : fruits_)
        if (!f.isClick) left.push_back(f.obj);
    offerAgain(std::move(left));
}

// The caller names the channel to silence and plays the voice itself, reading count_ after this
// call has raised it.
void BoxFruitCount::lightUp(std::size_t i, int channel) {
    auto& f = fruits_[i];
    f.isClick = true;
    sparkle({f.obj->x + 10, f.obj->y}, {.img = "star1", .len = 50, .sl = 4, .scale = 0.5});
    f.obj->tint = kFull;
    swapNumeral(num_, count_, count_ + 1);
    ++count_;
    stopChannel(channel);
}

void BoxFruitCount::onTap(std::size_t i) {
    if (i >= fruits_.size() || fruits_[i].isClick || !acceptTouch()) return;
    control().hideMenu(true);
    click();
    lightUp(i, 3);
    pulse(fruits_[i].obj);
    const int c = count_;
    const double len = sayCount(c, n_);
    if (c >= n_) {
        finalAnswer();
        after(len + 100, [this] {
            hidePreset(box_.inside, {.name = "topAlpha", .time = 300});
            finalCount(num_.back(), n_);
        });
    }
}

void BoxFruitCount::autoSolve() {
    double t = 10;
    int running = count_;
    for (std::size_t i = 0; i < fruits_.size(); ++i) {
        if (fruits_[i].isClick) continue;
        // Marked at once, though lightUp sets it again later, so a tap cannot count a fruit
        // already waiting for its timer.
        fruits_[i].isClick = true;
        const int c = ++running;
        after(t, [this, i] {
            lightUp(i, 2);
            playSound(numberVoice(count_), 2);
        });
        t += voiceLength(c);
    }
    after(t + 100, [this] {
        hidePreset(box_.inside, {.name = "topAlpha", .time = 400});
        finalCount(num_.back(), n_);
    });
}

double BoxFruitCount::leave() {
    hidePreset(num_.back(), {.name = "topAlpha"});
    for (auto& f : fruits_) Animation::stop(*f.obj);
    return 500;
}

}  // namespace lumeko::lessons::counting
