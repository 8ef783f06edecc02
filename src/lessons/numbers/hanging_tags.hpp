#pragma once
// Nine different numbers hang on tags in three rows; the child taps every
// one, in any order, and each is said and bursts away from its tag.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class HangingTags : public Lesson {
  public:
    using Lesson::Lesson;

    struct Tag {
        lk::GroupPtr group;
        lk::ImagePtr board;
        lk::ImagePtr obj;  // the number picture, which takes the taps
        int value = 0;
        bool armed = false;
        bool ok = false;  // tapped: gone for good
    };
    // Tags 1 to 9 in building order (see the places in the .cpp).
    const std::vector<Tag>& tags() const { return bangteo_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void say(std::size_t i, std::function<void()> then = {});

    std::vector<Tag> bangteo_;
};

}  // namespace lumeko::lessons::numbers
