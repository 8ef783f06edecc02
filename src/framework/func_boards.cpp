// Board, picture and prop builders of `func`: the board, the framed picture,
// body close-ups, the hammer, the sticker bird and the hint hand.
#include <algorithm>

#include "framework/content.hpp"
#include "framework/func_internal.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/lib/movieludra.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

using funcdetail::centreChildren;
using funcdetail::tintOf;

// --- board ----------------------------------------------------------------------

void BoardGroup::setColor(std::optional<Rgb> color) {
    if (color && obj2) obj2->tint = tintOf(*color);
}

lk::Bounds BoardGroup::face() const {
    if (!obj1) return {};
    // The pack cuts the opening out of the frame's picture at these shares
    // of it, and draws a dark line 4 of its 720 x 430 pixels wide on its edge.
    const lk::Bounds f = obj1->contentBounds();
    const double lx = 2.0 / 720 * f.width(), ly = 2.0 / 430 * f.height();
    return {f.xMin + 0.035 * f.width() + lx, f.yMin + 0.06 * f.height() + ly,
            f.xMax - 0.035 * f.width() - lx, f.yMin + 0.81 * f.height() - ly};
}

BoardPtr Func::c_bang2(BoardOptions options) {
    auto g = std::make_shared<BoardGroup>();
    g->obj2 = picture("play/bang22.png");
    g->obj2->x = 5;
    g->obj2->y = -13;
    g->obj2->tint = tintOf(options.color.value_or(Rgb{1, 1, 1, 1}));
    g->obj1 = picture("play/bang21.png");
    g->insert(g->obj2);
    g->insert(g->obj1);
    centreChildren(*g);
    return g;
}

BoardPtr Func::whiteBoard(double x, double y, bool bottom, double scale) {
    auto board = c_bang2({.color = rgb255(250, 250, 250)});
    board->xScale = board->yScale = scale;
    ScalseObj(*board);
    board->x = x;
    board->y = bottom ? y - board->contentBounds().height() / 2 : y;
    return board;
}

void Func::keepBelowTopBoard(lk::DisplayObject& obj) {
    constexpr double kGap = 4;
    lk::Bounds b = obj.contentBounds();
    if (b.height() <= 0) return;
    // The board's foot: its height, as it stands with its top on the stage's top.
    const double foot = topBoard()->contentBounds().height();
    const double room = 480 - foot - 2 * kGap;
    const double k = obj.parent() ? obj.parent()->worldMatrix().d : 1;
    if (b.height() > room && room > 0) {
        const double f = room / b.height();
        obj.xScale *= f;
        obj.yScale *= f;
        b = obj.contentBounds();
    }
    if (b.yMin < foot + kGap) obj.y += (foot + kGap - b.yMin) / k;
}

lk::ImagePtr Func::topBoard() {
    auto board = picture("play/bang1.png");
    ScalseObj(*board);
    board->x = 400;
    board->y = board->contentBounds().height() / 2;
    return board;
}

lk::Bounds Func::boardFace(const lk::DisplayObject& board) {
    // The pack draws the ropes above the frame, and the frame round the face.
    const double w = board.width() * board.xScale, h = board.height() * board.yScale;
    const double x0 = board.x - board.anchorX * w, y0 = board.y - board.anchorY * h;
    return {x0 + 0.05 * w, y0 + 0.21 * h, x0 + 0.95 * w, y0 + 0.93 * h};
}

void Func::hangOnTag(lk::DisplayObject& thing, const lk::DisplayObject& tag, double hiddenAbove) {
    constexpr double kGap = 4;
    // The pack draws the tag's strings over the top quarter of the picture.
    const lk::Bounds t = tag.contentBounds();
    const double top = std::max(t.yMin + 0.25 * t.height(), hiddenAbove) + kGap;
    const double bottom = t.yMax - kGap;
    const lk::Bounds b = thing.contentBounds();
    if (b.height() <= 0 || bottom <= top) return;
    double shift = 0;
    if (b.height() > bottom - top)
        shift = (top + bottom) / 2 - b.centerY();
    else if (b.yMax > bottom)
        shift = bottom - b.yMax;
    else if (b.yMin < top)
        shift = top - b.yMin;
    const double k = thing.parent() ? thing.parent()->worldMatrix().d : 1;
    if (shift != 0 && k != 0) thing.y += shift / k;
}

