#pragma once
// The "shadow" highlight: a soft, dark, offset silhouette of the focused
// object's own picture, made once per highlight update on the CPU.
//
// The silhouette is the picture's alpha in black, with a transparent margin
// of half its size on every side for the blur, blurred (size 10, sigma 128)
// and moved 5 points against the light by the filter chain "blur_move", then
// shown at alpha 0.7. It is dark on purpose: it stands behind the object as
// its shadow, whatever the light angle.
#include <memory>

#include "platform/display/display_object.hpp"
#include "platform/display/filters/filters.hpp"
#include "platform/display/image.hpp"

namespace lumeko {

struct ShadowOptions {
    double angle = 180;  // the light's angle in degrees; 180 puts the shadow to the right
};

class Shadow {
  public:
    static constexpr int kBlurSize = 10;
    static constexpr double kBlurSigma = 128;
    static constexpr double kOffset = 5.0;  // points, half the blur size
    static constexpr double kAlpha = 0.7;

    // Defines the filters "move" and "blur_move".
    Shadow();
    const lk::FilterLibrary& filters() const { return filters_; }

    // A new picture, not inserted anywhere, standing where obj stands (in
    // obj's parent's space) moved against the light. obj's picture is its own
    // file (`fileImage`) or that of the picture in its field "image"; an
    // object with neither (a group, a shape) gets the soft shadow of its box.
    lk::ImagePtr createShadow(lk::DisplayObject& obj, ShadowOptions options = {}) const;

  private:
    lk::FilterLibrary filters_;
};

}  // namespace lumeko
