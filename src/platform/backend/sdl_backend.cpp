// The SDL window/headless surface, the renderer that draws the display list,
// and the translation of SDL input into backend events.
#include <SDL.h>
#include <SDL_image.h>

// AddressSanitizer builds: gcc says so with __SANITIZE_ADDRESS__, clang
// through __has_feature (newer clang defines both).
#if defined(__SANITIZE_ADDRESS__)
#define LK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LK_ASAN 1
#endif
#endif

#if defined(LK_ASAN)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/partial_present.hpp"
#include "platform/backend/raster.hpp"
#include "platform/backend/sdl_internal.hpp"
#include "platform/display/decoding.hpp"
#include "platform/display/image.hpp"
#include "platform/display/mask.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/text.hpp"
#include "platform/system/log.hpp"

namespace lk {

namespace {

Backend* gCurrent = nullptr;

SDL_Color toSdl(const Color& c, double alpha) {
    auto ch = [](double v) { return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A stage box in output pixels, grown by pad pixels (linear filtering and
// edge pixels reach a little past the geometry), clipped to w x h.
SDL_Rect pixelBox(const Bounds& b, double pad, int w, int h) {
    if (!(b.xMax >= b.xMin) || !(b.yMax >= b.yMin)) return {};
    const double x0 = std::max(std::floor(b.xMin - pad), 0.0);
    const double y0 = std::max(std::floor(b.yMin - pad), 0.0);
    const double x1 = std::min(std::ceil(b.xMax + pad), double(w));
    const double y1 = std::min(std::ceil(b.yMax + pad), double(h));
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

long area(const SDL_Rect& r) {
    return long(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds r to a short list of areas: boxes whose union costs little more than
// both become one; past kMaxAreas the cheapest pair merges. An area more is a
// draw more (of the items over it), which the software GL charges about as
// much as 64 x 64 pixels of background and items (the idle menu's
// instructions a frame are fewest there, against 32 or 96 pixels a side).
void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    constexpr size_t kMaxAreas = 8;
    constexpr long kSlack = 64 * 64;
    if (r.w <= 0 || r.h <= 0) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t k = 0; k < areas.size(); ++k) {
            const SDL_Rect u = unite(areas[k], r);
            if (area(u) <= area(areas[k]) + area(r) + kSlack) {
                r = u;
                areas.erase(areas.begin() + long(k));
                merged = true;
                break;
            }
        }
    }
    areas.push_back(r);
    while (areas.size() > kMaxAreas) {
        size_t bi = 0, bj = 1;
        long best = 0;
        bool any = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const long grow = area(unite(areas[i], areas[j])) - area(areas[i]) - area(areas[j]);
                if (!any || grow < best) best = grow, bi = i, bj = j, any = true;
            }
        }
        const SDL_Rect u = unite(areas[bi], areas[bj]);
        areas.erase(areas.begin() + long(bj));
        areas.erase(areas.begin() + long(bi));
        addArea(areas, u);
    }
}

// Order-sensitive 64-bit mixing of what an object draws.
struct StateHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const Affine& m) { add(m.a), add(m.b), add(m.c), add(m.d), add(m.tx), add(m.ty); }
};

std::string keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_AC_BACK:
            return "back";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "deleteForward";
        default:
            break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        std::string f = "f";
        f += std::to_string(1 + (k - SDLK_F1));
        return f;
    }
    std::string n = SDL_GetKeyName(k);
    std::string out;
    for (char c : n) {
        if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Ear clipping for simple polygons (either winding).
void triangulate(const std::vector<Point>& pts, std::vector<int>& out) {
    const int n = int(pts.size());
    if (n < 3) return;
    double area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    const double sign = area >= 0 ? 1 : -1;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) idx[i] = i;
    auto cross = [&](int a, int b, int c) {
        return ((pts[b].x - pts[a].x) * (pts[c].y - pts[a].y) -
                (pts[b].y - pts[a].y) * (pts[c].x - pts[a].x)) *
               sign;
    };
    auto inside = [&](int p, int a, int b, int c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = int(idx.size());
        for (int i = 0; i < m; ++i) {
            const int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            if (cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (int k : idx) {
                if (k != a && k != b && k != c && inside(k, a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate input: fan the rest
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

#if defined(LK_ASAN)
// Mesa's GL stack keeps some allocations until exit, and SDL unloads it when
// video shuts down, so LeakSanitizer reports them from an unknown module that
// no suppression can name. Keeping the driver libraries loaded lets the
// suppressions below name them; our own leaks are still reported.
void pinGlDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"dri", "gallium", "LLVM", "EGL", "GLX", "libGL", "glapi"}) {
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}
#endif

}  // namespace

}  // namespace lk

#if defined(LK_ASAN)
// Allocations that the GL driver stack keeps for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libEGL.so\n"
           "leak:libGL.so\n";
}

// The software GL's shader compiler is a library opened at run time with
// thread-local variables of its own, so glibc gives the drawing thread a
// block for them from malloc. The sanitizer runtimes of gcc 12 and clang 16
// (later ones no longer guess) take such a block that starts 16 bytes into
// a page for one with the header of a glibc older than 2.25, and read the
// allocator's own chunk header in front of it as the block's start and
// size. The leak check at exit then scans that made-up range and dies
// ("Tracer caught signal 11") in a run that leaked nothing; whether it
// happens depends only on where the block lands (the length of the
// program's path and arguments is enough to move it). The blocks need no
// help to be found: they are heap chunks that the thread's table of blocks
// points to, so a pointer kept in one still counts as reachable, and a real
// leak is still reported.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace lk {

struct Backend::Impl {
    BackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    bool customBlend = true;
    int outW = kStageWidth, outH = kStageHeight;
    SDL_Texture* stageTarget = nullptr;
    int stageW = 0, stageH = 0;
    SDL_BlendMode premultiplied{}, maskMultiply{};

    // Layer pairs (content, mask) per mask nesting depth, at least as large as
    // the masked object's box; they grow when a larger one needs them.
    struct Layer {
        SDL_Texture* content = nullptr;
        SDL_Texture* mask = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Layer> layers;
    int depth = 0;

    // What the last frame drew, to find what changed. One item per drawn
    // thing in stage order: a picture, shape, text or line, or a masked
    // object with its whole content.
    struct Item {
        const DisplayObject* obj = nullptr;
        Affine m;  // where it is drawn
        double a = 1;
        std::uintptr_t key = 0;   // the object
        std::uint64_t state = 0;  // everything the renderer reads from it
        SDL_Rect box{};           // output pixels it may touch (empty: off screen)
        // Where the display list puts it (m, unless it is drawn where it was
        // a moment ago: see settle), and everything else it is drawn with;
        // look is 0 for what never settles (masked objects).
        Affine at;
        std::uint64_t look = 0;
    };
    std::vector<Item> items, lastItems;
    bool lastValid = false;      // lastItems is what the canvas or the window holds
    bool canvasCurrent = false;  // the stage canvas holds the last frame
    // What present() has to show: nothing new, the canvas, or the window's
    // back buffer (drawn straight into), whole or only its `shown` boxes.
    enum class Pending { Nothing, Canvas, Window, WindowParts };
    Pending toPresent = Pending::Nothing;
    // Where the window can show parts of a back buffer it keeps, every frame
    // is drawn into that buffer and only its changed boxes are shown.
    std::unique_ptr<detail::PartialPresent> partialPresent;
    std::vector<SDL_Rect> shown;
    std::weak_ptr<const DisplayObject> lastStage;
    RenderStats stats;
    SDL_Texture* currentTarget = nullptr;
    int targetW = 0, targetH = 0;

    std::vector<std::pair<int, RawEventHandler>> rawHandlers;
    int nextHandlerId = 1;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    bool mouseDown = false;
    bool suspended = false;
    long drawCalls = 0;
    long drawCallsLast = 0;

    // Geometry waiting to be drawn with `pending` (null: untextured). Objects
    // that share a texture in a row go out in one call.
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    SDL_Texture* pending = nullptr;
    float shapeU = 0, shapeV = 0;

    ~Impl();
    void freeLayers();
    // The output size (a change forgets the last frame) and, where frames
    // are drawn on it, the canvas.
    void ensureStageTarget();
    // The canvas, made when missing; false when it cannot be had (logged).
    bool ensureCanvas();
    Layer& layerAt(int d, int w, int h);

    // Change tracking.
    void collect(const DisplayObject& obj, const Affine& parent, double parentAlpha);
    bool leafState(const DisplayObject& obj, const Affine& m, double a, std::uint64_t& h) const;
    // What leafState mixes in besides the matrix; false when the leaf draws nothing.
    bool leafLook(const DisplayObject& obj, double a, std::uint64_t& h) const;
    // Items that moved by less than half a pixel since they were drawn are
    // drawn where they were (rendering), or again as last drawn (a redraw of
    // the frame already shown).
    enum class Settle { Rendering, Redrawing };
    void settle(Settle how);
    // The next render draws the frame shown again (its pixels were lost or
    // are asked for whole), not a frame later.
    bool redrawShown = false;
    void subtreeState(const DisplayObject& obj, const Affine& parent, double parentAlpha,
                      std::uint64_t& h) const;
    SDL_Rect leafBox(const DisplayObject& obj, const Affine& m) const;
    SDL_Rect maskBox(const DisplayObject& obj, const Affine& m, int w, int h) const;
    // The output areas to redraw (into `areas`); all = everything.
    void damage(bool& all);
    // Where each object was in the last frame's items, by key (sorted), for
    // settle and damage; and their other working lists. Kept from frame to
    // frame, so that a frame allocates nothing to find what changed.
    std::vector<std::pair<std::uintptr_t, size_t>> lastPlaces;
    void placeLastItems();
    // The last frame's index of the object with this key; SIZE_MAX: none.
    size_t lastPlace(std::uintptr_t key) const;
    std::vector<SDL_Rect> areas;
    std::vector<char> kept, inOrder;
    std::vector<std::pair<size_t, size_t>> same;
    std::vector<size_t> tailAt, tailIdx, prevInRun;
    void drawItem(const Item& it);
    // Whether the item paints over every pixel of r whatever lay there: an
    // opaque picture, wholly shown, unturned, covering r.
    bool hides(const Item& it, const SDL_Rect& r) const;
    // The topmost item that hides r (SIZE_MAX: none), and drawing it.
    size_t coverOf(const SDL_Rect& r) const;
    void drawCover(const Item& it);
    bool onPixelGrid(const Item& it) const;
    // The part of a cover on the pixel grid that lies under r, as a quad of
    // its own (into the batch being drawn): its pixels one for one, as the
    // whole picture clipped to r draws them.
    void coverPart(const Item& it, const SDL_Rect& r);
    // Paints, in one draw, the covers on the pixel grid of the areas that
    // overlap no other area; marks the areas it painted.
    void paintCovers(const std::vector<SDL_Rect>& areas, const std::vector<size_t>& covers,
                     std::vector<char>& painted);
    std::vector<size_t> areaCovers;
    std::vector<char> coverPainted;
    bool unblended = false;  // the batch being drawn replaces what it covers
    bool nearest = false;    // and its pixels lie on the output's, one for one
    void drawAll(SDL_Texture* target);
    void drawAreas(const std::vector<SDL_Rect>& areas, SDL_Texture* target);
    void setTarget(SDL_Texture* t, int w, int h);

    // Drawing.
    void draw(const DisplayObject& obj, const Affine& parent, double parentAlpha);
    void drawContent(const DisplayObject& obj, const Affine& m, double a);
    void drawMasked(const DisplayObject& obj, const Affine& m, double a);
    // Starts an object drawn with tex (null: untextured); a different texture
    // than the batch's draws the batch first.
    void begin(SDL_Texture* tex);
    // Draws the batch (before a target, blend or texture change).
    void flush();
    void addVertex(const Affine& m, double lx, double ly, SDL_Color c, float u, float v);
    // Shapes: at the white spot chosen by beginShape.
    void addVertex(const Affine& m, double lx, double ly, SDL_Color c) {
        addVertex(m, lx, ly, c, shapeU, shapeV);
    }
    void beginShape();
    // A textured quad; u/v are fractions of the picture, mapped into its place.
    void quad(const Affine& m, double l, double t, double w, double h, SDL_Color c,
              const detail::BoundTexture& tex, float u0, float v0, float u1, float v1);
    // A whole picture drawn as its outline (what lies outside is clear, also
    // under linear filtering), which spares the clear pixels around a
    // round or spiky picture; false, drawing nothing, when the outline is
    // unknown or cuts off too little to be worth it.
    bool outlined(const Affine& m, double l, double t, double w, double h, SDL_Color c,
                  const detail::BoundTexture& tex, const detail::TextureData::Outline& o, int tw,
                  int th);
    void fillPath(const Affine& m, const std::vector<Point>& pts, SDL_Color c, bool convex);
    void strokeClosed(const Affine& m, const std::vector<Point>& pts, double width, SDL_Color c);
    void drawLine(const Affine& m, const Line& line, SDL_Color c);
    double pixelScale(const Affine& m) const { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

    Affine stageMatrix() const {
        return {double(outW) / kStageWidth, 0, 0, double(outH) / kStageHeight, 0, 0};
    }
    bool translate(const SDL_Event& e, BackendEvent& out);
    void toStage(double wx, double wy, double& sx, double& sy) const;
};

Backend::Impl::~Impl() {
    freeLayers();
    if (stageTarget) SDL_DestroyTexture(stageTarget);
    detail::dropAllGpuTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

void Backend::Impl::freeLayers() {
    for (auto& l : layers) {
        if (l.content) SDL_DestroyTexture(l.content);
        if (l.mask) SDL_DestroyTexture(l.mask);
    }
    layers.clear();
}

void Backend::Impl::ensureStageTarget() {
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (stageW != outW || stageH != outH) {
        detail::setTextScale(std::max(double(outW) / kStageWidth, double(outH) / kStageHeight));
        if (stageTarget) SDL_DestroyTexture(stageTarget);
        stageTarget = nullptr;
        stageW = outW;
        stageH = outH;
        lastValid = false;
        canvasCurrent = false;
    }
    // A window that keeps its pixels is drawn into directly: the canvas is
    // made only when a screenshot asks for it.
    if (!partialPresent) ensureCanvas();
}

bool Backend::Impl::ensureCanvas() {
    if (stageTarget) return true;
    stageTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    stageW, stageH);
    if (!stageTarget) {
        Log::error(std::string("renderer: no stage target: ") + SDL_GetError());
        return false;
    }
    // Copied 1:1 to the window: no filtering needed.
    SDL_SetTextureBlendMode(stageTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(stageTarget, SDL_ScaleModeNearest);
    canvasCurrent = false;
    return true;
}

Backend::Impl::Layer& Backend::Impl::layerAt(int d, int w, int h) {
    if (int(layers.size()) <= d) layers.resize(d + 1);
    Layer& l = layers[d];
    if (l.content && l.mask && l.w >= w && l.h >= h) return l;
    // Grow in steps, so that objects of slightly different sizes share a layer.
    const int nw = std::max(l.w, (w + 63) / 64 * 64), nh = std::max(l.h, (h + 63) / 64 * 64);
    if (l.content) SDL_DestroyTexture(l.content);
    if (l.mask) SDL_DestroyTexture(l.mask);
    l.content =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    l.mask =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    l.w = nw;
    l.h = nh;
    return l;
}

void Backend::Impl::setTarget(SDL_Texture* t, int w, int h) {
    flush();
    SDL_SetRenderTarget(renderer, t);
    currentTarget = t;
    targetW = w;
    targetH = h;
}

void Backend::Impl::addVertex(const Affine& m, double lx, double ly, SDL_Color c, float u,
                              float v) {
    double px, py;
    m.apply(lx, ly, px, py);
    verts.push_back({{float(px), float(py)}, c, {u, v}});
}

void Backend::Impl::begin(SDL_Texture* tex) {
    if (tex != pending) flush();
    pending = tex;
}

void Backend::Impl::flush() {
    if (!verts.empty()) {
        SDL_BlendMode was = SDL_BLENDMODE_BLEND;
        if (unblended && pending) {
            SDL_GetTextureBlendMode(pending, &was);
            SDL_SetTextureBlendMode(pending, SDL_BLENDMODE_NONE);
        }
        // The filter is set on the texture at once, not queued: what is
        // queued goes first, and the draw goes before it is set back.
        const bool near = unblended && nearest && pending;
        if (near) {
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(pending, SDL_ScaleModeNearest);
        }
        SDL_RenderGeometry(renderer, pending, verts.data(), int(verts.size()), indices.data(),
                           int(indices.size()));
        if (near) {
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(pending, SDL_ScaleModeLinear);
        }
        // The blend mode goes with the queued draw; the texture's own comes back.
        if (unblended && pending) SDL_SetTextureBlendMode(pending, was);
        ++drawCalls;
    }
    verts.clear();
    indices.clear();
}

void Backend::Impl::beginShape() {
    detail::BoundTexture white;
    if (detail::whiteSpot(renderer, pending, white)) {
        begin(white.texture);
        shapeU = white.u0;
        shapeV = white.v0;
    } else {
        begin(nullptr);
        shapeU = shapeV = 0;
    }
}

void Backend::Impl::quad(const Affine& m, double l, double t, double w, double h, SDL_Color c,
                         const detail::BoundTexture& tex, float u0, float v0, float u1, float v1) {
    begin(tex.texture);
    const float du = tex.u1 - tex.u0, dv = tex.v1 - tex.v0;
    u0 = tex.u0 + u0 * du;
    u1 = tex.u0 + u1 * du;
    v0 = tex.v0 + v0 * dv;
    v1 = tex.v0 + v1 * dv;
    const int base = int(verts.size());
    addVertex(m, l, t, c, u0, v0);
    addVertex(m, l + w, t, c, u1, v0);
    addVertex(m, l + w, t + h, c, u1, v1);
    addVertex(m, l, t + h, c, u0, v1);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Backend::Impl::fillPath(const Affine& m, const std::vector<Point>& pts, SDL_Color c,
                             bool convex) {
    if (pts.size() < 3) return;
    beginShape();
    const int base = int(verts.size());
    for (const auto& p : pts) addVertex(m, p.x, p.y, c);
    if (convex) {
        for (int i = 1; i + 1 < int(pts.size()); ++i) {
            indices.insert(indices.end(), {base, base + i, base + i + 1});
        }
    } else {
        const size_t first = indices.size();
        triangulate(pts, indices);
        for (size_t i = first; i < indices.size(); ++i) indices[i] += base;
    }
}

void Backend::Impl::strokeClosed(const Affine& m, const std::vector<Point>& pts, double width,
                                 SDL_Color c) {
    const int n = int(pts.size());
    if (n < 2 || width <= 0) return;
    const double hw = width / 2;
    beginShape();
    const int base = int(verts.size());
    for (int i = 0; i < n; ++i) {
        const Point prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        double ax = cur.x - prev.x, ay = cur.y - prev.y, bx = next.x - cur.x, by = next.y - cur.y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la > 0) ax /= la, ay /= la;
        if (lb > 0) bx /= lb, by /= lb;
        // Normals of both edges, averaged into a miter (limited for sharp corners).
        double nx = -(ay + by), ny = ax + bx;
        const double nl = std::hypot(nx, ny);
        double scale = hw;
        if (nl > 1e-9) {
            nx /= nl, ny /= nl;
            const double cosHalf = nx * -ay + ny * ax;
            scale = hw / std::max(std::abs(cosHalf), 0.25);
        } else {
            nx = -ay, ny = ax;
        }
        addVertex(m, cur.x + nx * scale, cur.y + ny * scale, c);
        addVertex(m, cur.x - nx * scale, cur.y - ny * scale, c);
    }
    for (int i = 0; i < n; ++i) {
        const int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

void Backend::Impl::drawLine(const Affine& m, const Line& line, SDL_Color c) {
    const auto& pts = line.points();
    const double hw = std::max(line.strokeWidth, 0.0) / 2;
    if (pts.size() < 2 || hw <= 0) return;
    beginShape();
    for (size_t i = 1; i < pts.size(); ++i) {
        const Point a = pts[i - 1], b = pts[i];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len <= 0) continue;
        const double nx = -dy / len * hw, ny = dx / len * hw;
        const int base = int(verts.size());
        addVertex(m, a.x + nx, a.y + ny, c);
        addVertex(m, b.x + nx, b.y + ny, c);
        addVertex(m, b.x - nx, b.y - ny, c);
        addVertex(m, a.x - nx, a.y - ny, c);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Round joins so that a bent line has no notches.
    const double px = hw * pixelScale(m);
    const int segs = std::clamp(int(px), 6, 24);
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const int centre = int(verts.size());
        addVertex(m, pts[i].x, pts[i].y, c);
        for (int k = 0; k <= segs; ++k) {
            const double ang = 2 * std::numbers::pi * k / segs;
            addVertex(m, pts[i].x + hw * std::cos(ang), pts[i].y + hw * std::sin(ang), c);
            if (k > 0) indices.insert(indices.end(), {centre, centre + k, centre + k + 1});
        }
    }
}

namespace {

// The box around what a picture shows, drawn under m with its top-left
// pixel's corner at local (l, t) and (kx, ky) points a pixel. Linear
// filtering reaches half a pixel past the shown pixels: the outline grows by
// that before its eight corners are turned.
// The eight corners of that box in the picture's pixels, within the box
// (bx0, by0)..(bx1, by1).
void outlineTexels(const detail::TextureData::Outline& o, double bx0, double by0, double bx1,
                   double by1, Point out[8]) {
    const double x0 = std::max(o.x0 - 0.5, bx0), x1 = std::min(o.x1 + 0.5, bx1);
    const double y0 = std::max(o.y0 - 0.5, by0), y1 = std::min(o.y1 + 0.5, by1);
    const double s0 = o.s0 - 1, s1 = o.s1 + 1, d0 = o.d0 - 1, d1 = o.d1 + 1;
    // The box cut by the diagonals: on each side, where the cuts meet it
    // (clamped to the side, so a cut that misses the side leaves its corner).
    const double pts[8][2] = {
        {std::clamp(s0 - y0, x0, x1), y0}, {std::clamp(d1 + y0, x0, x1), y0},
        {x1, std::clamp(x1 - d1, y0, y1)}, {x1, std::clamp(s1 - x1, y0, y1)},
        {std::clamp(s1 - y1, x0, x1), y1}, {std::clamp(d0 + y1, x0, x1), y1},
        {x0, std::clamp(x0 - d0, y0, y1)}, {x0, std::clamp(s0 - x0, y0, y1)},
    };
    for (int i = 0; i < 8; ++i) out[i] = {pts[i][0], pts[i][1]};
}

// The same in the picture's own coordinates, its top-left pixel's corner at
// (l, t) and (kx, ky) points a pixel.
void outlineCorners(const detail::TextureData::Outline& o, double l, double t, double kx,
                    double ky, Point out[8]) {
    constexpr double kAll = std::numeric_limits<double>::infinity();
    outlineTexels(o, -kAll, -kAll, kAll, kAll, out);
    for (int i = 0; i < 8; ++i) out[i] = {l + out[i].x * kx, t + out[i].y * ky};
}

Bounds outlineBounds(const detail::TextureData::Outline& o, const Affine& m, double l, double t,
                     double kx, double ky) {
    Point pts[8];
    outlineCorners(o, l, t, kx, ky, pts);
    Bounds b;
    for (int i = 0; i < 8; ++i) {
        double px, py;
        m.apply(pts[i].x, pts[i].y, px, py);
        if (i == 0) {
            b = {px, py, px, py};
        } else {
            b.xMin = std::min(b.xMin, px), b.yMin = std::min(b.yMin, py);
            b.xMax = std::max(b.xMax, px), b.yMax = std::max(b.yMax, py);
        }
    }
    return b;
}

std::vector<Point> roundedRectPath(double l, double t, double w, double h, double r, int segs) {
    std::vector<Point> p;
    if (r <= 0) return {{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}};
    const double cx[4] = {l + w - r, l + w - r, l + r, l + r};
    const double cy[4] = {t + r, t + h - r, t + h - r, t + r};
    const double start[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= segs; ++k) {
            const double ang = (start[c] + 90.0 * k / segs) * std::numbers::pi / 180;
            p.push_back({cx[c] + r * std::cos(ang), cy[c] + r * std::sin(ang)});
        }
    }
    return p;
}

std::vector<Point> ellipsePath(double cx, double cy, double rx, double ry, int segs) {
    std::vector<Point> p;
    p.reserve(segs);
    for (int k = 0; k < segs; ++k) {
        const double ang = 2 * std::numbers::pi * k / segs;
        p.push_back({cx + rx * std::cos(ang), cy + ry * std::sin(ang)});
    }
    return p;
}

}  // namespace

void Backend::Impl::draw(const DisplayObject& obj, const Affine& parent, double parentAlpha) {
    if (!obj.isVisible) return;
    const double a = parentAlpha * obj.alpha;
    if (a <= 0) return;
    const Affine m = parent * obj.localMatrix();
    if (obj.mask) {
        drawMasked(obj, m, a);
    } else {
        drawContent(obj, m, a);
    }
}

SDL_Rect Backend::Impl::maskBox(const DisplayObject& obj, const Affine& m, int w, int h) const {
    const Mask& mk = *obj.mask;
    const double mw = mk.width() * obj.maskScaleX, mh = mk.height() * obj.maskScaleY;
    const Bounds b = transformRect(m, obj.maskX - mw / 2, obj.maskY - mh / 2, obj.maskX + mw / 2,
                                   obj.maskY + mh / 2);
    return pixelBox(b, 2, w, h);
}

void Backend::Impl::drawMasked(const DisplayObject& obj, const Affine& m, double a) {
    if (!customBlend) {
        drawContent(obj, m, a);  // the fallback renderer has no custom blending (logged at start)
        return;
    }
    // Nothing shows outside the mask's box: the layers cover only that box
    // (clipped to the target), whatever the size of the target.
    const SDL_Rect box = maskBox(obj, m, targetW, targetH);
    if (box.w <= 0 || box.h <= 0) return;
    SDL_Rect outerClip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &outerClip);
    SDL_Rect work{0, 0, box.w, box.h};  // the part of the layer to draw in
    if (clipped) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&outerClip, &box, &part)) return;
        work = {part.x - box.x, part.y - box.y, part.w, part.h};
    }
    SDL_Texture* outer = currentTarget;
    const int w = targetW, h = targetH;
    // A copy: drawing the content may add a deeper layer and move this one.
    const Layer layer = layerAt(depth, box.w, box.h);
    SDL_Texture* content = layer.content;
    SDL_Texture* maskTex = layer.mask;
    if (!content || !maskTex) {
        drawContent(obj, m, a);
        return;
    }
    const Affine lm = Affine::translate(-box.x, -box.y) * m;
    auto clearWork = [&] {
        SDL_RenderSetClipRect(renderer, &work);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer, &work);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    };
    // 1. The object's content alone, on a clear layer (premultiplied result).
    setTarget(content, layer.w, layer.h);
    clearWork();
    ++depth;
    drawContent(obj, lm, a);
    --depth;
    flush();
    // 2. The mask's coverage on another clear layer: alpha = how much shows.
    setTarget(maskTex, layer.w, layer.h);
    clearWork();
    const Mask& mk = *obj.mask;
    if (SDL_Texture* cov = mk.coverage()->data().ownTexture(renderer)) {
        SDL_SetTextureBlendMode(cov, SDL_BLENDMODE_NONE);
        const double mw = mk.width() * obj.maskScaleX, mh = mk.height() * obj.maskScaleY;
        quad(lm, obj.maskX - mw / 2, obj.maskY - mh / 2, mw, mh, {255, 255, 255, 255},
             {cov, 0, 0, 1, 1}, 0, 0, 1, 1);
        flush();
        SDL_SetTextureBlendMode(cov, SDL_BLENDMODE_BLEND);
    }
    // 3. Content times coverage.
    setTarget(content, layer.w, layer.h);
    SDL_RenderSetClipRect(renderer, &work);
    SDL_SetTextureBlendMode(maskTex, maskMultiply);
    SDL_RenderCopy(renderer, maskTex, &work, &work);
    ++drawCalls;
    // 4. Onto what was below.
    setTarget(outer, w, h);
    if (clipped) SDL_RenderSetClipRect(renderer, &outerClip);
    SDL_SetTextureBlendMode(content, premultiplied);
    const SDL_Rect dst{box.x + work.x, box.y + work.y, work.w, work.h};
    SDL_RenderCopy(renderer, content, &work, &dst);
    ++drawCalls;
}

