#pragma once
// The mascot kicks three balls into a row, each with a consonant; tap each
// ball to hear its letter.
#include <string>
#include <vector>

#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

class BallKick : public EachOnceLesson {
  public:
    BallKick(App& app, LessonInfo info);

    struct Ball {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // "play/ball_<k>.png"
        lk::ImagePtr obj;  // the letter
        std::string lt;
        bool chua = false;  // true once tapped
    };
    const std::vector<Ball>& balls() const { return arr_; }
    int count() const { return count_; }
    int ballPicture() const { return k_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }

  private:
    bool onTap(std::size_t i);
    void kick(std::size_t i);
    // Stars, the click and the letter on channel 2, and 500 ms later the shrink.
    void name(std::size_t i, std::function<void()> named);

    std::vector<Ball> arr_;
    int k_ = 1;
    int count_ = 0;
};

}  // namespace lumeko::lessons::letters
