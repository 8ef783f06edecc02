/*
 * Turns a source picture into a filtered one by passing a single working copy through the steps
 * that a filter name resolves to. Each step rewrites the copy in place and may shift its offset,
 * and a chain recurses into its steps with the same settings. Code that mixes neighbouring pixels
 * does so in premultiplied doubles and converts back to straight 8-bit colour. A name that can't
 * be resolved at any depth discards the partial result and yields the source pixels.
 */
#include "platform/display/filters/filters.hpp"

#include <algorithm>
#include <cmath>

#include "platform/system/log.hpp"

namespace lk {
namespace {

// Colour already multiplied by its alpha, so averaging pixels weighs each colour by how opaque it
// is and clear pixels add no tint.
struct Premul {
    double r = 0, g = 0, b = 0, a = 0;
};

std::uint8_t toByte(double v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Weights for radius size / 2 on both sides of the centre, so an even size gains one: 10 gives
// radius 5 and 11 weights.
std::vector<double> kernel(int size, double sigma) {
    const int radius = size / 2;
    // Without a usable sigma, half the radius is taken; the 0.5 floor keeps the division below
    // valid at radius 0.
    if (sigma <= 0) sigma = std::max(radius / 2.0, 0.5);
    std::vector<double> w(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        w[std::size_t(i + radius)] = std::exp(-(double(i) * i) / (2 * sigma * sigma));
        sum += w[std::size_t(i + radius)];
    }
    // Scaling the weights to sum to 1 keeps an even area at its own brightness and opacity.
    for (auto& v : w) v /= sum;
    return w;
}

// One pass along x (horizontal) or y; outside the picture is transparent.
std::vector<Premul> pass(const std::vector<Premul>& in, int w, int h, const std::vector<double>& k,
                         bool horizontal) {
    std::vector<Premul> out(in.size());
    const int radius = int(k.size() / 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Premul acc;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = horizontal ? x + i : x;
                const int sy = horizontal ? y : y + i;
                // Skipped neighbours still count as clear because the weights are not rescaled:
                // with three equal weights, an opaque pixel on the left edge drops to alpha 2/3.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                const Premul& p = in[std::size_t(sy) * w + sx];
                const double kw = k[std::size_t(i + radius)];
                acc.r += p.r * kw;
                acc.g += p.g * kw;
                acc.b += p.b * kw;
                acc.a += p.a * kw;
            }
            out[std::size_t(y) * w + x] = acc;
        }
    }
    return out;
}

// Bilinear resample into a new size (used when the corner step stretches).
PixelBuffer resample(const PixelBuffer& src, int w, int h) {
    PixelBuffer out(w, h);
    if (src.empty()) return out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Maps pixel centres to pixel centres. Going from 2 to 4 wide, x = 1 gives 1.5 * 2 / 4
            // - 0.5 = 0.25, a 75/25 blend of the two source pixels; x = 0 gives -0.25 and is
            // clamped to 0.
            const double fx = std::clamp((x + 0.5) * src.width / w - 0.5, 0.0, src.width - 1.0);
            const double fy = std::clamp((y + 0.5) * src.height / h - 0.5, 0.0, src.height - 1.0);
            const int x0 = int(fx), y0 = int(fy);
            const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
            const double tx = fx - x0, ty = fy - y0;
            Premul acc;
            const std::pair<int, int> pts[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
            const double ws[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            for (int i = 0; i < 4; ++i) {
                const Rgba& p = src.at(pts[i].first, pts[i].second);
                const double a = p.a / 255.0;
                acc.r += p.r / 255.0 * a * ws[i];
                acc.g += p.g / 255.0 * a * ws[i];
                acc.b += p.b / 255.0 * a * ws[i];
                acc.a += a * ws[i];
            }
            Rgba& o = out.at(x, y);
            o.a = toByte(acc.a);
            // Dividing by alpha restores the straight colour; a fully clear result has no colour
            // to recover.
            if (acc.a > 0) {
                o.r = toByte(acc.r / acc.a);
                o.g = toByte(acc.g / acc.a);
                o.b = toByte(acc.b / acc.a);
            }
        }
    }
    return out;
}

}  // namespace

