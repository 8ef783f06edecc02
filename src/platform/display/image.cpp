#include "platform/display/image.hpp"

namespace lk {

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {
    if (texture_) {
        width_ = texture_->width();
        height_ = texture_->height();
        fileImage = texture_->path();
    }
}

std::shared_ptr<Image> Image::fromTexture(TexturePtr texture, double width, double height) {
    auto img = std::make_shared<Image>(std::move(texture));
    if (width > 0) img->width_ = width;
    if (height > 0) img->height_ = height;
    return img;
}

std::shared_ptr<Image> Image::create(const std::string& path, double width, double height) {
    auto img = fromTexture(TextureCache::load(path), width, height);
    img->fileImage = path;
    return img;
}

std::shared_ptr<Image> Image::fromPixels(const PixelBuffer& pixels, double width, double height) {
    return fromTexture(TextureCache::fromPixels(pixels), width, height);
}

}  // namespace lk
