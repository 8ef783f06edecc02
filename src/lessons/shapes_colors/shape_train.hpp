#pragma once
// Three shapes ride in on the train: find the asked one, or tap each in turn.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

struct ShapeTrainParams {
    // True: the question names one of the shapes and only it wins; false:
    // every shape is tapped once.
    bool findAsked = true;
};

class ShapeTrain : public Lesson {
  public:
    ShapeTrain(App& app, LessonInfo info, ShapeTrainParams params);

    struct Item {
        lk::GroupPtr group;
        lk::ImagePtr bg;
        ShapePtr num;
        std::string value;
        bool ok = false;
        bool chua = true;
    };
    const std::vector<Item>& items() const { return arr_; }
    int asked() const { return asked_; }
    int count() const { return count_; }
    const TrainPtr& train() const { return train_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    Question question() override;
    double showQuestion() override;

  private:
    bool onTap(std::size_t i);
    void tapAsked(std::size_t i);
    void tapWrong(std::size_t i);
    void tapEach(std::size_t i);
    // Rises 100 points, pulses and says its name; `named` when the name ends.
    void riseAndName(std::size_t i, std::function<void()> named);
    void sink(std::size_t i, std::function<void()> then = {});
    void shrink(std::size_t i);
    void sayName(std::size_t i, std::function<void()> named);

    ShapeTrainParams p_;
    std::vector<Item> arr_;
    TrainPtr train_;
    lk::SoundPtr addSound_;
    int asked_ = -1;
    int count_ = 0;
};

}  // namespace lumeko::lessons::shapes_colors