bool Backend::Impl::outlined(const Affine& m, double l, double t, double w, double h, SDL_Color c,
                             const detail::BoundTexture& tex,
                             const detail::TextureData::Outline& o, int tw, int th) {
    if (!o.known || o.empty || o.opaque || tw <= 0 || th <= 0) return false;
    Point px[8];
    outlineTexels(o, 0, 0, tw, th, px);
    double twice = 0;  // the outline's area, twice
    for (int i = 0; i < 8; ++i) {
        const Point &p = px[i], &q = px[(i + 1) % 8];
        twice += p.x * q.y - q.x * p.y;
    }
    // Cutting little off is not worth the triangles.
    if (std::abs(twice) > 1.8 * tw * th) return false;
    begin(tex.texture);
    const double kx = w / tw, ky = h / th;
    const float du = (tex.u1 - tex.u0) / float(tw), dv = (tex.v1 - tex.v0) / float(th);
    const int base = int(verts.size());
    for (const Point& p : px) {
        addVertex(m, l + p.x * kx, t + p.y * ky, c, tex.u0 + float(p.x) * du,
                  tex.v0 + float(p.y) * dv);
    }
    for (int i = 1; i < 7; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
    ++drawCalls;
    return true;
}

void Backend::Impl::drawContent(const DisplayObject& obj, const Affine& m, double a) {
    if (auto* g = dynamic_cast<const Group*>(&obj)) {
        double ox, oy;
        g->childOffset(ox, oy);
        const Affine cm = (ox != 0 || oy != 0) ? m * Affine::translate(ox, oy) : m;
        for (const auto& c : g->children()) draw(*c, cm, a);
        return;
    }
    const double w = obj.width(), h = obj.height();
    const double l = -obj.anchorX * w, t = -obj.anchorY * h;
    if (auto* img = dynamic_cast<const Image*>(&obj)) {
        if (!img->texture()) return;
        if (detail::BoundTexture tex; img->texture()->data().bind(renderer, tex)) {
            const auto& td = img->texture()->data();
            if (!outlined(m, l, t, w, h, toSdl(obj.tint, a), tex, td.outline, img->texture()->width(),
                          img->texture()->height())) {
                quad(m, l, t, w, h, toSdl(obj.tint, a), tex, 0, 0, 1, 1);
            }
        }
        return;
    }
    if (auto* sp = dynamic_cast<const Sprite*>(&obj)) {
        if (!sp->sheet() || !sp->sheet()->texture()) return;
        const auto& tx = sp->sheet()->texture();
        detail::BoundTexture tex;
        if (!tx->data().bind(renderer, tex) || tx->width() <= 0 || tx->height() <= 0) return;
        int sx, sy, sw, sh;
        sp->sheet()->frameRect(sp->sheetFrame(), sx, sy, sw, sh);
        const float tw = float(tx->width()), th = float(tx->height());
        quad(m, l, t, w, h, toSdl(obj.tint, a), tex, sx / tw, sy / th, (sx + sw) / tw,
             (sy + sh) / th);
        return;
    }
    if (auto* txt = dynamic_cast<const Text*>(&obj)) {
        const auto& tx = txt->texture();
        if (!tx) return;
        if (detail::BoundTexture tex; tx->data().bind(renderer, tex)) {
            quad(m, l, t, w, h, toSdl(mul(txt->color(), obj.tint), a), tex, 0, 0, 1, 1);
        }
        return;
    }
    if (auto* line = dynamic_cast<const Line*>(&obj)) {
        drawLine(m, *line, toSdl(mul(line->color, obj.tint), a));
        return;
    }
    const auto* shape = dynamic_cast<const Shape*>(&obj);
    if (!shape) return;
    const double ps = pixelScale(m);
    std::vector<Point> path;
    bool convex = true;
    if (auto* r = dynamic_cast<const Rect*>(&obj)) {
        const double rad = std::clamp(r->cornerRadius, 0.0, std::min(w, h) / 2);
        path = roundedRectPath(l, t, w, h, rad, std::clamp(int(rad * ps / 2), 3, 16));
    } else if (dynamic_cast<const Circle*>(&obj)) {
        const double rr = std::max(w, h) / 2 * ps;
        path = ellipsePath(l + w / 2, t + h / 2, w / 2, h / 2,
                           std::clamp(int(2 * std::numbers::pi * rr / 4), 16, 128));
    } else if (auto* pg = dynamic_cast<const Polygon*>(&obj)) {
        const double fx = pg->naturalWidth() > 0 ? w / pg->naturalWidth() : 1;
        const double fy = pg->naturalHeight() > 0 ? h / pg->naturalHeight() : 1;
        for (const auto& v : pg->vertices()) path.push_back({l + v.x * fx, t + v.y * fy});
        convex = false;
    }
    if (shape->hasFill) fillPath(m, path, toSdl(mul(shape->fill, obj.tint), a), convex);
    if (shape->strokeWidth > 0) {
        strokeClosed(m, path, shape->strokeWidth, toSdl(mul(shape->stroke, obj.tint), a));
    }
}

// --- what changed ------------------------------------------------------------------

// Everything drawContent reads from a leaf under m and alpha a, mixed into h;
// false when the leaf draws nothing.
bool Backend::Impl::leafState(const DisplayObject& obj, const Affine& m, double a,
                              std::uint64_t& out) const {
    std::uint64_t look = 0;
    if (!leafLook(obj, a, look)) return false;
    StateHash h;
    h.add(look);
    h.add(m);
    out = h.h;
    return true;
}

bool Backend::Impl::leafLook(const DisplayObject& obj, double a, std::uint64_t& out) const {
    StateHash h;
    h.add(a);
    h.add(obj.tint);
    const double w = obj.width(), ht = obj.height();
    h.add(w), h.add(ht), h.add(obj.anchorX), h.add(obj.anchorY);
    if (auto* img = dynamic_cast<const Image*>(&obj)) {
        if (!img->texture()) return false;
        h.add(std::uint64_t(1)), h.add(img->texture()->data().serial);
    } else if (auto* sp = dynamic_cast<const Sprite*>(&obj)) {
        if (!sp->sheet() || !sp->sheet()->texture()) return false;
        int sx, sy, sw, sh;
        sp->sheet()->frameRect(sp->sheetFrame(), sx, sy, sw, sh);
        h.add(std::uint64_t(2)), h.add(sp->sheet()->texture()->data().serial);
        h.add(std::uint64_t(sx)), h.add(std::uint64_t(sy)), h.add(std::uint64_t(sw)),
            h.add(std::uint64_t(sh));
    } else if (auto* txt = dynamic_cast<const Text*>(&obj)) {
        if (!txt->texture()) return false;
        h.add(std::uint64_t(3)), h.add(txt->texture()->data().serial), h.add(txt->color());
    } else if (auto* line = dynamic_cast<const Line*>(&obj)) {
        h.add(std::uint64_t(4)), h.add(line->strokeWidth), h.add(line->color);
        for (const auto& p : line->points()) h.add(p.x), h.add(p.y);
    } else if (auto* shape = dynamic_cast<const Shape*>(&obj)) {
        h.add(std::uint64_t(5)), h.add(std::uint64_t(shape->hasFill)), h.add(shape->fill);
        h.add(shape->stroke), h.add(shape->strokeWidth);
        if (auto* r = dynamic_cast<const Rect*>(&obj)) {
            h.add(std::uint64_t(6)), h.add(r->cornerRadius);
        } else if (dynamic_cast<const Circle*>(&obj)) {
            h.add(std::uint64_t(7));
        } else if (auto* pg = dynamic_cast<const Polygon*>(&obj)) {
            h.add(std::uint64_t(8)), h.add(pg->naturalWidth()), h.add(pg->naturalHeight());
            for (const auto& v : pg->vertices()) h.add(v.x), h.add(v.y);
        }
    } else {
        return false;
    }
    out = h.h;
    return true;
}

void Backend::Impl::subtreeState(const DisplayObject& obj, const Affine& parent, double parentAlpha,
                                 std::uint64_t& out) const {
    if (!obj.isVisible) return;
    const double a = parentAlpha * obj.alpha;
    if (a <= 0) return;
    const Affine m = parent * obj.localMatrix();
    StateHash h;
    h.h = out;
    if (obj.mask) {
        h.add(obj.mask->coverage()->data().serial);
        h.add(obj.maskX), h.add(obj.maskY), h.add(obj.maskScaleX), h.add(obj.maskScaleY);
        h.add(m);
    }
    if (auto* g = dynamic_cast<const Group*>(&obj)) {
        double ox, oy;
        g->childOffset(ox, oy);
        const Affine cm = (ox != 0 || oy != 0) ? m * Affine::translate(ox, oy) : m;
        h.add(std::uint64_t(g->numChildren()));
        for (const auto& c : g->children()) {
            h.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(c.get())));
            subtreeState(*c, cm, a, h.h);
        }
    } else if (std::uint64_t leaf = 0; leafState(obj, m, a, leaf)) {
        h.add(leaf);
    }
    out = h.h;
}

