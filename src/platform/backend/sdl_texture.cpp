// Textures on SDL surfaces, the path-keyed texture cache, and text rasterising.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/raster.hpp"
#include "platform/backend/sdl_internal.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/decoding.hpp"
#include "platform/system/log.hpp"
#include "platform/system/workers.hpp"

namespace lk {

namespace {

long gLiveTextures = 0;
long gPixelCopies = 0;

std::set<detail::TextureData*>& allData() {
    static std::set<detail::TextureData*> s;
    return s;
}

// Pictures by path, and by the remake of their pixels for a remade one (a
// mask's coverage). Every entry knows its texture while anything holds it;
// the recently used ones are also kept (strong) while nothing does, so that
// the next scene finds the pictures the last one used, until the idle ones
// together pass the budget (the least recently used go first).
struct CacheKey {
    std::string path;
    PixelRemake remake = nullptr;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const {
        return std::hash<std::string>{}(k.path) ^ (std::hash<PixelRemake>{}(k.remake) << 1);
    }
};

struct CacheEntry {
    std::weak_ptr<Texture> weak;
    TexturePtr kept;         // while in the recently used list
    std::uint64_t used = 0;  // last use, for the recently used order
    std::size_t bytes = 0;
};

std::set<detail::TextureData*>& decodingData();

using Cache = std::unordered_map<CacheKey, CacheEntry, CacheKeyHash>;

Cache& cache() {
    // The cache's pictures outlive the program's end: the registries their
    // destructors update must be made first, so that they are destroyed last.
    allData();
    decodingData();
    static Cache c;
    return c;
}

std::size_t gBudget = 8u << 20;
std::uint64_t gUseClock = 0;

// Held by nothing but the cache.
bool idle(const CacheEntry& e) {
    return e.kept && e.kept.use_count() == 1;
}

void trimCache() {
    auto& c = cache();
    std::size_t idleBytes = 0;
    std::vector<std::pair<std::uint64_t, CacheEntry*>> idleOnes;
    for (auto& [path, e] : c) {
        if (idle(e)) {
            idleBytes += e.bytes;
            idleOnes.emplace_back(e.used, &e);
        }
    }
    if (idleBytes <= gBudget) return;
    std::sort(idleOnes.begin(), idleOnes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, e] : idleOnes) {
        if (idleBytes <= gBudget) break;
        idleBytes -= e->bytes;
        e->kept.reset();
    }
    for (auto it = c.begin(); it != c.end();) {
        it = it->second.weak.expired() ? c.erase(it) : std::next(it);
    }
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

// The size a PNG or JPEG file declares, without decoding it; false for
// anything else (which is then decoded at once).
bool headerSize(const std::string& file, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    auto be16 = [](const unsigned char* p) { return (p[0] << 8) | p[1]; };
    unsigned char b[24];
    bool ok = false;
    if (SDL_RWread(rw, b, 1, 24) == 24) {
        if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
            w = (be16(b + 16) << 16) | be16(b + 18);
            h = (be16(b + 20) << 16) | be16(b + 22);
            ok = true;
        } else if (b[0] == 0xff && b[1] == 0xd8) {
            // Segments up to the frame header (SOF0..SOF15 but DHT, JPG, DAC).
            Sint64 pos = 2;
            for (int guard = 0; guard < 256; ++guard) {
                unsigned char m[9];
                if (SDL_RWseek(rw, pos, RW_SEEK_SET) < 0 || SDL_RWread(rw, m, 1, 9) != 9) break;
                if (m[0] != 0xff) break;
                const int marker = m[1];
                if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                    marker != 0xcc) {
                    h = be16(m + 5);
                    w = be16(m + 7);
                    ok = true;
                    break;
                }
                pos += 2 + be16(m + 2);
            }
        }
    }
    SDL_RWclose(rw);
    return ok && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

long gBackgroundStarted = 0;
// Frame starts seen (attachBackgroundDecodes), for the decodes' deadline.
long gFrameStarts = 0;
// A decode not done this many frame starts after it was sent is waited for,
// so that a file that cannot be decoded is reported at a time that does not
// depend on the workers' speed.
constexpr long kDecodeFrames = 10;

std::set<detail::TextureData*>& decodingData() {
    static std::set<detail::TextureData*> s;
    return s;
}

// Go-tos begun so far (beginSceneChange).
long gSceneChanges = 0;

SDL_Surface* whiteSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0xffffffffu);
    return s;
}

