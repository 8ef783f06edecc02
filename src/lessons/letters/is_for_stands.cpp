/*
 * Builds a three-way picture quiz and, after the right pick, speaks the letter, "is for" and the
 * word in turn. buildContent draws the words, lays out the stands and the letter-and-word pair
 * with nothing visible yet, and keeps the right answer at index 0 of bb_. Each start deals the
 * stands onto the places in slots_ at random and fades them in. A right tap and the auto-solve
 * both run takeStandsAway and then sayLetterIsForWord, which ends the round with the win.
 */
#include "lessons/letters/is_for_stands.hpp"

#include <algorithm>
#include <cctype>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::lessons::letters {

using Source = IsForParams::Source;

namespace {
// One look of the stands; gap is the space between neighbours before the row is shrunk to fit.
struct StandStyle {
    const char* picture;
    double factor;
    double gap;
};
// Alphabet: the factor lifts the word picture; fruit and animal: it scales the stand.
constexpr StandStyle kAlphabetStyles[2] = {{"goccay", 0.75, 60}, {"lasen1", 0.7, 70}};
constexpr StandStyle kFruitStyles[2] = {{"goccay", 1, 20}, {"lasen1", 1.1, 70}};
constexpr StandStyle kAnimalStyles[2] = {{"goccay", 1, 60}, {"lasen1", 1.1, 70}};
// Room for the row: from right of the mascot to the stage's right edge, around x 480.
constexpr double kRowRoom = 620;
}  // namespace

IsForStands::IsForStands(App& a, LessonInfo info, IsForParams params)
    : LessonOf(a, std::move(info), params) {
    fadeOutOnLeave();
}

// The right word goes in first, and buildContent marks index 0 as the right stand because of it.
// The alphabet draws a letter and then a word for it; fruit and animal draw the word and take the
// letter from it, so no letter is asked that has no picture.
void IsForStands::drawWords(std::vector<std::string>& words) {
    Global& g = global();
    Random& rnd = g.random;
    if (params().source == Source::Alphabet) {
        // "p" is never asked: a draw of it asks "q".
        std::size_t i = std::size_t(rnd.range(0, int(g.letter.size()) - 1));
        // The entry after "p" thus comes up for two draws instead of one; the size check keeps i
        // inside the list should "p" be its last entry.
        if (g.letter[i] == "p" && i + 1 < g.letter.size()) ++i;
        x_ = g.letter[i];
        words.push_back(pick(rnd, g.wordsOf(x_)));
        // A copy, because the erase and takeOne both shrink it and the shared alphabet must stay
        // whole. With the asked letter gone and each draw removed, the other two words come from
        // other letters.
        std::vector<std::string> others = g.letter;
        others.erase(std::find(others.begin(), others.end(), x_));
        for (int k = 0; k < 2; ++k) {
            const std::string l = takeOne(rnd, others);
            words.push_back(pick(rnd, g.wordsOf(l)));
        }
        return;
    }
    // Copied for the same reason: takeOne removes what it draws.
    std::vector<std::string> pool = params().source == Source::Fruit ? g.fruit : g.animal;
    words.push_back(takeOne(rnd, pool));
    x_ = words.front().substr(0, 1);
    if (params().source == Source::Animal) {
        // An animal of the asked letter among the others would be a second
        // right answer that the lesson calls wrong.
        std::erase_if(pool, [this](const std::string& w) { return w.rfind(x_, 0) == 0; });
    }
    // A short pool gives fewer than three words; the layout below goes by the number of words and
    // copes with that.
    for (int k = 0; k < 2 && !pool.empty(); ++k) words.push_back(takeOne(rnd, pool));
}

