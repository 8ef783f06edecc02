#pragma once
// Close-up explore: a close-up picture of a part of the body hangs on its
// board with a blinking point on each of its parts. A touched point says its
// part's word and lays the part's picture over the close-up; there is no
// wrong touch, and the lesson is won once every point has been touched.
//
// In the corner layout a touch holds input until its word ends, and after
// the last one every word is said again in order while the parts' pictures
// go away one by one; a point touched before a Replay stays named there, so
// the auto-solve names only the points never touched.
#include <vector>

#include "lessons/body_parts/closeup_lesson.hpp"

namespace lumeko::lessons::body_parts {

struct CloseUpExploreParams {
    int closeUp = 1;  // position in the close-up list (1 the head)
    CloseUpHang hang = CloseUpHang::Centred;
};

class CloseUpExplore : public CloseUpLesson {
  public:
    CloseUpExplore(App& app, LessonInfo info, CloseUpExploreParams params);

    // For tests.
    bool named(std::size_t k) const { return corner() ? isClick_[k] : ok_[k]; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t k) override;
    bool onCornerTap(std::size_t k);
    void recital();
    lk::SoundPtr word(std::size_t k) const;

    std::vector<bool> ok_;       // named since the start
    std::vector<bool> isClick_;  // corner layout: touched since the view was built
};

}  // namespace lumeko::lessons::body_parts
