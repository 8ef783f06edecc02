#include "lessons/common/think_bubble.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/mascot.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::common {

namespace {

struct Bush {
    int picture;
    Point at;
};
const Bush kBushes[2] = {{1, {630, 200}}, {3, {360, 200}}};
const SparkleOptions kBurst{.img = "eff1", .len = 70, .sl = 8};

// What the kinds do differently: the usual, and each kind's own.
struct KindRow {
    // Of the pictures and the names' sounds.
    const char* folder = "letter/";
    double peekScale = 0.9, thoughtScale = 0.5;
    // The scales' factors for a variant-1 picture.
    double peekOne = 1, thoughtOne = 1;
    // The bubble stands over the mascot's head by this much of its own height.
    double lift = 0.3;
    // A later start waits this long (the first waits for the question).
    double replayWait = 600;
    // From the right pick's name to what follows it.
    double nameGap = 500;
    // The names' sounds are kept under their keys in the shared table.
    bool sharedSounds = true;
    // A pick locks input; else the other one and the bubble stay open.
    bool lockOnPick = true;
    // Each takes one pick; else a wrong one is picked again while it fades.
    bool onePickEach = true;
    // The peeks begin with the bubble's picture, not as the two come out.
    bool peeksWithThought = true;
    // The two take picks once faded in, not as they begin to.
    bool armWhenIn = true;
    // The idle timers start again when a try-again ends.
    bool idleAfterTryAgain = false;
    bool clickInAutoSolve = true;
    // The auto-solve names the right one once the other has faded.
    bool solveAfterFade = true;
    // A peeker keeps every touch, also one it refuses.
    bool takesEveryTouch = false;
    // A tap on the bubble goes on to what lies below.
    bool bubbleLetsTouchThrough = false;
};

const KindRow& rowOf(ThinkBubbleParams::Kind k) {
    static const KindRow letters{
        .folder = "letter/", .lockOnPick = false, .clickInAutoSolve = false};
    static const KindRow numbers{.folder = "number/",
                                 .replayWait = 300,
                                 .nameGap = 0,
                                 .sharedSounds = false,
                                 .idleAfterTryAgain = true,
                                 .solveAfterFade = false,
                                 .takesEveryTouch = true,
                                 .bubbleLetsTouchThrough = true};
    static const KindRow animals{.folder = "vocabulary/",
                                 .peekScale = 1.2,
                                 .thoughtScale = 0.7,
                                 .peekOne = 0.8,
                                 .thoughtOne = 0.7,
                                 .lift = 0.4,
                                 .onePickEach = false,
                                 .peeksWithThought = false,
                                 .armWhenIn = false};
    switch (k) {
        case ThinkBubbleParams::Kind::Numbers:
            return numbers;
        case ThinkBubbleParams::Kind::Animals:
            return animals;
        case ThinkBubbleParams::Kind::Letters:
            break;
    }
    return letters;
}

std::string pictureFile(const KindRow& row, const std::string& name, int look) {
    return row.folder + name + (look ? std::to_string(look) : "") + ".png";
}

}  // namespace

lk::GroupPtr ThinkBubble::buildScenery() {
    auto s = std::make_shared<Scenery>();
    s->gobj = lk::Group::create();
    s->gobj->name = "gobj";
    s->gbui = lk::Group::create();
    s->gbui->name = "gbui";
    s->gshow = lk::Group::create();
    s->gshow->name = "gshow";
    for (const Bush& b : kBushes) {
        auto bush = scaledPicture("play/bui" + std::to_string(b.picture) + ".png");
        bush->name = "bui";
        bush->x = b.at.x;
        bush->y = b.at.y;
        s->gbui->insert(bush);
        s->bui.push_back(bush);
    }
    s->insert(s->gobj);
    s->insert(s->gbui);
    s->insert(s->gshow);
    return s;
}

