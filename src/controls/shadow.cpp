#include "controls/shadow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/filters/filtered_image.hpp"
#include "platform/display/texture.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The picture an object shows: its own file, or that of its inner picture.
std::string pictureOf(lk::DisplayObject& obj) {
    if (!obj.fileImage.empty()) return obj.fileImage;
    if (auto* ref = obj.field<lk::DisplayRef>("image")) {
        if (auto img = ref->lock()) return img->fileImage;
    }
    return "";
}

}  // namespace

Shadow::Shadow() {
    lk::CustomFilter move;
    move.name = "move";
    move.paramName = "light_angle";
    move.paramDefault = 0;
    move.paramMin = -2 * kPi;
    move.paramMax = 2 * kPi;
    move.corner = [](double& x, double& y, double a) {
        x -= std::cos(a) * kOffset;
        y -= std::sin(a) * kOffset;
    };
    // Dark: the blurred coverage in black. (A recolouring from the light angle
    // and the window position would tint the shadow red and green.)
    move.pixel = [](const lk::FilterColor& c, double, double, double) {
        return lk::FilterColor{0, 0, 0, c.a};
    };
    filters_.define(move);
    filters_.defineChain("blur_move", {"blur", "move"});
}

lk::ImagePtr Shadow::createShadow(lk::DisplayObject& obj, ShadowOptions options) const {
    // The object's own box in its local space.
    const lk::Bounds box = obj.boundsUnder(lk::Affine{});
    const double w = box.width(), h = box.height();
    if (!(w > 0) || !(h > 0)) return nullptr;

    // The silhouette at the picture's full resolution, in black.
    lk::PixelBuffer sil;
    const std::string file = pictureOf(obj);
    if (!file.empty()) {
        auto tex = lk::TextureCache::load(file);
        if (tex && !tex->isPlaceholder()) sil = tex->pixels();
    }
    if (sil.empty()) {
        // No picture of its own: the soft shadow of its box.
        sil = lk::PixelBuffer(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))),
                              {0, 0, 0, 255});
    }
    for (auto& p : sil.pixels) p.r = p.g = p.b = 0;

    // A transparent margin of half the size on every side, for the blur.
    const int mx = sil.width / 2, my = sil.height / 2;
    lk::PixelBuffer padded(sil.width + 2 * mx, sil.height + 2 * my);
    for (int y = 0; y < sil.height; ++y)
        for (int x = 0; x < sil.width; ++x) padded.at(x + mx, y + my) = sil.at(x, y);

    const double ppp = sil.width / w;  // pixels per point
    const double pw = padded.width / ppp, ph = padded.height / ppp;
    auto src = lk::Image::fromPixels(padded, pw, ph);
    // The object's origin, in the padded picture's box.
    src->anchorX = (mx / ppp - box.xMin) / pw;
    src->anchorY = (my / ppp - box.yMin) / ph;
    src->x = obj.x;
    src->y = obj.y;
    // Scaled by the object's x scale on both axes.
    src->xScale = src->yScale = obj.xScale;
    src->rotation = obj.rotation;

    const double angle = std::fmod(options.angle, 360.0) * kPi / 180.0;
    auto shadow = lk::filteredImage(*src,
                                    {.name = "blur_move",
                                     .blur = {.sizeX = kBlurSize,
                                              .sigmaX = kBlurSigma,
                                              .sizeY = kBlurSize,
                                              .sigmaY = kBlurSigma},
                                     .params = {{"light_angle", angle}}},
                                    filters_);
    if (!shadow) return nullptr;
    shadow->alpha = kAlpha;
    shadow->name = "shadow";
    shadow->fileImage.clear();
    return shadow;
}

}  // namespace lumeko
