#pragma once
// Pair among three: three covered cards, two of them alike. The child opens
// cards until the two alike stand open together; the odd card of a miss
// closes again while a pair card once opened stays open.
#include "lessons/memory/memory_card.hpp"

namespace lumeko::lessons::memory {

struct PairAmongThreeParams {
    CardLook look;
};

class PairAmongThree : public CardLesson {
  public:
    PairAmongThree(App& app, LessonInfo info, PairAmongThreeParams params);

    int tmp() const { return tmp_; }
    bool valid() const { return valid_; }

  protected:
    std::vector<std::string> drawValues(ValueDraw& draw) override;
    void start() override;
    void autoSolve() override;
    void onCardTouch(Card& card) override;
    RemoteOffer focusOptions() const override {
        return {};
    }

  private:
    void judge(Card& card);
    // Every card shrinks away and the pair comes back side by side.
    void showPair(double again, std::function<void()> then, bool withChime);

    lk::SoundPtr pairSound_;
    int tmp_ = 0;
    bool valid_ = false;
};

}  // namespace lumeko::lessons::memory
