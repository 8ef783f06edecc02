#pragma once
// Two different numbers drop onto the stage, at x 280 and 630, and the child
// taps them. What wins is the row's:
//   named: the caption names one; both drop in at once, the named one left
//          or right at random, and the child taps it. A wrong tap costs a
//          try; the right one is said, the other leaves, and it moves to the
//          middle, is said again and wins.
//   both:  they drop in one after the other; the child taps each, in any
//          order, and each is said and leaves upwards; the second wins.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

struct TwoNumbersParams {
    // The caption names the first number and only it wins; otherwise both.
    bool named = false;
};

class TwoNumbers : public LessonOf<TwoNumbersParams> {
  public:
    TwoNumbers(App& app, LessonInfo info, TwoNumbersParams params);

    struct Item {
        lk::ImagePtr pic;
        int value = 0;
        bool isOk = false;   // named: the asked one
        bool armed = false;  // takes taps
        bool tapped = false;
    };
    // In building order; when named, the target first.
    const std::vector<Item>& numbers() const { return number_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void registerBoth();
    // Named: the two land together and take taps as they land.
    void dropTogether();
    bool pick(std::size_t i);
    // The target moves to the middle, is said again, and the lesson is won.
    void toMiddle();
    void solveNamed();
    // Both: the second drops in after the first, and both take taps a little later.
    void dropInTurn();
    bool takeEach(std::size_t i);
    void solveBoth();

    std::vector<Item> number_;
    std::vector<double> places_;  // the two x places, as built
    lk::SoundPtr soundNumber_;    // named: the target's voice
};

}  // namespace lumeko::lessons::numbers
