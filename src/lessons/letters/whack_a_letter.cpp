/*
 * Keeps three holes filled with rising consonants for a fixed time and answers a hit with the
 * letter's sound, a word picture and the word's sound. makeLetter() appends a Mole to obj_ and
 * starts its climb; onHit() takes one that has risen, and later leaveHole() fades it and calls
 * makeLetter() for the same hole. Spent entries stay in obj_ until start() clears it, so callbacks
 * can refer to a letter by index. Touches that reach onBackground() just swing the hammer. The
 * timer loop2_ ends the game through win().
 */
#include "lessons/letters/whack_a_letter.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"
#include "platform/display/mask.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::letters {

namespace {
constexpr double kHoleY = 400;
// A letter starts at 400 + 80 = 480 and climbs 6 a frame: after 17 frames it is at 378, which
// doesn't count yet, and after 18 it is at 372 and can be hit.
constexpr double kRisenY = 378;  // a letter above this takes hits
constexpr double kRisePerFrame = 6;
}  // namespace

WhackALetter::WhackALetter(App& a, LessonInfo info) : Lesson(a, std::move(info)) {}

// For a first word, draws 1 and 2 keep the plain picture, 3 gives variant 1 and 4 gives variant 2.
// An empty list gives two empty strings.
std::pair<std::string, std::string> WhackALetter::drawWord(Random& rnd, const WordList& words) {
    if (words.empty()) return {"", ""};
    const int k = rnd.range(0, int(words.size()) - 1);
    std::string variant;
    // Only a letter's first word has pictures in other looks.
    if (k == 0) {
        const int v = rnd.range(1, 4);
        if (v == 3) variant = "1";
        if (v == 4) variant = "2";
    }
    return {words[std::size_t(k)], variant};
}

lk::GroupPtr WhackALetter::buildScenery() {
    auto bg = lk::Group::create();
    for (int h = 1; h <= 3; ++h) {
        auto hole = app.func().picture("play/ho.png");
        app.func().ScalseObj(*hole);
        hole->x = 220.0 * h;
        hole->y = kHoleY;
        hole->alpha = 0;
        bg->insert(hole);
    }
    return bg;
}

lk::GroupPtr WhackALetter::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    if (group().bg) group().bg->alpha = 0;
    ho_.clear();
    for (int h = 1; h <= 3; ++h) {
        auto hole = f.picture("play/ho.png");
        f.ScalseObj(*hole);
        hole->x = 220.0 * h;
        hole->y = kHoleY;
        view->insert(hole);
        ho_.push_back(hole);
    }
    gobj_ = lk::Group::create();
    gobj_->name = "gobj";
    view->insert(gobj_);
    bua_ = f.c_bua();
    bua_->x = 400;
    bua_->y = 240;
    view->insert(bua_);
    view->y = -40;
    obj_.clear();
    group().slots.gobj = gobj_;
    // The background swings the hammer too, whatever the input lock says.
    if (group().page) {
        // The callback holds a bare `this`, so the weak pointer makes it decline touches if the
        // page outlives the lesson's group.
        std::weak_ptr<LessonGroup> alive = groupPtr();
        group().page->addEventbg([this, alive](const lk::TouchEvent& e) {
            if (alive.expired()) return false;
            return onBackground(e);
        });
    }
    return view;
}

// Touches come in stage coordinates while the hammer lives in a view shifted up by 40, hence the
// conversion. The hammer goes a third of its width right of the point and half its height above
// it: a local point (300, 340) and a hammer 90 by 60 give (330, 310).
void WhackALetter::swingAt(double stageX, double stageY) {
    lk::DisplayObject* parent = bua_->parent();
    if (!parent) return;
    double lx = stageX, ly = stageY;
    parent->stageToLocal(stageX, stageY, lx, ly);
    const lk::Bounds b = bua_->contentBounds();
    bua_->x = lx + b.width() / 3;
    bua_->y = ly - b.height() / 2;
    bua_->dap();
}

bool WhackALetter::onBackground(const lk::TouchEvent& e) {
    if (e.phase == lk::TouchPhase::Began) {
        // (the page's own listener has put the idle timers off already)
        swingAt(e.x, e.y);
        if (e.target) holdTouch(e.target, e.id);
    } else if (e.phase == lk::TouchPhase::Ended || e.phase == lk::TouchPhase::Cancelled) {
        holdTouch(nullptr, e.id);
    }
    return true;
}

