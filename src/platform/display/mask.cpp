#include "platform/display/mask.hpp"

#include <algorithm>

namespace lk {

namespace {
PixelBuffer coverageOf(const PixelBuffer& src) {
    PixelBuffer out(src.width, src.height);
    for (size_t i = 0; i < src.pixels.size(); ++i) {
        const Rgba p = src.pixels[i];
        // Luminance (Rec. 601) times alpha: white shows, black and clear hide.
        const int lum = (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
        out.pixels[i] = {255, 255, 255, std::uint8_t(lum * p.a / 255)};
    }
    return out;
}
}  // namespace

std::shared_ptr<const Mask> Mask::load(const std::string& path) {
    auto tex = TextureCache::load(path);
    if (tex->isPlaceholder()) {
        // A missing mask hides nothing of its box rather than drawing checks.
        return fromPixels(PixelBuffer(tex->width(), tex->height(), {255, 255, 255, 255}));
    }
    return fromPixels(tex->pixels());
}

std::shared_ptr<const Mask> Mask::fromPixels(const PixelBuffer& pixels) {
    PixelBuffer coverage = coverageOf(pixels);
    auto texture = TextureCache::fromPixels(coverage);
    // A lesson builds several masks in one update: copying each coverage
    // back out of its picture cost a fifth of a millisecond apiece.
    return std::make_shared<const Mask>(std::move(texture), std::move(coverage));
}

Mask::Mask(TexturePtr coverage) : coverage_(std::move(coverage)) {
    values_ = coverage_->pixels();
}

Mask::Mask(TexturePtr coverage, PixelBuffer values)
    : coverage_(std::move(coverage)), values_(std::move(values)) {}

double Mask::valueAt(int px, int py) const {
    if (px < 0 || py < 0 || px >= values_.width || py >= values_.height) return 0;
    return values_.at(px, py).a / 255.0;
}

}  // namespace lk
