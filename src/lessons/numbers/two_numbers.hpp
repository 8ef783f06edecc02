#pragma once
// Two different numbers drop in one after the other; the child taps each,
// in any order, and each is said and leaves upwards.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class TwoNumbers : public Lesson {
  public:
    TwoNumbers(App& app, LessonInfo info);

    struct Item {
        lk::ImagePtr pic;
        int value = 0;
        bool armed = false;  // takes taps
        bool tapped = false;
    };
    const std::vector<Item>& numbers() const { return number_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void registerBoth();

    std::vector<Item> number_;
};

}  // namespace lumeko::lessons::numbers
