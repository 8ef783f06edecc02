#pragma once
// Point-to-point drawing: the points of a shape come up one by one; the child
// drags from point to point around the shape and back to the first, leaving a
// trail of red dots, then a pencil redraws it and the shape is shown and
// named. Or the same as a demonstration the child only watches.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

struct DotToDotParams {
    bool childDraws = true;  // false: the pencil's demonstration alone
};

class DotToDot : public LessonOf<DotToDotParams> {
  public:
    using LessonOf::LessonOf;
    bool watchOnly() const override { return !params().childDraws; }

    const DrawShapePtr& shape() const { return shape_; }
    const std::string& shapeName() const { return shapeName_; }
    int len() const { return len_; }
    const lk::GroupPtr& gtam() const { return gtam_; }
    std::size_t childDots() const;
    bool drawing() const { return drawing_; }
    bool pulsing(int point) const;  // 1-based

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override { drawingRoutine(); }
    void cleanUp() override;

  private:
    lk::ImagePtr point(int i) const { return shape_->arr[std::size_t(i - 1)]; }
    int targetOf(int current) const { return current >= len_ ? 1 : current + 1; }
    void pulse(int i, double period);
    void stopPulse(int i);
    void stopPulses();
    void attachTouch(int i);
    bool onTouch(int i, const lk::TouchEvent& e);
    void beginSegment(int touchId, double x, double y);
    void addDot(double sx, double sy, std::vector<lk::DisplayPtr>* list);
    bool reach();
    void showTarget(int t);
    void endSegment();
    void pressSegment();
    void registerCurrent();
    void removeChildDots();
    void drawingRoutine();
    void pencilDraws();
    void reveal();
    void trailDot();

    DrawShapePtr shape_;
    std::string shapeName_;
    lk::GroupPtr gtam_;
    int type_ = 1;
    int len_ = 0;
    std::vector<lk::DisplayPtr> arr_;  // the pencil's dots
    std::map<int, std::vector<lk::DisplayPtr>> arrDot_;
    std::map<int, lk::TimerHandle> pulses_;
    bool firstDone_ = false;
    bool begun_ = false;     // the child began a segment since the last start
    int holding_ = -1;       // the touch that draws, -1 none
    bool drawing_ = false;   // the drawing routine has begun
    lk::TimerHandle trail_;  // the shape's `timer` slot
};

}  // namespace lumeko::lessons::shapes_colors
