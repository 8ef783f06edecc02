#pragma once
// Three letters in a row of the alphabet come as cards, one at a time; each
// tapped card is said and flies into the next empty slot, left to right.
#include <string>
#include <vector>

#include "framework/lib/mathlib.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

class LetterSequence : public EachOnceLesson {
  public:
    LetterSequence(App& app, LessonInfo info);

    struct Card {
        lk::GroupPtr group;
        lk::ImagePtr bg;   // "play/bgnum.png"
        lk::ImagePtr num;  // the letter
        std::string value;
        bool isClick = false;
        bool flying = false;  // sent to its slot
    };
    const std::vector<Card>& cards() const { return obj_; }
    const std::vector<lk::ImagePtr>& slots() const { return arr_; }
    int count() const { return count_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override { return 400; }
    void afterPraise() override;

  private:
    bool onTap(std::size_t i);
    // Front, pulse, click and stars.
    void present(std::size_t i);
    // The 300 ms flight into the slot; the slot fades under the card; then
    // the next card comes in (`landed` runs when it is in).
    void fly(std::size_t i, std::size_t slot, std::function<void()> landed);
    void bringIn(std::size_t i, std::function<void()> in);

    std::vector<Card> obj_;
    std::vector<lk::ImagePtr> arr_;
    std::vector<Point> slotRest_;  // each slot's place in the row
    lk::GroupPtr gobj_;
    int count_ = 0;
    bool firstStart_ = true;
};

}  // namespace lumeko::lessons::letters
