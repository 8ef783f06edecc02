/*
 * Plays a guessing round in which the mascot's thought shows one of two animals and the child
 * finds it among the bushes. The build picks the animals and marks obj_[ran_] as the target;
 * start() then runs thinkAloud(), which leads to comeOut(), where the peeking begins and touches
 * open. A repeating timer for each animal moves its picture between gobj_, behind the bushes, and
 * gshow_, in front of them. Whatever settles an animal's fate must cancel its timer first, or the
 * next beat would move the picture again.
 */
#include "lessons/verbs_nouns/think_bubble.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {
namespace {

const WordList& peekingVariants() {
    static const WordList v = {"dog", "elephant", "fish", "monkey", "zebra"};
    return v;
}
// Bush i hides animal i, so the first animal sits on the right and the second on the left.
const Point kBushes[] = {{630, 200}, {360, 200}};

}  // namespace

ThinkBubble::ThinkBubble(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

lk::GroupPtr ThinkBubble::buildScenery() {
    auto g = lk::Group::create();
    gobj_ = lk::Group::create();
    gbui_ = lk::Group::create();
    gshow_ = lk::Group::create();
    // The order of these inserts is the depth: animals in gobj_ lie under the bushes, those in
    // gshow_ over them. behind() and inFront() depend on it.
    g->insert(gobj_);
    g->insert(gbui_);
    g->insert(gshow_);
    const char* files[] = {"play/bui1.png", "play/bui3.png"};
    for (int i = 0; i < 2; ++i) {
        auto bush = scaledPicture(files[i]);
        bush->x = kBushes[i].x;
        bush->y = kBushes[i].y;
        gbui_->insert(bush);
    }
    return g;
}

lk::GroupPtr ThinkBubble::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    firstStart_ = true;
    think_ = scaledPicture("play/think.png");
    think_->alpha = 0;
    if (const auto& tumbi = control().tumbi; tumbi && tumbi->group) {
        const lk::Bounds m = tumbi->group->contentBounds();
        think_->x = tumbi->group->x + m.width() / 4;
        // The bubble's y lies 0.4 of its height above the mascot's top: a top at 300 and a bubble
        // 200 high give 220. Without a mascot the bubble keeps the place it was created at, and
        // the picture inside still follows it.
        think_->y = m.yMin - 0.4 * think_->contentBounds().height();
    }
    view->insert(think_);

    WordList pool = g.animal1;
    obj_.clear();
    for (std::size_t i = 0; i < 2 && !pool.empty(); ++i) {
        Animal a;
        a.name = takeWord(g.random, pool);
        const WordPicture p = drawPicture(g, a.name, peekingVariants());
        a.sub = p.variant;
        // Variant 1 is drawn at 0.96 instead of 1.2; the bubble picture below shrinks the same
        // variant too, from 0.7 to 0.49.
        a.pic = scaledPicture(p.file, a.sub == 1 ? 1.2 * 0.8 : 1.2);
        a.pic->name = a.name;
        a.pic->alpha = 0;
        a.sound = loadShared(a.name, "vocabulary/" + a.name);
        // Behind its bush: 30 points right of the bush's centre, the bottom
        // edge 30 points above the bush's.
        const lk::Bounds bush = gbui_->child(int(i))->contentBounds();
        // dx and dy are the hiding place that behind() returns to and inFront() measures from. A
        // bush bottom at 280 and an animal 100 high give dy = 200.
        a.dx = kBushes[i].x + 30;
        a.dy = bush.yMax - 30 - a.pic->contentBounds().height() / 2;
        a.pic->x = a.dx;
        a.pic->y = a.dy;
        gobj_->insert(a.pic);
        onTouchBegan(*a.pic, [this, i] { return onAnimal(i); });
        obj_.push_back(std::move(a));
    }
    // Needs at least one animal, and the later uses of 1 - ran_ for the other one need two, so
    // animal1 must offer two words.
    ran_ = std::size_t(g.random.range(0, int(obj_.size()) - 1));
    Animal& target = obj_[ran_];
    target.correct = true;
    // The name is put together from the variant already drawn, so that the thought shows the very
    // picture behind the bush: variant 2 of "dog" gives "dog2.png", variant 0 plain "dog.png".
    const std::string file =
        "vocabulary/" + target.name + (target.sub ? std::to_string(target.sub) : "") + ".png";
    mau_ = scaledPicture(file, target.sub == 1 ? 0.7 * 0.7 : 0.7);
    mau_->alpha = 0;
    mau_->x = think_->x;
    mau_->y = think_->y + 20 - mau_->contentBounds().height() / 2;
    view->insert(mau_);
    onTouchBegan(*mau_, [this] { return onBubblePicture(); });
    cry_ = g.hasCry(target.name) ? loadShared("sound", "sound_animal/" + target.name) : nullptr;
    group().slots.gobj = gobj_;
    return view;
}

// Puts the picture over the bushes, 20 left of and 60 below its hiding place. The hide flag must
// change along with the group, as peekCycle() goes by it alone.
void ThinkBubble::inFront(Animal& a) {
    gshow_->insert(a.pic);
    a.pic->x = a.dx - 20;
    a.pic->y = a.dy + 60;
    a.hide = false;
}

void ThinkBubble::behind(Animal& a) {
    gobj_->insert(a.pic);
    a.pic->x = a.dx;
    a.pic->y = a.dy;
    a.hide = true;
}

