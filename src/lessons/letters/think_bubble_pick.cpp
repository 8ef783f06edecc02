/*
 * Runs a two-choice letter game: a thought bubble shows a consonant, two letters come and go
 * behind two bushes, and tapping the matching one wins. buildScenery() makes three named layers,
 * which buildContent() finds again by name before it puts the letters in. start() fades things in
 * step by step and ends in armAll(), which opens the letters to taps. From then on onLetter()
 * judges them, and a right one goes on through rightPick() to win(). The index ran_ marks the
 * right letter for the bubble, the taps and autoSolve().
 */
#include "lessons/letters/think_bubble_pick.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

namespace {
const SparkleOptions kBurst{.img = "eff1", .len = 70, .sl = 8};

// Gives null for a null group and for an unknown name, and also when the first child so named is
// not a group, since the cast then fails and the search stops there.
lk::GroupPtr namedChild(const lk::GroupPtr& g, const std::string& name) {
    if (!g) return nullptr;
    for (const auto& c : g->children())
        if (c->name == name) return std::dynamic_pointer_cast<lk::Group>(c);
    return nullptr;
}
}  // namespace

ThinkBubblePick::ThinkBubblePick(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

// The order of the three inserts is the stacking order: letters in gobj are covered by the bushes
// in gbui, and letters in gshow stand in front of them.
lk::GroupPtr ThinkBubblePick::buildScenery() {
    auto bg = lk::Group::create();
    Func& f = app.func();
    auto gobj = lk::Group::create();
    gobj->name = "gobj";
    auto gbui = lk::Group::create();
    gbui->name = "gbui";
    auto gshow = lk::Group::create();
    gshow->name = "gshow";
    bg->insert(gobj);
    bg->insert(gbui);
    bg->insert(gshow);
    const double bushX[] = {630, 360};
    const int bushPic[] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        auto bush = f.picture("play/bui" + std::to_string(bushPic[i]) + ".png");
        bush->name = "bui";
        f.ScalseObj(*bush);
        bush->x = bushX[i];
        bush->y = 200;
        gbui->insert(bush);
    }
    return bg;
}

lk::GroupPtr ThinkBubblePick::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    Global& g = global();
    gobj_ = namedChild(group().bg, "gobj");
    gshow_ = namedChild(group().bg, "gshow");
    auto gbui = namedChild(group().bg, "gbui");
    if (!gobj_ || !gshow_ || !gbui) {  // the scenery is always ours; never without its layers
        gobj_ = gshow_ = gbui = lk::Group::create();
    }

    think_ = f.picture("play/think.png");
    f.ScalseObj(*think_);
    think_->alpha = 0;
    const Mascot& m = *control().tumbi;
    const lk::Bounds mb = m.group->contentBounds();
    think_->x = m.group->x + mb.width() / 4;
    think_->y = mb.yMin - 0.3 * think_->contentBounds().height();
    view->insert(think_);

    obj_.clear();
    const auto picks = drawDifferent(g.random, consonantsOf(g), 2);
    for (std::size_t i = 0; i < picks.size() && int(i) < gbui->numChildren(); ++i) {
        Peeker p;
        p.name = picks[i];
        p.pic = letterPicture(f, p.name, 0.9);
        p.pic->alpha = 0;
        const lk::Bounds bush = gbui->child(int(i))->contentBounds();
        p.dx = gbui->child(int(i))->x + 30;
        // Letter i belongs to bush i. Its lower edge goes 30 points above the bush's lower edge:
        // for a bush ending at 280 and a letter 100 high, dy is 280 - 30 - 50 = 200.
        p.dy = bush.yMax - 30 - p.pic->contentBounds().height() / 2;
        p.pic->x = p.dx;
        p.pic->y = p.dy;
        gobj_->insert(p.pic);
        loadShared(p.name, "letter/" + p.name);
        onTouchBegan(*p.pic, [this, i] { return onLetter(i); });
        obj_.push_back(p);
    }
    ran_ = g.random.range(0, int(obj_.size()) - 1);
    obj_[std::size_t(ran_)].correct = true;
    const std::string& target = obj_[std::size_t(ran_)].name;

    mau_ = letterPicture(f, target, 0.5);
    mau_->alpha = 0;
    mau_->x = think_->x;
    mau_->y = think_->y + 20 - mau_->contentBounds().height() / 2;
    view->insert(mau_);
    onTouchBegan(*mau_, [this] { return onMau(); });

    const WordList& words = g.wordsOf(target);
    // A consonant with no words falls back to its own name, which then also goes into the picture
    // and clip paths below.
    word_ = words.empty() ? target : words.front();
    static const char* const kVariants[] = {"", "1", "2"};
    vocabulary_ = f.picture("vocabulary/" + word_ + kVariants[g.random.range(0, 2)] + ".png");
    vocabulary_->name = word_;
    f.ScalseObj(*vocabulary_);
    vocabulary_->alpha = 0;
    // The picture's left edge lands on x = 500, the line that rightPick() later brings the
    // letter's right edge to.
    vocabulary_->x = 500 + vocabulary_->contentBounds().width() / 2;
    view->insert(vocabulary_);
    clip_ = loadShared(word_, "alp_voc/" + target + "_" + word_);
    group().slots.gobj = gobj_;
    return view;
}