lk::GroupPtr ThinkBubble::buildContent() {
    const KindRow& row = rowOf(params().kind);
    Global& g = global();
    scenery_ = std::dynamic_pointer_cast<Scenery>(group().bg);
    auto view = lk::Group::create();
    firstStart_ = true;

    // The bubble over the mascot's head.
    think_ = scaledPicture("play/think.png");
    think_->alpha = 0;
    double mx = 120, mw = 120, mtop = 300;
    if (const auto& tumbi = control().tumbi; tumbi && tumbi->group) {
        const lk::Bounds m = tumbi->group->contentBounds();
        mx = tumbi->group->x;
        mw = m.width();
        mtop = m.yMin;
    }
    think_->x = mx + mw / 4;
    think_->y = mtop - row.lift * think_->contentBounds().height();
    view->insert(think_);

    makePeekers(*scenery_->gbui);
    ran_ = std::size_t(g.random.range(0, int(obj_.size()) - 1));
    Peeker& target = obj_[ran_];
    target.correct = true;

    mau_ = scaledPicture(pictureFile(row, target.name, target.look),
                         target.look == 1 ? row.thoughtScale * row.thoughtOne : row.thoughtScale);
    mau_->name = target.name;
    mau_->alpha = 0;
    mau_->x = think_->x;
    mau_->y = think_->y + 20 - mau_->contentBounds().height() / 2;
    view->insert(mau_);
    if (row.bubbleLetsTouchThrough) {
        onTouch(*mau_, [this](const lk::TouchEvent& e) {
            if (e.phase == lk::TouchPhase::Began) onThought();
            return false;
        });
    } else {
        onTouchBegan(*mau_, [this] { return onThought(); });
    }

    if (params().kind == Kind::Letters) {
        makeWord();
        view->insert(vocabulary_);
    }
    cry_ = params().kind == Kind::Animals && g.hasCry(target.name)
               ? loadShared("sound", "sound_animal/" + target.name)
               : nullptr;
    group().slots.gobj = scenery_->gobj;
    return view;
}

void ThinkBubble::makePeekers(lk::Group& bushes) {
    const KindRow& row = rowOf(params().kind);
    Global& g = global();
    std::vector<std::string> pool = params().pool ? params().pool(g) : g.letter;
    obj_.clear();
    for (std::size_t i = 0; i < 2 && int(i) < bushes.numChildren() && !pool.empty(); ++i) {
        Peeker p;
        p.name = takeOne(g.random, pool);
        if (params().look) p.look = params().look(g, p.name);
        p.pic = scaledPicture(pictureFile(row, p.name, p.look),
                              p.look == 1 ? row.peekScale * row.peekOne : row.peekScale);
        p.pic->name = p.name;
        p.pic->alpha = 0;
        p.sound = row.sharedSounds ? loadShared(p.name, row.folder + p.name)
                                   : loadSound(row.folder + p.name);
        // Behind its bush: 30 points right of the bush's centre, the lower
        // edge 30 points above the bush's.
        const lk::DisplayPtr bush = bushes.child(int(i));
        p.hiding = {bush->x + 30,
                    bush->contentBounds().yMax - 30 - p.pic->contentBounds().height() / 2};
        p.pic->x = p.hiding.x;
        p.pic->y = p.hiding.y;
        scenery_->gobj->insert(p.pic);
        // A bush takes no touch: a tap on a bush over a hiding one picks it.
        if (row.takesEveryTouch) {
            listenBegan(*p.pic, [this, i] { onPeeker(i); });
        } else {
            onTouchBegan(*p.pic, [this, i] { return onPeeker(i); });
        }
        obj_.push_back(std::move(p));
    }
}

// The letter's first word, in one of its three looks, and the clip of the
// letter with its word.
void ThinkBubble::makeWord() {
    Global& g = global();
    const std::string& target = obj_[ran_].name;
    const WordList& words = g.wordsOf(target);
    word_ = words.empty() ? target : words.front();
    static const char* const kLooks[] = {"", "1", "2"};
    vocabulary_ = scaledPicture("vocabulary/" + word_ + kLooks[g.random.range(0, 2)] + ".png");
    vocabulary_->name = word_;
    vocabulary_->alpha = 0;
    vocabulary_->x = 500 + vocabulary_->contentBounds().width() / 2;
    clip_ = loadShared(word_, "alp_voc/" + target + "_" + word_);
}

