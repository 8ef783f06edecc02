#pragma once
// Animal board count-out: a number from 1 to 10 stands on a board; one tap
// says it, it moves aside and that many pictures of one animal drop in one by
// one, in rows of five, each with its count spoken.
#include <string>
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class AnimalBoardCount : public NumberLesson {
  public:
    using NumberLesson::NumberLesson;

    int target() const { return num_; }
    const std::string& animal() const { return animal_; }
    lk::ImagePtr number() const { return scenery_ ? scenery_->num : nullptr; }
    lk::ImagePtr board() const { return scenery_ ? scenery_->bang : nullptr; }
    // The pictures in counting order (count 1 first).
    const std::vector<lk::ImagePtr>& counted() const { return arr_; }
    // Local place of the picture with count c (1-based).
    static Point place(int c);

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    struct Scenery : lk::Group {
        lk::ImagePtr bang, num;
    };
    void tap();
    void countOut();

    int num_ = 1;
    std::string animal_;
    std::shared_ptr<Scenery> scenery_;
    std::vector<lk::ImagePtr> arr_;
};

}  // namespace lumeko::lessons::numbers