// The shift is taken from the stored dx and dy and not from the current place, so repeated calls
// don't add up. Letter 0 has dx = 630 + 30 = 660 and so comes out at x = 640.
void ThinkBubblePick::toFront(std::size_t i) {
    Peeker& p = obj_[i];
    gshow_->insert(p.pic);
    p.pic->x = p.dx - 20;
    p.pic->y = p.dy + 60;
    p.hide = false;
}

void ThinkBubblePick::toBack(std::size_t i) {
    Peeker& p = obj_[i];
    gobj_->insert(p.pic);
    p.pic->x = p.dx;
    p.pic->y = p.dy;
    p.hide = true;
}

// Cancels an earlier timer first, so a replay can't leave two of them flipping the same letter.
// The period is drawn per letter, from 2000 + 100 = 2100 to 2000 + 500 = 2500 ms, which lets the
// two drift apart.
void ThinkBubblePick::startPeek(std::size_t i) {
    stopPeek(i);
    toFront(i);
    Peeker& p = obj_[i];
    p.period = 2000 + 100.0 * global().random.range(1, 5);
    p.peek = after(
        p.period,
        [this, i] {
            if (obj_[i].hide) {
                toFront(i);
            } else {
                toBack(i);
            }
        },
        0);
}

void ThinkBubblePick::stopPeek(std::size_t i) {
    obj_[i].peek.cancel();
}

void ThinkBubblePick::stopPeeks() {
    for (std::size_t i = 0; i < obj_.size(); ++i) stopPeek(i);
}

// Resets alpha and armed for a replay, then chains its steps through completion callbacks: the
// bubble, the sound with the bubble letter, the peeking, and 600 ms later the letters' fade-in.
// Peeking starts while the letters are still at alpha 0; the first flip is at least 2100 ms away,
// so they appear in front of their bushes.
void ThinkBubblePick::start() {
    for (auto& p : obj_) {
        p.armed = false;
        p.pic->alpha = 0;
    }
    think_->alpha = 0;
    mau_->alpha = 0;
    vocabulary_->alpha = 0;
    const double wait = group().timeAction;
    after(wait, [this] {
        group().timeAction = 600;  // a Replay waits less than the question
        Animation& an = app.animation();
        an.show(think_, {.name = "bottomAlpha",
                         .time = 300,
                         .len = 50,
                         .onComplete = bind([this] {
                             playSound(global().audio.get(obj_[std::size_t(ran_)].name));
                             app.animation().show(
                                 mau_, {.name = "alpha",
                                        .time = 300,
                                        .onComplete = bind([this] {
                                            for (std::size_t i = 0; i < obj_.size(); ++i)
                                                startPeek(i);
                                            after(600, [this] {
                                                for (std::size_t i = 0; i < obj_.size(); ++i)
                                                    app.animation().show(
                                                        obj_[i].pic, {.name = "alpha",
                                                                      .time = 300,
                                                                      .onComplete = bind([this, i] {
                                                                          // Both fades take the same 300 ms, so the last
                                                                          // letter's end stands for both and armAll() runs
                                                                          // once.
                                                                          if (i + 1 == obj_.size())
                                                                              armAll();
                                                                      })});
                                            });
                                        })});
                         })});
    });
}

void ThinkBubblePick::armAll() {
    for (auto& p : obj_) p.armed = true;
    ready();
    std::vector<lk::ImagePtr> items;
    for (const auto& p : obj_) items.push_back(p.pic);
    offerToRemote(items, {.typeView = "cursor"});
}

