#pragma once
// Blinking parts: the figure comes in, then its head, one arm and one leg
// blink one at a time, and only the blinking one listens. A tap says the
// part's word, the highlight grows away and the next part blinks; after the
// third the lesson is won. There is no wrong answer.
#include <array>
#include <string>

#include "framework/lesson.hpp"
#include "lessons/body_parts/body_figure.hpp"

namespace lumeko::lessons::body_parts {

struct BlinkingPartsParams {
    Figure figure = Figure::A;
};

class BlinkingParts : public LessonOf<BlinkingPartsParams> {
  public:
    BlinkingParts(App& app, LessonInfo info, BlinkingPartsParams params);

    // For tests: the part that blinks and listens now (1 head, 2 arm, 3 leg;
    // 0 none; 4 once all are found).
    int turn() const { return count_; }
    int listening() const { return listening_; }
    const lk::ImagePtr& highlight(int k) const { return arr_[std::size_t(k - 1)]; }
    const lk::ImagePtr& figure() const { return fig_.body; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void afterPraise() override;

  private:
    bool onTap(int k);
    void blink(int k);
    void stopBlinks();
    void listenTo(int k);
    lk::SoundPtr word(int k) const;

    BodyFigure fig_;
    std::array<lk::ImagePtr, 3> arr_;
    std::array<lk::TimerHandle, 3> timers_;
    int listening_ = 0;
};

}  // namespace lumeko::lessons::body_parts
