#include "platform/display/filters/filtered_image.hpp"

namespace lk {

std::shared_ptr<Image> filteredImage(const Image& source, const FilterSettings& settings,
                                     const FilterLibrary& library) {
    PixelBuffer pixels = source.texture() ? source.texture()->pixels() : PixelBuffer{};
    const double w = source.width(), h = source.height();
    // Pixels per point of the source picture (a picture shown at another size
    // than its own keeps its resolution).
    const double ppp = (w > 0 && !pixels.empty()) ? pixels.width / w : 1.0;
    FilteredPicture out = library.apply(pixels, settings, ppp);
    const double nw = out.pixels.width / ppp, nh = out.pixels.height / ppp;
    auto img = Image::fromPixels(out.pixels, nw > 0 ? nw : w, nh > 0 ? nh : h);
    // The new centre, in the source's local space, then in its parent's.
    const double cx = -source.anchorX * w + out.offsetX + nw / 2;
    const double cy = -source.anchorY * h + out.offsetY + nh / 2;
    double px = 0, py = 0;
    source.localMatrix().apply(cx, cy, px, py);
    img->x = px;
    img->y = py;
    img->xScale = source.xScale;
    img->yScale = source.yScale;
    img->rotation = source.rotation;
    img->fileImage = source.fileImage;
    return img;
}

}  // namespace lk
