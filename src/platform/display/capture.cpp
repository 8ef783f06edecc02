/*
 * Measures an object's stage box, has the current backend draw that box to pixels, and can wrap
 * them in an Image placed at the box centre.
 */
#include "platform/display/capture.hpp"

#include "platform/backend/backend.hpp"
#include "platform/system/log.hpp"

namespace lk {

PixelBuffer captureToPixels(const DisplayObject& obj, Bounds* bounds) {
    const Bounds b = obj.contentBounds();
    // Written before the checks, so the caller gets the box even when the pixels come back empty.
    if (bounds) *bounds = b;
    Backend* backend = Backend::current();
    if (!backend) {
        Log::error("capture: no renderer is running");
        return {};
    }
    if (b.width() <= 0 || b.height() <= 0) {
        Log::error("capture: nothing to capture (empty bounds)");
        return {};
    }
    return backend->renderToPixels(obj, b);
}

std::shared_ptr<Image> capture(const DisplayObject& obj) {
    Bounds b;
    PixelBuffer px = captureToPixels(obj, &b);
    if (px.empty()) return nullptr;
    auto img = Image::fromPixels(px, b.width(), b.height());
    img->x = b.centerX();
    img->y = b.centerY();
    return img;
}

}  // namespace lk
