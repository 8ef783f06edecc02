#include "lessons/memory/memory_card.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/memory/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::memory {

// ---- drawing the contents ---------------------------------------------------------------

ValueDraw::ValueDraw(Global& g, const CardLook& look) : g_(g), look_(look) {
    switch (look.content) {
        case Content::Vocabulary:
        case Content::Letter:
            copy_ = g.letter;
            break;
        case Content::Shape:
            copy_ = g.shape;
            break;
        case Content::Number:
            copy_ = g.number;
            for (int n = 11; n <= 20; ++n) copy_.push_back(std::to_string(n));
            break;
    }
}

std::string ValueDraw::next() {
    if (copy_.empty()) return {};
    const int size = int(copy_.size());
    int lo = 1, hi = size;
    switch (look_.content) {
        case Content::Vocabulary:
            // The last letter ("z") is kept out of the first draw, and out of
            // the later ones as the lesson's rule says.
            if (drawn_ == 0) {
                hi = std::min(25, size - 1);
            } else {
                hi = look_.laterLettersSkipLast ? size - 1 : std::min(24, size);
            }
            break;
        case Content::Shape:
            lo = 2;
            break;  // the first entry, the rectangle, never
        default:
            break;
    }
    hi = std::max(lo, std::min(hi, size));
    const std::size_t i = std::size_t(g_.random.range(lo, hi) - 1);
    std::string value = copy_[i];
    copy_.erase(copy_.begin() + long(i));
    ++drawn_;
    if (look_.content == Content::Vocabulary) {
        const auto& words = g_.wordsOf(value);
        if (words.empty()) return value;
        return common::pick(g_.random, words);
    }
    return value;
}

// ---- building -----------------------------------------------------------------------

namespace {

// The share of the plate's drawn width and height that a content picture may
// fill: the cover is as large as the plate, so a picture reaching its edge
// would show around the shut card and give it away.
constexpr double kOnPlate = 0.94;

// Makes the content picture smaller where its drawn part would reach the
// plate's edge (a wide oval or rectangle at the grids' scale); pictures that
// fit keep their size.
void keepOnPlate(lk::Image& content, const lk::Image& plate) {
    const lk::Bounds c = content.drawnBounds(), p = plate.drawnBounds();
    if (c.width() <= 0 || c.height() <= 0) return;
    const double k =
        std::min({1.0, kOnPlate * p.width() / c.width(), kOnPlate * p.height() / c.height()});
    content.xScale *= k;
    content.yScale *= k;
}

// The opening pulse of a card's picture: the animation's own step, made
// smaller where the picture at its largest would run past the plate's edge
// (a kite whose tail nears it). The picture grows about its anchor, each
// drawn side's distance from it by the same share.
PulseOptions pulseOnPlate(const lk::Image& content, const lk::Image& plate) {
    PulseOptions o;
    const lk::Bounds c = content.drawnBounds(), p = plate.drawnBounds();
    if (c.width() <= 0 || c.height() <= 0 || !(content.xScale > 0) || !(content.yScale > 0))
        return o;
    const lk::Bounds box = content.contentBounds();
    const double ax = box.xMin + content.anchorX * box.width();
    const double ay = box.yMin + content.anchorY * box.height();
    double grow = std::min(o.xScale / content.xScale, o.yScale / content.yScale);
    auto side = [&grow](double room, double reach) {
        if (reach > 0) grow = std::min(grow, room / reach - 1);
    };
    side(p.xMax - ax, c.xMax - ax);
    side(ax - p.xMin, ax - c.xMin);
    side(p.yMax - ay, c.yMax - ay);
    side(ay - p.yMin, ay - c.yMin);
    grow = std::max(grow, 0.0);
    o.xScale = content.xScale * grow;
    o.yScale = content.yScale * grow;
    return o;
}

}  // namespace

CardLesson::CardLesson(App& a, LessonInfo info, CardLook look)
    : Lesson(a, std::move(info)), look_(look) {
    fadeOutOnLeave();
}

