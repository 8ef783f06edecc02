#pragma once
// What every jigsaw lesson of the category shares: the two lists of puzzle
// pictures, the files of a puzzle, and the four-piece board with its tray
// column and the six-piece board with its slots and pieces, laid out so that
// the slots join into the finished picture.
//
// Sizes are displayed sizes (after scale and aspect correction); each group is
// built at the origin and moved to its place once its children are laid out.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::puzzles {

const std::vector<std::string>& fourPiecePictures();
const std::vector<std::string>& sixPiecePictures();

// "puzzle/<name>_<k>.png" (four pieces) or "puzzle/<name>_6_<k>.png" (six).
std::string pieceFile(const std::string& name, int pieces, int k);
// The spoken word: "vocabulary/<name>", where "apple2" speaks "apple".
std::string wordSound(const std::string& name);

// A piece the child moves, or a slot on a board.
struct PuzzlePiece {
    lk::ImagePtr pic;
    int ind = 0;            // piece number k
    double slotXScale = 1;  // the scales of its slot (four pieces)
    double slotYScale = 1;
    double trayXScale = 1;  // the scales it has in the tray
    double trayYScale = 1;
    bool isClick = false;
    bool missing = false;
    bool placed = false;
    bool moved = false;
    // Where it stood, and how large it was, when it was last pressed.
    Point pressedAt;
    double pressedXScale = 1, pressedYScale = 1;
    Grip grip;  // the finger's offset, taken at the first move
};

// The four-piece board: the lesson's scenery.
class FourPieceBoard : public lk::Group {
  public:
    lk::ImagePtr bangtreo;          // "play/bangbody.png"
    std::vector<lk::ImagePtr> arr;  // the four slots
    lk::ImagePtr img;               // the finished picture
};
using FourPieceBoardPtr = std::shared_ptr<FourPieceBoard>;
FourPieceBoardPtr buildFourPieceBoard(Func& f, const std::string& name);

// The loose pieces beside the four-piece board: `room` is the stage right
// of the board's frame, below the question bar; the lessons deal the pieces
// over it (dealLoose).
struct FourPieceTray {
    lk::GroupPtr view;
    lk::ImagePtr table;  // "play/bgppmenu.png", never shown
    std::vector<PuzzlePiece> obj;
    lk::Bounds room;
};
FourPieceTray buildFourPieceTray(Func& f, const std::string& name, const FourPieceBoard& board);

// The six-piece board: the white board of c_bang2.
class SixPieceBoard : public lk::Group {
  public:
    BoardPtr bang;
};
using SixPieceBoardPtr = std::shared_ptr<SixPieceBoard>;
SixPieceBoardPtr buildSixPieceBoard(Func& f, bool aspectCorrected, bool tablet);

// The six-piece content: the slots, and in a group of their own (`gobj`, to
// the right) the pieces, each at its slot's place in that group; `room` is
// where the lessons deal the loose pieces (dealLoose): the board's face right
// of the slots and below the question bar. The slots, and the finished
// picture they join into, lie inside the board's frame. `img` is the
// finished picture, to go into the lesson group after `view`, then `gobj`.
struct SixPieceContent {
    lk::GroupPtr view;
    std::vector<lk::ImagePtr> arr;
    lk::GroupPtr gobj;
    std::vector<PuzzlePiece> obj;
    lk::Bounds room;
    lk::ImagePtr img;
};
SixPieceContent buildSixPieceContent(Func& f, const std::string& name,
                                     const SixPieceBoard& board);
// The room for the loose pieces (stage points): the board's face right of
// the slots' box, below the question bar.
lk::Bounds looseRoom(const SixPieceBoard& board, const lk::Bounds& slots);

// Lays the loose pieces over the room, pieces[i] in cell order[i] of the
// grid of pieces.size() cells (common::looseGrid), each at its loose scale,
// below its slot's size (kept as its tray scale), placed in its own group's
// coordinates.
void dealLoose(const std::vector<PuzzlePiece*>& pieces, const std::vector<std::size_t>& order,
               const lk::Bounds& room);

// Tints a slot: its own colours, or a shadow of the piece.
void tintSlot(lk::DisplayObject& slot, lk::Color tint);
inline constexpr lk::Color kFullColour = {1, 1, 1, 1};

}  // namespace lumeko::lessons::puzzles
