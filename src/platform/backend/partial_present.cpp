/*
 * Copies changed boxes of the back buffer straight to an X11 window through GLX, without a swap.
 * create() tests the renderer, the video driver, the current context and the GLX functions, and
 * gives null at the first that does not fit. show() then sends off SDL's queued drawing, has
 * mergeForCopy() trade extra pixels against fewer copies, and copies what is left. It asks for the
 * display and drawable on each call, so the window's context must be current then too.
 */
#include "platform/backend/partial_present.hpp"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/log.hpp"

namespace lk::detail {

// GLX without its headers: the display and drawable are opaque here.
struct PartialPresent::Glx {
    using GetDisplayFn = void* (*)();
    using GetDrawableFn = unsigned long (*)();
    using QueryExtensionsFn = const char* (*)(void*, int);
    using CopySubBufferFn = void (*)(void*, unsigned long, int, int, int, int);
    using FlushFn = void(APIENTRY*)();
    GetDisplayFn currentDisplay = nullptr;
    GetDrawableFn currentDrawable = nullptr;
    CopySubBufferFn copySubBuffer = nullptr;
    FlushFn flush = nullptr;
};

namespace {

// Matches whole space-separated words: a bare strstr would also accept a longer extension name
// that merely starts with this one. A null list has no words.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    const std::size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

long area(const SDL_Rect& r) {
    return long(r.w) * r.h;
}

// The pixels that showing u costs beyond showing a and b apart.
long growth(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& u) {
    // Two 10 x 10 boxes at x = 0 and x = 5 unite to 150 pixels and cover 150, so growth is 0; at x
    // = 0 and x = 20 it is 300 - 200 = 100.
    SDL_UnionRect(&a, &b, &u);
    SDL_Rect both;
    const long shared = SDL_IntersectRect(&a, &b, &both) ? area(both) : 0;
    return area(u) - (area(a) + area(b) - shared);
}

}  // namespace

std::vector<SDL_Rect> mergeForCopy(std::vector<SDL_Rect> boxes, long perCopy) {
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
                boxes.end());
    // The cheapest pair first, while merging it saves more than it adds.
    while (boxes.size() > 1) {
        size_t bi = 0, bj = 0;
        long best = 0;
        SDL_Rect bu{};
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                SDL_Rect u;
                const long g = growth(boxes[i], boxes[j], u);
                // j starts at 1, so bj == 0 means that no pair has been taken yet.
                if (bj == 0 || g < best) best = g, bi = i, bj = j, bu = u;
            }
        }
        // With perCopy 131072, two 100 x 100 boxes at x = 0 and x = 500 merge: 60000 - 20000 =
        // 40000 extra pixels. A tie merges too.
        if (best > perCopy) break;
        boxes[bi] = bu;
        // bi < bj, so this erase leaves the merged box in its place, where the next pass can merge
        // it further.
        boxes.erase(boxes.begin() + long(bj));
    }
    return boxes;
}

std::unique_ptr<PartialPresent> PartialPresent::create(SDL_Window* window, SDL_Renderer* renderer) {
    if (!window || !renderer) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        return nullptr;
    }
    // GLX is what SDL's X11 driver uses unless told to use EGL.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11" ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        return nullptr;
    }
    if (SDL_GL_GetCurrentWindow() != window) return nullptr;
    auto glx = std::make_unique<Glx>();
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    glx->currentDisplay = reinterpret_cast<Glx::GetDisplayFn>(get("glXGetCurrentDisplay"));
    glx->currentDrawable = reinterpret_cast<Glx::GetDrawableFn>(get("glXGetCurrentDrawable"));
    auto query = reinterpret_cast<Glx::QueryExtensionsFn>(get("glXQueryExtensionsString"));
    glx->copySubBuffer = reinterpret_cast<Glx::CopySubBufferFn>(get("glXCopySubBufferMESA"));
    glx->flush = reinterpret_cast<Glx::FlushFn>(get("glFlush"));
    // A pointer alone does not prove support, as GLX may return one for an unsupported function;
    // the extension string decides below.
    if (!glx->currentDisplay || !glx->currentDrawable || !query || !glx->copySubBuffer ||
        !glx->flush) {
        return nullptr;
    }
    void* display = glx->currentDisplay();
    if (!display || glx->currentDrawable() == 0) return nullptr;
    // Screen 0: on another screen the check fails and the window swaps as usual.
    if (!hasWord(query(display, 0), "GLX_MESA_copy_sub_buffer")) return nullptr;
    Log::info("renderer: the window shows only the changed parts of each frame");
    return std::unique_ptr<PartialPresent>(new PartialPresent(renderer, std::move(glx)));
}

PartialPresent::PartialPresent(SDL_Renderer* renderer, std::unique_ptr<Glx> glx)
    : renderer_(renderer), glx_(std::move(glx)) {}

// Defined here because unique_ptr needs the complete Glx to delete it.
PartialPresent::~PartialPresent() = default;

// Rows are flipped per box: with outH 600, a box at y 10 and 50 high is copied from row 540.
void PartialPresent::show(const std::vector<SDL_Rect>& boxes, int outH) {
    // SDL batches its draws; copying before they reach the GL would show old pixels.
    SDL_RenderFlush(renderer_);
    void* display = glx_->currentDisplay();
    const unsigned long drawable = glx_->currentDrawable();
    if (!display || drawable == 0) return;
    glx_->flush();
    // Few copies: one costs more than the pixels a second would spare.
    for (const SDL_Rect& r : mergeForCopy(boxes, kCopyCost)) {
        // GLX counts rows from the bottom.
        glx_->copySubBuffer(display, drawable, r.x, outH - r.y - r.h, r.w, r.h);
    }
}

}  // namespace lk::detail
