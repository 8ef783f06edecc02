#pragma once
// Numbers behind bushes: three different numbers hide behind three bushes;
// one at a time a number comes out in front of the front bush and pulses
// until the child taps it; it is said, shakes and goes, and the next comes.
#include <vector>

#include "lessons/numbers/number_play.hpp"

namespace lumeko::lessons::numbers {

class BushNumbers : public NumberLesson {
  public:
    BushNumbers(App& app, LessonInfo info);

    struct Hider {
        lk::ImagePtr obj;
        int name = 0;
        bool ok = false;  // found
        Point first;      // where the content builder put it
    };
    const std::vector<Hider>& numbers() const { return obj_; }
    const std::vector<lk::ImagePtr>& bushes() const;
    int count() const { return count_; }
    // The number that is out: 3, 2, then 1 (0-based index 2, 1, 0).
    std::size_t outIndex() const { return std::size_t(2 - count_); }
    lk::GroupPtr hidingGroup() const;
    lk::GroupPtr showGroup() const;

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    struct Scenery : lk::Group {
        lk::GroupPtr gobj, gbui, gshow;
        std::vector<lk::ImagePtr> bui;
    };
    void comeOut(std::size_t i);
    void touch(std::size_t i);
    void found(std::size_t i);

    std::shared_ptr<Scenery> scenery_;
    std::vector<Hider> obj_;
    int count_ = 0;
    lk::TimerHandle pulse_;
};

}  // namespace lumeko::lessons::numbers
