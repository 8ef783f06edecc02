#pragma once
// Capture of a display object (usually a group) into a picture, drawn by the
// running backend at the stage's pixel scale. The picture covers the object's
// content bounds; the new Image has the size of those bounds in stage points.
// Without a backend (or an empty object) the result is null / an empty buffer,
// and an error is logged.
#include <memory>

#include "platform/display/image.hpp"
#include "platform/display/pixel_buffer.hpp"

namespace lk {

// Pixels of the object as drawn on a transparent background (straight alpha).
// bounds, when given, receives the stage box that the pixels cover.
PixelBuffer captureToPixels(const DisplayObject& obj, Bounds* bounds = nullptr);
// A new Image of the capture (not inserted anywhere), placed over the
// original's bounds centre in stage coordinates (x, y) with anchor 0.5.
std::shared_ptr<Image> capture(const DisplayObject& obj);

}  // namespace lk
