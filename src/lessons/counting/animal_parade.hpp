#pragma once
// Four copies of one animal walk in from the left and stop side by side;
// each tap counts one, says its number and lets the animal rise away.
#include <vector>

#include "lessons/common/walking_animals.hpp"
#include "lessons/counting/kit.hpp"
#include "platform/display/sprite.hpp"

namespace lumeko::lessons::counting {

class AnimalParade : public CountingLesson {
  public:
    using CountingLesson::CountingLesson;

    struct Walker {
        std::shared_ptr<lk::Sprite> obj;
        double dx = 0;
        bool chua = true;
        bool listening = false;
    };
    const std::vector<Walker>& animals() const { return arr_; }
    const std::vector<lk::ImagePtr>& numerals() const { return arrNum_; }
    const common::WalkingAnimal& animal() const { return common::walkingAnimals()[row_]; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void onTap(std::size_t i);
    void swap();

    std::size_t row_ = 0;
    std::vector<Walker> arr_;
    std::vector<lk::ImagePtr> arrNum_;
};

}  // namespace lumeko::lessons::counting