// --- framed picture ---------------------------------------------------------------

// A framed picture lies on the frame's face, clear of its wood: the pack's
// pictures differ in their margins, so at one scale a wide apple or a tall
// egg ran over the frame while a small one sat off centre. Made smaller only
// where it must be, and its drawn part centred on the face.
void Func::lieOnFace(lk::Image& pic, const lk::DisplayObject& frame) {
    constexpr double kWood = 0.08;  // of the frame's size, each side (the pack's frames and cards)
    constexpr double kGap = 3;
    const lk::Bounds f = frame.contentBounds();
    const lk::Bounds face{f.xMin + kWood * f.width() + kGap, f.yMin + kWood * f.height() + kGap,
                          f.xMax - kWood * f.width() - kGap, f.yMax - kWood * f.height() - kGap};
    const lk::Bounds d = pic.drawnBounds();
    if (d.width() <= 0 || d.height() <= 0 || face.width() <= 0 || face.height() <= 0) return;
    const double k = std::min({1.0, face.width() / d.width(), face.height() / d.height()});
    pic.xScale *= k;
    pic.yScale *= k;
    const lk::Bounds s = pic.drawnBounds();
    pic.x += face.centerX() - s.centerX();
    pic.y += face.centerY() - s.centerY();
}

FramedPicturePtr Func::c_khungpic(const std::string& word) {
    auto g = std::make_shared<FramedPictureGroup>();
    g->func_ = this;
    g->word = word;
    g->khung1 = picture("play/khungpic2.png");
    g->obj = picture("vocabulary/" + word + ".png");
    g->obj->xScale = g->obj->yScale = 0.8;
    g->khung2 = picture("play/khungpic1.png");
    g->insert(g->khung1);
    g->insert(g->obj);
    g->insert(g->khung2);
    lieOnFace(*g->obj, *g->khung1);
    centreChildren(*g);
    return g;
}

void FramedPictureGroup::show(double time, std::function<void()> callback) {
    if (!func_ || !khung2) return;
    lk::DisplayRef shutter = khung2->ref();
    func_->global().tween.push_back(
        func_->motion().to(*khung2, {{lk::Prop::YScale, 0.001}},
                           {.time = std::max(0.0, time), .onComplete = [shutter, callback] {
                                if (auto s = shutter.lock()) s->alpha = 0;
                                if (callback) callback();
                            }}));
}

void FramedPictureGroup::hide(double time, std::function<void()> callback) {
    if (!func_ || !khung2) return;
    khung2->alpha = 1;
    func_->global().tween.push_back(func_->motion().to(
        *khung2, {{lk::Prop::YScale, 1}}, {.time = std::max(0.0, time), .onComplete = [callback] {
                                               if (callback) callback();
                                           }}));
}

// --- body close-up ------------------------------------------------------------------

BodyPtr Func::c_body(const std::string& name) {
    auto g = std::make_shared<BodyGroup>();
    g->name = name;
    g->obj = picture("play/" + name + ".png");
    const double w = g->obj->width(), h = g->obj->height();
    g->obj->x = w / 2;  // top-left corner at the group's origin
    g->obj->y = h / 2;
    g->insert(g->obj);

    const std::vector<Point>& places = funcrules::bodyPlaces(name);
    const WordList* parts = nullptr;
    if (content_) {
        auto it = content_->body1.find(name);
        if (it != content_->body1.end()) parts = &it->second;
    }
    if (!parts) {
        lk::Log::error("func.c_body: no parts listed for the close-up \"" + name + "\"");
    } else {
        if (parts->size() > places.size()) {
            // More names than places: the extra names get no point rather
            // than a point at a made-up place.
            lk::Log::error("func.c_body: \"" + name + "\" lists " + std::to_string(parts->size()) +
                           " parts for " + std::to_string(places.size()) + " places");
        }
        for (std::size_t i = 0; i < parts->size() && i < places.size(); ++i) {
            const std::string& part = (*parts)[i];
            BodyPart bp;
            bp.name = part;
            bp.obj = picture("play/" + part + ".png");
            bp.obj->name = part;
            bp.obj->alpha = 0;
            bp.obj->x = w / 2;
            bp.obj->y = h / 2;
            bp.point = picture("play/point.png");
            bp.point->name = part;
            bp.point->x = places[i].x - 230;
            bp.point->y = places[i].y - 75;
            // A touch handler that is given the point finds its part here.
            bp.point->setField<lk::DisplayRef>("obj", bp.obj->ref());
            g->insert(bp.obj);
            g->insert(bp.point);
            g->arr.push_back(bp);
            loadSoundInto(part, "body/" + part);
        }
    }
    centreChildren(*g);
    return g;
}

