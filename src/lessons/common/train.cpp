/*
 * Draws a row of items, rolls them in on a train and plays out what a tap on one does.
 * buildContent() fills arr_ once; start() then puts those same items back to the right of the
 * stage and rides them in, so it needs a finished build. onTap() leads either to tapEach() or,
 * when one shape is asked for, to tapAsked() and tapWrong(). The steps after a tap are chained
 * through tween, sound and timer callbacks that carry an item's index into arr_. Voices are
 * fetched from the global audio table by the item's lt key.
 */
#include "lessons/common/train.hpp"

#include "framework/app.hpp"
#include "framework/lib/animation.hpp"

namespace lumeko::lessons::common {

void bringTrainIn(TrainGroup& train, std::vector<lk::DisplayRef> cars,
                  std::function<void()> arrived) {
    train.x = 1200;
    train.y = 340;
    train.stop();
    train.run(-800, {.onComplete = std::move(arrived), .obj = std::move(cars)});
}

Train::Train(App& a, LessonInfo info, TrainParams params) : LessonOf(a, std::move(info), params) {
    fadeOutOnLeave({.name = "alpha", .length = 300});
    if (ofShapes()) askWith(findAsked() ? "learn3" : "learn7");
}

lk::GroupPtr Train::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    Random& rnd = g.random;
    arr_.clear();
    count_ = 0;
    // The run of three: letters from a start that leaves room for two more,
    // numbers from 1 to 18.
    if (params().kind == Kind::Letters)
        first_ = g.letter.size() < 3 ? 0 : rnd.range(0, int(g.letter.size()) - 3);
    // The last item is first_ + 2, so a start of 18 gives 18, 19 and 20.
    if (params().kind == Kind::Numbers) first_ = rnd.range(1, 18);
    // A working copy that makeItem() removes names from, so no shape is drawn twice; each build
    // starts again from the full list.
    shapePool_ = g.shape;
    // With fewer than three letters first_ is 0 and the row is shortened, which keeps makeItem()
    // from indexing past the alphabet.
    const std::size_t n =
        params().kind == Kind::Letters ? std::min<std::size_t>(3, g.letter.size()) : 3;
    for (std::size_t i = 0; i < n; ++i) {
        Item it = makeItem(i);
        view->insert(it.group);
        // The handler keeps the index, since a reference to the local item would dangle and arr_
        // may still move its elements as it grows.
        onTouchBegan(*it.group, [this, i] { return onTap(i); });
        arr_.push_back(it);
    }
    if (findAsked()) {
        asked_ = rnd.range(0, 2);
        arr_[std::size_t(asked_)].ok = true;
        addSound_ = loadSound("shape/" + arr_[std::size_t(asked_)].value);
        editQuestion("learn3").appendCaption(
            " " + capitalizeFirst(arr_[std::size_t(asked_)].value) + " ?");
        followQuestionWith({addSound_});
    }
    train_ = f.c_train2();
    if (!ofShapes()) f.ScalseObj(*train_);
    view->insert(train_);
    view->y = ofShapes() ? -30 : -20;
    return view;
}

// Builds one item without adding it to arr_ or the view. The x and y given here are provisional:
// start() sets both again before the ride.
Train::Item Train::makeItem(std::size_t i) {
    Func& f = app.func();
    Global& g = global();
    Item it;
    it.group = lk::Group::create();
    it.bg = f.picture("play/bgnum.png");
    double x = 2000, y = 280;
    switch (params().kind) {
        case Kind::Letters:
            it.value = it.lt = g.letter[std::size_t(first_) + i];
            it.group->name = it.value;
            it.bg->isVisible = false;
            it.num = scaledPicture("letter/" + it.value + ".png", 0.6);
            y = 286;
            loadShared(it.lt, "letter/" + it.value);
            break;
        case Kind::Numbers: {
            const int v = first_ + int(i);
            it.value = std::to_string(v);
            // The voice's key is the number's letter ("a" for 1), never the
            // whole number itself, which the sticker reward writes over.
            it.lt = std::size_t(v) <= g.letter.size() ? g.letter[std::size_t(v - 1)] : it.value;
            it.group->anchorChildren = true;
            it.bg->alpha = 0;
            it.num = scaledPicture("number/" + it.value + ".png", 0.6);
            x = 1150 + 175.0 * double(i);
            loadShared(it.lt, "number/" + it.value);
            break;
        }
        default: {
            Random& rnd = g.random;
            // Each item takes one name out of the pool, so g.shape must hold at least three.
            const int k = rnd.range(0, int(shapePool_.size()) - 1);
            it.value = it.lt = shapePool_[std::size_t(k)];
            shapePool_.erase(shapePool_.begin() + k);
            it.group->name = it.value;
            it.bg->isVisible = false;
            // Red and blue run from 0 to 230 in steps of 10, green from 50 to 250, so no shape
            // comes out black.
            const Rgb tint =
                rgb255(10.0 * rnd.range(0, 23), 10.0 * rnd.range(5, 25), 10.0 * rnd.range(0, 23));
            ShapePtr shape = f.c_shape(it.value, {.color = tint});
            adoptShared(it.value);
            if (findAsked()) {
                shape->xScale = 0.6 * g.dxScale;
                shape->yScale = 0.6 * g.dyScale;
            } else {
                shape->xScale = shape->yScale = 0.6;
                f.ScalseObj(*shape);
            }
            it.num = shape;
            break;
        }
    }
    if (!ofShapes()) it.num->name = it.value;
    it.group->insert(it.bg);
    it.group->insert(it.num);
    if (ofShapes()) {
        // The shapes stand on one line: bottom edges 58 points below the frame's centre.
        const lk::Bounds nb = it.num->contentBounds();
        // The bounds are read while the group still stands at its origin, so they count from the
        // group's centre. A bottom edge at 40 moves the shape down by 18. Reading them after the
        // group is placed would mix its position into the shift.
        it.num->y += 58 - nb.yMax;
    }
    it.group->x = x;
    it.group->y = y;
    return it;
}

