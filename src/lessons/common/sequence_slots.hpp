#pragma once
// Three cards in a row of the alphabet or of the numbers come in one at a
// time; each tapped card is named and flies into the next slot of the row.
//   Letters  the next card comes in once this one has landed
//   Numbers  the next card comes in once this one has landed; the mascot is
//            called as soon as its name ends
#include <functional>
#include <string>
#include <vector>

#include "lessons/common/each_once.hpp"

namespace lumeko::lessons::common {

struct SequenceParams {
    enum class Kind { Letters, Numbers };
    Kind kind = Kind::Letters;
    // The names in order (the alphabet, the numbers); three in a row are drawn.
    std::function<std::vector<std::string>(const Global&)> pool;
};

class SequenceSlots : public LessonOf<SequenceParams, EachOnceLesson> {
  public:
    using Kind = SequenceParams::Kind;
    using LessonOf::LessonOf;

    struct Card {
        lk::GroupPtr group;
        std::string value;  // the letter, or the number's text
        lk::SoundPtr sound;
        bool isClick = false;       // tapped: placed or on its way
        bool flying = false;        // sent to its slot
    };
    const std::vector<Card>& cards() const { return obj_; }
    const std::vector<lk::ImagePtr>& slots() const { return arr_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    bool onTap(std::size_t i);
    // Letters: to the front, the pulse, the click and a sparkle.
    void present(std::size_t i);
    // Numbers: the click, the name, to the front, the pulse and a sparkle;
    // the name's length.
    double sayNumber(std::size_t i);
    // The 300 ms flight into the slot; then `landed`.
    void fly(std::size_t i, std::size_t slot, std::function<void()> landed);
    // The card comes in from above; `in` when it is in.
    void bringIn(std::size_t i, std::function<void()> in);
    bool letters() const { return params().kind == Kind::Letters; }

    std::vector<Card> obj_;
    std::vector<lk::ImagePtr> arr_;
    std::vector<Point> slotRest_;  // each slot's place in the row
    lk::GroupPtr gobj_;
    Point pile_{400, 350};  // the numbers' waiting card: its place and scale
    double pileScale_ = 1;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::common
