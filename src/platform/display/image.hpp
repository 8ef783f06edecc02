#pragma once
// A picture from a file (PNG or JPEG) or from pixels.
//
//   auto ball = lk::Image::create("image/play/ball.png");          // natural size
//   auto card = lk::Image::create("image/play/card.png", 120, 80);  // given size
//   group->insert(ball);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Hit testing is by the picture's rectangle (transparent pixels count),
    // unless hitOnDrawn is set: then only where the picture is drawn (alpha
    // above a quarter) takes touches, so a picture with clear corners or
    // margins lets taps there through to what lies below it.
    bool hitOnDrawn = false;
    bool containsLocal(double lx, double ly) const override;

    // The box of the drawn part of the picture (alpha above a quarter, see
    // Texture::drawnBox) in stage space; the whole box for a placeholder,
    // nothing when it is all clear. Reads no pixels: cheap enough to lay a
    // scene out by.
    Bounds drawnBounds() const;

  private:
    // Which pixels are drawn, read once per picture touched.
    struct Coverage {
        const Texture* of = nullptr;
        int width = 0, height = 0;
        std::vector<std::uint8_t> drawn;  // width * height, 1 where drawn
    };
    const Coverage* coverage() const;

    TexturePtr texture_;
    mutable Coverage coverage_;
};
using ImagePtr = std::shared_ptr<Image>;

}  // namespace lk
