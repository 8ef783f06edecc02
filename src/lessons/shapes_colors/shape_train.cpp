/*
 * Brings in three different shapes on a train and plays one of two games with them: find the asked
 * shape, or tap each one to hear its name. buildContent makes the items and picks the asked one,
 * start lines them up for the train and opens input when the run ends, and onTap sends a tap to
 * the method for the game in play. The steps after a tap are chained through completion callbacks
 * that carry an index into arr_, so arr_ must keep its order during a play.
 */
#include "lessons/shapes_colors/shape_train.hpp"

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::shapes_colors {

ShapeTrain::ShapeTrain(App& a, LessonInfo info, ShapeTrainParams params)
    : Lesson(a, std::move(info)), p_(params) {}

lk::GroupPtr ShapeTrain::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr ShapeTrain::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    Random& rnd = g.random;
    std::vector<std::string> pool = g.shape;
    arr_.clear();
    count_ = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const int k = rnd.range(0, int(pool.size()) - 1);
        Item it;
        it.value = pool[std::size_t(k)];
        // Removing the name keeps the three shapes different; the global list needs at least three
        // entries.
        pool.erase(pool.begin() + k);
        it.group = lk::Group::create();
        it.group->name = it.value;
        it.bg = f.picture("play/bgnum.png");
        it.bg->isVisible = false;
        const Rgb tint =
            rgb255(10.0 * rnd.range(0, 23), 10.0 * rnd.range(5, 25), 10.0 * rnd.range(0, 23));
        it.num = f.c_shape(it.value, {.color = tint});
        adoptShared(it.value);
        if (p_.findAsked) {
            it.num->xScale = 0.6 * g.dxScale;
            it.num->yScale = 0.6 * g.dyScale;
        } else {
            it.num->xScale = it.num->yScale = 0.6;
            f.ScalseObj(*it.num);
        }
        // The shapes stand on one line: bottom edges 58 points below the frame's centre.
        it.group->insert(it.bg);
        it.group->insert(it.num);
        const lk::Bounds nb = it.num->contentBounds();
        // Shifts the shape so that its lower edge sits at 58: a yMax of 40 moves it 18 down, a
        // yMax of 70 moves it 12 up. This is measured before the group gets its own position,
        // which must not enter the sum.
        it.num->y += 58 - nb.yMax;
        // Far off to the right, out of sight until start puts the items behind the train.
        it.group->x = 2000;
        it.group->y = 280;
        view->insert(it.group);
        onTouchBegan(*it.group, [this, i] { return onTap(i); });
        arr_.push_back(it);
    }
    if (p_.findAsked) {
        asked_ = rnd.range(0, 2);
        // This mark is what onTap reads to tell the right shape from a wrong one; asked_ holds the
        // same choice as an index.
        arr_[std::size_t(asked_)].ok = true;
        addSound_ = loadSound("shape/" + arr_[std::size_t(asked_)].value);
        editQuestion("learn3").appendCaption(
            " " + capitalizeFirst(arr_[std::size_t(asked_)].value) + " ?");
    }
    train_ = f.c_train2();
    view->insert(train_);
    view->y = -30;
    return view;
}

// Builds the question itself instead of extending the base one: the entry depends on the game, and
// the shape's name is added just when one is asked for.
Question ShapeTrain::question() {
    Question q;
    q.entry = global().question("shapes_colors", p_.findAsked ? "learn3" : "learn7");
    if (p_.findAsked) q.extraSounds = {addSound_};
    return q;
}

double ShapeTrain::showQuestion() {
    const double len = Lesson::showQuestion();
    // The spoken question is followed by the shape's name.
    // The start begins a new play at once, so this timer is the scene's, not
    // the play's; the hide's sweep cancels it.
    if (p_.findAsked)
        sayAfterQuestion(len, {addSound_});
    return len;
}

void ShapeTrain::start() {
    control().callBaby();
    count_ = 0;
    train_->x = 1200;
    train_->y = 340;
    train_->stop();
    std::vector<lk::DisplayRef> load;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Item& it = arr_[i];
        // Resets what an earlier play may have changed: shrunk items get their size and alpha
        // back, and the new y undoes a lift.
        it.group->alpha = 1;
        it.group->xScale = it.group->yScale = 1;
        // Places the items at 1140, 1315 and 1490, beyond the right side and 175 apart; the train
        // then carries them in as its load.
        it.group->x = 360 + 175.0 * double(i) + 780;
        it.group->y = 280;
        // Allows one tap in the game where every shape is tapped; the first tap or autoSolve
        // clears it.
        it.chua = true;
        load.push_back(it.group->ref());
    }
    train_->run(-800, {.onComplete = bind([this] {
                           ready();
                           // The focus starts next to the asked shape, never on it;
                           // left and right wrap, so the order round the row stays.
                           std::vector<lk::DisplayRef> items;
                           // With asked_ 1 the order is 2, 0, 1, and with asked_ 2 it is 0, 1, 2,
                           // so the asked shape comes last.
                           const std::size_t first =
                               p_.findAsked ? std::size_t(asked_ + 1) % arr_.size() : 0;
                           for (std::size_t k = 0; k < arr_.size(); ++k)
                               items.push_back(arr_[(first + k) % arr_.size()].group->ref());
                           offerToRemote(items);
                       }),
                       .obj = load});
}

