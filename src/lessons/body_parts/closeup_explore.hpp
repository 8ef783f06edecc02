#pragma once
// Close-up explore: a close-up picture of a part of the body drops onto its
// board with a blinking point on each of its parts. A touched point says its
// part's word and lays the part's picture over the close-up; there is no
// wrong touch, and the lesson is won once every point has been touched.
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::body_parts {

struct CloseUpExploreParams {
    int closeUp = 1;  // position in the close-up list (1 the head)
};

class CloseUpExplore : public Lesson {
  public:
    CloseUpExplore(App& app, LessonInfo info, CloseUpExploreParams params);

    // For tests.
    const std::vector<BodyPart>& points() const { return closeUp_->arr; }
    int count() const { return count_; }
    bool named(std::size_t k) const { return ok_[k]; }

  protected:
    lk::GroupPtr buildScenery() override { return lk::Group::create(); }
    lk::GroupPtr buildContent() override;
    Question question() override;
    void start() override;
    void autoSolve() override;
    double leave() override;

  private:
    bool onTap(std::size_t k);
    void stopPoint(std::size_t k);
    lk::SoundPtr word(std::size_t k) const;

    CloseUpExploreParams p_;
    lk::GroupPtr view_;
    lk::ImagePtr board_;
    BodyPtr closeUp_;
    double boardRestY_ = 0;
    std::vector<bool> ok_;
    std::vector<bool> armed_;
    std::vector<lk::TimerHandle> blinks_;
    int count_ = 0;
};

}  // namespace lumeko::lessons::body_parts
