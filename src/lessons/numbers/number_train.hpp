#pragma once
// A train brings three consecutive numbers from the right; when it stops the
// child taps each, in any order: it rises out of the train, is said and
// shrinks away.
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::numbers {

class NumberTrain : public Lesson {
  public:
    NumberTrain(App& app, LessonInfo info);

    struct Item {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // the unseen backing
        lk::ImagePtr num;  // the number picture
        int value = 0;
        std::string lt;  // the key of its voice in the shared table: "a" for 1 ...
        bool armed = false;
        bool chua = true;  // not tapped yet
    };
    const std::vector<Item>& items() const { return arr_; }
    const TrainPtr& train() const { return train_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap(std::size_t i);
    // Rises 100, then is said and pulses; 500 ms later it shrinks away and
    // `afterSaid` runs.
    void riseAndSay(std::size_t i, std::function<void()> afterSaid = {});

    std::vector<Item> arr_;
    TrainPtr train_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::numbers