// Channel 2 is stopped first, so names do not overlap. named runs after the sound and may be
// empty.
void ShapeTrain::sayName(std::size_t i, std::function<void()> named) {
    app.audio().stop(2);
    app.animation().doScale(arr_[i].group);
    playSound(global().audio.get(arr_[i].value), 2, std::move(named));
}

void ShapeTrain::riseAndName(std::size_t i, std::function<void()> named) {
    Item& it = arr_[i];
    // The target is relative to the present y, so 280 becomes 180. sink adds the same 100 back,
    // and the two distances must stay equal for the item to land on its line.
    tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
          {.time = 300, .onComplete = [this, i, named] { sayName(i, named); }});
}

void ShapeTrain::sink(std::size_t i, std::function<void()> then) {
    tween(*arr_[i].group, {{lk::Prop::Y, arr_[i].group->y + 100}},
          {.time = 300, .onComplete = std::move(then)});
}

void ShapeTrain::shrink(std::size_t i) {
    app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300});
}

// In the find game any item can be tapped whenever input is open. In the other game chua is tested
// before acceptTouch, so a shape already used does not claim the lock.
bool ShapeTrain::onTap(std::size_t i) {
    if (p_.findAsked) {
        if (!acceptTouch()) return false;
        if (arr_[i].ok) {
            tapAsked(i);
        } else {
            tapWrong(i);
        }
        return true;
    }
    if (!arr_[i].chua || !acceptTouch()) return false;
    tapEach(i);
    return true;
}

// The decision is made before any movement, then the steps run in turn: rise and name, shrink the
// other two and sink, name again, and 500 ms later shrink and win.
void ShapeTrain::tapAsked(std::size_t i) {
    finalAnswer();
    if (auto at = GFunc::getGlobalXY(arr_[i].group))
        group().insert(app.func().doTouch(*at, {.img = "star1", .len = 70, .sl = 8}));
    click();
    riseAndName(i, [this, i] {
        for (std::size_t k = 0; k < arr_.size(); ++k)
            if (k != i) shrink(k);
        sink(i, [this, i] {
            sayName(i, [this, i] {
                after(500, [this, i] {
                    shrink(i);
                    win();
                });
            });
        });
    });
}

void ShapeTrain::tapWrong(std::size_t i) {
    rightAnswer();  // the column closes and the idle timers restart
    click();
    // The item sinks back when wrongAnswer calls its callback, so it stands on the line again for
    // another try.
    riseAndName(i, [this, i] { wrongAnswer([this, i] { sink(i); }); });
}

void ShapeTrain::tapEach(std::size_t i) {
    // Cleared before the animation, so a second tap on this item is refused even after input is
    // free again.
    arr_[i].chua = false;
    ++count_;
    // Must equal the number of items made in buildContent.
    const bool last = count_ == 3;
    if (last) {
        finalAnswer();
    } else {
        rightAnswer();
    }
    click();
    Item& it = arr_[i];
    tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
          {.time = 300, .onComplete = [this, i, last] {
               // Two things run side by side from here: the name, whose end brings the win after
               // the last item, and a 500 ms wait that shrinks this item. Input may thus be free
               // again before a long name is over.
               sayName(i, [this, last] {
                   if (last) win(300);
               });
               after(500, [this, i] {
                   // The play may have been decided during the wait; then the lock stays on so
                   // that no further tap is taken.
                   if (!decided()) global().isTouch = false;
                   shrink(i);
               });
           }});
}

void ShapeTrain::autoSolve() {
    if (p_.findAsked) {
        const std::size_t a = std::size_t(asked_);
        for (std::size_t k = 0; k < arr_.size(); ++k)
            if (k != a) shrink(k);
        app.audio().stop(2);
        app.animation().doScale(arr_[a].group);
        click();
        tween(*arr_[a].group, {{lk::Prop::Y, arr_[a].group->y - 100}},
              {.time = 300, .onComplete = [this, a] {
                   // Plays the name without a pulse, as the item was pulsed at the beginning; the
                   // second naming goes through sayName and pulses again.
                   playSound(global().audio.get(arr_[a].value), 2, [this, a] {
                       sink(a, [this, a] {
                           sayName(a, [this, a] {
                               after(200, [this, a] {
                                   shrink(a);
                                   win();
                               });
                           });
                       });
                   });
               }});
        return;
    }
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        // Items the child has already tapped are passed over. The rest are marked at once, so a
        // late tap cannot start one a second time.
        if (!arr_[i].chua) continue;
        arr_[i].chua = false;
        after(t, [this, i] {
            Item& it = arr_[i];
            tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
                  {.time = 300, .onComplete = [this, i] {
                       click();
                       sayName(i, {});
                       after(500, [this, i] { shrink(i); });
                   }});
        });
        // Each turn lasts as long as the name plus a second, which covers the 300 ms rise and the
        // shrink. With names of 800 ms the items start at 10, 1810 and 3610, and win comes at
        // 5610.
        t += global().audio.length(arr_[i].value) + 1000;
    }
    after(t + 200, [this] { win(); });
}

double ShapeTrain::leave() {
    app.animation().hide(group().view, {.name = "alpha", .time = 300});
    // Equal to the length of the fade, so the two should change together.
    return 300;
}

}  // namespace lumeko::lessons::shapes_colors
