#pragma once
// Count-up in bubbles: a big number bubble N (1 to 10) floats in an unseen
// box under a gravity drawn at random; a tap pops it and says N, the bubbles
// 1 to N-1 come one by one in a row near the top, each popping while its
// number is said, and at last N flies to the end of the row.
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class CountUpBubbles : public NumberLesson {
  public:
    CountUpBubbles(App& app, LessonInfo info);

    int target() const { return num_; }
    // Bubbles 1 to N in order; the last is the big one.
    const std::vector<BubblePtr>& bubbles() const { return number_; }
    const BubblePtr& big() const { return number_.back(); }
    const std::vector<lk::DisplayPtr>& walls() const { return vat_; }
    // Row place of bubble i among n.
    static Point rowPlace(int i, int n);

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void cleanUp() override;

  private:
    void tap();
    void removeBody();
    // The pop of N and the count-up; `gap` between voices, `pause` before the praise.
    void countUp(double gap, double pause);

    int num_ = 1;
    std::vector<BubblePtr> number_;
    std::vector<lk::DisplayPtr> vat_;
    bool listening_ = false;
};

}  // namespace lumeko::lessons::numbers
