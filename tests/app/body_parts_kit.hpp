#pragma once
// What the body parts tests share: reading a shown picture's pixels under a
// stage point, so a test can tell whether a point or a highlight lies on the
// part it names, and the remote played until a lesson is decided.
#include <memory>

#include "fixtures/category_harness.hpp"
#include "platform/display/image.hpp"
#include "platform/display/texture.hpp"

namespace lumeko::fixtures {

// A shown picture's pixels, mapped from the stage through its bounds (the
// body parts pictures are never turned).
class PictureProbe {
  public:
    explicit PictureProbe(const lk::Image& img)
        : bounds_(img.contentBounds()),
          pixels_(img.texture() ? img.texture()->pixels() : lk::PixelBuffer()) {}
    // The pixel under a stage point; transparent outside the picture.
    lk::Rgba at(double x, double y) const {
        if (pixels_.empty() || !bounds_.contains(x, y) || bounds_.width() <= 0) return {};
        const int u = std::min(pixels_.width - 1,
                               int((x - bounds_.xMin) / bounds_.width() * pixels_.width));
        const int v = std::min(pixels_.height - 1,
                               int((y - bounds_.yMin) / bounds_.height() * pixels_.height));
        return pixels_.at(u, v);
    }
    const lk::Bounds& bounds() const { return bounds_; }

  private:
    lk::Bounds bounds_;
    lk::PixelBuffer pixels_;
};

inline bool onStage(const lk::Bounds& b) {
    return b.xMin >= 0 && b.yMin >= 0 && b.xMax <= 800 && b.yMax <= 480;
}

// Presses the remote's fire button until the lesson is decided (and returns
// then, before the page turn takes the lesson away).
template <class L>
void pressUntilDecided(CategoryHarness& h, const L& l, int presses) {
    for (int i = 0; i < presses && !l.decided(); ++i) {
        if (h.focused()) h.button("select");
        for (int k = 0; k < 80 && !l.decided() && (h.g().isTouch || h.control().isTouch); ++k)
            h.wait(100);
        if (!l.decided()) h.wait(700);
    }
}

}  // namespace lumeko::fixtures