SDL_Rect Backend::Impl::leafBox(const DisplayObject& obj, const Affine& m) const {
    const double ps = std::max(std::abs(m.a) + std::abs(m.c), std::abs(m.b) + std::abs(m.d));
    if (auto* line = dynamic_cast<const Line*>(&obj)) {
        return pixelBox(line->boundsUnder(m), 2 + line->strokeWidth * ps, outW, outH);
    }
    const double w = obj.width(), h = obj.height();
    const double l = -obj.anchorX * w, t = -obj.anchorY * h;
    if (auto* img = dynamic_cast<const Image*>(&obj); img && img->texture()) {
        const auto& tex = *img->texture();
        if (const auto& o = tex.data().outline; o.known && tex.width() > 0 && tex.height() > 0) {
            if (o.empty) return {};
            // The outline already reaches as far as filtering does: a pixel
            // more is for rounding alone.
            return pixelBox(outlineBounds(o, m, l, t, w / tex.width(), h / tex.height()), 1,
                            outW, outH);
        }
    }
    double pad = 2;
    // A stroke is centred on the outline and its mitred corners reach out
    // up to four half-widths.
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) pad += 2 * shape->strokeWidth * ps;
    return pixelBox(transformRect(m, l, t, l + w, t + h), pad, outW, outH);
}