void ThinkBubble::peekCycle(std::size_t i) {
    Animal& a = obj_[i];
    a.peek.cancel();
    inFront(a);
    // Each animal draws its own beat of 2100 to 2500 ms, so the two seldom move together for long.
    // The timer flips between front and back until a.peek is cancelled.
    const double period = 2000 + 100.0 * global().random.range(1, 5);
    a.peek = after(
        period,
        [this, i] {
            Animal& a = obj_[i];
            if (a.hide) {
                inFront(a);
            } else {
                behind(a);
            }
        },
        0);
}

void ThinkBubble::stopPeeks() {
    for (auto& a : obj_) a.peek.cancel();
}

// A Replay can come while animals peek or after one was picked wrongly, so both are hidden and
// stopped here; comeOut() shows them again.
void ThinkBubble::start() {
    think_->alpha = 0;
    mau_->alpha = 0;
    for (auto& a : obj_) {
        a.peek.cancel();
        a.pic->alpha = 0;
    }
    // The first start waits for the question voice, a Replay a moment.
    const double wait = firstStart_ ? group().timeAction : 600;
    firstStart_ = false;
    after(wait, [this] { thinkAloud(); });
}

// The thought comes up, the mascot names the animal (and plays its cry), and
// a moment later both animals come out.
void ThinkBubble::thinkAloud() {
    // The callbacks are written in reverse order, as each one needs the next. The name starts with
    // the 300 ms fade of the picture, the cry follows when the fade ends, and the animals come out
    // 600 ms later, 900 ms after the name began.
    auto cried = bind([this] {
        if (cry_) playSound(cry_);
        after(600, [this] { comeOut(); });
    });
    auto thought = bind([this, cried] {
        playSound(obj_[ran_].sound);
        app.animation().show(mau_, {.name = "alpha", .time = 300, .onComplete = cried});
    });
    app.animation().show(think_,
                         {.name = "bottomAlpha", .time = 300, .len = 50, .onComplete = thought});
}

void ThinkBubble::comeOut() {
    std::vector<lk::DisplayPtr> items;
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        app.animation().show(obj_[i].pic, {.name = "alpha", .time = 300});
        peekCycle(i);
        items.push_back(obj_[i].pic);
    }
    ready();
    offerToRemote(items, {.typeView = "cursor"});
}

void ThinkBubble::sayName(std::size_t i) {
    app.audio().stop(4);
    click();
    playSound(obj_[i].sound, 4);
}

// Only repeats the name and counts as no answer. isTouch is cleared when the name has ended.
bool ThinkBubble::onBubblePicture() {
    if (!acceptTouch()) return false;
    control().hideMenu();
    control().callBaby();
    app.animation().doScale(mau_);
    app.audio().stop(4);
    click();
    playSound(obj_[ran_].sound, 4, [this] { global().isTouch = false; });
    return true;
}

bool ThinkBubble::onAnimal(std::size_t i) {
    if (!acceptTouch()) return false;
    control().hideMenu(true);
    sayName(i);
    Animal& a = obj_[i];
    // Stopped before the animal is brought forward, so that no beat can hide it during the answer.
    // After a wrong pick it stays stopped while the other animal goes on peeking.
    a.peek.cancel();
    app.animation().doScale(a.pic);
    inFront(a);
    if (!a.correct) {
        // The name gets 400 ms before the try-again, and the animal fades only when that is over.
        after(400, [this, i] {
            wrongAnswer(
                [this, i] { app.animation().hide(obj_[i].pic, {.name = "alpha", .time = 300}); });
        });
        return true;
    }
    finalAnswer();
    burstAt(app, *this, a.pic, 10);
    stopPeeks();
    const double name = lk::Audio::getDuration(a.sound);
    after(name + 500, [this] {
        if (cry_) playSound(cry_);
        app.animation().hide(obj_[1 - ran_].pic, {.name = "alpha", .time = 300});
    });
    // The praise once the cry has ended (without one, as long again as the name and gap).
    win(name + 500, 300 + (cry_ ? lk::Audio::getDuration(cry_) : name + 500));
    return true;
}

// The cry comes first here, while the wrong animal fades; the target steps forward and is named
// only after that. Both timers stop beforehand so that the target stays in front.
void ThinkBubble::autoSolve() {
    stopPeeks();
    if (cry_) playSound(cry_);
    app.animation().hide(
        obj_[1 - ran_].pic,
        {.name = "alpha", .time = 300, .onComplete = bind([this] {
                                           Animal& a = obj_[ran_];
                                           inFront(a);
                                           sayName(ran_);
                                           app.animation().doScale(a.pic);
                                           burstAt(app, *this, a.pic, 10);
                                           app.animation().doScale(mau_);
                                           win(lk::Audio::getDuration(a.sound) + 500, 300);
                                       })});
}

// Without the stop a beat could shift an animal while it fades. The 300 returned matches the
// length of the fades.
double ThinkBubble::leave() {
    stopPeeks();
    Animation& ani = app.animation();
    ani.hide(think_, {.name = "topAlpha", .time = 300, .len = 50});
    ani.hide(mau_, {.name = "topAlpha", .time = 300, .len = 50});
    for (auto& a : obj_) ani.hide(a.pic, {.name = "topAlpha", .time = 300, .len = 50});
    return 300;
}

}  // namespace lumeko::lessons::verbs_nouns
