#pragma once
// Find all: nine hanging boards with coloured shapes; the child taps every
// board that shows the asked shape. The last one brings the shape up large.
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::shapes_colors {

class FindAllBoards : public Lesson {
  public:
    using Lesson::Lesson;

    struct Board {
        lk::GroupPtr group;
        lk::ImagePtr bg, obj;
        std::string shape;
        bool isOk = false;
        bool click = false;
    };
    const std::vector<std::shared_ptr<Board>>& boards() const { return boards_; }
    const std::string& shape() const { return shape_; }
    int need() const { return k_; }

  protected:
    lk::GroupPtr buildContent() override;
    Question question() override;
    double showQuestion() override;
    bool startsAfterQuestion() const override { return true; }
    void start() override;
    void autoSolve() override;

  private:
    void tap(const std::shared_ptr<Board>& b);
    void sparkle(const Board& b);
    void register_(double ms);
    void showBig(std::function<void()> then);

    std::vector<std::shared_ptr<Board>> boards_;  // the list order
    std::vector<Point> homes_;
    std::string shape_;
    lk::SoundPtr sound_;
    lk::ImagePtr img_;
    int k_ = 3;
    bool dealt_ = false;
};

}  // namespace lumeko::lessons::shapes_colors
