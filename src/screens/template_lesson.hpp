#pragma once
// The empty lesson template "script.mau": a lesson with no scenery, no
// content and a placeholder task, the smallest scene that keeps the lesson
// contract. Nothing in the app leads to it; it is the example to start from.
#include <memory>

#include "framework/lesson.hpp"

namespace lumeko {

class TemplateLesson : public Lesson {
  public:
    explicit TemplateLesson(App& app);

    // The number of the question picture and voice ("title/t<n>"); 1.
    int idttt = 0;

    // The drag handler that items of a lesson built on the template get: a
    // touch that begins while input is free closes the overlay's column,
    // re-arms the idle timers and brings the item to the front; the item then
    // follows the touch at the offset it was taken at.
    void makeDraggable(lk::DisplayObject& item);

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override {}
    double leave() override { return 300; }
    double showQuestion() override;
    double removalDelay() const override { return 1000; }
};

std::unique_ptr<lk::Scene> makeTemplateLesson(App& app);

}  // namespace lumeko
