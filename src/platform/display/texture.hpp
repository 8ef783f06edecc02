#pragma once
// Pictures as the display list sees them: a decoded RGBA picture on the CPU
// that the renderer uploads to the GPU when it first draws it. Loading needs
// no window, so objects can be built (and measured) before the backend
// exists, and tests of bounds and hit testing need no renderer.
//
// Pictures loaded from files are shared through a cache keyed by path: every
// Image of "play/ball.png" holds the same Texture, and the texture (CPU and
// GPU copies) is freed when the last holder lets go.
#include <memory>
#include <string>

#include "platform/display/pixel_buffer.hpp"

namespace lk {

namespace detail {
struct TextureData;  // owned by the backend's implementation (SDL surfaces)
}

class Texture {
  public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The asset path it was loaded from ("" for made pictures).
    const std::string& path() const { return path_; }
    // True for the stand-in of a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

    // A copy of the pixels (straight alpha).
    PixelBuffer pixels() const;

    detail::TextureData& data() const { return *data_; }

    // Textures alive now (cached or not), for leak checks.
    static long liveCount();

    // Internal: use TextureCache.
    struct Private {};
    Texture(Private, std::unique_ptr<detail::TextureData> data, int w, int h, std::string path,
            bool placeholder);

  private:
    std::unique_ptr<detail::TextureData> data_;
    int width_ = 0, height_ = 0;
    std::string path_;
    bool placeholder_ = false;
};
using TexturePtr = std::shared_ptr<Texture>;

class TextureCache {
  public:
    // A picture by asset path (relative to the asset root, see assets.hpp).
    // A missing or unreadable file logs an error naming it and a "missing"
    // event, and gives a visible placeholder (magenta and black checks) of
    // 64 x 64 points; never null.
    static TexturePtr load(const std::string& path);
    // Whether the picture exists and decodes (no placeholder, nothing logged).
    static bool exists(const std::string& path);
    // A picture made from pixels (filters, captures). Not cached.
    static TexturePtr fromPixels(const PixelBuffer& pixels);
    // Number of paths held in the cache right now.
    static int cachedCount();
    // How many holders a cached path has (0 when not cached).
    static long useCount(const std::string& path);
};

}  // namespace lk
