#pragma once
// Pictures as the display list sees them: a decoded RGBA picture on the CPU
// that the renderer uploads to the GPU when it first draws it. Loading needs
// no window, so objects can be built (and measured) before the backend
// exists, and tests of bounds and hit testing need no renderer.
//
// Pictures loaded from files are shared through a cache keyed by path: every
// Image of "play/ball.png" holds the same Texture. The cache also keeps the
// recently used pictures that nothing holds any more, so that the next scene
// finds them, within a memory budget (least recently used go first). A
// picture from a file keeps its decoded pixels only until it is on the GPU;
// it is read from its file again when they are needed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/pixel_buffer.hpp"

namespace lk {

// A pixel counts as drawn when its alpha is above a quarter: the faint fringe
// of a soft edge or a shadow is not what a child takes for the picture.
constexpr std::uint8_t kDrawnAlpha = 64;

// Remakes a row of pixels in place (a mask's coverage from its picture's
// colours). It runs on a worker thread: it touches nothing but the row.
using PixelRemake = void (*)(Rgba* row, int width);

// A box of a picture's pixels: x0..x1 by y0..y1, x1 and y1 past its end.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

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

    // A copy of the pixels (straight alpha); read from the file again when
    // they were released after the upload.
    PixelBuffer pixels() const;
    // Whether the decoded pixels are still in memory.
    bool holdsPixels() const;
    // The box of the drawn pixels (alpha above kDrawnAlpha), empty when none
    // is. Measured once, when the pixels are decoded, so asking reads no
    // pixels (it waits for a decode still under way on first use); the
    // whole picture when it was never measured.
    PixelBox drawnBox() const;
    // The alpha (0..255) of pixel (x, y), without copying: for a picture that
    // keeps its pixels (made from pixels, or remade from a file), waiting for
    // its decode on first use. 0 outside the picture, and for a picture from
    // a file once its pixels went after the upload.
    std::uint8_t alphaAt(int x, int y) const;
    // Times pixels() has copied a picture's pixels, for tests that a path
    // reads none.
    static long pixelCopies();

    detail::TextureData& data() const { return *data_; }

    // Textures alive now that something besides the cache holds, for leak
    // checks (the cache's idle pictures are not leaks).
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
    // A file's picture with its pixels remade by `remake`: decoded and remade
    // on a worker as load() decodes (see decoding.hpp), so its size (the
    // file's) is known now and its pixels follow. It keeps its pixels, as a
    // made picture does (the file cannot give them again). Cached as load()
    // caches, by path and remake: every ask for the same pair while one is
    // held (or kept idle) gets that one, decoded once. A file that cannot be
    // read is reported as load() reports it, naming it as `kind` ("mask"),
    // once while it is cached, and gives `remake` of white pixels: of the
    // size its header gave, else 64 x 64.
    static TexturePtr loadRemade(const std::string& path, PixelRemake remake,
                                 const std::string& kind = "picture");
    // Number of pictures held in the cache right now (in use or idle).
    static int cachedCount();
    // How many holders a cached path (remade by `remake`, when given) has
    // besides the cache (0 when none).
    static long useCount(const std::string& path, PixelRemake remake = nullptr);
    // Bytes of pixels (4 a pixel) that idle pictures may keep; 8 MiB unless set.
    static void setBudget(std::size_t bytes);
    static std::size_t budget();
    // Idle pictures: cached, held by nothing else.
    static std::size_t idleBytes();
    static int idleCount();
    // Lets every idle picture go.
    static void dropIdle();
    // Idle pictures that are all an atlas page holds (a page other than the
    // first) go, and the page with them: a few pictures of a scene left must
    // not keep a whole page. Gives how many went.
    static int releaseIdlePages();
    // A picture no scene will show again (a screen shown once a run): the
    // cache keeps no idle copy of it; a holder's copy goes with its holder.
    static void forget(const std::string& path);
};

}  // namespace lk
