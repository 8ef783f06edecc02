#pragma once
// Static picture filters, computed once on the CPU when a filtered picture is
// made (never per frame): the Gaussian blur, filters that the app defines
// with a per-corner and a per-pixel step and one parameter, and named chains
// of such steps.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/pixel_buffer.hpp"

namespace lk {

// Straight-alpha colour, components 0..1.
struct FilterColor {
    double r = 0, g = 0, b = 0, a = 0;
};

// Separable Gaussian blur. size is the kernel's width in pixels in that
// direction (size / 2 on each side of the pixel; 0 or 1: no blur that way);
// sigma shapes the weights (a large sigma gives an even spread over the
// kernel). Pixels outside the picture count as transparent.
struct GaussianBlur {
    int sizeX = 0;
    double sigmaX = 0;
    int sizeY = 0;
    double sigmaY = 0;
};

PixelBuffer gaussianBlur(const PixelBuffer& src, const GaussianBlur& blur);

// An app-defined filter. Either step may be empty.
struct CustomFilter {
    std::string name{};
    std::string paramName{};  // its one parameter
    double paramDefault = 0;
    double paramMin = -1e300, paramMax = 1e300;
    // Moves one corner of the picture (points, origin at the top left, y down).
    std::function<void(double& x, double& y, double param)> corner{};
    // Recolours one pixel: c is the colour there, (u, v) the pixel's position
    // across the picture, each 0..1.
    std::function<FilterColor(const FilterColor& c, double u, double v, double param)> pixel{};
};

// What a picture carries: a filter (or chain) by name, the blur's settings
// for "blur" steps and the parameters of custom steps, by parameter name.
struct FilterSettings {
    std::string name{};
    GaussianBlur blur{};
    std::map<std::string, double> params{};
};

struct FilteredPicture {
    PixelBuffer pixels{};
    // Where the result's top left corner lies against the source's, in points.
    double offsetX = 0, offsetY = 0;
    bool ok = true;  // false when the filter is unknown (pixels are then the source)
};

class FilterLibrary {
  public:
    // "blur" is built in and always defined.
    void define(CustomFilter filter);
    // A chain of steps, each "blur", a custom filter or another chain, applied
    // in order, each to the result of the one before.
    void defineChain(std::string name, std::vector<std::string> steps);
    bool has(const std::string& name) const;

    // pixelsPerPoint converts the corner step's points to the buffer's pixels.
    FilteredPicture apply(const PixelBuffer& src, const FilterSettings& settings,
                          double pixelsPerPoint = 1.0) const;

  private:
    bool applyStep(const std::string& name, FilteredPicture& pic, const FilterSettings& s,
                   double ppp, int depth) const;
    std::map<std::string, CustomFilter> filters_;
    std::map<std::string, std::vector<std::string>> chains_;
};

}  // namespace lk
