#include "lessons/verbs_nouns/silhouette_puzzle.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "platform/display/mask.hpp"

namespace lumeko::lessons::verbs_nouns {
namespace {

const Point kSilhouette = {550, 200};
const Point kStarts[] = {{230, 180}, {150, 260}, {300, 220}, {350, 100}};
const lk::Color kDark = {10 / 255.0, 10 / 255.0, 10 / 255.0, 1};

// The box of the mask's showing part, in mask pixels (its centre is the
// mask's middle when nothing shows).
lk::Bounds showingBox(const lk::Mask& m) {
    lk::Bounds b{double(m.width()), double(m.height()), 0, 0};
    for (int y = 0; y < m.height(); y += 2)
        for (int x = 0; x < m.width(); x += 2)
            if (m.valueAt(x, y) > 0.5) {
                b.xMin = std::min(b.xMin, double(x));
                b.yMin = std::min(b.yMin, double(y));
                b.xMax = std::max(b.xMax, double(x + 2));
                b.yMax = std::max(b.yMax, double(y + 2));
            }
    if (b.xMax <= b.xMin) b = {0, 0, double(m.width()), double(m.height())};
    return b;
}

}  // namespace

SilhouettePuzzle::SilhouettePuzzle(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    fadeOutOnLeave();
}

lk::GroupPtr SilhouettePuzzle::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().topBoard());
    return g;
}

lk::GroupPtr SilhouettePuzzle::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    k_ = g.random.range(1, int(g.ghephinh.size()));
    word_ = pick(g.random, g.ghephinh[std::size_t(k_ - 1)]);
    sound_ = loadShared(word_, "vocabulary/" + word_);
    const std::string file = "vocabulary/" + word_ + ".png";
    obj_ = scaledPicture(file, 1.2);
    obj_->name = word_;
    obj_->tint = kDark;
    obj_->x = kSilhouette.x;
    obj_->y = kSilhouette.y;
    view->insert(obj_);
    garr_ = lk::Group::create();
    view->insert(garr_);
    arr_.clear();
    count_ = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        Piece p;
        p.group = lk::Group::create();
        p.pic = scaledPicture(file, 1.2);
        // The mask lies centred on the picture and covers it whatever its size.
        auto mask = lk::Mask::load(g.imagePath("play/mask" + std::to_string(i + 1) + ".png"));
        p.pic->setMask(mask);
        if (mask->width() > 0 && mask->height() > 0) {
            p.pic->maskScaleX = p.pic->width() / mask->width();
            p.pic->maskScaleY = p.pic->height() / mask->height();
        }
        p.group->insert(p.pic);
        // The tap (and the remote's press, at the centre of what it presses)
        // belongs to the part of the picture the piece shows.
        const lk::Bounds box = showingBox(*mask);
        const double sx = p.pic->xScale * p.pic->maskScaleX;
        const double sy = p.pic->yScale * p.pic->maskScaleY;
        p.hit = lk::Rect::create(((box.xMin + box.xMax) / 2 - mask->width() / 2.0) * sx,
                                 ((box.yMin + box.yMax) / 2 - mask->height() / 2.0) * sy,
                                 box.width() * sx, box.height() * sy);
        p.hit->alpha = 0.01;
        p.group->insert(p.hit);
        p.group->x = kStarts[i].x;
        p.group->y = kStarts[i].y;
        garr_->insert(p.group);
        onTouchBegan(*p.hit, [this, i] { return onTap(i); });
        arr_.push_back(std::move(p));
    }
    if (onTablet()) view->y = -35;
    return view;
}

Question SilhouettePuzzle::question() {
    // The question of the word's list: the fruit, animal or item lesson's.
    Question q;
    q.entry = global().question(info().category, "learn" + std::to_string(11 + k_));
    return q;
}

void SilhouettePuzzle::start() {
    count_ = 0;
    Animation& ani = app.animation();
    ani.show(obj_, {.name = "fromBig", .time = 300});
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        Piece& p = arr_[i];
        p.armed = false;
        p.active = false;
        p.group->x = kStarts[i].x;
        p.group->y = kStarts[i].y;
        ani.show(p.group, {.name = "fromBig", .time = 400, .onComplete = bind([this, i] {
                                                               arr_[i].armed = true;
                                                           })});
    }
    after(660, [this] {
        ready();
        std::vector<lk::DisplayPtr> items;
        // The hit areas are all but invisible: the frame marks the focused one.
        for (auto& p : arr_) items.push_back(p.hit);
        offerToRemote(items, {.typeView = "lineChoice"});
    });
}

void SilhouettePuzzle::fly(std::size_t i) {
    Piece& p = arr_[i];
    p.active = true;
    garr_->insert(p.group);  // above the other pieces
    playSound(global().audio.get("aclick1"));
    tween(*p.group, {{lk::Prop::X, obj_->x}, {lk::Prop::Y, obj_->y}},
          {.time = 500, .easing = lk::Ease::InExpo, .onComplete = [this] {
               playSound(global().audio.get("ting4"));
           }});
}

bool SilhouettePuzzle::onTap(std::size_t i) {
    Piece& p = arr_[i];
    // Pieces fly side by side: a tap does not hold input for the next one.
    if (!p.armed || decided() || global().isTouch) return false;
    control().hideMenu(true);
    p.armed = false;
    ++count_;
    fly(i);
    if (count_ < int(arr_.size())) {
        reopenForNextTap();
    } else {
        finalAnswer();
        after(600, [this] { finale(); });
    }
    return true;
}

void SilhouettePuzzle::finale() {
    obj_->tint = {1, 1, 1, 1};
    for (auto& p : arr_) p.group->alpha = 0;
    playSound(global().audio.get("ting2"));
    tween(*obj_, {{lk::Prop::X, 400}, {lk::Prop::Y, 190}},
          {.time = 500, .onComplete = [this] {
               playSound(global().audio.get("ting1"));
               burstAt(app, *this, obj_);
               app.animation().doScale(obj_);
               app.audio().stop(2);
               win(playSound(sound_, 2) + 200);
           }});
}

void SilhouettePuzzle::autoSolve() {
    double t = 300;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        arr_[i].armed = false;
        if (arr_[i].active) continue;
        after(t, [this, i] { fly(i); });
        t += 1000;
    }
    after(t + 600, [this] { finale(); });
}

}  // namespace lumeko::lessons::verbs_nouns
