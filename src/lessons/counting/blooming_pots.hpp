#pragma once
// N flower pots (2 to 5) drop in and stand in a row; each tap makes a pot
// bloom and the numeral above the row counts on.
#include <vector>

#include "framework/lib/movieludra.hpp"
#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class BloomingPots : public CountingLesson {
  public:
    using CountingLesson::CountingLesson;

    struct Pot {
        lk::GroupPtr obj;
        lk::ImagePtr bong;
        MovieClipPtr clip;
        bool active = false;
    };
    int asked() const { return n_; }
    const std::vector<Pot>& pots() const { return pots_; }
    const std::vector<lk::ImagePtr>& numerals() const { return num_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void onTap(std::size_t i);

    int n_ = 2;
    std::vector<Pot> pots_;
    std::vector<lk::ImagePtr> num_;
};

}  // namespace lumeko::lessons::counting
