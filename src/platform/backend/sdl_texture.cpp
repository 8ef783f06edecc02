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
#include <vector>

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

struct AtlasPage {
    static constexpr int kSize = 1024;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    int shelfY = 0, shelfH = 0, cursorX = 0;
    int live = 0;
    void reset() {
        // The white spot stays at the top-left corner.
        shelfY = 0;
        cursorX = 6;
        shelfH = 6;
    }
};

namespace {

constexpr int kAtlasMaxSide = 256;
constexpr size_t kMaxPages = 12;

std::vector<std::unique_ptr<AtlasPage>>& pages() {
    static std::vector<std::unique_ptr<AtlasPage>> p;
    return p;
}

AtlasPage* newPage(SDL_Renderer* r) {
    if (pages().size() >= kMaxPages) return nullptr;
    auto page = std::make_unique<AtlasPage>();
    page->texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      AtlasPage::kSize, AtlasPage::kSize);
    if (!page->texture) return nullptr;
    page->owner = r;
    SDL_SetTextureBlendMode(page->texture, SDL_BLENDMODE_BLEND);
    // Clear, then the white spot.
    std::vector<std::uint32_t> zero(AtlasPage::kSize * 64, 0);
    for (int y = 0; y < AtlasPage::kSize; y += 64) {
        SDL_Rect band{0, y, AtlasPage::kSize, 64};
        SDL_UpdateTexture(page->texture, &band, zero.data(), AtlasPage::kSize * 4);
    }
    std::vector<std::uint32_t> white(6 * 6, 0xffffffffu);
    SDL_Rect spot{0, 0, 6, 6};
    SDL_UpdateTexture(page->texture, &spot, white.data(), 6 * 4);
    page->reset();
    pages().push_back(std::move(page));
    return pages().back().get();
}

// Space for w x h on the page (shelf packing); false when it is full.
bool place(AtlasPage& p, int w, int h, int& x, int& y) {
    if (p.cursorX + w > AtlasPage::kSize) {
        p.shelfY += p.shelfH;
        p.cursorX = 0;
        p.shelfH = 0;
    }
    if (p.shelfY + h > AtlasPage::kSize) return false;
    x = p.cursorX;
    y = p.shelfY;
    p.cursorX += w;
    p.shelfH = std::max(p.shelfH, h);
    return true;
}

// The picture with a one-pixel border repeating its edges, so that linear
// filtering at the edges never picks up a neighbour's pixels.
std::vector<std::uint32_t> padded(SDL_Surface* s) {
    const int w = s->w + 2, h = s->h + 2;
    std::vector<std::uint32_t> out(std::size_t(w) * h);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, s->h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + sy * s->pitch);
        for (int x = 0; x < w; ++x)
            out[std::size_t(y) * w + x] = row[std::clamp(x - 1, 0, s->w - 1)];
    }
    SDL_UnlockSurface(s);
    return out;
}

}  // namespace

TextureData::~TextureData() {
    dropGpu();
    if (surface) SDL_FreeSurface(surface);
    allData().erase(this);
}

void TextureData::dropGpu() {
    if (gpu) SDL_DestroyTexture(gpu);
    gpu = nullptr;
    owner = nullptr;
    if (page && --page->live == 0) page->reset();
    page = nullptr;
    bound = {};
}

SDL_Texture* TextureData::ownTexture(SDL_Renderer* renderer) {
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
    bound = {gpu, 0, 0, 1, 1};
    return gpu;
}

bool TextureData::bind(SDL_Renderer* renderer, BoundTexture& out) {
    if (owner == renderer && (gpu || page)) {
        out = bound;
        return true;
    }
    dropGpu();
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    if (atlasable && surface->w <= kAtlasMaxSide && surface->h <= kAtlasMaxSide) {
        const int w = surface->w + 2, h = surface->h + 2;
        int x = 0, y = 0;
        AtlasPage* target = nullptr;
        for (auto& p : pages()) {
            if (p->owner == renderer && place(*p, w, h, x, y)) {
                target = p.get();
                break;
            }
        }
        if (!target) {
            target = newPage(renderer);
            if (target && !place(*target, w, h, x, y)) target = nullptr;
        }
        if (target) {
            auto px = padded(surface);
            SDL_Rect area{x, y, w, h};
            SDL_UpdateTexture(target->texture, &area, px.data(), w * 4);
            page = target;
            ++page->live;
            owner = renderer;
            const float k = 1.0f / AtlasPage::kSize;
            bound = {target->texture, (x + 1) * k, (y + 1) * k, (x + 1 + surface->w) * k,
                     (y + 1 + surface->h) * k};
            out = bound;
            return true;
        }
    }
    if (!ownTexture(renderer)) return false;
    out = bound;
    return true;
}

bool whiteSpot(SDL_Renderer* renderer, SDL_Texture* preferred, BoundTexture& out) {
    AtlasPage* page = nullptr;
    for (auto& p : pages()) {
        if (p->owner != renderer) continue;
        if (!page) page = p.get();
        if (p->texture == preferred) {
            page = p.get();
            break;
        }
    }
    if (!page) page = newPage(renderer);
    if (!page) return false;
    const float c = 3.0f / AtlasPage::kSize;
    out = {page->texture, c, c, c, c};
    return true;
}

void dropAllGpuTextures() {
    for (TextureData* d : allData()) d->dropGpu();
    for (auto& p : pages()) {
        if (p->texture) SDL_DestroyTexture(p->texture);
    }
    pages().clear();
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

namespace {
double gTextScale = 1;
}

void setTextScale(double pixelsPerPoint) {
    gTextScale = std::clamp(pixelsPerPoint, 0.25, 8.0);
}

void closeFonts() {
    for (auto& [k, font] : fonts()) {
        if (font) TTF_CloseFont(font);
    }
    fonts().clear();
}

TextRaster rasterizeText(const TextOptions& o) {
    TextRaster r;
    const double k = gTextScale;
    const int size = std::max(1, int(std::lround(o.fontSize * k)));
    TTF_Font* font = openFont(o.font, size);
    if (!font) return r;
    r.height = TTF_FontLineSkip(font) / k;
    r.width = o.wrapWidth > 0 ? o.wrapWidth : 0;
    if (o.text.empty()) return r;
    TTF_SetFontWrappedAlign(font, o.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : o.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    const Uint32 wrap = o.wrapWidth > 0 ? Uint32(std::lround(o.wrapWidth * k)) : 0;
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
    r.width = wrap > 0 ? o.wrapWidth : s->w / k;
    r.height = s->h / k;
    r.texture = makeTexture(s, "", false);
    return r;
}

}  // namespace detail

}  // namespace lk
