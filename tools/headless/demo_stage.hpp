#pragma once
// A demo stage with one of every display kind (group, picture from a file and
// from pixels, a missing picture's placeholder, rectangles plain, rounded and
// stroked, circle, line, polygon, text, sprite), a masked picture and group,
// a tinted picture, flipped and rotated objects, and a capture of a group.
// The runner shows it until the app's own scenes exist, and tests render it.
#include <string>

#include "platform/display/display_object.hpp"

namespace lumeko {

struct DemoStageOptions {
    // A picture file (relative to the asset root) to show; when it is missing
    // the placeholder shows in its place.
    std::string picture = "image/demo/picture.png";
    std::string font = "HelveticaNeue.ttf";
};

// The capture tile needs a running backend; without one it is left out.
lk::GroupPtr buildDemoStage(const DemoStageOptions& options = {});

}  // namespace lumeko