void remakeSurface(SDL_Surface* s, PixelRemake remake) {
    if (!s || !remake) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        remake(reinterpret_cast<Rgba*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch), s->w);
    SDL_UnlockSurface(s);
}

// The file's pixels (remade, when a remake is given) and their outline,
// decoded on a worker. A remade picture's file that cannot be decoded gives
// the remake of white pixels of the size its header gave.
Job<detail::TextureData::Decoded> decodeAside(const std::string& file, PixelRemake remake = nullptr,
                                              int w = 0, int h = 0) {
    ensureImageLib();
    ++gBackgroundStarted;
    return Workers::post([file, remake, w, h] {
        detail::TextureData::Decoded d;
        d.surface = toRgba(IMG_Load(file.c_str()));
        if (remake) {
            if (!d.surface) {
                d.failed = true;
                d.surface = whiteSurface(w, h);
            }
            remakeSurface(d.surface, remake);
        }
        d.outline = detail::TextureData::outlineOf(d.surface);
        // A failed decode leaves SDL an error buffer for this thread, which
        // SDL frees only for threads it started itself (the main thread's,
        // where a picture needed before a worker began it is decoded, holds
        // the renderer's state too).
        if (Workers::onWorker()) SDL_TLSCleanup();
        return d;
    });
}

}  // namespace

// --- TextureData ------------------------------------------------------------------