lk::GroupPtr IsForStands::buildContent() {
    Global& g = global();
    Func& f = app.func();
    const bool alphabet = params().source == Source::Alphabet;
    auto view = lk::Group::create();
    std::vector<std::string> words;
    drawWords(words);
    soundItem_ = loadSound("vocabulary/" + words.front());

    // The pair: the letter on the left, the big word on the right.
    img_ = letters::letterPicture(app, x_);
    item_ = f.picture("vocabulary/" + words.front() + ".png");
    item_->name = words.front();
    rescale(app, *item_, alphabet ? 1.2 : 1.1);
    img_->alpha = 0;
    item_->alpha = 0;
    const double lw = img_->contentBounds().width();
    const double iw = item_->contentBounds().width();
    // The gap grows with the pictures: half the letter's width for the alphabet, half the word's
    // width otherwise.
    const double gap = alphabet ? lw / 2 : iw / 2;
    const double cx = alphabet ? 480 : 400;
    // Centres letter, gap and word as one block on cx. With lw 100, iw 200 and the alphabet's gap
    // of 50 the block is 350 wide: left is 305, the letter sits at 355, the word at 555, and the
    // right edge is 655.
    const double left = cx - (lw + gap + iw) / 2;
    img_->x = left + lw / 2;
    item_->x = left + lw + gap + iw / 2;
    img_->y = item_->y = 288;
    lk::GroupPtr pairGroup = view;
    // Only one half goes into the view. The other gets a group of its own, inserted straight into
    // the lesson's group further down: here the pair, for the alphabet the stands.
    if (!alphabet) {
        rs_ = lk::Group::create();
        pairGroup = rs_;
    }
    pairGroup->insert(img_);
    pairGroup->insert(item_);

    // The stands, in a row in build order.
    const StandStyle* styles = alphabet                           ? kAlphabetStyles
                               : params().source == Source::Fruit ? kFruitStyles
                                                                  : kAnimalStyles;
    // Drawn once per build, so that all stands of a row look alike.
    const StandStyle style = styles[g.random.range(0, 1)];
    lk::GroupPtr standGroup = view;
    if (alphabet) {
        gobj_ = lk::Group::create();
        standGroup = gobj_;
    }
    bb_.clear();
    slots_.clear();
    std::vector<double> widths;
    for (std::size_t i = 0; i < words.size(); ++i) {
        Stand s;
        s.name = words[i];
        s.isOk = i == 0;
        s.group = lk::Group::create();
        s.bg = f.picture(std::string("play/") + style.picture + ".png");
        rescale(app, *s.bg, alphabet ? 1 : style.factor);
        s.obj = f.picture("vocabulary/" + s.name + ".png");
        s.obj->name = s.name;
        rescale(app, *s.obj, alphabet ? 0.8 : 0.7);
        const double oh = s.obj->contentBounds().height();
        if (alphabet) {
            s.obj->y = -style.factor * oh;
        } else {
            // The word overlaps the top of its stand a little. With the stand's top at -60 and a
            // word 100 high, y is -90, so the word's lower edge is at -40, 20 below that top.
            s.obj->y = s.bg->contentBounds().yMin - 0.3 * oh;
        }
        s.group->insert(s.bg);
        s.group->insert(s.obj);
        widths.push_back(s.group->contentBounds().width());
        s.group->alpha = 0;
        standGroup->insert(s.group);
        // The handler holds the index and not a reference, since bb_ still grows and may move its
        // entries.
        onTouchBegan(*s.group, [this, i] { return onTap(i); });
        bb_.push_back(s);
    }
    // The row, centred on x 480; a row wider than the stage right of the
    // mascot is made smaller, so that no stand is cut by the stage's edge.
    double row = style.gap * double(widths.size() - 1);
    for (double w : widths) row += w;
    // Three stands of 200 with gaps of 60 make a row of 720, so k is 620 / 720, about 0.86, and
    // the row runs from 170 to 790. A row that fits keeps k at 1 and is never enlarged.
    const double k = std::min(1.0, kRowRoom / row);
    double x = 480 - k * row / 2;
    for (std::size_t i = 0; i < bb_.size(); ++i) {
        Stand& s = bb_[i];
        s.group->xScale = s.group->yScale = k;
        // Measured after scaling and before the group is moved, so that x - b.xMin puts its left
        // edge on x even if the group's origin is not in its middle.
        const lk::Bounds b = s.group->contentBounds();
        s.group->x = x - b.xMin;
        s.group->y = 336;
        x += k * (widths[i] + style.gap);
        slots_.push_back({s.group->x, s.group->y});
    }
    soundShape_ = loadSound("letter/" + x_);
    isFor_ = loadSound("is_for");

    RewardSlots& slots = group().slots;
    slots.img = img_;
    slots.bbLastObj = bb_.back().obj;
    if (alphabet) {
        slots.gobj = gobj_;
        group().insert(gobj_);
    } else {
        slots.rs = rs_;
        group().insert(rs_);
    }
    askNaming(x_, soundShape_);
    return view;
}