void ThinkBubble::toFront(std::size_t i) {
    Peeker& p = obj_[i];
    scenery_->gshow->insert(p.pic);
    p.pic->x = p.hiding.x - 20;
    p.pic->y = p.hiding.y + 60;
    p.hide = false;
}

void ThinkBubble::toBack(std::size_t i) {
    Peeker& p = obj_[i];
    scenery_->gobj->insert(p.pic);
    p.pic->x = p.hiding.x;
    p.pic->y = p.hiding.y;
    p.hide = true;
}

void ThinkBubble::startPeek(std::size_t i) {
    Peeker& p = obj_[i];
    p.peek.cancel();
    toFront(i);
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

void ThinkBubble::stopPeeks() {
    for (auto& p : obj_) p.peek.cancel();
}

void ThinkBubble::start() {
    for (auto& p : obj_) {
        p.peek.cancel();
        p.armed = false;
        p.gone = false;
        p.pic->alpha = 0;
    }
    think_->alpha = 0;
    mau_->alpha = 0;
    if (vocabulary_) vocabulary_->alpha = 0;
    // The first start waits for the question voice, a later one a moment.
    const double wait = firstStart_ ? group().timeAction : rowOf(params().kind).replayWait;
    firstStart_ = false;
    after(wait, [this] {
        app.animation().show(
            think_, {.name = "bottomAlpha", .time = 300, .len = 50, .onComplete = bind([this] {
                                                                        thinkOf();
                                                                    })});
    });
}

// The thought is said and its picture comes up; a moment later both come out.
void ThinkBubble::thinkOf() {
    playSound(obj_[ran_].sound);
    app.animation().show(
        mau_, {.name = "alpha", .time = 300, .onComplete = bind([this] {
                                                 if (rowOf(params().kind).peeksWithThought)
                                                     for (std::size_t i = 0; i < obj_.size(); ++i)
                                                         startPeek(i);
                                                 if (cry_) playSound(cry_);
                                                 after(600, [this] { comeOut(); });
                                             })});
}

void ThinkBubble::comeOut() {
    const KindRow& row = rowOf(params().kind);
    for (std::size_t i = 0; i < obj_.size(); ++i) {
        PresetOptions o{.name = "alpha", .time = 300};
        if (row.armWhenIn && i + 1 == obj_.size()) o.onComplete = bind([this] { armAll(); });
        app.animation().show(obj_[i].pic, std::move(o));
        if (!row.peeksWithThought) startPeek(i);
    }
    if (!row.armWhenIn) armAll();
}

void ThinkBubble::armAll() {
    for (auto& p : obj_) p.armed = true;
    ready();
    offerToRemote(obj_, &Peeker::pic, {.typeView = "cursor"});
}

double ThinkBubble::sayName(std::size_t i, bool withClick) {
    app.audio().stop(4);
    if (withClick) click();
    return playSound(obj_[i].sound, 4);
}

bool ThinkBubble::onThought() {
    if (!acceptTouch()) return false;
    control().hideMenu();
    control().callBaby();
    app.animation().doScale(mau_);
    app.audio().stop(4);
    click();
    playSound(obj_[ran_].sound, 4, [this] {
        if (!decided()) global().isTouch = false;
    });
    return true;
}

bool ThinkBubble::onPeeker(std::size_t i) {
    const KindRow& row = rowOf(params().kind);
    Peeker& p = obj_[i];
    if (!p.armed) return false;
    if (row.lockOnPick) {
        if (!acceptTouch()) return false;
        control().hideMenu(true);
    } else if (decided() || global().isTouch) {
        return false;
    }
    sayName(i);
    p.peek.cancel();
    app.animation().doScale(p.pic);
    toFront(i);
    if (row.onePickEach) p.armed = false;
    if (p.correct) {
        rightPick(i);
    } else {
        wrongPick(i);
    }
    return true;
}

void ThinkBubble::wrongPick(std::size_t i) {
    const KindRow& row = rowOf(params().kind);
    if (!row.lockOnPick) {
        control().hideMenu();
        control().callBaby();
    }
    after(400, [this, i] {
        const KindRow& row = rowOf(params().kind);
        auto fade = [this, i] {
            obj_[i].gone = true;
            app.animation().hide(obj_[i].pic, {.name = "alpha", .time = 300});
        };
        if (!row.lockOnPick) {
            control().runincorrect({.onComplete = bind(fade)});
            return;
        }
        wrongAnswer([this, fade] {
            fade();
            if (rowOf(params().kind).idleAfterTryAgain) control().callBaby();
        });
    });
}

void ThinkBubble::hideOther() {
    app.animation().hide(obj_[1 - ran_].pic, {.name = "alpha", .time = 300});
}

void ThinkBubble::rightPick(std::size_t i) {
    const KindRow& row = rowOf(params().kind);
    finalAnswer();
    sparkleAt(obj_[i].pic, kBurst, nullptr, 10);
    stopPeeks();
    const double name = lk::Audio::getDuration(obj_[i].sound);
    after(name + row.nameGap, [this, i, name] {
        if (cry_) playSound(cry_);
        hideOther();
        switch (params().kind) {
            case Kind::Letters:
                showWord(i);
                break;
            case Kind::Numbers:
                win(0, 300);
                break;
            case Kind::Animals:
                // The praise once the cry has ended (without one, as long
                // again as the name and the gap).
                win(0, 300 + (cry_ ? lk::Audio::getDuration(cry_) : name + 500));
                break;
        }
    });
}

// The right letter steps to the left of its word's picture, which comes in
// with the clip; the win follows the clip.
void ThinkBubble::showWord(std::size_t i) {
    Animation& an = app.animation();
    const lk::ImagePtr& pic = obj_[i].pic;
    const lk::Bounds lb = pic->contentBounds();
    const lk::Bounds vb = vocabulary_->contentBounds();
    vocabulary_->y += lb.yMax - vb.yMax;
    tween(*pic, {{lk::Prop::X, 500 - lb.width() / 2}}, {.time = 300});
    an.show(vocabulary_, {.name = "alpha", .time = 300});
    app.audio().stop(4);
    const double clip = playSound(clip_, 4);
    an.doScale(vocabulary_);
    sparkleAt(vocabulary_, kBurst, nullptr, 10);
    after(clip, [this] { win(0, 300); });
}

void ThinkBubble::autoSolve() {
    const KindRow& row = rowOf(params().kind);
    stopPeeks();
    if (cry_) playSound(cry_);
    auto named = [this] {
        const std::size_t right = ran_;
        toFront(right);
        const double len = sayName(right, rowOf(params().kind).clickInAutoSolve);
        app.animation().doScale(obj_[right].pic);
        sparkleAt(obj_[right].pic, kBurst, nullptr, 10);
        app.animation().doScale(mau_);
        after(len + 500, [this] { win(0, 300); });
    };
    if (!row.solveAfterFade) {
        hideOther();
        named();
        return;
    }
    app.animation().hide(obj_[1 - ran_].pic,
                         {.name = "alpha", .time = 300, .onComplete = bind(named)});
}

double ThinkBubble::leave() {
    stopPeeks();
    Animation& an = app.animation();
    an.hide(think_, {.name = "topAlpha", .time = 300, .len = 50});
    an.hide(mau_, {.name = "topAlpha", .time = 300, .len = 50});
    for (auto& p : obj_) an.hide(p.pic, {.name = "topAlpha", .time = 300, .len = 50});
    return 300;
}

}  // namespace lumeko::lessons::common
