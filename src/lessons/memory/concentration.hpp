#pragma once
// Concentration: covered cards in pairs; the child opens two at a time. A
// pair sparkles, chimes and leaves the table; after a miss the second card
// closes again while the first waits for its partner. The last pair wins.
#include "lessons/memory/memory_card.hpp"

namespace lumeko::lessons::memory {

struct ConcentrationParams {
    CardLook look;
    // The overlay stays usable through a pick: a touch closes the column
    // without locking it and re-arms the idle timers at once.
    bool overlayFree = false;
};

class Concentration : public LessonOf<ConcentrationParams, CardLesson> {
  public:
    Concentration(App& app, LessonInfo info, ConcentrationParams params);

    int tmp() const { return tmp_; }
    const std::string& valid() const { return valid_; }

  protected:
    std::vector<std::string> drawValues(ValueDraw& draw) override;
    void start() override;
    void autoSolve() override;
    void onCardTouch(Card& card) override;

  private:
    void judge(Card& card);
    // Opens the pairs left one after another; the delay after which the
    // fireworks may start.
    double revealRemainingPairs();
    void finish(double delay);

    int tmp_ = 0;
    std::string valid_;
};

}  // namespace lumeko::lessons::memory
