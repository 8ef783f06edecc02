#pragma once
// Number and dot card match: three different numbers from 1 to 9 stand in
// frames on a board; below hang three tags with the matching dot cards in
// shuffled places. Tapping a number or a dot card pairs the two: the card
// flies onto its number's frame and the number rises out of it.
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class DotCardMatch : public NumberLesson {
  public:
    using NumberLesson::NumberLesson;

    struct Pair {
        int value = 0;
        lk::GroupPtr num;      // the number group: frame and number picture
        lk::ImagePtr frame;    // its `bg`
        lk::ImagePtr picture;  // its `obj`
        lk::ImagePtr card;     // the dot card
        bool ok = false;       // paired
    };
    const std::vector<Pair>& pairs() const { return pairs_; }
    const std::vector<Point>& cardSlots() const { return slots_; }
    const std::vector<lk::ImagePtr>& tags() const { return tags_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 300; }
    void afterPraise() override;

  private:
    void touch(std::size_t i, bool onCard);
    // The card onto its number's frame, the number up out of the frame.
    void pairUp(std::size_t i);
    void chime();

    std::vector<Pair> pairs_;
    std::vector<Point> slots_;
    std::vector<lk::ImagePtr> tags_;
    lk::GroupPtr gbangtreo_, gobj_;
    lk::ImagePtr board_;
};

}  // namespace lumeko::lessons::numbers
