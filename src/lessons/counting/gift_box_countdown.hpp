#pragma once
// A big number from 4 to 20: tapped, it opens a gift box, and every number
// from it down to 0 comes out, said aloud, spinning along a half circle to
// its own slot in a grid at the top.
#include <vector>

#include "lessons/common/light_box.hpp"
#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class GiftBoxCountdown : public common::LightBoxLesson<CountingLesson> {
  public:
    using LightBoxLesson::LightBoxLesson;
    void create(const lk::SceneEvent& e) override;

    int bigNumber() const { return n_; }
    const lk::ImagePtr& img() const { return img_; }
    // The numbers that come out of the box (0 first) and the grid's slots
    // in the order they come out (N first).
    const std::vector<lk::ImagePtr>& numbers() const { return obj_; }
    const std::vector<Point>& slots() const { return slots_; }
    const MovieClipPtr& clip() const { return box_.clip; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 500; }

  private:
    void open(bool byTouch);
    void comeOut(int k);
    void close();

    int n_ = 4;
    std::vector<Point> slots_;
    lk::ImagePtr img_;
    std::vector<lk::ImagePtr> obj_;
    lk::TimerHandle timerOpen_;
};

}  // namespace lumeko::lessons::counting
