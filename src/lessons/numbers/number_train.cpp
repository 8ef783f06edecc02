/*
 * Brings three consecutive numbers in by train and waits for a tap on each. buildContent makes the
 * items and the train, start puts them back in their starting state and hands the items to the
 * train's run, and the end of that run arms them. Taps and autoSolve share riseAndSay. A tapped
 * item drops both armed and chua at once, and count_ tells which tap is the last.
 */
#include "lessons/numbers/number_train.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/numbers/kit.hpp"

namespace lumeko::lessons::numbers {

using namespace kit;

NumberTrain::NumberTrain(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr NumberTrain::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr NumberTrain::buildContent() {
    auto view = lk::Group::create();
    view->y = -20;
    Func& f = app.func();
    const Global& g = global();
    // The top draw of 18 gives 18, 19 and 20, so the third number stays within 0 to 20.
    const int k = global().random.range(1, 18);
    arr_.clear();
    count_ = 0;
    for (int i = 0; i < 3; ++i) {
        Item it;
        it.value = k + i;
        // The voice's key is the number's letter ("a" for 1), never the
        // whole number itself, which the sticker reward writes over.
        it.lt = std::size_t(it.value) <= g.letter.size() ? g.letter[std::size_t(it.value - 1)]
                                                         : numberText(it.value);
        it.group = lk::Group::create();
        it.group->anchorChildren = true;
        it.bg = f.picture("play/bgnum.png");
        it.bg->alpha = 0;
        it.num = numberPicture(app, it.value, 0.6);
        it.group->insert(it.bg);
        it.group->insert(it.num);
        it.group->x = 1150 + 175.0 * i;
        it.group->y = 280;
        loadShared(it.lt, numberVoiceName(it.value));
        view->insert(it.group);
        const std::size_t idx = arr_.size();
        onTouchBegan(*it.group, [this, idx] { return onTap(idx); });
        arr_.push_back(it);
    }
    train_ = f.c_train2();
    f.ScalseObj(*train_);
    view->insert(train_);
    return view;
}

void NumberTrain::start() {
    control().callBaby();
    count_ = 0;
    train_->x = 1200;
    train_->y = 340;
    train_->stop();
    std::vector<lk::DisplayRef> load;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Item& it = arr_[i];
        it.chua = true;
        it.armed = false;
        // riseAndSay leaves a group shrunk, hidden and 100 higher, so alpha, scale and place are
        // all set back before another run.
        it.group->alpha = 1;
        it.group->xScale = it.group->yScale = 1;
        // The groups wait at 1150, 1310 and 1470, closer than the spacing they were built with.
        it.group->x = 1150 + 160.0 * double(i);
        it.group->y = 280;
        load.push_back(it.group->ref());
    }
    train_->run(-800, {.onComplete = bind([this] {
                           for (auto& it : arr_) it.armed = true;
                           ready();
                           std::vector<lk::GroupPtr> items;
                           for (auto& it : arr_) items.push_back(it.group);
                           offerToRemote(items);
                       }),
                       .obj = load});
}

// afterSaid runs about 800 ms after the call, 300 for the rise and 500 more, whatever the length
// of the voice. It may be empty, as it is for the last tap and for autoSolve.
void NumberTrain::riseAndSay(std::size_t i, std::function<void()> afterSaid) {
    Item& it = arr_[i];
    click();
    sparkleOn(app, group(), it.group);
    tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
          {.time = 300, .onComplete = [this, i, afterSaid] {
               // The number before may still be speaking on this channel, because the next tap
               // does not wait for its end.
               app.audio().stop(2);
               playSound(global().audio.get(arr_[i].lt), 2);
               app.animation().doScale(arr_[i].group);
               after(500, [this, i, afterSaid] {
                   if (afterSaid) afterSaid();
                   app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300});
               });
           }});
}

bool NumberTrain::onTap(std::size_t i) {
    Item& it = arr_[i];
    // armed is false until the train has stopped, and chua is false once the number has been
    // tapped or taken over by autoSolve.
    if (!it.armed || !it.chua || !acceptTouch()) return false;
    ++count_;
    it.chua = false;
    it.armed = false;
    control().hideMenu(true);
    if (count_ < 3) {
        // The next number may be tapped while this one is still said.
        riseAndSay(i, [this] {
            ready();
            control().callBaby();
        });
        return true;
    }
    finalAnswer();
    riseAndSay(i);
    // The voice starts only after the 300 ms rise. At 700 ms long it runs from 300 to 1000, with
    // the fireworks at 500 and the praise at 1200.
    win(500, global().audio.length(it.lt));
    return true;
}

void NumberTrain::autoSolve() {
    for (auto& it : arr_) it.armed = false;
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (!arr_[i].chua) continue;
        // Claimed now, not when its turn comes, so each number is said once.
        arr_[i].chua = false;
        after(t, [this, i] { riseAndSay(i); });
        // The extra 1000 covers the 300 ms rise and leaves a pause. With two numbers left, of 600
        // and 700 ms, the rises start at 10 and 1610 and the win comes at 3510.
        t += global().audio.length(arr_[i].lt) + 1000;
    }
    after(t + 200, [this] { win(); });
}

double NumberTrain::leave() {
    app.animation().hide(group().view, {.name = "alpha", .time = 300});
    return 300;
}

}  // namespace lumeko::lessons::numbers
