#pragma once
// Three items ride in on the train, and the child taps them:
//   Letters     three letters in a row of the alphabet, each tapped once
//   Numbers     three numbers in a row, each tapped once; the next may be
//               tapped while one is still said
//   Shapes      three shapes, each tapped once
//   AskedShape  the question names one of three shapes, and only it wins
#include <functional>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "lessons/common/each_once.hpp"

namespace lumeko::lessons::common {

// The carrier train waits right of the stage, then brings the cars in (they
// ride along with it); `arrived` runs when its run ends.
void bringTrainIn(TrainGroup& train, std::vector<lk::DisplayRef> cars,
                  std::function<void()> arrived);

struct TrainParams {
    enum class Kind { Letters, Numbers, Shapes, AskedShape };
    Kind kind = Kind::Letters;
};

class Train : public LessonOf<TrainParams, EachOnceLesson> {
  public:
    using Kind = TrainParams::Kind;
    Train(App& app, LessonInfo info, TrainParams params);

    struct Item {
        lk::GroupPtr group;
        lk::ImagePtr bg;     // the card frame, unseen: every item the same size
        lk::DisplayPtr num;  // the letter, number or shape
        std::string value;   // the letter, the number's text or the shape
        std::string lt;      // the key of its voice in the shared table
        bool ok = false;     // the asked shape
        bool armed = false;  // takes taps
        bool chua = true;    // not tapped yet
    };
    const std::vector<Item>& items() const { return arr_; }
    int asked() const { return asked_; }
    const TrainPtr& train() const { return train_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    Item makeItem(std::size_t i);
    bool onTap(std::size_t i);
    void tapAsked(std::size_t i);
    void tapWrong(std::size_t i);
    void tapEach(std::size_t i);
    // The item rises 100 points in 300 ms and is named on channel 2 (`named`
    // when its name ends); 500 ms after the rise `later` runs and it shrinks away.
    void riseAndName(std::size_t i, std::function<void()> named, std::function<void()> later,
                     bool shrinks = true);
    void sayName(std::size_t i, std::function<void()> named);
    void sink(std::size_t i, std::function<void()> then = {});
    void shrink(std::size_t i);
    void sparkleOf(std::size_t i);
    bool ofShapes() const {
        return params().kind == Kind::Shapes || params().kind == Kind::AskedShape;
    }
    bool findAsked() const { return params().kind == Kind::AskedShape; }

    std::vector<Item> arr_;
    TrainPtr train_;
    lk::SoundPtr addSound_;
    std::vector<std::string> shapePool_;
    int first_ = 0;  // the first of the run of three (letters, numbers)
    int asked_ = -1;
};

}  // namespace lumeko::lessons::common