// Undoes what an earlier round did to the items (risen, shrunk, marked as tapped), so the lesson
// can start again without a new build.
void Train::start() {
    control().callBaby();
    count_ = 0;
    std::vector<lk::DisplayRef> load;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Item& it = arr_[i];
        it.chua = true;
        // Numbers refuse taps until the train has arrived. Letters and shapes are armed already,
        // which leaves acceptTouch() as their gate during the ride.
        it.armed = params().kind != Kind::Numbers;
        it.group->alpha = 1;
        it.group->xScale = it.group->yScale = 1;
        it.group->x = ofShapes() ? 1140 + 175.0 * double(i) : 1150 + 160.0 * double(i);
        it.group->y = params().kind == Kind::Letters ? 286 : 280;
        load.push_back(it.group->ref());
    }
    bringTrainIn(*train_, load, bind([this] {
        for (auto& it : arr_) it.armed = true;
        ready();
        // The focus starts next to the asked shape, never on it;
        // left and right wrap, so the order round the row stays.
        std::vector<lk::DisplayRef> items;
        // With asked_ 0 the order is 1, 2, 0, and with asked_ 2 it is 0, 1, 2: the asked shape
        // comes last.
        const std::size_t first = findAsked() ? std::size_t(asked_ + 1) % arr_.size() : 0;
        for (std::size_t k = 0; k < arr_.size(); ++k)
            items.push_back(arr_[(first + k) % arr_.size()].group->ref());
        offerToRemote(items);
    }));
}

void Train::sparkleOf(std::size_t i) {
    if (params().kind == Kind::Letters) {
        sparkleAt(arr_[i].group, {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
    } else {
        sparkleAt(arr_[i].group, {.img = "star1", .len = 70, .sl = 8});
    }
}

// Channel 2 is stopped first, so a name still being said is cut off by the next one.
void Train::sayName(std::size_t i, std::function<void()> named) {
    app.audio().stop(2);
    app.animation().doScale(arr_[i].group);
    playSound(global().audio.get(arr_[i].lt), 2, std::move(named));
}

// The name starts 300 ms after the call; `later` and the shrinking follow at 800 ms whether or not
// the name has ended. A long name therefore calls `named` after `later`.
void Train::riseAndName(std::size_t i, std::function<void()> named, std::function<void()> later,
                        bool shrinks) {
    Item& it = arr_[i];
    tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
          {.time = 300, .onComplete = [this, i, named, later, shrinks] {
               sayName(i, named);
               after(500, [this, i, later, shrinks] {
                   if (later) later();
                   if (shrinks) shrink(i);
               });
           }});
}

// Adds back the same 100 points that the rise took off, so it belongs after a completed rise.
void Train::sink(std::size_t i, std::function<void()> then) {
    tween(*arr_[i].group, {{lk::Prop::Y, arr_[i].group->y + 100}},
          {.time = 300, .onComplete = std::move(then)});
}

void Train::shrink(std::size_t i) {
    app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300});
}

