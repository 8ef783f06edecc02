#pragma once
// A run of three numbers n, n + 1, n + 2 in three frames, the first shown:
// the child drags (or taps) the two missing tiles into their frames; a third
// tile is a distractor that slides back.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class MissingNumbers : public CountingLesson {
  public:
    using CountingLesson::CountingLesson;

    struct Frame {
        lk::GroupPtr obj;
        lk::ImagePtr bg, num;
        std::string value;
    };
    struct Tile {
        lk::ImagePtr obj;
        std::string value;
        std::size_t other = 0;  // index of its frame
        bool isOk = false;
        bool isClicked = false;
        Grip grip;
        Point origin;
        lk::TimerHandle trail;
    };
    const std::vector<Frame>& frames() const { return num_; }
    const std::vector<Tile>& tiles() const { return obj_; }
    const std::vector<lk::ImagePtr>& boards() const { return bangtreo_; }
    const lk::ImagePtr& board() const { return bang_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void afterPraise() override;

  private:
    void onTouch(std::size_t i, const lk::TouchEvent& e);
    void release(std::size_t i);
    void land(std::size_t i, bool sparkled);
    void endOfGame();
    void closingCount();
    Point frameCentre(std::size_t f) const;
    void spreadOverFace(const lk::DisplayObject& view);

    std::vector<std::string> run_;
    std::string distractor_;
    lk::ImagePtr bang_;
    lk::GroupPtr gbangtreo_;
    std::vector<lk::ImagePtr> bangtreo_;
    std::vector<Frame> num_;
    std::vector<Tile> obj_;
    std::vector<Point> homes_;
    bool first_ = true;
};

}  // namespace lumeko::lessons::counting
