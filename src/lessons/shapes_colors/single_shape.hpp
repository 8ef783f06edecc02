#pragma once
// One shape on a board, or one paint splat: tap it, hear its name, win.
#include <string>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

struct SingleItemParams {
    enum class Kind { Shape, Colour };
    Kind kind = Kind::Shape;
};

class SingleItem : public LessonOf<SingleItemParams> {
  public:
    using LessonOf::LessonOf;

    // The item on show and the name it says (for tests).
    lk::DisplayPtr item() const { return item_; }
    const std::string& itemName() const { return name_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap();
    void sayNameAndWin(bool stars);

    lk::DisplayPtr item_;
    std::string name_;
    lk::SoundPtr sound_;
};

}  // namespace lumeko::lessons::shapes_colors