bool Train::onTap(std::size_t i) {
    Item& it = arr_[i];
    // This branch looks at neither armed nor chua, so a wrong shape can be tapped again later.
    if (findAsked()) {
        if (!acceptTouch()) return false;
        if (it.ok) {
            tapAsked(i);
        } else {
            tapWrong(i);
        }
        return true;
    }
    // acceptTouch() is asked last, so a tap on an item already used up never reaches it.
    if (!it.armed || !it.chua || !acceptTouch()) return false;
    tapEach(i);
    return true;
}

// The kinds differ in when the next tap is let in: letters when the name ends, numbers and shapes
// 800 ms after the tap, even if the name is still going.
void Train::tapEach(std::size_t i) {
    Item& it = arr_[i];
    // Cleared before anything moves, so a second tap on the same item is refused at once.
    it.chua = false;
    switch (params().kind) {
        case Kind::Letters: {
            // The next letter is taken only once this one's name has ended.
            const bool last = countTap(3);
            click();
            sparkleOf(i);
            riseAndName(i, nextOrWin(last, 1000), {});
            return;
        }
        case Kind::Numbers: {
            it.armed = false;
            ++count_;
            control().hideMenu(true);
            click();
            sparkleOf(i);
            if (count_ < 3) {
                // The next number may be tapped while this one is still said.
                riseAndName(i, {}, [this] { takeNextTap(); });
                return;
            }
            finalAnswer();
            riseAndName(i, {}, {});
            // Called at the tap itself and not from the end of the name, so the length of the last
            // voice is passed along.
            win(500, global().audio.length(it.lt));
            return;
        }
        default: {
            const bool last = countTap(3);
            click();
            riseAndName(
                i,
                [this, last] {
                    if (last) win(300);
                },
                [this] {
                    // Frees the input for the next shape. After the third tap no item has chua
                    // left, so freeing it before the last name ends lets no extra tap through.
                    if (!decided()) global().isTouch = false;
                });
            return;
        }
    }
}

// The asked shape rises and is named, sinks while the others shrink away, and is named a second
// time; 500 ms after that it shrinks and the game is won.
void Train::tapAsked(std::size_t i) {
    finalAnswer();
    sparkleAt(arr_[i].group, {.img = "star1", .len = 70, .sl = 8});
    click();
    tween(*arr_[i].group, {{lk::Prop::Y, arr_[i].group->y - 100}},
          {.time = 300, .onComplete = [this, i] {
               sayName(i, [this, i] {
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
           }});
}

// The shape stays up while its name and the wrong answer's response play, and sinks only when
// wrongAnswer() calls back.
void Train::tapWrong(std::size_t i) {
    rightAnswer();  // the column closes and the idle timers restart
    click();
    tween(*arr_[i].group, {{lk::Prop::Y, arr_[i].group->y - 100}},
          {.time = 300, .onComplete = [this, i] {
               sayName(i, [this, i] { wrongAnswer([this, i] { sink(i); }); });
           }});
}

void Train::autoSolve() {
    if (findAsked()) {
        const std::size_t a = std::size_t(asked_);
        for (std::size_t k = 0; k < arr_.size(); ++k)
            if (k != a) shrink(k);
        app.audio().stop(2);
        app.animation().doScale(arr_[a].group);
        click();
        tween(*arr_[a].group, {{lk::Prop::Y, arr_[a].group->y - 100}},
              {.time = 300, .onComplete = [this, a] {
                   // Played directly and not through sayName(), because the channel was stopped
                   // and the pulse started before the rise.
                   playSound(global().audio.get(arr_[a].lt), 2, [this, a] {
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
    // Keeps the child's taps from mixing with the run that is scheduled below.
    for (auto& it : arr_) it.armed = false;
    // One after another, each a little after the name before.
    const double gap = params().kind == Kind::Letters ? 500 : 1000;
    // Start time of the next item, in ms from now. Letters with voices of 700, 900 and 800 ms
    // start at 10, 1210 and 2610, and the win comes at 4110.
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        // Items the child has already tapped take no time slot; if none is left, the win comes
        // after 210 ms.
        if (!arr_[i].chua) continue;
        arr_[i].chua = false;
        after(t, [this, i] {
            // Shapes click at the top of their rise and have no sparkle, so they do not go through
            // riseAndName().
            if (params().kind == Kind::Shapes) {
                tween(*arr_[i].group, {{lk::Prop::Y, arr_[i].group->y - 100}},
                      {.time = 300, .onComplete = [this, i] {
                           click();
                           sayName(i, {});
                           after(500, [this, i] { shrink(i); });
                       }});
                return;
            }
            click();
            sparkleOf(i);
            riseAndName(i, {}, {});
        });
        t += global().audio.length(arr_[i].lt) + gap;
    }
    after(t + 200, [this] { win(); });
}

}  // namespace lumeko::lessons::common