PixelBuffer gaussianBlur(const PixelBuffer& src, const GaussianBlur& blur) {
    if (src.empty()) return src;
    const int w = src.width, h = src.height;
    std::vector<Premul> buf(src.pixels.size());
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const Rgba& p = src.pixels[i];
        const double a = p.a / 255.0;
        buf[i] = {p.r / 255.0 * a, p.g / 255.0 * a, p.b / 255.0 * a, a};
    }
    // Two one-dimensional passes equal the full two-dimensional kernel at less cost: sizes 10 and
    // 10 read 22 pixels per result instead of 121. The buffer keeps its size, so the blur can't
    // spread past the picture's edges.
    if (blur.sizeX > 1) buf = pass(buf, w, h, kernel(blur.sizeX, blur.sigmaX), true);
    if (blur.sizeY > 1) buf = pass(buf, w, h, kernel(blur.sizeY, blur.sigmaY), false);
    PixelBuffer out(w, h);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const Premul& p = buf[i];
        Rgba& o = out.pixels[i];
        o.a = toByte(p.a);
        if (p.a > 1e-9) {
            o.r = toByte(p.r / p.a);
            o.g = toByte(p.g / p.a);
            o.b = toByte(p.b / p.a);
        }
    }
    return out;
}

// A name lives in one of the two maps at a time, so the latest definition replaces an earlier
// filter or chain.
void FilterLibrary::define(CustomFilter filter) {
    std::string name = filter.name;
    chains_.erase(name);
    filters_[name] = std::move(filter);
}

// Step names are not checked here but looked up when the chain runs, so a chain may be defined
// before its steps.
void FilterLibrary::defineChain(std::string name, std::vector<std::string> steps) {
    filters_.erase(name);
    chains_[std::move(name)] = std::move(steps);
}

bool FilterLibrary::has(const std::string& name) const {
    return name == "blur" || filters_.count(name) || chains_.count(name);
}

FilteredPicture FilterLibrary::apply(const PixelBuffer& src, const FilterSettings& settings,
                                     double pixelsPerPoint) const {
    FilteredPicture pic;
    pic.pixels = src;
    if (pixelsPerPoint <= 0) pixelsPerPoint = 1;
    // A chain can fail after earlier steps have changed pic, hence the fresh copy of the source
    // below.
    if (!applyStep(settings.name, pic, settings, pixelsPerPoint, 0)) {
        Log::error("Unknown picture filter \"" + settings.name + "\"");
        FilteredPicture plain;
        plain.pixels = src;
        plain.ok = false;
        return plain;
    }
    return pic;
}

// Resolves "blur" first, then chains, then custom filters. Returns false only when a name is
// unknown or chains nest too deeply.
bool FilterLibrary::applyStep(const std::string& name, FilteredPicture& pic,
                              const FilterSettings& s, double ppp, int depth) const {
    if (name == "blur") {
        pic.pixels = gaussianBlur(pic.pixels, s.blur);
        return true;
    }
    if (auto c = chains_.find(name); c != chains_.end()) {
        if (depth > 16) return false;  // a chain that contains itself
        for (const auto& step : c->second) {
            if (!applyStep(step, pic, s, ppp, depth + 1)) return false;
        }
        return true;
    }
    auto f = filters_.find(name);
    if (f == filters_.end()) return false;
    const CustomFilter& cf = f->second;
    double param = cf.paramDefault;
    // Looked up by parameter name, so steps in a chain that share a name share the value. The
    // default is clamped too.
    if (auto p = s.params.find(cf.paramName); p != s.params.end()) param = p->second;
    param = std::clamp(param, cf.paramMin, cf.paramMax);

    PixelBuffer& px = pic.pixels;
    // Recolouring comes before the corner step, so u and v refer to the picture before it is
    // stretched. They are taken at pixel centres: 4 pixels across give 0.125 to 0.875.
    if (cf.pixel && !px.empty()) {
        for (int y = 0; y < px.height; ++y) {
            for (int x = 0; x < px.width; ++x) {
                Rgba& p = px.at(x, y);
                const FilterColor in{p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0};
                const FilterColor o =
                    cf.pixel(in, (x + 0.5) / px.width, (y + 0.5) / px.height, param);
                p = {toByte(o.r), toByte(o.g), toByte(o.b), toByte(o.a)};
            }
        }
    }
    if (cf.corner) {
        // The corners' new box: a plain move keeps the pixels, anything
        // else stretches them into the box.
        const double w = px.width / ppp, h = px.height / ppp;
        double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
        // Only the box around the moved corners is used, so a slant or turn comes out as a stretch
        // to that box.
        for (int i = 0; i < 4; ++i) cf.corner(xs[i], ys[i], param);
        const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
        const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
        // Corners are measured from the current picture's top left, so the shifts of successive
        // steps add up.
        pic.offsetX += x0;
        pic.offsetY += y0;
        // At 2 pixels per point, a 100 pixel wide picture is 50 points; moving its right corners
        // out by 10 gives 60 points, so 120 pixels. A collapsed box still keeps one pixel.
        const int nw = std::max(1, int(std::lround((x1 - x0) * ppp)));
        const int nh = std::max(1, int(std::lround((y1 - y0) * ppp)));
        if (!px.empty() && (nw != px.width || nh != px.height)) px = resample(px, nw, nh);
    }
    return true;
}

}  // namespace lk
