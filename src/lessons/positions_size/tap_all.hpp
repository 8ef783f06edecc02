#pragma once
// Tap every item once to hear its word: the tall and the short picture, the
// big and the small one, three pots, a short and a long bar, or the ball on
// each of three shelves. No wrong answer; the last new item wins.
#include <string>
#include <vector>

#include "lessons/positions_size/kit.hpp"

namespace lumeko::lessons::positions_size {

struct TapAllParams {
    enum class Kind { TallShort, BigSmall, Pots, Bars, Shelves };
    Kind kind = Kind::TallShort;
};

class TapAll : public LessonOf<TapAllParams, PositionsLesson> {
  public:
    using LessonOf::LessonOf;

    const std::vector<Item>& items() const { return items_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void afterPraise() override;

  private:
    void touch(std::size_t i);
    // Marks the item as heard; `byChild` for a tap, else the auto-solve's step.
    void mark(std::size_t i, bool byChild);
    void openBoxStars(const lk::DisplayPtr& obj);
    bool isPair() const;

    Pair pair_;
    std::vector<Item> items_;
    std::vector<lk::ImagePtr> stumps_;
    bool pivotsAtFeet_ = false;
};

}  // namespace lumeko::lessons::positions_size
