#include "lessons/verbs_nouns/silhouette_puzzle.hpp"

#include <algorithm>

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/common/loose_grid.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "platform/display/mask.hpp"

namespace lumeko::lessons::verbs_nouns {
namespace {

const Point kSilhouette = {550, 200};
// The gap kept between two pieces, and between a piece and the frame or the
// silhouette.
constexpr double kGap = 8;
// The cell of the loose grid (row by row) each piece starts in: each in the
// corner across from its own part of the picture (the parts top left, top
// right, bottom right, bottom left), so the four never lie as the joined
// picture.
constexpr std::size_t kStartCell[] = {3, 2, 0, 1};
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
    board_ = app.func().topBoard();
    g->insert(board_);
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
    // All four asked for before the first is read, so that they are made
    // side by side.
    std::vector<lk::MaskPtr> masks;
    for (std::size_t i = 0; i < 4; ++i)
        masks.push_back(lk::Mask::load(g.imagePath("play/mask" + std::to_string(i + 1) + ".png")));
    for (std::size_t i = 0; i < 4; ++i) {
        Piece p;
        p.group = lk::Group::create();
        p.pic = scaledPicture(file, 1.2);
        // The mask lies centred on the picture and covers it whatever its size.
        const lk::MaskPtr& mask = masks[i];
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
        garr_->insert(p.group);
        onTouchBegan(*p.hit, [this, i] { return onTap(i); });
        arr_.push_back(std::move(p));
    }
    // Laid out before the view moves: the boxes below are in its coordinates.
    const double lift = onTablet() ? -35 : 0;
    layStarts(lift);
    view->y = lift;
    return view;
}

// The pieces' shown parts lie apart on the board's face left of the
// silhouette, made smaller where that room needs it (they take their full
// size on the way onto the silhouette). Placed by their parts, not by their
// pictures' middles: a part lies a quarter of the picture off its middle,
// and from fixed middles the parts ran over the board's frame.
void SilhouettePuzzle::layStarts(double lift) {
    const lk::Bounds face = board_ ? Func::boardFace(*board_) : lk::Bounds{0, 0, 800, 480};
    const lk::Bounds sil = obj_->contentBounds();  // in the view, at rest
    const lk::Bounds room{face.xMin + kGap, face.yMin + kGap - lift, sil.xMin - kGap,
                          face.yMax - kGap - lift};
    double maxW = 0, maxH = 0;
    std::vector<lk::Bounds> parts;
    for (auto& p : arr_) {
        p.group->x = p.group->y = 0;
        p.group->xScale = p.group->yScale = 1;
        parts.push_back(p.hit->contentBounds());
        maxW = std::max(maxW, parts.back().width());
        maxH = std::max(maxH, parts.back().height());
    }
    const common::LooseGrid grid = common::looseGrid(room, arr_.size(), maxW, maxH, kGap);
    looseScale_ = grid.scale;
    for (std::size_t i = 0; i < arr_.size(); ++i) {
        const Point cell = grid.cells[kStartCell[i % std::size(kStartCell)] % grid.cells.size()];
        arr_[i].start = {cell.x - looseScale_ * parts[i].centerX(),
                         cell.y - looseScale_ * parts[i].centerY()};
        arr_[i].group->x = arr_[i].start.x;
        arr_[i].group->y = arr_[i].start.y;
        arr_[i].group->xScale = arr_[i].group->yScale = looseScale_;
    }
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
        p.group->x = p.start.x;
        p.group->y = p.start.y;
        p.group->xScale = p.group->yScale = looseScale_;
        ani.show(p.group, {.name = "fromBig", .time = 400, .onComplete = bind([this, i] {
                                                               arr_[i].armed = true;
                                                           })});
    }
    after(660, [this] {
        ready();
        // The hit areas are all but invisible: the frame marks the focused one.
        offerToRemote(arr_, &Piece::hit, {.typeView = "lineChoice"});
    });
}

void SilhouettePuzzle::fly(std::size_t i) {
    Piece& p = arr_[i];
    p.active = true;
    garr_->insert(p.group);  // above the other pieces
    playSound(global().audio.get("aclick1"));
    tween(*p.group,
          {{lk::Prop::X, obj_->x},
           {lk::Prop::Y, obj_->y},
           {lk::Prop::XScale, 1},
           {lk::Prop::YScale, 1}},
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
               sparkleAt(obj_, tapBurst());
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
