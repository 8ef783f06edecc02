#pragma once
// The mascot kicks three balls into a row, each with a letter or a number;
// the child taps each, in any order, and hears it while the ball shrinks away.
//   Letters  the letter shows from the kick on; the next tap waits for the name
//   Numbers  the number shows once its ball has landed; the fireworks of the
//            last tap start at once
#include <functional>
#include <string>
#include <vector>

#include "lessons/common/each_once.hpp"

namespace lumeko::lessons::common {

struct BallKickParams {
    enum class Kind { Letters, Numbers };
    Kind kind = Kind::Letters;
    // The names the three are drawn from (each once).
    std::function<std::vector<std::string>(const Global&)> pool;
};

class BallKick : public LessonOf<BallKickParams, EachOnceLesson> {
  public:
    using Kind = BallKickParams::Kind;
    using LessonOf::LessonOf;

    struct Ball {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // "play/ball_<k>.png"
        lk::ImagePtr obj;  // the letter or the number
        std::string name;
        lk::SoundPtr sound;
        bool armed = false;  // landed (numbers)
        bool chua = false;   // tapped
    };
    const std::vector<Ball>& balls() const { return arr_; }
    int ballPicture() const { return k_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }

  private:
    bool onTap(std::size_t i);
    void kick(std::size_t i);
    // The click, a sparkle and the name on channel 2; 500 ms later the shrink.
    double name(std::size_t i, std::function<void()> named);
    bool numbers() const { return params().kind == Kind::Numbers; }

    std::vector<Ball> arr_;
    int k_ = 1;
};

}  // namespace lumeko::lessons::common