// Deals the stands anew each time: free is a copy of slots_ and takeOne removes the place it hands
// out, so no two stands share one.
void IsForStands::start() {
    Global& g = global();
    // The first start of the animal lesson brings the stands in at once.
    const bool atOnce = firstStart_ && params().source == Source::Animal;
    firstStart_ = false;
    std::vector<Point> free = slots_;
    for (auto& s : bb_) {
        const Point at = takeOne(g.random, free);
        Animation::placeHome(*s.group, at.x, at.y);
        s.group->alpha = 0;
    }
    auto comeIn = [this] {
        for (auto& s : bb_) {
            // takeStandsAway hides the right stand's two pictures by themselves, so fading in the
            // group alone would not bring them back on a replay.
            s.bg->alpha = 1;
            s.obj->alpha = 1;
            app.animation().show(s.group, {.name = "rightAlpha", .time = 800, .len = 100});
        }
        // Input opens after the 800 ms fade has run out.
        after(1000, [this] {
            ready();
            offerToRemote(bb_, &Stand::group);
        });
    };
    if (atOnce) {
        comeIn();
    } else {
        after(200, comeIn);
    }
}

void IsForStands::feedback(const lk::ImagePtr& pic) {
    if (params().source == Source::Alphabet) {
        app.animation().doTouchSquash(pic);
    } else {
        app.animation().doShake(pic);
    }
}

void IsForStands::stars(const Stand& s) {
    SparkleOptions o{.img = "star1", .len = 70, .sl = 8};
    if (params().source != Source::Alphabet) {
        o.len = 50;
        o.scale = 0.7;
    }
    sparkleAt(s.group, o);
}

// Returns whether the tap was taken. A wrong pick is taken too, but it ends before finalAnswer and
// leaves the stands where they are.
bool IsForStands::onTap(std::size_t i) {
    if (!acceptTouch()) return false;
    Stand& s = bb_[i];
    app.audio().stop(3);
    feedback(s.obj);
    click();
    if (!s.isOk) {
        control().hideMenu();
        wrongAnswer();
        return true;
    }
    stars(s);
    finalAnswer();
    // The end of the word's sound clears the stands. The sentence begins 300 ms later, while the
    // right picture is still in its 500 ms exit.
    playSound(soundItem_, 3, [this] {
        takeStandsAway();
        after(300, [this] { sayLetterIsForWord(); });
    });
    return true;
}

void IsForStands::takeStandsAway() {
    Animation& anim = app.animation();
    for (auto& s : bb_) {
        if (!s.isOk) {
            anim.hide(s.group, {.time = 100});
            continue;
        }
        // A copy of the pointer for the callback, which runs after the loop and its reference s
        // are gone; the stand fades only once its word has left.
        auto bg = s.bg;
        anim.hide(s.obj, {.name = "toBig", .time = 500, .onComplete = bind([this, bg] {
                                                            app.animation().hide(bg, {.time = 100});
                                                        })});
    }
}

// Each step hangs on the end of the sound before it, so the pace follows the recordings. The big
// word appears together with its sound, and win waits for that sound to end.
void IsForStands::sayLetterIsForWord() {
    app.animation().show(img_, {.time = 500});
    playSound(soundShape_, 3, [this] {
        playSound(isFor_, 3, [this] {
            app.animation().show(item_, {.name = "toBig", .time = 500});
            playSound(soundItem_, 3, [this] { win(); });
        });
    });
}

void IsForStands::autoSolve() {
    Animation& anim = app.animation();
    app.audio().stop(3);
    for (auto& s : bb_)
        if (!s.isOk) anim.hide(s.group, {.name = "toSmall", .time = 100});
    after(10, [this] {
        // The right stand, as drawWords put its word first.
        const Stand& s = bb_.front();
        app.animation().doShake(s.obj);
        stars(s);
        const double len = playSound(soundItem_, 3, [this] { takeStandsAway(); });
        // Timed from the start of the word, unlike the tap: a word of 900 ms puts the sentence at
        // 1500, 600 ms after the stands begin to leave and so after the 500 ms exit.
        after(len + 600, [this] { sayLetterIsForWord(); });
    });
}

}  // namespace lumeko::lessons::letters
