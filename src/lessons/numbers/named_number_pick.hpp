#pragma once
// The caption names a number; it and another number drop onto the stage and
// the child taps the named one.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class NamedNumberPick : public Lesson {
  public:
    NamedNumberPick(App& app, LessonInfo info);

    struct Item {
        lk::ImagePtr pic;
        int value = 0;
        bool isOk = false;
        bool armed = false;  // takes taps
    };
    // The target first, then the other number.
    const std::vector<Item>& numbers() const { return number_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    // The target moves to the middle, is said again, and the lesson is won.
    void toMiddle();

    std::vector<Item> number_;
    std::vector<double> places_;  // the two x places, as built
    lk::SoundPtr soundNumber_;
};

}  // namespace lumeko::lessons::numbers
