#pragma once
// Three number cards on stumps or lily pads: a tapped card says its number
// and drops away, and the numbers from it down to 0 drop into a row at the
// top, counted aloud; the third countdown wins.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

struct CountdownCardsParams {
    // The second, simpler module: no click, cards stay where they stand,
    // cards stand lower, the overlay stays usable during a card's voice.
    bool unlisted = false;
};

class CountdownCards : public LessonOf<CountdownCardsParams, CountingLesson> {
  public:
    CountdownCards(App& app, LessonInfo info, CountdownCardsParams params);

    struct Card {
        lk::GroupPtr obj;
        lk::ImagePtr stand, num;
        int value = 0;
        bool isClick = false;
    };
    const std::vector<Card>& cards() const { return bb_; }
    // The number pictures of the scenery, 0 to 10.
    const std::vector<lk::ImagePtr>& numbers() const { return num_; }
    const lk::GroupPtr& row() const { return row_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    void onTouch(std::size_t i);
    void buildRow(Card& card);
    // The card's voice, then its countdown; `then` runs at the countdown's end.
    double playCard(std::size_t i, bool byTouch, std::function<void()> then);
    double countdownLength(int value);

    std::vector<lk::ImagePtr> num_;
    std::vector<Card> bb_;
    std::vector<Point> places_;
    lk::GroupPtr row_;
    bool started_ = false;
};

}  // namespace lumeko::lessons::counting
