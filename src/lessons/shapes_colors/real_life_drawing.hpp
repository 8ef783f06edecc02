#pragma once
// One shape: tapped, it is drawn by a pencil point to point, then a picture
// of a real thing of that shape slides in beside it.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

class RealLifeDrawing : public Lesson {
  public:
    RealLifeDrawing(App& app, LessonInfo info);

    const DrawShapePtr& drawing() const { return shape_; }
    const lk::ImagePtr& picture() const { return hinh_; }
    const std::string& shapeName() const { return name_; }
    std::size_t dots() const { return arr_.size(); }
    bool drawn() const { return drawn_; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap();
    void nameAndDraw();
    void drawStraight();
    void drawCircle();
    void dot(double stageX, double stageY);
    void finish();

    DrawShapePtr shape_;
    lk::ImagePtr hinh_;
    lk::GroupPtr gtam_;
    std::vector<lk::DisplayPtr> arr_;
    lk::TimerHandle dotTimer_;
    std::string name_;
    int type_ = 1;
    bool armed_ = false;
    bool drawn_ = false;
};

}  // namespace lumeko::lessons::shapes_colors
