#pragma once
// Tap the one at the asked place: three copies of one picture in a row (left,
// right, middle) or the ball on one of three hanging shelves (top, middle,
// bottom). A wrong tap blinks while the mascot asks again; the right one
// names the place and wins.
#include <string>
#include <vector>

#include "lessons/positions_size/kit.hpp"

namespace lumeko::lessons::positions_size {

struct PlaceTapParams {
    enum class Layout { Row, Shelves };
    Layout layout = Layout::Row;
    // Row: the words of the copies in build order (their reveal and focus
    // order); the copy of `asked` is the right one.
    std::vector<std::string> order = {"left", "middle", "right"};
    std::string asked = "left";
    bool stumpsShown = false;
    int sparkles = 8;              // pictures per quadrant of a right tap's burst
    bool ballLeavesAfter = false;  // the auto-solve's ball fades with the fireworks
    std::vector<std::string> exitOrder = {"top", "middle", "bottom"};
};

class PlaceTap : public LessonOf<PlaceTapParams, PositionsLesson> {
  public:
    using LessonOf::LessonOf;

    // The choosable items in build order (copies, or shelves top to bottom),
    // the object that blinks for each, and the asked one (for tests).
    const std::vector<Item>& items() const { return items_; }
    lk::DisplayPtr blinker(std::size_t i) const;
    std::size_t askedIndex() const;
    const std::vector<lk::ImagePtr>& stumpPictures() const { return stumps_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    void touch(std::size_t i);
    void greyTheOthers(std::size_t right);
    void sayRight(std::size_t i, bool byChild);
    // The stump under copy i (row only).
    lk::ImagePtr stumpOf(std::size_t i) const;

    std::vector<Item> items_;
    std::vector<lk::ImagePtr> stumps_;
    std::vector<Shelf> shelves_;
};

}  // namespace lumeko::lessons::positions_size
