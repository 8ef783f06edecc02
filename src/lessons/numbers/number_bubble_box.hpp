#pragma once
// Three number bubbles float in an unseen box under the physics world; the
// child pops each, and it says its number.
#include <vector>

#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class NumberBubbleBox : public Lesson {
  public:
    NumberBubbleBox(App& app, LessonInfo info);

    struct Bubble {
        lk::GroupPtr group;
        lk::ImagePtr obj;  // the number, under bg
        lk::ImagePtr bg;   // the bubble
        int name = 0;
        bool isBody = false;
        bool armed = false;
        bool popped = false;
    };
    const std::vector<Bubble>& bubbles() const { return bb_; }
    const std::vector<lk::DisplayPtr>& box() const { return vat_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void cleanUp() override;

  private:
    bool onTap(std::size_t i);
    void removeBody(std::size_t i);
    // The pop: a sparkle, the pop sound, the bubble bursts and the number's
    // voice on channel 3; 10 ms later it hangs still and its number fades.
    double pop(std::size_t i, std::function<void()> said = {});

    std::vector<Bubble> bb_;
    std::vector<lk::DisplayPtr> vat_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::numbers
