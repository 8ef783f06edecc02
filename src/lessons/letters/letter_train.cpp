/*
 * Lines three letter cards up with a train, brings them in together and names each card as it is
 * tapped. buildContent() makes the cards and the train, and start() puts both at the right and
 * sets them going, so it needs the content built first. A tap goes from onTap() to riseAndName(),
 * whose end callback moves the lesson on. autoSolve() names the untapped cards by the clock
 * instead.
 */
#include "lessons/letters/letter_train.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

LetterTrain::LetterTrain(App& a, LessonInfo info) : EachOnceLesson(a, std::move(info)) {}

lk::GroupPtr LetterTrain::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr LetterTrain::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    arr_.clear();
    count_ = 0;
    for (const std::string& l : drawRunOfThree(global(), global().random)) {
        Item it;
        it.lt = l;
        it.group = lk::Group::create();
        it.group->name = l;
        it.bg = f.picture("play/bgnum.png");
        it.bg->isVisible = false;
        it.num = letterPicture(f, l, 0.6);
        it.group->insert(it.bg);
        it.group->insert(it.num);
        it.group->x = 2000;
        it.group->y = 286;
        loadShared(l, "letter/" + l);
        view->insert(it.group);
        // The handler keeps an index, not an address, because arr_ may move its items as it grows.
        // The size before push_back is the place this item will get.
        const std::size_t i = arr_.size();
        onTouchBegan(*it.group, [this, i] { return onTap(i); });
        arr_.push_back(it);
    }
    train_ = f.c_train2();
    f.ScalseObj(*train_);
    view->insert(train_);
    view->y = -20;
    return view;
}

void LetterTrain::start() {
    control().callBaby();
    count_ = 0;
    train_->x = 1200;
    train_->y = 340;
    train_->stop();
    std::vector<lk::DisplayRef> load;
    // A replay finds cards raised, shrunk or already tapped, so each one gets back its place,
    // size, alpha and chua flag.
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Item& it = arr_[i];
        it.chua = true;
        it.group->alpha = 1;
        it.group->xScale = it.group->yScale = 1;
        // The added 800 is undone by the run of -800 below: cards set at 1150, 1310 and 1470 come
        // to rest at 350, 510 and 670.
        it.group->x = 350 + 160.0 * double(i) + 800;
        it.group->y = 286;
        load.push_back(it.group->ref());
    }
    train_->run(-800, {.onComplete = bind([this] {
                           ready();
                           std::vector<lk::GroupPtr> items;
                           for (const auto& it : arr_) items.push_back(it.group);
                           offerToRemote(items);
                       }),
                       .obj = load});
}

void LetterTrain::riseAndName(std::size_t i, std::function<void()> named) {
    Item& it = arr_[i];
    click();
    burstAt(app.func(), group(), *it.group, {.img = "star1", .len = 50, .sl = 6, .scale = 0.7});
    tween(*it.group, {{lk::Prop::Y, it.group->y - 100}},
          {.time = 300, .onComplete = [this, i, named] {
               app.audio().stop(2);
               playSound(global().audio.get(arr_[i].lt), 2, named);
               app.animation().doScale(arr_[i].group);
               after(500, [this, i] {
                   app.animation().hide(arr_[i].group, {.name = "toSmall", .time = 300});
               });
           }});
}

bool LetterTrain::onTap(std::size_t i) {
    if (!arr_[i].chua || !acceptTouch()) return false;
    arr_[i].chua = false;
    // The next letter is taken only once this one's name has ended.
    riseAndName(i, nextOrWin(countTap(count_), 1000));
    return true;
}

// Cards already tapped are skipped and take no time. With two left, whose names last 600 and 700
// ms, the rises begin at 10 and 1110 and the win comes at 2510. The extra 500 covers the 300 ms
// rise before each name.
void LetterTrain::autoSolve() {
    double t = 10;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        if (!arr_[i].chua) continue;
        arr_[i].chua = false;
        after(t, [this, i] { riseAndName(i, {}); });
        t += global().audio.length(arr_[i].lt) + 500;
    }
    after(t + 200, [this] { win(); });
}

double LetterTrain::leave() {
    app.animation().hide(group().view, {.name = "alpha", .time = 300});
    return 300;
}

}  // namespace lumeko::lessons::letters
