#include "platform/display/mask.hpp"

#include <algorithm>

namespace lk {

namespace {
// Luminance (Rec. 601) times alpha: white shows, black and clear hide.
Rgba coverageOf(Rgba p) {
    const int lum = (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
    return {255, 255, 255, std::uint8_t(lum * p.a / 255)};
}

void coverageRow(Rgba* row, int width) {
    for (int x = 0; x < width; ++x) row[x] = coverageOf(row[x]);
}
}  // namespace

std::shared_ptr<const Mask> Mask::load(const std::string& path) {
    // Made on a worker from the file's pixels; what needs the coverage
    // (drawing, a hit test) waits for it there, or makes it where it is
    // asked when no worker has begun it. A missing file shows all of its box.
    return std::make_shared<const Mask>(TextureCache::loadRemade(path, coverageRow, "mask"));
}

std::shared_ptr<const Mask> Mask::fromPixels(const PixelBuffer& pixels) {
    PixelBuffer coverage(pixels.width, pixels.height);
    std::transform(pixels.pixels.begin(), pixels.pixels.end(), coverage.pixels.begin(), coverageOf);
    return std::make_shared<const Mask>(TextureCache::fromPixels(coverage));
}

Mask::Mask(TexturePtr coverage) : coverage_(std::move(coverage)) {}

double Mask::valueAt(int px, int py) const {
    // The coverage keeps its pixels: it is read in place, never copied out.
    return coverage_->alphaAt(px, py) / 255.0;
}

}  // namespace lk