namespace detail {

// Pictures are placed on shelves from the top-left, each shelf as tall as
// its tallest picture. A picture that goes leaves its span free, and once the
// page has no room below its last shelf, a new picture takes such a span of
// a shelf tall enough: scenes coming and going reuse a page's room instead of
// asking for pages, while a page that never fills places pictures where it
// always did.
struct AtlasPage {
    static constexpr int kSize = 1024;
    struct Shelf {
        int y = 0, h = 0;
        std::vector<std::pair<int, int>> holes;  // freed [x0, x1) spans, in order
    };
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    std::vector<Shelf> shelves;  // the last one is the shelf being filled
    int cursorX = 0;
    int live = 0;
    long liveArea = 0;    // pixels of the pictures on it now
    long placedArea = 0;  // pixels placed since the last reset
    void reset() {
        // The white spot stays at the top-left corner.
        shelves.assign(1, Shelf{0, 6, {}});
        cursorX = 6;
        placedArea = 0;
    }
    void release(int x, int y, int w) {
        for (auto& sh : shelves) {
            if (sh.y != y) continue;
            auto& hs = sh.holes;
            auto it =
                hs.insert(std::lower_bound(hs.begin(), hs.end(), std::make_pair(x, x)), {x, x + w});
            if (std::next(it) != hs.end() && std::next(it)->first == it->second) {
                it->second = std::next(it)->second;
                hs.erase(std::next(it));
            }
            if (it != hs.begin() && std::prev(it)->second == it->first) {
                std::prev(it)->second = it->second;
                hs.erase(it);
            }
            break;
        }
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

// Space for w x h on the page; false when it is full.
bool place(AtlasPage& p, int w, int h, int& x, int& y) {
    AtlasPage::Shelf* open = &p.shelves.back();
    if (p.cursorX + w > AtlasPage::kSize) {
        p.shelves.push_back({open->y + open->h, 0, {}});
        open = &p.shelves.back();
        p.cursorX = 0;
    }
    if (open->y + std::max(open->h, h) <= AtlasPage::kSize) {
        x = p.cursorX;
        y = open->y;
        p.cursorX += w;
        open->h = std::max(open->h, h);
        p.placedArea += long(w) * h;
        return true;
    }
    // Full below: a freed span on the least tall shelf that holds it.
    AtlasPage::Shelf* best = nullptr;
    std::pair<int, int>* span = nullptr;
    for (auto& sh : p.shelves) {
        if (sh.h < h || (best && sh.h >= best->h)) continue;
        for (auto& hole : sh.holes) {
            if (hole.second - hole.first >= w) {
                best = &sh;
                span = &hole;
                break;
            }
        }
    }
    if (!best) return false;
    x = span->first;
    y = best->y;
    span->first += w;
    if (span->first == span->second)
        best->holes.erase(best->holes.begin() + (span - best->holes.data()));
    p.placedArea += long(w) * h;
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
    if (!decoding.cancel()) {
        if (SDL_Surface* s = takeDecoded().surface) SDL_FreeSurface(s);
    }
    decodingData().erase(this);
    if (surface) SDL_FreeSurface(surface);
    allData().erase(this);
}

TextureData::Decoded TextureData::takeDecoded() {
    if (!decoding.valid()) return {};
    Decoded d = decoding.get();
    if (d.surface) outline = d.outline;
    return d;
}

bool TextureData::attachIfDecoded(bool wait) {
    if (decoding.valid() && !wait && !decoding.ready()) {
        return false;
    }
    if (decoding.valid()) {
        const Decoded d = takeDecoded();
        surface = d.surface;
        decodeFailed = d.failed || !surface;
    }
    if (decodeFailed && !wait) return false;  // reported when needed or at its deadline
    finishDecoding();
    return true;
}

void TextureData::finishDecoding() {
    if (!decoding.valid() && !decodeFailed) return;
    decodingData().erase(this);
    if (decoding.valid()) {
        const Decoded d = takeDecoded();
        surface = d.surface;
        decodeFailed = d.failed || !surface;
    }
    if (decodeFailed) {
        // A remade picture's stand-in (white, of the header's size) came
        // from the worker with the failure.
        Log::error("missing " + kind + ": " + file + " (could not be decoded)" +
                   (surface && source.empty() ? "; a white " + std::to_string(surface->w) + " x " +
                                                    std::to_string(surface->h) + " one stands in"
                                              : ""));
        Log::event("missing", {{"file", file}});
    }
    decodeFailed = false;
    if (!surface) {
        surface = placeholderSurface();
        source.clear();  // keeps the placeholder's pixels
    }
    measureOutline();
}

void TextureData::measureOutline() {
    if (!outline.known) outline = outlineOf(surface);
}

TextureData::Outline TextureData::outlineOf(SDL_Surface* surface) {
    Outline o;
    if (!surface || surface->w <= 0 || surface->h <= 0) return o;
    o.known = true;
    o.empty = true;
    o.opaque = true;
    PixelBox drawn{surface->w, surface->h, 0, 0};
    SDL_LockSurface(surface);
    // Each pixel is the unit square x..x+1, y..y+1; in a row, the first and
    // the last shown pixel bound all four measures.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        int first = -1, last = -1;
        for (int x = 0; x < surface->w; ++x) {
            const std::uint8_t a = row[x * 4 + 3];
            if (a != 255) o.opaque = false;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
            if (a > kDrawnAlpha) {
                drawn.x0 = std::min(drawn.x0, x), drawn.x1 = std::max(drawn.x1, x + 1);
                drawn.y0 = std::min(drawn.y0, y), drawn.y1 = y + 1;
            }
        }
        if (first < 0) continue;
        const float l = float(first), r = float(last + 1), t = float(y), b = float(y + 1);
        if (o.empty) {
            o = {true, false, o.opaque, l, t, r, b, l + t, r + b, l - b, r - t, {}};
            continue;
        }
        o.x0 = std::min(o.x0, l), o.x1 = std::max(o.x1, r);
        o.y1 = b;
        o.s0 = std::min(o.s0, l + t), o.s1 = std::max(o.s1, r + b);
        o.d0 = std::min(o.d0, l - b), o.d1 = std::max(o.d1, r - t);
    }
    SDL_UnlockSurface(surface);
    o.drawn = drawn.empty() ? PixelBox{} : drawn;
    return o;
}

void TextureData::dropGpu() {
    if (gpu) SDL_DestroyTexture(gpu);
    gpu = nullptr;
    owner = nullptr;
    // An emptied page is freed at the next frame's start (tidyAtlas), not
    // here: a batch being drawn may still point at it.
    if (page) {
        --page->live;
        page->liveArea -= long(w + 2) * (h + 2);
        page->release(atlasX, atlasY, w + 2);
        if (page->live == 0) page->reset();
    }
    page = nullptr;
    bound = {};
}

bool TextureData::ensurePixels() {
    finishDecoding();
    if (surface) return true;
    if (source.empty()) return false;
    surface = loadSurface(source);
    if (!surface) Log::error("picture could not be read again: " + source);
    measureOutline();
    return surface != nullptr;
}

void TextureData::uploaded() {
    // A picture from a file can be read again when it is needed (another
    // renderer, a compacted atlas page, its pixels asked for): the GPU copy
    // is all it keeps meanwhile.
    if (!source.empty() && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

SDL_Texture* TextureData::ownTexture(SDL_Renderer* renderer) {
    if (gpu && owner == renderer) return gpu;
    dropGpu();
    if (!ensurePixels()) return nullptr;
    gpu = SDL_CreateTextureFromSurface(renderer, surface);
    if (!gpu) {
        Log::error(std::string("renderer: could not upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    owner = renderer;
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    bound = {gpu, 0, 0, 1, 1};
    uploaded();
    return gpu;
}

bool TextureData::bind(SDL_Renderer* renderer, BoundTexture& out) {
    if (owner == renderer && (gpu || page)) {
        out = bound;
        return true;
    }
    dropGpu();
    if (w <= 0 || h <= 0 || !ensurePixels()) return false;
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
            atlasX = x;
            atlasY = y;
            ++page->live;
            page->liveArea += long(w) * h;
            owner = renderer;
            const float k = 1.0f / AtlasPage::kSize;
            bound = {target->texture, (x + 1) * k, (y + 1) * k, (x + 1 + surface->w) * k,
                     (y + 1 + surface->h) * k};
            out = bound;
            uploaded();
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

void tidyAtlas(SDL_Renderer* renderer) {
    auto& ps = pages();
    // A page most of whose pictures are gone holds the rest in place and its
    // free space is lost to the shelves: once pages run short, its pictures
    // move (they are put on a page again when next drawn).
    if (ps.size() + 2 >= kMaxPages) {
        for (auto& p : ps) {
            if (p->owner != renderer || p->live == 0 || p->liveArea * 4 >= p->placedArea) continue;
            for (TextureData* d : allData()) {
                if (d->page == p.get()) d->dropGpu();
            }
        }
    }
    // Empty pages go, but one stays for the shapes' white spot.
    bool keptOne = false;
    for (auto it = ps.begin(); it != ps.end();) {
        AtlasPage& p = **it;
        if (p.owner == renderer && p.live == 0 && keptOne) {
            if (p.texture) SDL_DestroyTexture(p.texture);
            it = ps.erase(it);
            continue;
        }
        if (p.owner == renderer) keptOne = true;
        ++it;
    }
}

int atlasPages() {
    return int(pages().size());
}

void dropAllGpuTextures() {
    for (TextureData* d : allData()) d->dropGpu();
    for (auto& p : pages()) {
        if (p->texture) SDL_DestroyTexture(p->texture);
    }
    pages().clear();
}

std::uint64_t nextSerial() {
    static std::uint64_t serials = 0;
    return ++serials;
}

TexturePtr makeTexture(SDL_Surface* s, std::string path, bool placeholder) {
    auto data = std::make_unique<TextureData>();
    data->serial = nextSerial();
    data->madeInScene = gSceneChanges;
    data->surface = s;
    data->measureOutline();
    const int w = s ? s->w : 0, h = s ? s->h : 0;
    data->w = w;
    data->h = h;
    if (!placeholder) data->source = path;
    data->file = path;
    allData().insert(data.get());
    return std::make_shared<Texture>(Texture::Private{}, std::move(data), w, h, std::move(path),
                                     placeholder);
}

TexturePtr makeDecodingTexture(Job<TextureData::Decoded> pixels, int w, int h, std::string path) {
    auto data = std::make_unique<TextureData>();
    data->serial = nextSerial();
    data->madeInScene = gSceneChanges;
    data->w = w;
    data->h = h;
    data->source = path;
    data->file = path;
    data->decoding = std::move(pixels);
    data->decodeDeadline = gFrameStarts + kDecodeFrames;
    allData().insert(data.get());
    decodingData().insert(data.get());
    return std::make_shared<Texture>(Texture::Private{}, std::move(data), w, h, std::move(path),
                                     false);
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
    return gLiveTextures - TextureCache::idleCount();
}

PixelBuffer Texture::pixels() const {
    ++gPixelCopies;
    data_->finishDecoding();
    if (data_->surface) return detail::pixelsFromSurface(data_->surface);
    // Released after upload: read the file again, without keeping it.
    if (data_->source.empty()) return {};
    SDL_Surface* s = loadSurface(data_->source);
    PixelBuffer px = detail::pixelsFromSurface(s);
    if (s) SDL_FreeSurface(s);
    return px;
}

long Texture::pixelCopies() {
    return gPixelCopies;
}

std::uint8_t Texture::alphaAt(int x, int y) const {
    data_->finishDecoding();
    const SDL_Surface* s = data_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

PixelBox Texture::drawnBox() const {
    // Kept from the first decode: a picture decoded again after its pixels
    // went need not be waited for.
    if (!data_->outline.known) data_->finishDecoding();
    if (!data_->outline.known) return {0, 0, width_, height_};
    return data_->outline.drawn;
}

bool Texture::holdsPixels() const {
    return data_->surface != nullptr || data_->decoding.valid() || data_->decodeFailed;
}

// --- background decoding ------------------------------------------------------------

void attachBackgroundDecodes() {
    ++gFrameStarts;
    // Copy: attaching removes each from the set.
    const std::vector<detail::TextureData*> all(decodingData().begin(), decodingData().end());
    for (detail::TextureData* d : all) d->attachIfDecoded(gFrameStarts >= d->decodeDeadline);
}

void finishBackgroundDecodes() {
    const std::vector<detail::TextureData*> all(decodingData().begin(), decodingData().end());
    for (detail::TextureData* d : all) d->finishDecoding();
}

long backgroundDecodesStarted() {
    return gBackgroundStarted;
}

void beginSceneChange() {
    ++gSceneChanges;
}

std::size_t releaseUndrawnPixels() {
    std::size_t freed = 0;
    for (detail::TextureData* d : allData()) {
        // Made while the scene shown now (or the one left) was being built:
        // it may still be shown; a preload's pictures belong here too.
        if (d->madeInScene >= gSceneChanges - 1) continue;
        if (d->source.empty() || !d->surface || d->gpu || d->page || d->decoding.valid()) continue;
        freed += std::size_t(d->surface->h) * d->surface->pitch;
        SDL_FreeSurface(d->surface);
        d->surface = nullptr;
    }
    return freed;
}

// --- TextureCache -----------------------------------------------------------------

namespace {
void reportMissing(const std::string& path, const std::string& kind = "picture",
                   const std::string& standIn = "") {
    Log::error("missing " + kind + ": " + path +
               (path.empty() ? "" : std::string(" (") + IMG_GetError() + ")") + standIn);
    Log::event("missing", {{"file", path}});
}

void remember(const CacheKey& key, const TexturePtr& t) {
    CacheEntry& e = cache()[key];
    e.weak = t;
    e.kept = t;
    e.used = ++gUseClock;
    e.bytes = std::size_t(std::max(t->width(), 0)) * std::max(t->height(), 0) * 4;
    trimCache();
}

// The cached picture, taken as used now; null when none is.
TexturePtr reuse(const CacheKey& key) {
    auto& c = cache();
    auto it = c.find(key);
    if (it == c.end()) return nullptr;
    TexturePtr t = it->second.weak.lock();
    if (!t) return nullptr;
    it->second.kept = t;
    it->second.used = ++gUseClock;
    return t;
}
}  // namespace

TexturePtr TextureCache::load(const std::string& path) {
    if (auto t = reuse({path})) {
        // Kept with neither pixels nor a GPU copy (its pixels went while
        // it was not drawn): decoded aside again, as a fresh load is.
        detail::TextureData& d = t->data();
        if (!d.source.empty() && !d.surface && !d.gpu && !d.page && !d.decoding.valid()) {
            d.decoding = decodeAside(Assets::resolve(d.source));
            d.decodeDeadline = gFrameStarts + kDecodeFrames;
            d.madeInScene = gSceneChanges;
            decodingData().insert(&d);
        }
        return t;
    }
    if (!path.empty()) {
        const std::string file = Assets::resolve(path);
        int w = 0, h = 0;
        if (headerSize(file, w, h)) {
            auto t = detail::makeDecodingTexture(decodeAside(file), w, h, path);
            remember({path}, t);
            return t;
        }
    }
    SDL_Surface* s = path.empty() ? nullptr : loadSurface(path);
    bool placeholder = false;
    if (!s) {
        reportMissing(path);
        s = placeholderSurface();
        placeholder = true;
    }
    auto t = detail::makeTexture(s, path, placeholder);
    // Placeholders are cached too, so a missing file is reported once while in use.
    remember({path}, t);
    return t;
}

TexturePtr TextureCache::loadRemade(const std::string& path, PixelRemake remake,
                                    const std::string& kind) {
    // Shared as load() shares, by the file and the remake: every mask of a
    // file is one coverage, made once.
    const CacheKey key{path, remake};
    if (auto t = reuse(key)) return t;
    TexturePtr t;
    if (!path.empty()) {
        const std::string file = Assets::resolve(path);
        int w = 0, h = 0;
        if (headerSize(file, w, h)) {
            t = detail::makeDecodingTexture(decodeAside(file, remake, w, h), w, h, path);
        }
    }
    if (!t) {
        SDL_Surface* s = path.empty() ? nullptr : loadSurface(path);
        const bool missing = s == nullptr;
        if (missing) {
            reportMissing(path, kind, "; a white 64 x 64 one stands in");
            s = whiteSurface(64, 64);
        }
        remakeSurface(s, remake);
        t = detail::makeTexture(s, path, missing);
    }
    t->data().source.clear();  // keeps its pixels: the file cannot give them again
    t->data().kind = kind;
    remember(key, t);
    return t;
}

bool TextureCache::exists(const std::string& path) {
    if (auto it = cache().find({path}); it != cache().end()) {
        if (auto t = it->second.weak.lock()) return !t->isPlaceholder();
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
    for (const auto& [k, e] : cache()) n += e.weak.expired() ? 0 : 1;
    return n;
}

long TextureCache::useCount(const std::string& path, PixelRemake remake) {
    auto it = cache().find({path, remake});
    if (it == cache().end()) return 0;
    return it->second.weak.use_count() - (it->second.kept ? 1 : 0);
}

void TextureCache::setBudget(std::size_t bytes) {
    gBudget = bytes;
    trimCache();
}

std::size_t TextureCache::budget() {
    return gBudget;
}

std::size_t TextureCache::idleBytes() {
    std::size_t n = 0;
    for (const auto& [k, e] : cache()) n += idle(e) ? e.bytes : 0;
    return n;
}

int TextureCache::idleCount() {
    int n = 0;
    for (const auto& [k, e] : cache()) n += idle(e) ? 1 : 0;
    return n;
}

void TextureCache::forget(const std::string& path) {
    auto it = cache().find({path});
    if (it == cache().end()) return;
    it->second.kept.reset();
    if (it->second.weak.expired()) cache().erase(it);
}

int TextureCache::releaseIdlePages() {
    const auto& ps = detail::pages();
    if (ps.empty()) return 0;
    std::map<const detail::AtlasPage*, std::vector<CacheEntry*>> idleOn;
    for (auto& [path, e] : cache()) {
        if (!idle(e)) continue;
        if (const detail::AtlasPage* p = e.kept->data().page; p && p != ps.front().get())
            idleOn[p].push_back(&e);
    }
    int n = 0;
    for (auto& [page, entries] : idleOn) {
        if (page->live != int(entries.size())) continue;  // something shown holds it too
        for (CacheEntry* e : entries) e->kept.reset();
        n += int(entries.size());
    }
    for (auto it = cache().begin(); it != cache().end();) {
        it = it->second.weak.expired() ? cache().erase(it) : std::next(it);
    }
    return n;
}

void TextureCache::dropIdle() {
    for (auto& [k, e] : cache()) {
        if (idle(e)) e.kept.reset();
    }
    for (auto it = cache().begin(); it != cache().end();) {
        it = it->second.weak.expired() ? cache().erase(it) : std::next(it);
    }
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