void Backend::Impl::collect(const DisplayObject& obj, const Affine& parent, double parentAlpha) {
    if (!obj.isVisible) return;
    const double a = parentAlpha * obj.alpha;
    if (a <= 0) return;
    const Affine m = parent * obj.localMatrix();
    const auto key = reinterpret_cast<std::uintptr_t>(&obj);
    if (obj.mask && customBlend) {
        std::uint64_t state = 0;
        subtreeState(obj, parent, parentAlpha, state);
        items.push_back({&obj, m, a, key, state, maskBox(obj, m, outW, outH), m, 0});
        return;
    }
    if (auto* g = dynamic_cast<const Group*>(&obj)) {
        double ox, oy;
        g->childOffset(ox, oy);
        const Affine cm = (ox != 0 || oy != 0) ? m * Affine::translate(ox, oy) : m;
        for (const auto& c : g->children()) collect(*c, cm, a);
        return;
    }
    std::uint64_t look = 0;
    if (!leafLook(obj, a, look)) return;
    StateHash h;
    h.add(look);
    h.add(m);
    items.push_back({&obj, m, a, key, h.h, leafBox(obj, m), m, look});
}

namespace {

bool sameMatrix(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// The corners of what a leaf shows, in its own coordinates: a picture's
// measured outline, else its box. How many (0: a line, which never settles).
int shownCorners(const DisplayObject& obj, Point out[8]) {
    if (dynamic_cast<const Line*>(&obj)) return 0;
    const double w = obj.width(), h = obj.height();
    const double l = -obj.anchorX * w, t = -obj.anchorY * h;
    if (auto* img = dynamic_cast<const Image*>(&obj); img && img->texture()) {
        const auto& tex = *img->texture();
        if (const auto& o = tex.data().outline; o.known && !o.empty && tex.width() > 0 &&
                                                tex.height() > 0) {
            outlineCorners(o, l, t, w / tex.width(), h / tex.height(), out);
            return 8;
        }
    }
    out[0] = {l, t}, out[1] = {l + w, t}, out[2] = {l + w, t + h}, out[3] = {l, t + h};
    return 4;
}

// Whether no point of the outline moves half an output pixel from `from` to
// `to`. What an affine change moves a point by is affine in the point, so
// over a convex outline it is largest at a corner.
bool movesUnderHalfAPixel(const Affine& from, const Affine& to, const Point* pts, int n) {
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) {
        double x0, y0, x1, y1;
        from.apply(pts[i].x, pts[i].y, x0, y0);
        to.apply(pts[i].x, pts[i].y, x1, y1);
        if ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) >= 0.25) return false;
    }
    return true;
}

}  // namespace