lk::GroupPtr CardLesson::buildContent() {
    Global& g = global();
    Func& f = app.func();
    auto view = lk::Group::create();
    cards_.clear();
    places_.clear();
    ValueDraw draw(g, look_);
    if (look_.content == Content::Shape) tint_ = drawColour();
    const std::vector<std::string> values = drawValues(draw);
    cover_ = g.random.range(2, 6);
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto c = std::make_shared<Card>();
        c->val = values[i];
        c->bg = f.picture("memory/the1.png");
        c->bg->xScale = c->bg->yScale = look_.plate;
        f.ScalseObj(*c->bg);
        c->insert(c->bg);
        double scale = look_.picture;
        std::string file;
        std::string sound;
        switch (look_.content) {
            case Content::Vocabulary:
                file = "vocabulary/" + c->val + ".png";
                sound = "vocabulary/" + c->val;
                break;
            case Content::Shape:
                file = "shape/" + c->val + (look_.shapeLayer ? "2.png" : "1.png");
                sound = "shape/" + c->val;
                if (c->val == "triangle" && look_.triangle > 0) scale = look_.triangle;
                break;
            case Content::Number:
                file = "number/" + c->val + ".png";
                sound = "number/" + c->val;
                if (std::stoi(c->val) >= 10 && look_.twoDigit > 0) scale = look_.twoDigit;
                break;
            case Content::Letter:
                file = "letter/" + c->val + ".png";
                sound = "letter/" + c->val;
                break;
        }
        c->obj = f.picture(file);
        c->obj->xScale = c->obj->yScale = scale;
        if (look_.content == Content::Shape) c->obj->tint = tint_;
        f.ScalseObj(*c->obj);
        c->insert(c->obj);
        c->card = f.picture("memory/the" + std::to_string(cover_) + ".png");
        c->card->xScale = look_.plate;
        c->card->yScale = 0.001;
        f.ScalseObj(*c->card);
        c->card->alpha = 0;
        c->insert(c->card);
        view->insert(c);
        c->sound = loadSound(sound);
        c->ind = int(i) + 1;
        c->alpha = 0;
        cards_.push_back(c);
        listenBegan(*c, [this, wc = weakOf(c.get())] {
            if (const auto card = wc.lock()) onCardTouch(*card);
        });
    }
    // Every card takes the room of the widest as built: the deal moves cards
    // between places, so a card drawn smaller (the triangle, the two-digit
    // numbers) must not narrow its place and push the cards after it out of
    // their columns. In a grid a row ends every perRow cards.
    double room = 0;
    for (const auto& c : cards_) room = std::max(room, c->contentBounds().width());
    double runX = 0, runY = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Card& c = *cards_[i];
        const double h = c.bg->contentBounds().height();
        // (after the room is taken: a picture made smaller leaves it as it was)
        keepOnPlate(*c.obj, *c.bg);
        c.x = runX + room / 2;
        c.y = look_.perRow > 0 ? runY + h / 2 : 0;
        places_.push_back({c.x, c.y});
        runX += room + look_.gap;
        if (look_.perRow > 0 && int(i + 1) % look_.perRow == 0) {
            runX = 0;
            runY += h + 10;
        }
    }
    // The row by the centre of its contents at (440, 240).
    const lk::Bounds b = view->contentBounds();
    view->x = 440 - (b.xMin + b.xMax) / 2;
    view->y = 240 - (b.yMin + b.yMax) / 2;
    return view;
}

// ---- the deal ------------------------------------------------------------------------------

void CardLesson::deal(double previewMs, std::function<void()> covered) {
    Global& g = global();
    for (auto& c : cards_) c->tween.cancel();
    std::vector<Point> free = places_;
    for (auto& c : cards_) {
        c->card->alpha = 0;
        c->card->yScale = 0.001;
        c->isClick = c->isOpen = c->gone = false;
        const std::size_t k = std::size_t(g.random.range(0, int(free.size()) - 1));
        c->x = free[k].x;
        c->y = free[k].y;
        free.erase(free.begin() + long(k));
        app.animation().show(c, {.name = "fromBig", .time = 500});
    }
    ownTimer(previewMs, [this, covered] {
        for (auto& c : cards_) {
            c->card->alpha = 1;
            c->tween = tween(*c->card, {{lk::Prop::YScale, c->bg->yScale}}, {.time = 500});
        }
        if (covered) {
            covered();
        } else {
            ownTimer(500, [this] { openInput(); });
        }
    });
}

void CardLesson::openInput() {
    ready();
    std::vector<CardPtr> list = cards_;
    Func::sortWithX(list);
    offerToRemote(list, focusOptions());
}

// ---- single cards -------------------------------------------------------------------------

void CardLesson::openCard(Card& c, std::function<void()> then) {
    c.tween.cancel();
    c.tween = tween(*c.card, {{lk::Prop::YScale, 0.001}},
                    {.time = 500, .onComplete = [wc = weakOf(&c), then] {
                         if (const auto p = wc.lock()) p->card->alpha = 0;
                         if (then) then();
                     }});
}

void CardLesson::closeCard(Card& c, std::function<void()> then) {
    c.tween.cancel();
    c.card->alpha = 1;
    c.tween = tween(*c.card, {{lk::Prop::YScale, c.bg->yScale}}, {.time = 500, .onComplete = then});
}

void CardLesson::leaveCard(Card& c, std::function<void()> then) {
    c.gone = true;
    app.animation().hide(c.shared_from_this(),
                         {.name = "toSmall", .time = 300, .onComplete = bind(std::move(then))});
}

void CardLesson::sayCard(Card& c, std::function<void(Card&)> then) {
    app.audio().stop(2);
    playSound(c.sound, 2, [wc = weakOf(&c), then = std::move(then)] {
        if (const auto q = wc.lock()) then(*q);
    });
}

void CardLesson::pulse(Card& c) {
    app.animation().doScale(c.obj, pulseOnPlate(*c.obj, *c.bg));
}

void CardLesson::sparkle(Card& c, SparkleOptions o, bool atPicture) {
    auto at = atPicture ? GFunc::getGlobalXY(c.obj) : GFunc::getGlobalXY(&c);
    if (at) group().insert(app.func().doTouch(*at, std::move(o)));
}

Card* CardLesson::byInd(int ind) {
    for (auto& c : cards_)
        if (c->ind == ind) return c.get();
    return nullptr;
}

lk::Color CardLesson::drawColour() {
    const auto& rows = global().color;
    if (rows.size() < 3) return {1, 1, 1, 1};
    return tintOf(rows[std::size_t(global().random.range(2, int(rows.size()) - 1))]);
}

double CardLesson::length(const lk::SoundPtr& s) const {
    return lk::Audio::getDuration(s);
}

void CardLesson::cleanUp() {
    for (auto& c : cards_) c->tween.cancel();
}

}  // namespace lumeko::lessons::memory
