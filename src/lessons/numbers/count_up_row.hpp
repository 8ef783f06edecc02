#pragma once
// A big number N (1 to 10) comes down; one tap and N is said, the numbers 1
// to N-1 appear in a row and are counted, and N flies to the end of the row.
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::numbers {

class CountUpRow : public Lesson {
  public:
    CountUpRow(App& app, LessonInfo info);

    int num() const { return num_; }
    // The pictures 1 to N; the last is the big number.
    const std::vector<lk::ImagePtr>& numbers() const { return number_; }
    const lk::ImagePtr& big() const { return number_.back(); }
    // Where number i (1 to N) stands in the row, in the view's coordinates.
    static Point rowPlace(int i, int n);

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap();
    void countUp();
    double say(int i);

    int num_ = 1;
    std::vector<lk::ImagePtr> number_;
    bool armed_ = false;
};

}  // namespace lumeko::lessons::numbers
