#pragma once
// A picture from a file (PNG or JPEG) or from pixels.
//
//   auto ball = lk::Image::create("image/play/ball.png");          // natural size
//   auto card = lk::Image::create("image/play/card.png", 120, 80);  // given size
//   group->insert(ball);
#include <memory>
#include <string>

#include "platform/display/display_object.hpp"
#include "platform/display/texture.hpp"

namespace lk {

class Image : public DisplayObject {
  public:
    // Natural size (width or height <= 0 takes the picture's own). A missing
    // file gives the placeholder picture at the asked size (or 64 x 64), an
    // error naming the file and a "missing" event; `fileImage` keeps the path.
    static std::shared_ptr<Image> create(const std::string& path, double width = 0,
                                         double height = 0);
    // A picture made from pixels (filters use it); natural size is the
    // buffer's unless given.
    static std::shared_ptr<Image> fromPixels(const PixelBuffer& pixels, double width = 0,
                                             double height = 0);
    static std::shared_ptr<Image> fromTexture(TexturePtr texture, double width = 0,
                                              double height = 0);

    explicit Image(TexturePtr texture);
    const char* kind() const override { return "image"; }

    const TexturePtr& texture() const { return texture_; }
    // Swaps the picture, keeping the object's size.
    void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
    bool isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

    // Hit testing by the picture's rectangle (transparent pixels count).

  private:
    TexturePtr texture_;
};
using ImagePtr = std::shared_ptr<Image>;

}  // namespace lk
