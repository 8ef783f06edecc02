#pragma once
// Three letters in a row of the alphabet ride in on the train; tap each to
// hear it.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

class LetterTrain : public EachOnceLesson {
  public:
    LetterTrain(App& app, LessonInfo info);

    struct Item {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the card frame, unseen: every item the same size
        lk::ImagePtr num;  // the letter
        std::string lt;
        bool chua = true;  // not tapped yet
    };
    const std::vector<Item>& items() const { return arr_; }
    int count() const { return count_; }
    const TrainPtr& train() const { return train_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap(std::size_t i);
    // Click, stars, a rise of 100 points, then the name on channel 2 (`named`
    // when it ends) and, 500 ms after the rise, the shrink away.
    void riseAndName(std::size_t i, std::function<void()> named);

    std::vector<Item> arr_;
    TrainPtr train_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::letters
