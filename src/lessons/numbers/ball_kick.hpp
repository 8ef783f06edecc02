#pragma once
// The mascot kicks three numbered balls into a row; the child taps each, in
// any order, and its number is said while the ball shrinks away.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class BallKick : public Lesson {
  public:
    BallKick(App& app, LessonInfo info);

    struct Ball {
        lk::GroupPtr group;
        lk::ImagePtr bg;  // the ball
        lk::ImagePtr lt;  // its number
        lk::SoundPtr sound;
        int value = 0;
        bool armed = false;
        bool chua = false;  // tapped
    };
    const std::vector<Ball>& balls() const { return arr_; }
    int ballPicture() const { return ballPicture_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap(std::size_t i);
    void kick(std::size_t i);
    // Shake, click, sparkle and the number's voice; the ball leaves 500 ms later.
    double play(std::size_t i, std::function<void()> said = {});

    std::vector<Ball> arr_;
    int ballPicture_ = 1;
    int count_ = 0;
};

}  // namespace lumeko::lessons::numbers