void WhackALetter::makeLetter(int hole) {
    Func& f = app.func();
    Global& g = global();
    const auto pool = consonantsOf(g);
    Mole m;
    m.id = hole;
    m.name = pool[std::size_t(g.random.range(0, int(pool.size()) - 1))];
    m.pic = letterPicture(f, m.name, 0.5);
    m.letterSound = loadSound("letter/" + m.name);
    m.dy = kHoleY;
    m.pic->x = 220.0 * hole;
    m.pic->y = m.dy + 80;
    // Only the part above the hole's rim shows: the mask stays at the hole
    // while the letter rises through it.
    m.pic->setMask(lk::Mask::load(g.imagePath("play/maskho.png")));
    // The mask would scale and move with the picture, so both are undone, the move in the
    // picture's own units. At a yScale of 0.5, maskY runs from (400 - 480) / 0.5 = -160 to (400 -
    // 372) / 0.5 = 56, which keeps the mask on y = 400.
    m.pic->maskScaleX = 1 / m.pic->xScale;
    m.pic->maskScaleY = 1 / m.pic->yScale;
    m.pic->maskY = (m.dy - m.pic->y) / m.pic->yScale;
    gobj_->insert(m.pic);

    const auto [word, variant] = drawWord(g.random, g.wordsOf(m.name));
    m.img = f.picture("vocabulary/" + word + variant + ".png");
    m.img->name = word;
    m.img->xScale = m.img->yScale = variant == "1" ? 0.6 : 1;
    f.ScalseObj(*m.img);
    m.img->x = 220.0 * hole;
    m.img->y = 210;
    m.img->alpha = 0;
    group().insert(m.img);
    m.wordSound = loadSound("vocabulary/" + word);

    // The index the new entry will get, taken before push_back(). The callbacks look the letter up
    // by it when they run, since a reference could dangle once the vector grows.
    const std::size_t i = obj_.size();
    onTouch(*m.pic, [this, i](const lk::TouchEvent& e) {
        if (e.phase != lk::TouchPhase::Began) return false;
        return onHit(i, e);
    });
    auto step = bind([this, i] {
        Mole& mm = obj_[i];
        mm.pic->y -= kRisePerFrame;
        mm.pic->maskY = (mm.dy - mm.pic->y) / mm.pic->yScale;
        if (mm.pic->y < kRisenY) {
            mm.rise.cancel();
            mm.armed = true;
        }
    });
    m.rise = everyFrame(step, m.pic->ref());
    g.run.push_back(m.rise);
    obj_.push_back(m);
}

// Stops the old climbs before clearing obj_, as their step callbacks index into it. The end timer
// is set anew, so a replay gets the full 16000 ms, counted from here and not from ready() a second
// later.
void WhackALetter::start() {
    for (Mole& m : obj_) {
        m.rise.cancel();
        m.pic->removeSelf();
        // A word still showing from the earlier start goes with its letter.
        m.img->removeSelf();
    }
    obj_.clear();
    for (int h = 1; h <= 3; ++h) makeLetter(h);
    loop2_.cancel();
    loop2_ = after(kPlayMs, [this] { win(0, 300); });
    after(1000, [this] {
        ready();
        std::vector<lk::ImagePtr> three;
        for (const Mole& m : obj_) three.push_back(m.pic);
        offerToRemote(three);
    });
}

bool WhackALetter::onHit(std::size_t i, const lk::TouchEvent& e) {
    Mole& m = obj_[i];
    // A hit takes no input lock: the holes run on their own, and a letter
    // still rising or already hit lets the touch through to the background.
    if (!m.armed || decided() || global().isTouch) return false;
    control().hideMenu();
    control().callBaby();
    click();
    app.animation().doScale(m.pic);
    swingAt(e.x, e.y);
    app.audio().stop(2);
    const double letterMs = playSound(m.letterSound, 2);
    m.armed = false;
    m.pic->alpha = 0.7;
    // Letter, picture and word follow one another: with sounds of 500 and 800 ms, the letter
    // begins to leave 500 + 300 + 800 + 1000 = 2600 ms after the hit.
    after(letterMs, [this, i] {
        app.animation().show(
            obj_[i].img,
            {.name = "topAlpha", .time = 300, .onComplete = bind([this, i] {
                                                  Mole& mm = obj_[i];
                                                  app.animation().doScale(mm.img);
                                                  app.audio().stop(3);
                                                  const double wordMs = playSound(mm.wordSound, 3);
                                                  after(wordMs + 1000, [this, i] { leaveHole(i); });
                                              })});
    });
    return true;
}

void WhackALetter::leaveHole(std::size_t i) {
    app.animation().hide(obj_[i].img, {.name = "alpha", .time = 300});
    app.animation().hide(obj_[i].pic,
                         {.name = "alpha", .time = 300, .onComplete = bind([this, i] {
                                                            // makeLetter() appends to obj_, which can move its
                                                            // entries, so the sounds are released through m
                                                            // before that call and m isn't used after it.
                                                            Mole& m = obj_[i];
                                                            app.audio().dispose(m.letterSound);
                                                            app.audio().dispose(m.wordSound);
                                                            makeLetter(m.id);
                                                            offerStanding();
                                                        })});
}

// obj_ still lists letters hit earlier, so they are sifted out here. It is in order of creation,
// for example holes 1, 2, 3, 1 after the first refill of hole 1, which is why the result is sorted
// by x.
void WhackALetter::offerStanding() {
    std::vector<lk::ImagePtr> standing;
    for (const Mole& m : obj_)
        if (m.pic && !m.pic->isRemoved() && m.pic->isVisible && m.pic->alpha > 0)
            standing.push_back(m.pic);
    Func::sortWithX(standing);
    offerToRemote(standing);
}

double WhackALetter::leave() {
    const std::size_t n = obj_.size();
    for (std::size_t k = n > 3 ? n - 3 : 0; k < n; ++k)
        app.animation().hide(obj_[k].pic, {.name = "topAlpha", .time = 500, .len = 100});
    return 500;
}

// The end timer must not call win() after the lesson is gone, and the page must drop the listener
// that buildContent() put on it.
void WhackALetter::cleanUp() {
    loop2_.cancel();
    if (group().page) group().page->removeEventbg();
}

}  // namespace lumeko::lessons::letters
