#pragma once
// Two shapes on a board: tap each to hear its name and see it leave.
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

class ShapeBoard : public Lesson {
  public:
    ShapeBoard(App& app, LessonInfo info);

    const std::vector<ShapePtr>& shapes() const { return shapes_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    void nameAndLeave(std::size_t i);

    std::vector<ShapePtr> shapes_;
    std::vector<bool> tapped_;
};

}  // namespace lumeko::lessons::shapes_colors
