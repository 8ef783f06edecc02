/*
 * Builds pictures from textures and works out which part of them is really drawn. The factories
 * all go through fromTexture, which settles the size. Touch tests read a per-pixel map that is
 * built on first use and kept, while drawnBounds relies on the texture's own box.
 */
#include "platform/display/image.hpp"

#include <algorithm>

namespace lk {

// Null means there is no map to consult, and containsLocal then accepts the whole shape. The cache
// is filled from a const method, so even a hit test can write to the object.
const Image::Coverage* Image::coverage() const {
    if (!texture_ || texture_->isPlaceholder()) return nullptr;
    if (coverage_.of != texture_.get()) {
        const PixelBuffer px = texture_->pixels();
        Coverage c;
        c.of = texture_.get();
        c.width = px.width;
        c.height = px.height;
        c.drawn.assign(px.pixels.size(), 0);
        for (std::size_t i = 0; i < px.pixels.size(); ++i)
            c.drawn[i] = px.pixels[i].a > kDrawnAlpha ? 1 : 0;
        coverage_ = std::move(c);
    }
    return coverage_.width > 0 && coverage_.height > 0 ? &coverage_ : nullptr;
}

bool Image::containsLocal(double lx, double ly) const {
    if (!DisplayObject::containsLocal(lx, ly)) return false;
    if (!hitOnDrawn || width() <= 0 || height() <= 0) return true;
    const Coverage* c = coverage();
    if (!c) return true;
    // Scales the local point to a texture pixel, whatever size the picture is shown at. The right
    // edge gives u = 1, which on a 64 pixel texture would be column 64, so it is clamped to 63.
    const double u = (lx - localLeft()) / width(), v = (ly - localTop()) / height();
    const int x = std::clamp(int(u * c->width), 0, c->width - 1);
    const int y = std::clamp(int(v * c->height), 0, c->height - 1);
    return c->drawn[std::size_t(y) * c->width + x] != 0;
}

Bounds Image::drawnBounds() const {
    if (!texture_ || texture_->isPlaceholder()) return contentBounds();
    const int tw = texture_->width(), th = texture_->height();
    if (tw <= 0 || th <= 0) return contentBounds();
    const PixelBox b = texture_->drawnBox();
    if (b.empty()) return {};
    const double w = width(), h = height();
    const double l = localLeft(), t = localTop();
    const Affine m = worldMatrix();
    // Starts inside out so that the first corner sets all four sides. All four corners are needed
    // because a rotation can make any of them the outermost.
    Bounds r{1e300, 1e300, -1e300, -1e300};
    for (double fx : {double(b.x0) / tw, double(b.x1) / tw})
        for (double fy : {double(b.y0) / th, double(b.y1) / th}) {
            double sx, sy;
            m.apply(l + fx * w, t + fy * h, sx, sy);
            r.xMin = std::min(r.xMin, sx);
            r.yMin = std::min(r.yMin, sy);
            r.xMax = std::max(r.xMax, sx);
            r.yMax = std::max(r.yMax, sy);
        }
    return r;
}

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {
    if (texture_) {
        width_ = texture_->width();
        height_ = texture_->height();
        fileImage = texture_->path();
    }
}

// Each side is overridden on its own, without keeping proportions: a 100 x 50 texture with width
// 200 and height 0 becomes 200 x 50.
std::shared_ptr<Image> Image::fromTexture(TexturePtr texture, double width, double height) {
    auto img = std::make_shared<Image>(std::move(texture));
    if (width > 0) img->width_ = width;
    if (height > 0) img->height_ = height;
    return img;
}

std::shared_ptr<Image> Image::create(const std::string& path, double width, double height) {
    auto img = fromTexture(TextureCache::load(path), width, height);
    // Replaces the path the constructor took from the texture with the one asked for.
    img->fileImage = path;
    return img;
}

std::shared_ptr<Image> Image::fromPixels(const PixelBuffer& pixels, double width, double height) {
    return fromTexture(TextureCache::fromPixels(pixels), width, height);
}

}  // namespace lk
