#include "lessons/common/whack.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/page.hpp"
#include "lessons/common/draws.hpp"
#include "platform/display/mask.hpp"

namespace lumeko::lessons::common {

namespace {
constexpr double kHoleY = 400;
constexpr double kRisenY = 378;  // an item above this takes hits
constexpr double kRisePerFrame = 6;
constexpr double kPraiseAfterBurstMs = 300;
}  // namespace

std::pair<std::string, std::string> Whack::drawWord(Random& rnd, const WordList& words) {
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

lk::GroupPtr Whack::buildScenery() {
    auto bg = lk::Group::create();
    for (int h = 1; h <= 3; ++h) {
        auto hole = scaledPicture("play/ho.png");
        hole->x = 220.0 * h;
        hole->y = kHoleY;
        hole->alpha = 0;
        bg->insert(hole);
    }
    return bg;
}

lk::GroupPtr Whack::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    if (group().bg) group().bg->alpha = 0;
    ho_.clear();
    for (int h = 1; h <= 3; ++h) {
        auto hole = scaledPicture("play/ho.png");
        hole->x = 220.0 * h;
        hole->y = kHoleY;
        view->insert(hole);
        ho_.push_back(hole);
    }
    gobj_ = lk::Group::create();
    if (letters()) gobj_->name = "gobj";
    view->insert(gobj_);
    bua_ = f.c_bua();
    if (!letters()) f.ScalseObj(*bua_);
    bua_->x = 400;
    bua_->y = 240;
    view->insert(bua_);
    view->y = -40;
    obj_.clear();
    group().slots.gobj = gobj_;
    // The background swings the hammer too, whatever the input lock says.
    if (group().page) {
        std::weak_ptr<LessonGroup> alive = groupPtr();
        group().page->addEventbg([this, alive](const lk::TouchEvent& e) {
            if (alive.expired()) return false;
            return onBackground(e);
        });
    }
    return view;
}

lk::SoundPtr Whack::soundOf(const std::string& name) {
    if (letters()) return loadSound("letter/" + name);
    auto it = voices_.find(name);
    if (it != voices_.end()) return it->second;
    auto s = loadSound("number/" + name);
    voices_[name] = s;
    return s;
}

void Whack::swingAt(double stageX, double stageY) {
    double lx = stageX, ly = stageY;
    if (letters()) {
        lk::DisplayObject* parent = bua_->parent();
        if (!parent) return;
        parent->stageToLocal(stageX, stageY, lx, ly);
    }
    // (The numbers place the hammer by the touch's stage point, as it is, inside the view.)
    const lk::Bounds b = bua_->contentBounds();
    bua_->x = lx + b.width() / 3;
    bua_->y = ly - b.height() / 2;
    bua_->dap();
}

bool Whack::onBackground(const lk::TouchEvent& e) {
    if (!onScreen()) return false;
    if (e.phase == lk::TouchPhase::Began) {
        // (the page's own listener has put the idle timers off already)
        swingAt(e.x, e.y);
        if (letters()) {
            if (e.target) holdTouch(e.target, e.id);
        } else {
            control().callBaby();
            // The background keeps the touch, also one that began on a rising number.
            if (group().page && !group().page->bg.empty() && group().page->bg[0])
                holdTouch(group().page->bg[0].get(), e.id);
        }
    } else if (!letters() && e.phase == lk::TouchPhase::Moved && e.focused) {
        group().insert(app.func().doTouch({e.x - group().x, e.y},
                                          {.img = "star1", .sl = 1, .yroi = 30, .scale = 0.45}));
    } else if (letters() ? e.phase == lk::TouchPhase::Ended || e.phase == lk::TouchPhase::Cancelled
                         : e.focused) {
        holdTouch(nullptr, e.id);
    }
    return true;
}

void Whack::spawn(int hole) {
    Global& g = global();
    Mole m;
    m.id = hole;
    const std::vector<std::string> pool = letters() ? consonants(g) : numberNames(g);
    m.name = pick(g.random, pool);
    m.sound = soundOf(m.name);
    m.pic = scaledPicture((letters() ? "letter/" : "number/") + m.name + ".png", 0.5);
    m.pic->name = m.name;
    m.dy = kHoleY;
    m.pic->x = 220.0 * hole;
    m.pic->y = m.dy + 80;
    // Only the part above the hole's rim shows: the mask stays at the hole
    // while the item rises through it. (The numbers reckon the mask by the
    // picture's nominal scale.)
    const double sx = letters() ? m.pic->xScale : 0.5;
    const double sy = letters() ? m.pic->yScale : 0.5;
    m.pic->setMask(lk::Mask::load(g.imagePath("play/maskho.png")));
    m.pic->maskScaleX = 1 / sx;
    m.pic->maskScaleY = 1 / sy;
    m.pic->maskY = (m.dy - m.pic->y) / sy;
    gobj_->insert(m.pic);

    if (letters()) {
        Func& f = app.func();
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
    }

    const std::size_t i = obj_.size();
    onTouch(*m.pic, [this, i](const lk::TouchEvent& e) { return onPicTouch(i, e); });
    auto step = bind([this, i, sy] {
        Mole& mm = obj_[i];
        mm.pic->y -= kRisePerFrame;
        mm.pic->maskY = (mm.dy - mm.pic->y) / sy;
        if (mm.pic->y < kRisenY) {
            mm.rise.cancel();
            mm.armed = true;
        }
    });
    m.rise = everyFrame(step, m.pic->ref());
    g.run.push_back(m.rise);
    obj_.push_back(m);
}

void Whack::start() {
    for (Mole& m : obj_) {
        m.rise.cancel();
        m.pic->removeSelf();
        // A word still showing from the earlier start goes with its letter.
        if (m.img) m.img->removeSelf();
    }
    obj_.clear();
    for (int h = 1; h <= 3; ++h) spawn(h);
    end_.cancel();
    end_ = after(letters() ? kLettersMs : kNumbersMs, [this] { win(0, kPraiseAfterBurstMs); });
    after(1000, [this] {
        ready();
        offerStanding();
    });
}

bool Whack::onPicTouch(std::size_t i, const lk::TouchEvent& e) {
    // Letters let every touch they do not act on through to the background;
    // numbers keep theirs, and one on a number still rising swings the hammer.
    if (e.phase != lk::TouchPhase::Began) return !letters();
    if (!obj_[i].armed) {
        if (letters()) return false;
        onBackground(e);
        return true;
    }
    // A hit takes no input lock: the holes run on their own.
    if (decided() || !onScreen() || global().isTouch) return !letters();
    hit(i, e);
    return true;
}

void Whack::hit(std::size_t i, const lk::TouchEvent& e) {
    Mole& m = obj_[i];
    m.armed = false;
    acknowledgeTap();
    if (letters()) {
        app.animation().doScale(m.pic);
    } else {
        // The number pulses and goes, and a new one rises in its hole.
        app.animation().doScale(m.pic, {.onComplete = bind([this, i] { leaveHole(i); })});
    }
    swingAt(e.x, e.y);
    app.audio().stop(2);
    const double nameMs = playSound(m.sound, 2);
    m.rise.cancel();
    if (letters()) {
        m.pic->alpha = 0.7;
        after(nameMs, [this, i] { showWord(i); });
    }
}

void Whack::showWord(std::size_t i) {
    app.animation().show(obj_[i].img,
                         {.name = "topAlpha", .time = 300, .onComplete = bind([this, i] {
                                                               app.animation().doScale(obj_[i].img);
                                                               sayWord(i);
                                                           })});
}

void Whack::sayWord(std::size_t i) {
    // Two letters hit close together may bring their words in one frame:
    // the second then waits for the first one's end.
    sayOnChannel(obj_[i].wordSound, 3, [this, i](double wordMs) {
        after(wordMs + 1000, [this, i] { leaveHole(i); });
    });
}

void Whack::leaveHole(std::size_t i) {
    if (letters()) app.animation().hide(obj_[i].img, {.name = "alpha", .time = 300});
    app.animation().hide(obj_[i].pic, {.name = letters() ? "alpha" : "topAlpha",
                                       .time = letters() ? 300.0 : 500.0,
                                       .len = 200,
                                       .onComplete = bind([this, i] {
                                           Mole& m = obj_[i];
                                           if (letters()) {
                                               app.audio().dispose(m.sound);
                                               app.audio().dispose(m.wordSound);
                                           }
                                           spawn(m.id);
                                           offerStanding();
                                       })});
}

void Whack::offerStanding() {
    std::vector<lk::ImagePtr> standing;
    for (const Mole& m : obj_)
        if (m.pic && !m.pic->isRemoved() && m.pic->isVisible && m.pic->alpha > 0)
            standing.push_back(m.pic);
    Func::sortWithX(standing);
    offerToRemote(standing);
}

std::vector<std::size_t> Whack::newestThree() const {
    std::vector<std::size_t> out;
    for (std::size_t k = obj_.size(); k > 0 && out.size() < 3; --k) out.push_back(k - 1);
    return out;
}

void Whack::autoSolve() {
    // The letters' end timer still ends the game.
    if (letters()) return;
    // The numbers standing are said one after another and go.
    double t = 10;
    for (std::size_t i : newestThree()) {
        after(t, [this, i] {
            Mole& m = obj_[i];
            m.armed = false;
            m.rise.cancel();
            app.audio().stop(2);
            playSound(m.sound, 2);
            app.animation().hide(m.pic, {.name = "topAlpha", .time = 500, .len = 100});
        });
        t += lk::Audio::getDuration(obj_[i].sound);
    }
    after(t, [this] { win(0, kPraiseAfterBurstMs); });
}

double Whack::leave() {
    for (std::size_t i : newestThree())
        app.animation().hide(obj_[i].pic, {.name = "topAlpha", .time = 500, .len = 100});
    return 500;
}

void Whack::cleanUp() {
    end_.cancel();
    if (group().page) group().page->removeEventbg();
}

}  // namespace lumeko::lessons::common