// A picture drifting, turning or growing by a fraction of a pixel a frame
// (a cloud crossing the sky in a minute, a glow pulsing over seconds) would
// have its whole box redrawn every frame for changes no eye can see. While
// it moves, it is drawn where it was drawn last until it is half a pixel
// away from there; once it stops, it is drawn exactly where it is. The
// whole-stage redraw draws the same (it reads the same items), so the two
// paths still agree.
void Backend::Impl::placeLastItems() {
    lastPlaces.clear();
    for (size_t j = 0; j < lastItems.size(); ++j) lastPlaces.emplace_back(lastItems[j].key, j);
    std::sort(lastPlaces.begin(), lastPlaces.end());
}

size_t Backend::Impl::lastPlace(std::uintptr_t key) const {
    // The last of equal keys, as a map filled in order would keep.
    auto f = std::upper_bound(lastPlaces.begin(), lastPlaces.end(), std::pair{key, SIZE_MAX});
    return f == lastPlaces.begin() || (--f)->first != key ? SIZE_MAX : f->second;
}

void Backend::Impl::settle(Settle how) {
    if (lastItems.empty()) return;
    placeLastItems();
    for (Item& it : items) {
        if (it.look == 0) continue;
        const size_t at = lastPlace(it.key);
        if (at == SIZE_MAX) continue;
        const Item& old = lastItems[at];
        if (old.look != it.look || sameMatrix(old.m, it.m)) continue;
        const bool still = sameMatrix(old.at, it.at);
        if (how == Settle::Redrawing) {
            if (!still) continue;  // moved since: drawn as it is now
        } else {
            if (still) continue;  // at rest: drawn exactly
            Point pts[8];
            const int n = shownCorners(*it.obj, pts);
            if (!movesUnderHalfAPixel(old.m, it.at, pts, n)) continue;
        }
        it.m = old.m;
        it.state = old.state;
        it.box = old.box;
    }
}

