#pragma once
// Two different numbers drop in together, at x 280 and 630, and the caption
// names one, left or right at random; the child taps it. A wrong tap costs a
// try; the right one is said, the other leaves, and it moves to the middle,
// is said again and wins.
#include <vector>

#include "framework/lesson.hpp"
#include "lessons/common/tap_pair.hpp"

namespace lumeko::lessons::numbers {

// Two different numbers of 0 to 20, at scale 0.9, at x 280 and 630 and y 270
// (the first drawn on the left), each with its voice under its text.
std::vector<common::TapPairItem> drawTwoNumbers(App& app, Global& g);

class TwoNumbers : public Lesson {
  public:
    TwoNumbers(App& app, LessonInfo info);

    struct Item {
        lk::DisplayPtr pic;
        int value = 0;
        bool isOk = false;   // the asked one
        bool armed = false;  // takes taps
    };
    // In building order: the target first.
    const std::vector<Item>& numbers() const { return number_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    bool pick(std::size_t i);
    // The target moves to the middle, is said again, and the lesson is won.
    void toMiddle();

    std::vector<Item> number_;
    std::vector<double> places_;  // the two x places, as built
    lk::SoundPtr soundNumber_;    // the target's voice
};

}  // namespace lumeko::lessons::numbers
