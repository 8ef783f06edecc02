#pragma once
// A CPU-side RGBA picture (8 bits per channel, straight alpha, rows top to
// bottom). Filters work on these; the renderer turns them into textures.
#include <cstdint>
#include <vector>

namespace lk {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // width * height

    PixelBuffer() = default;
    PixelBuffer(int w, int h, Rgba fill = {})
        : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

}  // namespace lk