void Backend::Impl::damage(bool& all) {
    areas.clear();
    all = !lastValid;
    if (all) return;
    placeLastItems();
    kept.assign(lastItems.size(), 0);
    // Items that draw the same as before, with their place in the last frame.
    same.clear();  // (old index, new index)
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const size_t at = lastPlace(it.key);
        if (at == SIZE_MAX) {
            addArea(areas, it.box);
            continue;
        }
        const Item& old = lastItems[at];
        kept[at] = 1;
        if (old.state != it.state || !SDL_RectEquals(&old.box, &it.box)) {
            addArea(areas, old.box);
            addArea(areas, it.box);
        } else {
            same.emplace_back(at, i);
        }
    }
    for (size_t j = 0; j < lastItems.size(); ++j) {
        if (!kept[j]) addArea(areas, lastItems[j].box);
    }
    // Unchanged items whose order changed: the longest run that kept its order
    // stays; every other one is redrawn where it is (two that swapped places
    // then always have at least one of them redrawn).
    tailAt.clear();
    tailIdx.clear();
    prevInRun.assign(same.size(), SIZE_MAX);
    for (size_t k = 0; k < same.size(); ++k) {
        const size_t v = same[k].first;
        const size_t pos =
            size_t(std::lower_bound(tailAt.begin(), tailAt.end(), v) - tailAt.begin());
        if (pos == tailAt.size()) {
            tailAt.push_back(v);
            tailIdx.push_back(k);
        } else {
            tailAt[pos] = v;
            tailIdx[pos] = k;
        }
        if (pos > 0) prevInRun[k] = tailIdx[pos - 1];
    }
    inOrder.assign(same.size(), 0);
    for (size_t k = tailIdx.empty() ? SIZE_MAX : tailIdx.back(); k != SIZE_MAX; k = prevInRun[k]) {
        inOrder[k] = 1;
    }
    for (size_t k = 0; k < same.size(); ++k) {
        if (!inOrder[k]) addArea(areas, items[same[k].second].box);
    }
}

bool Backend::Impl::hides(const Item& it, const SDL_Rect& r) const {
    if (it.a < 1 || it.obj->mask || it.m.b != 0 || it.m.c != 0) return false;
    const auto* img = dynamic_cast<const Image*>(it.obj);
    if (!img || !img->texture() || img->tint.a < 1) return false;
    const auto& o = img->texture()->data().outline;
    if (!o.known || !o.opaque) return false;
    const double w = img->width(), h = img->height();
    const double l = -img->anchorX * w, t = -img->anchorY * h;
    const Bounds b = transformRect(it.m, l, t, l + w, t + h);
    return b.xMin <= r.x && b.yMin <= r.y && b.xMax >= r.x + r.w && b.yMax >= r.y + r.h;
}

void Backend::Impl::drawItem(const Item& it) {
    if (it.obj->mask && customBlend) {
        drawMasked(*it.obj, it.m, it.a);
    } else {
        drawContent(*it.obj, it.m, it.a);
    }
}

size_t Backend::Impl::coverOf(const SDL_Rect& r) const {
    for (size_t i = items.size(); i > 0; --i) {
        if (hides(items[i - 1], r)) return i - 1;
    }
    return SIZE_MAX;
}

void Backend::Impl::drawCover(const Item& it) {
    // Nothing under it shows through, so it need not be mixed with what is
    // there: unblended, the same pixels for less work. A picture whose
    // pixels land one for one on the output's (a background at the stage's
    // size) is read without filtering: each output pixel's centre is a
    // pixel's centre, where filtering gives that pixel, for a quarter of
    // the reads.
    flush();
    unblended = true;
    nearest = onPixelGrid(it);
    drawItem(it);
    flush();
    unblended = false;
    nearest = false;
}

bool Backend::Impl::onPixelGrid(const Item& it) const {
    const auto* img = dynamic_cast<const Image*>(it.obj);
    if (!img || !img->texture() || it.m.b != 0 || it.m.c != 0) return false;
    const int tw = img->texture()->width(), th = img->texture()->height();
    const double w = img->width(), h = img->height();
    if (tw <= 0 || th <= 0) return false;
    // A picture pixel's size on the output, and where its top-left corner lands.
    const double kx = it.m.a * w / tw, ky = it.m.d * h / th;
    const double x0 = it.m.a * (-img->anchorX * w) + it.m.tx;
    const double y0 = it.m.d * (-img->anchorY * h) + it.m.ty;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
    return std::abs(kx - 1) < 1e-6 && std::abs(ky - 1) < 1e-6 && whole(x0) && whole(y0);
}

void Backend::Impl::drawAll(SDL_Texture* target) {
    setTarget(target, outW, outH);
    const SDL_Color c = toSdl(options.clearColor, 1);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer);
    depth = 0;
    size_t from = coverOf({0, 0, outW, outH});
    if (from != SIZE_MAX) {
        drawCover(items[from++]);
    } else {
        from = 0;
    }
    for (size_t i = from; i < items.size(); ++i) {
        if (items[i].box.w > 0 && items[i].box.h > 0) drawItem(items[i]);
    }
    flush();
}

void Backend::Impl::coverPart(const Item& it, const SDL_Rect& r) {
    const auto* img = static_cast<const Image*>(it.obj);
    detail::BoundTexture tex;
    if (!img->texture()->data().bind(renderer, tex)) return;
    const int tw = img->texture()->width(), th = img->texture()->height();
    // Where the picture's top-left pixel lands (a whole pixel: on the grid).
    const double x0 = std::round(it.m.a * (-img->anchorX * img->width()) + it.m.tx);
    const double y0 = std::round(it.m.d * (-img->anchorY * img->height()) + it.m.ty);
    quad(Affine{}, r.x, r.y, r.w, r.h, toSdl(img->tint, it.a), tex, float((r.x - x0) / tw),
         float((r.y - y0) / th), float((r.x + r.w - x0) / tw), float((r.y + r.h - y0) / th));
}

void Backend::Impl::paintCovers(const std::vector<SDL_Rect>& areas,
                                const std::vector<size_t>& covers, std::vector<char>& painted) {
    painted.assign(areas.size(), 0);
    // An area is drawn whole by itself, cover first. Its cover can be painted
    // ahead, with the others', only where no other area reaches: there a
    // later area's cover would paint over the items already drawn.
    size_t ahead = 0;
    for (size_t k = 0; k < areas.size(); ++k) {
        if (covers[k] == SIZE_MAX || !onPixelGrid(items[covers[k]])) continue;
        bool alone = true;
        for (size_t j = 0; j < areas.size() && alone; ++j) {
            alone = j == k || !SDL_HasIntersection(&areas[k], &areas[j]);
        }
        painted[k] = alone;
        ahead += alone;
    }
    if (ahead < 2) {
        painted.assign(areas.size(), 0);
        return;
    }
    flush();
    unblended = true;
    nearest = true;
    for (size_t k = 0; k < areas.size(); ++k) {
        if (painted[k]) coverPart(items[covers[k]], areas[k]);
    }
    flush();
    unblended = false;
    nearest = false;
}

