#pragma once
// Masks: a picture whose white shows and whose black hides (grey is partly
// see-through; transparent pixels hide). Set one on any object with
// DisplayObject::setMask; maskX, maskY, maskScaleX, maskScaleY move and scale
// it in the object's local space.
//
//   obj->setMask(lk::Mask::load("image/play/mask_circle.png"));
//   obj->maskScaleX = obj->maskScaleY = 0.5;
#include <memory>
#include <string>

#include "platform/display/pixel_buffer.hpp"
#include "platform/display/texture.hpp"

namespace lk {

class Mask {
  public:
    // Its size is known at once; the coverage is made on a worker (see
    // TextureCache::loadRemade). Every mask of a file shares one coverage,
    // made once, while any holds it (and while the picture cache keeps it
    // idle). A missing file is logged once as a missing mask and gives a
    // mask that shows all of its 64 x 64 box (of the size the file gave,
    // when its pixels cannot be decoded).
    static std::shared_ptr<const Mask> load(const std::string& path);
    // From pixels; the luminance times the alpha of each pixel is how much shows.
    static std::shared_ptr<const Mask> fromPixels(const PixelBuffer& pixels);

    // A coverage that keeps its pixels (made from pixels, or remade from a file).
    explicit Mask(TexturePtr coverage);
    int width() const { return coverage_->width(); }
    int height() const { return coverage_->height(); }
    // White pixels with alpha = how much shows (what the renderer blends with).
    const TexturePtr& coverage() const { return coverage_; }
    // How much shows at mask pixel (px, py), 0..1; 0 outside.
    double valueAt(int px, int py) const;

  private:
    TexturePtr coverage_;
};
using MaskPtr = std::shared_ptr<const Mask>;

}  // namespace lk
