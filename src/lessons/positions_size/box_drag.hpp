#pragma once
// Drag the asked ones into the box in the corner: the longer or the shorter
// bar, the taller or the shorter picture, or every copy of the asked size
// among eight. The asked size is drawn for each game and named in the
// question. Another one, once moved, brings the try-again and goes back.
#include <string>
#include <vector>

#include "lessons/positions_size/kit.hpp"

namespace lumeko::lessons::positions_size {

struct BoxDragParams {
    enum class Kind { Bars, TallShort, SizeSort };
    Kind kind = Kind::Bars;
};

class BoxDrag : public LessonOf<BoxDragParams, PositionsLesson> {
  public:
    using LessonOf::LessonOf;

    struct Piece {
        Item item;
        Point orgPos = {};
        Grip grip = {};
        bool held = false, isClick = false;
        int touchId = 0;
        lk::TimerHandle sparkles = {};
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    const Box& theBox() const { return box_; }
    // The word asked ("longer", "shorter", "taller", "bigger", "smaller").
    const std::string& askedWord() const { return asked_; }
    int toMove() const;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void afterPraise() override;

  private:
    bool single() const { return params().kind != BoxDragParams::Kind::SizeSort; }
    void touch(std::size_t i, const lk::TouchEvent& e);
    void release(std::size_t i);
    void sparkleWhile(Piece& piece);
    // Moves the piece so that its centre meets the box's (plus an offset).
    void flyIn(std::size_t i, double ms, double across, std::function<void()> then);
    void sayAndWin(std::size_t i);
    void dimOthers();

    std::vector<Piece> pieces_;
    std::vector<Point> slots_;
    Pair pair_;  // the tall and the short picture
    Box box_;
    std::string asked_;
    int smallCount_ = 0;  // SizeSort: copies 1..smallCount_ are the small ones
    bool solvedItself_ = false;
};

}  // namespace lumeko::lessons::positions_size
