// Textures on SDL surfaces, the path-keyed texture cache, and text rasterising.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/backend/raster.hpp"
#include "platform/backend/sdl_internal.hpp"
#include "platform/display/assets.hpp"
#include "platform/system/log.hpp"

namespace lk {

namespace {

long gLiveTextures = 0;

std::set<detail::TextureData*>& allData() {
    static std::set<detail::TextureData*> s;
    return s;
}

std::unordered_map<std::string, std::weak_ptr<Texture>>& cache() {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> c;
    return c;
}

void ensureImageLib() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* placeholderSurface() {
    constexpr int kSize = 64, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            std::uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return s;
}

SDL_Surface* loadSurface(const std::string& path) {
    ensureImageLib();
    return toRgba(IMG_Load(Assets::resolve(path).c_str()));
}

}  // namespace

// --- TextureData ------------------------------------------------------------------

namespace detail {

TextureData::~TextureData() {
    dropGpu();
    if (surface) SDL_FreeSurface(surface);
    allData().erase(this);
}

void TextureData::dropGpu() {
    if (gpu) SDL_DestroyTexture(gpu);
    gpu = nullptr;
    owner = nullptr;
}

SDL_Texture* TextureData::textureFor(SDL_Renderer* renderer) {
    if (gpu && owner == renderer) return gpu;
    dropGpu();
    if (!surface) return nullptr;
    gpu = SDL_CreateTextureFromSurface(renderer, surface);
    if (!gpu) {
        Log::error(std::string("renderer: could not upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    owner = renderer;
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    return gpu;
}

void dropAllGpuTextures() {
    for (TextureData* d : allData()) d->dropGpu();
}

TexturePtr makeTexture(SDL_Surface* s, std::string path, bool placeholder) {
    auto data = std::make_unique<TextureData>();
    data->surface = s;
    allData().insert(data.get());
    const int w = s ? s->w : 0, h = s ? s->h : 0;
    return std::make_shared<Texture>(Texture::Private{}, std::move(data), w, h, std::move(path),
                                     placeholder);
}

SDL_Surface* surfaceFromPixels(const PixelBuffer& pixels) {
    if (pixels.empty()) return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                    &pixels.pixels[std::size_t(y) * pixels.width], std::size_t(pixels.width) * 4);
    }
    return s;
}

PixelBuffer pixelsFromSurface(SDL_Surface* s) {
    if (!s) return {};
    PixelBuffer out(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&out.pixels[std::size_t(y) * s->w],
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    std::size_t(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    return out;
}

}  // namespace detail

// --- Texture ----------------------------------------------------------------------

static_assert(sizeof(Rgba) == 4, "PixelBuffer rows are copied as RGBA32");

Texture::Texture(Private, std::unique_ptr<detail::TextureData> data, int w, int h, std::string path,
                 bool placeholder)
    : data_(std::move(data)),
      width_(w),
      height_(h),
      path_(std::move(path)),
      placeholder_(placeholder) {
    ++gLiveTextures;
}

Texture::~Texture() {
    --gLiveTextures;
}

long Texture::liveCount() {
    return gLiveTextures;
}

PixelBuffer Texture::pixels() const {
    return detail::pixelsFromSurface(data_->surface);
}

// --- TextureCache -----------------------------------------------------------------

TexturePtr TextureCache::load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) {
        if (auto t = it->second.lock()) return t;
    }
    SDL_Surface* s = path.empty() ? nullptr : loadSurface(path);
    bool placeholder = false;
    if (!s) {
        Log::error("missing picture: " + path +
                   (path.empty() ? "" : std::string(" (") + IMG_GetError() + ")"));
        Log::event("missing", {{"file", path}});
        s = placeholderSurface();
        placeholder = true;
    }
    auto t = detail::makeTexture(s, path, placeholder);
    // Placeholders are cached too, so a missing file is reported once while in use.
    c[path] = t;
    // Drop dead entries now and then so the map does not grow without end.
    if (c.size() > 256) {
        for (auto it = c.begin(); it != c.end();) {
            it = it->second.expired() ? c.erase(it) : std::next(it);
        }
    }
    return t;
}

bool TextureCache::exists(const std::string& path) {
    if (auto it = cache().find(path); it != cache().end()) {
        if (auto t = it->second.lock()) return !t->isPlaceholder();
    }
    SDL_Surface* s = loadSurface(path);
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

TexturePtr TextureCache::fromPixels(const PixelBuffer& pixels) {
    SDL_Surface* s = detail::surfaceFromPixels(pixels);
    if (!s) s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    return detail::makeTexture(s, "", false);
}

int TextureCache::cachedCount() {
    int n = 0;
    for (const auto& [k, w] : cache()) n += w.expired() ? 0 : 1;
    return n;
}

long TextureCache::useCount(const std::string& path) {
    auto it = cache().find(path);
    return it == cache().end() ? 0 : it->second.use_count();
}

// --- Text -------------------------------------------------------------------------

namespace detail {

namespace {

constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> f;
    return f;
}

TTF_Font* openFont(const std::string& file, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error(std::string("text: font library failed: ") + TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(file, size);
    auto& f = fonts();
    if (auto it = f.find(key); it != f.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(Assets::resolve(file).c_str(), size);
    if (!font) {
        static std::set<std::string> reported;
        if (reported.insert(file).second) {
            Log::error("missing font: " + file + ", using a fallback font");
            Log::event("missing", {{"file", file}});
        }
        for (const char* fb : kFallbackFonts) {
            font = TTF_OpenFont(fb, size);
            if (font) break;
        }
    }
    f[key] = font;  // null too: the failure is not retried every frame
    return font;
}

}  // namespace

void closeFonts() {
    for (auto& [k, font] : fonts()) {
        if (font) TTF_CloseFont(font);
    }
    fonts().clear();
}

TextRaster rasterizeText(const TextOptions& o) {
    TextRaster r;
    const int size = std::max(1, int(std::lround(o.fontSize)));
    TTF_Font* font = openFont(o.font, size);
    if (!font) return r;
    r.height = TTF_FontLineSkip(font);
    r.width = o.wrapWidth > 0 ? o.wrapWidth : 0;
    if (o.text.empty()) return r;
    TTF_SetFontWrappedAlign(font, o.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : o.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    const Uint32 wrap = o.wrapWidth > 0 ? Uint32(std::lround(o.wrapWidth)) : 0;
    SDL_Surface* s = toRgba(TTF_RenderUTF8_Blended_Wrapped(font, o.text.c_str(), white, wrap));
    if (!s) {
        Log::error(std::string("text: could not render \"") + o.text + "\": " + TTF_GetError());
        return r;
    }
    if (wrap > 0 && s->w < int(wrap)) {
        // Place the lines inside the full wrap width, as the alignment says.
        SDL_Surface* wide =
            SDL_CreateRGBSurfaceWithFormat(0, int(wrap), s->h, 32, SDL_PIXELFORMAT_RGBA32);
        if (wide) {
            SDL_FillRect(wide, nullptr, 0);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{0, 0, s->w, s->h};
            if (o.align == TextAlign::Center) dst.x = (int(wrap) - s->w) / 2;
            if (o.align == TextAlign::Right) dst.x = int(wrap) - s->w;
            SDL_BlitSurface(s, nullptr, wide, &dst);
            SDL_FreeSurface(s);
            s = wide;
        }
    }
    r.width = s->w;
    r.height = s->h;
    r.texture = makeTexture(s, "", false);
    return r;
}

}  // namespace detail

}  // namespace lk
