#pragma once
// The named card: every card shows another picture and the question names
// one of them. The cards are covered (with `shuffle`, also swapped about in
// front of the child) and the child taps the card that holds the named
// picture; a wrong card is covered again.
#include "lessons/memory/memory_card.hpp"

namespace lumeko::lessons::memory {

struct NamedCardParams {
    CardLook look;
    bool shuffle = false;  // the covered cards meet in the middle and swap twice
};

class NamedCard : public LessonOf<NamedCardParams, CardLesson> {
  public:
    NamedCard(App& app, LessonInfo info, NamedCardParams params);

    int res() const { return res_; }
    Card* target() { return byInd(res_); }
    int times() const { return times_; }

  protected:
    std::vector<std::string> drawValues(ValueDraw& draw) override;
    Question question() override;
    double showQuestion() override;
    void start() override;
    void autoSolve() override;
    void onCardTouch(Card& card) override;
    RemoteOffer focusOptions() const override {
        return {};
    }
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    void startShuffle();
    void bigTarget(std::function<void()> then);

    int res_ = 1;
    int times_ = 0;
    lk::TimerHandle ticker_;
};

}  // namespace lumeko::lessons::memory
