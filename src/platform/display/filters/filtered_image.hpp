#pragma once
// A filtered copy of a picture, as a new Image standing where the filter puts
// it (a corner step that moves the picture moves the copy). Computed once,
// here; the copy is a plain picture afterwards.
//
//   auto shadow = lk::filteredImage(*captured, {.name = "blur_move", .blur = {10, 128, 10, 128},
//                                               .params = {{"light_angle", a}}}, filters);
#include <memory>

#include "platform/display/filters/filters.hpp"
#include "platform/display/image.hpp"

namespace lk {

// Not inserted anywhere; it takes the source's position, scale and rotation
// (in the source's parent's space), not its alpha or tint. An unknown filter
// gives a plain copy (logged).
std::shared_ptr<Image> filteredImage(const Image& source, const FilterSettings& settings,
                                     const FilterLibrary& library);

}  // namespace lk