void Backend::Impl::drawAreas(const std::vector<SDL_Rect>& areas, SDL_Texture* target) {
    setTarget(target, outW, outH);
    const SDL_Color c = toSdl(options.clearColor, 1);
    depth = 0;
    // What lies under the topmost picture that hides the whole area (the
    // background, most often) would only be painted over.
    areaCovers.clear();
    for (const SDL_Rect& r : areas) areaCovers.push_back(coverOf(r));
    // A draw costs a software GL more than the pixels of a small area: the
    // backgrounds of all areas go in one.
    paintCovers(areas, areaCovers, coverPainted);
    for (size_t k = 0; k < areas.size(); ++k) {
        const SDL_Rect& r = areas[k];
        SDL_RenderSetClipRect(renderer, &r);
        size_t from = areaCovers[k];
        if (from != SIZE_MAX) {
            if (!coverPainted[k]) drawCover(items[from]);
            ++from;
        } else {
            from = 0;
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            SDL_RenderFillRect(renderer, &r);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        for (size_t i = from; i < items.size(); ++i) {
            if (SDL_HasIntersection(&items[i].box, &r)) drawItem(items[i]);
        }
        flush();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// --- events ---------------------------------------------------------------------

void Backend::Impl::toStage(double wx, double wy, double& sx, double& sy) const {
    int ww = kStageWidth, wh = kStageHeight;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    sx = ww > 0 ? wx * kStageWidth / ww : wx;
    sy = wh > 0 ? wy * kStageHeight / wh : wy;
}

bool Backend::Impl::translate(const SDL_Event& e, BackendEvent& out) {
    out = BackendEvent{};
    out.timestampMs = e.common.timestamp;
    switch (e.type) {
        case SDL_QUIT:
            out.type = BackendEventType::Quit;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            if ((e.type == SDL_MOUSEBUTTONDOWN) == mouseDown) return false;  // no double phases
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            out.type = mouseDown ? BackendEventType::PointerDown : BackendEventType::PointerUp;
            toStage(e.button.x, e.button.y, out.x, out.y);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return false;
            out.type = BackendEventType::PointerMove;
            toStage(e.motion.x, e.motion.y, out.x, out.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            auto it = fingers.find(key);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers.end()) return false;
                int id = 1;
                for (bool used = true; used; ++id) {
                    used = false;
                    for (const auto& [k, v] : fingers) used = used || v == id;
                    if (!used) break;
                }
                fingers[key] = id;
                out.pointerId = id;
                out.type = BackendEventType::PointerDown;
            } else {
                if (it == fingers.end()) return false;
                out.pointerId = it->second;
                if (e.type == SDL_FINGERUP) {
                    fingers.erase(it);
                    out.type = BackendEventType::PointerUp;
                } else {
                    out.type = BackendEventType::PointerMove;
                }
            }
            out.x = double(e.tfinger.x) * kStageWidth;
            out.y = double(e.tfinger.y) * kStageHeight;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? BackendEventType::KeyDown : BackendEventType::KeyUp;
            out.key = keyName(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            return !out.key.empty();
        case SDL_APP_WILLENTERBACKGROUND:
            if (suspended) return false;
            suspended = true;
            out.type = BackendEventType::Suspend;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!suspended) return false;
            suspended = false;
            out.type = BackendEventType::Resume;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (suspended) return false;
                    suspended = true;
                    out.type = BackendEventType::Suspend;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    if (!suspended) return false;
                    suspended = false;
                    out.type = BackendEventType::Resume;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A held mouse button's release may never reach us.
                    if (!mouseDown) return false;
                    mouseDown = false;
                    out.type = BackendEventType::PointerCancel;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    // What the window showed may be gone: the next frame draws all.
                    lastValid = false;
                    redrawShown = true;
                    return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SDL_GetRendererOutputSize(renderer, &outW, &outH);
                    out.type = BackendEventType::Resize;
                    out.width = outW;
                    out.height = outH;
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

// --- Backend ----------------------------------------------------------------------

Backend::Backend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Backend::~Backend() {
    impl_.reset();
    detail::setTextScale(1);
    if (gCurrent == this) gCurrent = nullptr;
    detail::closeFonts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

Backend* Backend::current() {
    return gCurrent;
}

std::unique_ptr<Backend> Backend::create(const BackendOptions& options) {
    if (gCurrent) {
        Log::error("backend: one is already running");
        return nullptr;
    }
    if (options.headless && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Mesa's software rasteriser (a machine without a GPU driver, and every
    // headless run) is told to rasterise on the drawing thread: the few small
    // changed boxes of a frame cost its pool of threads more to wake and join
    // than they save (a quarter of the idle menu's CPU). A GPU driver ignores
    // this; a value already set is kept.
    setenv("LP_NUM_THREADS", "0", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Touches arrive as fingers only; the mouse is the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("backend: no video: ") + SDL_GetError());
        return nullptr;
    }
    // Controllers are optional; their events go to the raw handlers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::info(std::string("backend: no game controller support: ") + SDL_GetError());
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // The renderer uses neither a depth nor a stencil buffer: a window
    // without them saves their memory (a software GL keeps them in ours).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.headless) flags |= SDL_WINDOW_RESIZABLE;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!impl->window) {
        // An offscreen run may lack a GL-capable window; the software path needs none.
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                                        std::max(options.height, 1), flags & ~SDL_WINDOW_OPENGL);
    }
    if (!impl->window) {
        Log::error(std::string("backend: no window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rflags);
    SDL_RendererInfo info{};
    if (impl->renderer) SDL_GetRendererInfo(impl->renderer, &info);
    if (!impl->renderer || std::string(info.name) != "opengl") {
        if (impl->renderer) {
            Log::info(std::string("backend: renderer is ") + info.name + ", not opengl");
        } else {
            Log::error(std::string("backend: no opengl renderer (") + SDL_GetError() +
                       "), using the software renderer");
            impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                                SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            if (impl->renderer) SDL_GetRendererInfo(impl->renderer, &info);
        }
    }
    if (!impl->renderer) {
        Log::error(std::string("backend: no renderer at all: ") + SDL_GetError());
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    impl->rendererName = info.name;
    if (!options.headless) {
        impl->partialPresent = detail::PartialPresent::create(impl->window, impl->renderer);
    }
#if defined(LK_ASAN)
    pinGlDrivers();
#endif
    impl->premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    impl->maskMultiply = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Untextured geometry (shapes, lines) blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->ensureStageTarget();
    if (SDL_Texture* probe = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        if (SDL_SetTextureBlendMode(probe, impl->maskMultiply) != 0) {
            impl->customBlend = false;
            Log::error("backend: renderer " + impl->rendererName +
                       " has no custom blend modes; masks are drawn unmasked");
        }
        SDL_DestroyTexture(probe);
    }
    Log::info("backend: " + impl->rendererName + " renderer, " + std::to_string(impl->outW) + "x" +
              std::to_string(impl->outH) + (options.headless ? " (headless)" : ""));
    auto backend = std::unique_ptr<Backend>(new Backend(std::move(impl)));
    gCurrent = backend.get();
    return backend;
}

void Backend::render(const Group& stage) {
    Impl& d = *impl_;
    d.drawCalls = 0;
    d.ensureStageTarget();
    detail::tidyAtlas(d.renderer);
    d.items.clear();
    d.collect(stage, d.stageMatrix(), 1.0);
    d.settle(d.redrawShown ? Impl::Settle::Redrawing : Impl::Settle::Rendering);
    d.redrawShown = false;
    d.lastStage = stage.weak_from_this();
    bool all = false;
    d.damage(all);
    const auto& areas = d.areas;
    ++d.stats.frames;
    long changed = 0;
    for (const auto& r : areas) changed += area(r);
    const long total = long(d.outW) * d.outH;
    d.stats.lastChangedFraction = all ? 1.0 : double(changed) / std::max(total, 1L);
    if (!all && areas.empty()) {
        // Nothing to draw: what the window shows (or will show once the
        // pending frame is presented) is this frame already.
        ++d.stats.unchanged;
        std::swap(d.items, d.lastItems);
        d.drawCallsLast = 0;
        return;
    }
    // Redrawing the changed areas needs the last frame kept, which only the
    // canvas does (a window's back buffer is undefined after a swap). When
    // most of the stage changed, drawing straight into the window saves
    // copying the canvas; headless runs keep the canvas, where screenshots
    // are read.
    const bool few = !all && changed * 2 <= total;
    if (d.partialPresent) {
        // The window's back buffer holds the last frame (it is never swapped).
        if (few) {
            d.drawAreas(areas, nullptr);
            d.shown.insert(d.shown.end(), areas.begin(), areas.end());
            ++d.stats.partial;
        } else {
            d.drawAll(nullptr);
            d.shown.assign(1, SDL_Rect{0, 0, d.outW, d.outH});
            ++d.stats.full;
            ++d.stats.direct;
        }
        d.canvasCurrent = false;
        d.toPresent = Impl::Pending::WindowParts;
    } else if (few && d.canvasCurrent && d.stageTarget) {
        d.drawAreas(areas, d.stageTarget);
        d.toPresent = Impl::Pending::Canvas;
        ++d.stats.partial;
    } else if ((few || d.options.headless) && d.stageTarget) {
        d.drawAll(d.stageTarget);
        d.canvasCurrent = true;
        d.toPresent = Impl::Pending::Canvas;
        ++d.stats.full;
    } else {
        d.drawAll(nullptr);
        d.canvasCurrent = false;
        d.toPresent = Impl::Pending::Window;
        ++d.stats.full;
        ++d.stats.direct;
    }
    d.lastValid = true;
    std::swap(d.items, d.lastItems);
    d.drawCallsLast = d.drawCalls;
}

void Backend::invalidate() {
    impl_->lastValid = false;
    impl_->redrawShown = true;
}

RenderStats Backend::stats() const {
    RenderStats s = impl_->stats;
    s.atlasPages = detail::atlasPages();
    return s;
}

void Backend::present() {
    Impl& d = *impl_;
    if (d.toPresent == Impl::Pending::Nothing) return;  // the window already shows this frame
    if (d.toPresent == Impl::Pending::WindowParts) {
        d.setTarget(nullptr, d.outW, d.outH);
        d.partialPresent->show(d.shown, d.outH);
        d.shown.clear();
        d.toPresent = Impl::Pending::Nothing;
        ++d.stats.presented;
        return;
    }
    if (d.toPresent == Impl::Pending::Canvas) {
        d.setTarget(nullptr, d.outW, d.outH);
        SDL_RenderCopy(d.renderer, d.stageTarget, nullptr, nullptr);
    }
    SDL_RenderPresent(d.renderer);
    d.currentTarget = nullptr;
    d.toPresent = Impl::Pending::Nothing;
    ++d.stats.presented;
}

namespace {
PixelBuffer readTarget(SDL_Renderer* r, int w, int h, bool unpremultiply) {
    PixelBuffer out(w, h);
    if (w <= 0 || h <= 0) return out;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        Log::error(std::string("renderer: could not read pixels: ") + SDL_GetError());
        return PixelBuffer(w, h);
    }
    if (unpremultiply) {
        for (auto& p : out.pixels) {
            if (p.a == 0) {
                p = {};
            } else if (p.a < 255) {
                p.r = Uint8(std::min(255, p.r * 255 / p.a));
                p.g = Uint8(std::min(255, p.g * 255 / p.a));
                p.b = Uint8(std::min(255, p.b * 255 / p.a));
            }
        }
    }
    return out;
}
}  // namespace

PixelBuffer Backend::readPixels() {
    Impl& d = *impl_;
    if (!d.ensureCanvas()) return {};
    if (!d.canvasCurrent) {
        // The last frame went straight to the window: draw it again whole
        // into the canvas, which is what the window shows.
        if (auto stage = d.lastStage.lock()) {
            SDL_Texture* keep = d.currentTarget;
            const int kw = d.targetW, kh = d.targetH;
            d.items.clear();
            d.collect(*stage, d.stageMatrix(), 1.0);
            d.settle(Impl::Settle::Redrawing);
            d.drawAll(d.stageTarget);
            std::swap(d.items, d.lastItems);
            d.canvasCurrent = true;
            d.setTarget(keep, kw, kh);
        }
    }
    SDL_Texture* keep = d.currentTarget;
    SDL_SetRenderTarget(d.renderer, d.stageTarget);
    PixelBuffer px = readTarget(d.renderer, d.stageW, d.stageH, false);
    SDL_SetRenderTarget(d.renderer, keep);
    for (auto& p : px.pixels) p.a = 255;
    return px;
}

bool Backend::keepsWindowPixels() const {
    return impl_->partialPresent != nullptr;
}

PixelBuffer Backend::readWindowPixels() {
    Impl& d = *impl_;
    if (!d.partialPresent) return {};
    SDL_Texture* keep = d.currentTarget;
    const int kw = d.targetW, kh = d.targetH;
    d.setTarget(nullptr, d.outW, d.outH);
    PixelBuffer px = readTarget(d.renderer, d.outW, d.outH, false);
    d.setTarget(keep, kw, kh);
    for (auto& p : px.pixels) p.a = 255;
    return px;
}

PixelBuffer Backend::renderToPixels(const DisplayObject& obj, const Bounds& area) {
    Impl& d = *impl_;
    d.ensureStageTarget();
    const double sx = double(d.outW) / kStageWidth, sy = double(d.outH) / kStageHeight;
    const int w = std::max(1, int(std::ceil(area.width() * sx)));
    const int h = std::max(1, int(std::ceil(area.height() * sy)));
    SDL_Texture* target =
        SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        Log::error(std::string("capture: no render target: ") + SDL_GetError());
        return {};
    }
    SDL_Texture* outer = d.currentTarget;
    const int ow = d.targetW, oh = d.targetH;
    const int savedDepth = d.depth;
    d.setTarget(target, w, h);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 0);
    SDL_RenderClear(d.renderer);
    d.depth = 0;
    Affine parent;
    if (const Group* p = obj.parent()) {
        double ox, oy;
        p->childOffset(ox, oy);
        parent = p->worldMatrix() * Affine::translate(ox, oy);
    }
    const Affine base = Affine{sx, 0, 0, sy, -area.xMin * sx, -area.yMin * sy} * parent;
    d.draw(obj, base, 1.0);
    d.flush();
    PixelBuffer px = readTarget(d.renderer, w, h, true);
    d.depth = savedDepth;
    d.setTarget(outer, ow, oh);
    SDL_DestroyTexture(target);
    return px;
}

bool Backend::savePng(const PixelBuffer& px, const std::string& path) {
    if (px.empty()) {
        Log::error("savePng: nothing to save to " + path);
        return false;
    }
    SDL_Surface* s = detail::surfaceFromPixels(px);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::error("savePng: could not write " + path + ": " + IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool Backend::savePng(const std::string& path) {
    return savePng(readPixels(), path);
}

int Backend::outputWidth() const {
    return impl_->outW;
}
int Backend::outputHeight() const {
    return impl_->outH;
}

ContentScale Backend::contentScale() const {
    return {double(kStageWidth) / std::max(impl_->outW, 1),
            double(kStageHeight) / std::max(impl_->outH, 1)};
}

std::string Backend::rendererName() const {
    return impl_->rendererName;
}
bool Backend::isHeadless() const {
    return impl_->options.headless;
}
long Backend::drawCallsLastFrame() const {
    return impl_->drawCallsLast;
}

bool Backend::poll(BackendEvent& out) {
    Impl& d = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool consumed = false;
        // Copy: a handler may remove itself.
        const auto handlers = d.rawHandlers;
        for (const auto& [id, fn] : handlers) {
            if (fn && fn(&e)) {
                consumed = true;
                break;
            }
        }
        if (consumed) continue;
        if (d.translate(e, out)) return true;
    }
    return false;
}

int Backend::addRawHandler(RawEventHandler handler) {
    const int id = impl_->nextHandlerId++;
    impl_->rawHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Backend::removeRawHandler(int id) {
    auto& h = impl_->rawHandlers;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& p) { return p.first == id; }),
            h.end());
}

void Backend::stageToOutput(double sx, double sy, double& ox, double& oy) const {
    ox = sx * impl_->outW / kStageWidth;
    oy = sy * impl_->outH / kStageHeight;
}

void Backend::outputToStage(double ox, double oy, double& sx, double& sy) const {
    sx = ox * kStageWidth / std::max(impl_->outW, 1);
    sy = oy * kStageHeight / std::max(impl_->outH, 1);
}

}  // namespace lk
