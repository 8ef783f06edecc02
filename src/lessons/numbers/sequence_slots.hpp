#pragma once
// Number sequence slots: three empty slots under a board; three consecutive
// numbers come one at a time as cards below them, and each tap on the waiting
// card says it and sends it into the next free slot from the left.
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class SequenceSlots : public NumberLesson {
  public:
    SequenceSlots(App& app, LessonInfo info);

    struct Card {
        lk::GroupPtr group;
        int value = 0;
        bool active = false;        // tapped: placed or on its way
        double orgX = 1, orgY = 1;  // its scale when it was tapped
    };
    const std::vector<Card>& cards() const { return arr_; }
    const std::vector<lk::ImagePtr>& slots() const { return strokes_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    void tap(std::size_t i);
    // Says card i, pulses it and, after its voice, flies it into its slot.
    double play(std::size_t i, std::function<void()> landed);
    void dropIn(std::size_t i, bool focus);

    std::vector<Card> arr_;
    std::vector<lk::ImagePtr> strokes_;
    lk::GroupPtr gobj_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::numbers