// --- hammer ---------------------------------------------------------------------

HammerPtr Func::c_bua() {
    auto g = std::make_shared<HammerGroup>();
    g->func_ = this;
    g->obj = picture("play/bua.png");
    g->obj->alpha = 0;
    const double w = g->obj->width();
    // Turn about the middle of the right edge; the picture keeps its place.
    g->obj->anchorX = 1;
    g->obj->anchorY = 0.5;
    g->obj->x = w / 2;
    g->eff = picture("play/buano.png");
    g->eff->alpha = 0;
    g->eff->x = -w / 2 + 25;
    g->eff->y = -g->eff->height() / 2;  // its bottom edge on the hammer's middle line
    g->insert(g->eff);
    g->insert(g->obj);
    centreChildren(*g);
    return g;
}

void HammerGroup::dap() {
    if (!func_ || !obj) return;
    Func* f = func_;
    obj->rotation = 50;
    obj->alpha = 0.9;
    const std::optional<Point> impact = GFunc::getGlobalXY(eff);
    lk::DisplayRef self = weak_from_this();
    lk::DisplayRef hammer = obj->ref();
    f->global().tween.push_back(f->motion().to(
        *obj, {{lk::Prop::Alpha, 1}, {lk::Prop::Rotation, -5}},
        {.time = 200, .easing = lk::Ease::InOutExpo, .onComplete = [f, self, hammer, impact] {
             if (auto h = hammer.lock()) h->alpha = 0;
             auto g = self.lock();
             if (!g || g->isRemoved() || !g->parent() || !impact) return;
             // The stage point is used as it is inside the parent: lessons
             // keep their hammer in a group at the stage origin.
             g->parent()->insert(
                 f->doTouch({impact->x, impact->y + 30},
                            {.img = "star1", .len = 20, .sl = 5, .yroi = 30, .scale = 0.45}));
         }}));
}

// --- sticker bird -------------------------------------------------------------------

StickerBirdPtr Func::c_sticker() {
    auto g = std::make_shared<StickerBirdGroup>();
    const std::vector<std::string> frames =
        GFunc::createPathImage(global_.imagePath("play/chim.png"), 3);
    MovieClipPtr bird =
        movieludra_ ? movieludra_->newAnim(frames) : MovieLudra(motion_, nullptr).newAnim(frames);
    bird->setSpeed(0.4);
    bird->play();
    bird->x = 400;
    bird->y = 240;
    g->chim = bird;
    g->ran = global_.random.range(1, 10);
    g->obj = picture("play/sticker" + std::to_string(g->ran) + ".png");
    g->obj->alpha = 0;
    const lk::Bounds bb = bird->contentBounds();
    const double birdBottom = bb.isEmpty() ? 240 : bb.yMax;
    g->obj->x = 400;
    g->obj->y = birdBottom - 32 + g->obj->height() / 2;
    g->chan = picture("play/chim4.png");
    g->chan->x = 400;
    g->chan->y = 240;
    g->insert(bird);
    g->insert(g->obj);
    g->insert(g->chan);
    centreChildren(*g);
    g->xScale = global_.dxScale;
    g->yScale = global_.dyScale;
    return g;
}

// --- hint hand -------------------------------------------------------------------

HandPtr Func::c_hand() {
    auto g = std::make_shared<HandGroup>();
    g->touch = picture("play/touch.png");
    g->touch->x = -8;
    g->touch->y = -40;
    g->hand = picture("play/handtouch.png");
    g->insert(g->touch);
    g->insert(g->hand);
    centreChildren(*g);
    g->xScale = global_.dxScale;
    g->yScale = global_.dyScale;
    return g;
}

}  // namespace lumeko