// Says the target again. The input lock taken by acceptTouch() also makes onLetter() refuse taps
// until the sound's callback releases it; once the lesson is decided, the callback leaves the lock
// alone.
bool ThinkBubblePick::onMau() {
    if (!acceptTouch()) return false;
    control().hideMenu();
    control().callBaby();
    app.animation().doScale(mau_);
    app.audio().stop(4);
    click();
    playSound(global().audio.get(obj_[std::size_t(ran_)].name), 4, [this] {
        if (!decided()) global().isTouch = false;
    });
    return true;
}

bool ThinkBubblePick::onLetter(std::size_t i) {
    Peeker& p = obj_[i];
    // A pick takes no input lock of its own: after a wrong one the other
    // letter and the bubble letter stay open during the try-again.
    if (!p.armed || decided() || global().isTouch) return false;
    app.audio().stop(4);
    click();
    playSound(global().audio.get(p.name), 4);
    // The timer has to stop before toFront(), or its next tick could send the tapped letter back
    // behind the bush.
    stopPeek(i);
    app.animation().doScale(p.pic);
    toFront(i);
    p.armed = false;
    if (p.correct) {
        rightPick(i);
        return true;
    }
    control().hideMenu();
    control().callBaby();
    after(400, [this, i] {
        control().runincorrect({.onComplete = bind([this, i] {
                                    app.animation().hide(obj_[i].pic,
                                                         {.name = "alpha", .time = 300});
                                })});
    });
    return true;
}

// Decides the lesson first, so that onLetter() turns later taps away, then waits for the letter's
// own sound plus half a second: 700 ms of sound gives 1200 ms. win() in turn waits for the length
// that playSound() reports for the clip.
void ThinkBubblePick::rightPick(std::size_t i) {
    finalAnswer();
    burstAt(app.func(), group(), *obj_[i].pic, kBurst, 10);
    stopPeeks();
    after(global().audio.length(obj_[i].name) + 500, [this, i] {
        Animation& an = app.animation();
        // Relies on there being two letters: 1 - 0 = 1 and 1 - 1 = 0.
        const std::size_t other = 1 - i;
        an.hide(obj_[other].pic, {.name = "alpha", .time = 300});
        const lk::Bounds lb = obj_[i].pic->contentBounds();
        const lk::Bounds vb = vocabulary_->contentBounds();
        // Levels the lower edges: with the letter ending at 300 and the picture at 180, the
        // picture moves down by 120.
        vocabulary_->y += lb.yMax - vb.yMax;
        tween(*obj_[i].pic, {{lk::Prop::X, 500 - lb.width() / 2}}, {.time = 300});
        an.show(vocabulary_, {.name = "alpha", .time = 300});
        app.audio().stop(4);
        const double clip = playSound(clip_, 4);
        an.doScale(vocabulary_);
        burstAt(app.func(), group(), *vocabulary_, kBurst, 10);
        after(clip, [this] { win(0, 300); });
    });
}

// The timers may stop while the right letter is behind its bush, so toFront() brings it out before
// it is said and scaled. That happens once the wrong letter has finished fading.
void ThinkBubblePick::autoSolve() {
    stopPeeks();
    const std::size_t right = std::size_t(ran_);
    const std::size_t wrong = 1 - right;
    app.animation().hide(
        obj_[wrong].pic,
        {.name = "alpha", .time = 300, .onComplete = bind([this, right] {
                                           Peeker& p = obj_[right];
                                           toFront(right);
                                           app.audio().stop(4);
                                           const double len =
                                               playSound(global().audio.get(p.name), 4);
                                           app.animation().doScale(p.pic);
                                           burstAt(app.func(), group(), *p.pic, kBurst, 10);
                                           app.animation().doScale(mau_);
                                           after(len + 500, [this] { win(0, 300); });
                                       })});
}

// Peeking stops first so that no timer moves a letter during the fade. The result equals the fade
// time, and obj_ must hold both letters by now.
double ThinkBubblePick::leave() {
    stopPeeks();
    for (const auto& o : std::vector<lk::ImagePtr>{think_, mau_, obj_[0].pic, obj_[1].pic})
        app.animation().hide(o, {.name = "topAlpha", .time = 300, .len = 50});
    return 300;
}

}  // namespace lumeko::lessons::letters
