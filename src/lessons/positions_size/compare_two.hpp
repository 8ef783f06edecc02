#pragma once
// Tap the asked one of two: the taller or shorter picture, the longer bar,
// the bigger or smaller stone, picture or animal. The right one sparkles and
// says its word while the other darkens; a wrong one brings the try-again.
#include <string>

#include "lessons/positions_size/kit.hpp"

namespace lumeko::lessons::positions_size {

struct CompareTwoParams {
    PairKind pair = PairKind::TallShort;
    bool firstAsked = true;     // the first item of the pair is the right one
    double sparkleScale = 0.5;  // of a right tap's burst
};

class CompareTwo : public LessonOf<CompareTwoParams, PositionsLesson> {
  public:
    using LessonOf::LessonOf;

    const Pair& shownPair() const { return pair_; }
    const Item& asked() const { return params().firstAsked ? pair_.first : pair_.second; }
    const Item& other() const { return params().firstAsked ? pair_.second : pair_.first; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void touch(Item& it);
    void mark(Item& it);
    void answerRight(Item& it, SparkleOptions sparkle);
    Item& askedItem() { return params().firstAsked ? pair_.first : pair_.second; }
    Item& otherItem() { return params().firstAsked ? pair_.second : pair_.first; }

    Pair pair_;
};

}  // namespace lumeko::lessons::positions_size
