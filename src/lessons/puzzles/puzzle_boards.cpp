#include "lessons/puzzles/puzzle_boards.hpp"

#include <algorithm>

#include "framework/global.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/loose_grid.hpp"

namespace lumeko::lessons::puzzles {

namespace {

using common::shownH;
using common::shownW;

lk::ImagePtr scaledPicture(Func& f, const std::string& file, double scale, double alpha) {
    auto img = f.picture(file);
    img->xScale = img->yScale = scale;
    f.ScalseObj(*img);
    img->alpha = alpha;
    return img;
}

// How far the joined slots must move to lie on the finished picture. The
// offsets between the slots join them into that picture, but measured from
// where the slots are first put (a share of the board in, or of the stage)
// the joined slots stand apart from where the picture shows with these
// pieces: the picture the child put together would jump aside as it turns
// into the finished one.
Point ontoPicture(const std::vector<lk::ImagePtr>& slots, const lk::DisplayObject& picture) {
    lk::Bounds joined{1e9, 1e9, -1e9, -1e9};
    for (const auto& s : slots) {
        const lk::Bounds b = s->contentBounds();
        joined.xMin = std::min(joined.xMin, b.xMin);
        joined.yMin = std::min(joined.yMin, b.yMin);
        joined.xMax = std::max(joined.xMax, b.xMax);
        joined.yMax = std::max(joined.yMax, b.yMax);
    }
    if (slots.empty()) return {0, 0};
    const lk::Bounds p = picture.contentBounds();
    return {p.centerX() - joined.centerX(), p.centerY() - joined.centerY()};
}

// The gap kept between two loose pieces, between a piece and the edges of
// the room they lie in, and between the slots and a frame or the question bar.
constexpr double kLooseGap = 8;

}  // namespace

const std::vector<std::string>& fourPiecePictures() {
    static const std::vector<std::string> names = {
        "anchor", "ant",     "apple2",    "banana",   "bee",      "bell",   "cat",       "chair",
        "dog",    "doll",    "egg",       "elephant", "fish",     "frog",   "gift",      "grape",
        "hat",    "house",   "ice-cream", "igloo",    "jacket",   "jelly",  "kettle",    "key",
        "lemon",  "lion",    "mango",     "monkey",   "notebook", "nut",    "octopus",   "orange",
        "pig",    "plate",   "quail",     "queen",    "rabbit",   "robot",  "shoes",     "tomato",
        "turtle", "unicorn", "van",       "vase",     "window",   "wreath", "xylophone", "yogurt",
        "yoyo",   "zebra",   "zipper"};
    return names;
}

const std::vector<std::string>& sixPiecePictures() {
    static const std::vector<std::string> names = {
        "anchor", "apple",  "bee",    "cat",    "egg",       "elephant", "fish",  "gift",
        "house",  "igloo",  "jelly",  "kettle", "lemon",     "mango",    "nut",   "orange",
        "pig",    "rabbit", "tomato", "wreath", "xylophone", "yoyo",     "zipper"};
    return names;
}

std::string pieceFile(const std::string& name, int pieces, int k) {
    return pieces == 6 ? "puzzle/" + name + "_6_" + std::to_string(k) + ".png"
                       : "puzzle/" + name + "_" + std::to_string(k) + ".png";
}

std::string wordSound(const std::string& name) {
    return "vocabulary/" + std::string(name == "apple2" ? "apple" : name);
}

void tintSlot(lk::DisplayObject& slot, lk::Color tint) {
    slot.tint = tint;
}

FourPieceBoardPtr buildFourPieceBoard(Func& f, const std::string& name) {
    auto board = std::make_shared<FourPieceBoard>();
    board->bangtreo = scaledPicture(f, "play/bangbody.png", 0.8, 0);
    board->insert(board->bangtreo);
    const double bw = shownW(*board->bangtreo), bh = shownH(*board->bangtreo);
    const double x0 = -bw / 2 + 0.25 * bw, y0 = -bh / 2 + 0.22 * bh;
    double cx = x0, cy = y0;
    for (int k = 1; k <= 4; ++k) {
        auto slot = scaledPicture(f, pieceFile(name, 4, k), 1.5, 0);
        const double w = shownW(*slot), h = shownH(*slot);
        switch (k) {
            case 1:
                slot->x = cx + 0.5 * w;
                slot->y = cy + 0.5 * h;
                cx += w;
                break;
            case 2:
                slot->x = cx + 0.3 * w;
                slot->y = cy + 0.5 * h;
                cx = x0 - 1;
                cy += h;
                break;
            case 3:
                slot->x = cx + 0.5 * w;
                slot->y = cy + 0.5 * h;
                cx += w;
                break;
            default:
                slot->x = cx + 0.26 * w;
                slot->y = cy + 0.31 * h;
                break;
        }
        board->insert(slot);
        board->arr.push_back(slot);
    }
    board->img = scaledPicture(f, "vocabulary/" + name + ".png", 1.5, 0);
    board->img->x = board->bangtreo->x;
    board->img->y = board->bangtreo->y + 0.03 * shownH(*board->img);
    board->insert(board->img);
    const Point d = ontoPicture(board->arr, *board->img);
    for (auto& s : board->arr) {
        s->x += d.x;
        s->y += d.y;
    }
    board->x = 360;
    board->y = 0.52 * board->contentBounds().height();
    // The slots below the question bar: on a screen that flattens the
    // pictures the board stands higher, and the bar hid the slots' top.
    lk::Bounds joined{1e9, 1e9, -1e9, -1e9};
    for (const auto& s : board->arr) joined.yMin = std::min(joined.yMin, s->contentBounds().yMin);
    if (!board->arr.empty()) board->y += std::max(0.0, kQuestionBarBottom + kLooseGap - joined.yMin);
    return board;
}

FourPieceTray buildFourPieceTray(Func& f, const std::string& name, const FourPieceBoard& board) {
    FourPieceTray t;
    t.view = lk::Group::create();
    const lk::Bounds b = board.bangtreo->contentBounds();
    t.room = {b.xMax + kLooseGap, kQuestionBarBottom + kLooseGap, 800 - kLooseGap,
              480 - kLooseGap};
    t.table = scaledPicture(f, "play/bgppmenu.png", 0.9, 0);
    t.table->x = t.room.centerX();
    t.table->y = t.room.centerY();
    t.view->insert(t.table);
    for (int k = 1; k <= 4; ++k) {
        PuzzlePiece p;
        p.ind = k;
        p.pic = scaledPicture(f, pieceFile(name, 4, k), 0.9, 0);
        p.pic->x = t.room.centerX();
        p.pic->y = t.room.centerY();
        const auto& slot = board.arr[std::size_t(k - 1)];
        p.slotXScale = slot->xScale;
        p.slotYScale = slot->yScale;
        p.trayXScale = p.pic->xScale;
        p.trayYScale = p.pic->yScale;
        t.view->insert(p.pic);
        t.obj.push_back(p);
    }
    return t;
}

SixPieceBoardPtr buildSixPieceBoard(Func& f, bool aspectCorrected, bool tablet) {
    auto g = std::make_shared<SixPieceBoard>();
    g->bang = f.c_bang2({.color = Rgb{0.98, 0.98, 0.98}});
    g->bang->xScale = g->bang->yScale = 0.93;
    if (aspectCorrected) f.ScalseObj(*g->bang);
    g->insert(g->bang);
    const double half = g->bang->contentBounds().height() / 2;
    g->bang->x = 430;
    g->bang->y = (tablet ? 390 : 430) - half;
    return g;
}

SixPieceContent buildSixPieceContent(Func& f, const std::string& name,
                                     const SixPieceBoard& board) {
    SixPieceContent c;
    c.view = lk::Group::create();
    c.gobj = lk::Group::create();
    double cx = 0, cy = 0;
    for (int k = 1; k <= 6; ++k) {
        auto slot = scaledPicture(f, pieceFile(name, 6, k), 1.5, 0);
        const double w = shownW(*slot), h = shownH(*slot);
        slot->x = cx + (k <= 4 ? 0.05 : 0.04) * w;
        slot->y = cy + (k <= 4 ? 0.5 : k == 5 ? 0.27 : 0.49) * h;
        cx += (k == 2 || k == 5) ? 0.65 * w : w;
        if (k == 3) {
            cx = 0;
            cy += 0.77 * h;
        }
        c.view->insert(slot);
        c.arr.push_back(slot);

        PuzzlePiece p;
        p.ind = k;
        p.pic = scaledPicture(f, pieceFile(name, 6, k), 1.5, 0);
        p.pic->x = slot->x;
        p.pic->y = slot->y;
        p.slotXScale = p.trayXScale = p.pic->xScale;
        p.slotYScale = p.trayYScale = p.pic->yScale;
        c.gobj->insert(p.pic);
        c.obj.push_back(p);
    }
    const lk::Bounds vb = c.view->contentBounds();
    c.view->x = 400 - 0.9 * vb.width();
    c.view->y = 240 - 0.52 * vb.height();
    const lk::Bounds gb = c.gobj->contentBounds();
    c.gobj->x = 400 + 0.45 * gb.width();
    c.gobj->y = 240 - 0.55 * gb.height();
    c.img = scaledPicture(f, "vocabulary/" + name + ".png", 1.5, 1);
    c.img->x = 400 - shownW(*c.img) / 2;
    c.img->y = 230.4;
    const Point d = ontoPicture(c.arr, *c.img);
    c.view->x += d.x;
    c.view->y += d.y;
    // The joined slots, and the picture they turn into, within the board's
    // face: set from the stage's middle they reach over its left frame.
    const lk::Bounds face = board.bang->face();
    const lk::Bounds slots = c.view->contentBounds();
    const double top = std::max(face.yMin, kQuestionBarBottom) + kLooseGap;
    Point in{std::max(0.0, face.xMin + kLooseGap - slots.xMin), 0};
    if (slots.yMax > face.yMax - kLooseGap)
        in.y = std::max(top - slots.yMin, face.yMax - kLooseGap - slots.yMax);
    else if (slots.yMin < top)
        in.y = top - slots.yMin;
    c.view->x += in.x;
    c.view->y += in.y;
    c.img->x += in.x;
    c.img->y += in.y;
    c.room = looseRoom(board, c.view->contentBounds());
    return c;
}

lk::Bounds looseRoom(const SixPieceBoard& board, const lk::Bounds& slots) {
    const lk::Bounds face = board.bang->face();
    return {std::max(face.xMin, slots.xMax) + kLooseGap,
            std::max(face.yMin, kQuestionBarBottom) + kLooseGap, face.xMax - kLooseGap,
            face.yMax - kLooseGap};
}

// Pieces at slot size, side by side, are larger than the room beside the
// board: dealt at that size they would lie on one another, on the slots and
// past the board. So the loose pieces lie in a grid of one cell a piece over
// the whole room, each cell as large as the largest piece, made smaller
// where the cells need it; a piece takes its slot's size again when it is
// picked up or flies home. A grid for the pieces dealt, not for the whole
// puzzle, so two or three loose pieces lie spread over the room, not in a
// corner of it; and never quite at slot size, so that two pieces that fit
// never look joined.
constexpr double kLooseMost = 0.8;

void dealLoose(const std::vector<PuzzlePiece*>& pieces, const std::vector<std::size_t>& order,
               const lk::Bounds& room) {
    double maxW = 0, maxH = 0;
    for (const PuzzlePiece* p : pieces) {
        maxW = std::max(maxW, p->pic->width() * p->slotXScale);
        maxH = std::max(maxH, p->pic->height() * p->slotYScale);
    }
    const common::LooseGrid g =
        common::looseGrid(room, pieces.size(), maxW, maxH, kLooseGap, kLooseMost);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PuzzlePiece& p = *pieces[i];
        const Point at = g.cells[i < order.size() ? order[i] % g.cells.size() : i];
        // Cell centres on the stage, in the piece's own group (never scaled).
        const lk::DisplayObject* parent = p.pic->parent();
        p.pic->x = at.x - (parent ? parent->x : 0);
        p.pic->y = at.y - (parent ? parent->y : 0);
        p.trayXScale = p.slotXScale * g.scale;
        p.trayYScale = p.slotYScale * g.scale;
        p.pic->xScale = p.trayXScale;
        p.pic->yScale = p.trayYScale;
    }
}

}  // namespace lumeko::lessons::puzzles
