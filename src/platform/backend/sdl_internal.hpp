#pragma once
// Private to backend/: the SDL side of textures, shared by the texture cache
// and the renderer.
#include <SDL.h>

#include <cstdint>
#include <future>
#include <string>

#include "platform/display/texture.hpp"
#include "platform/system/workers.hpp"

namespace lk::detail {

struct AtlasPage;

// Where a picture lives on the GPU: a texture and the picture's UV box in it.
struct BoundTexture {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct TextureData {
    // Unique for the life of the process: the renderer tells pictures apart
    // by it when it looks for what changed (an address can be reused).
    std::uint64_t serial = 0;
    SDL_Surface* surface = nullptr;  // RGBA32, straight alpha; the source of truth
    SDL_Texture* gpu = nullptr;      // own GPU copy (large pictures, masks)
    SDL_Renderer* owner = nullptr;
    // Small pictures share atlas pages, so that a stage of many pictures is a
    // few draw calls instead of one per picture.
    bool atlasable = true;
    AtlasPage* page = nullptr;
    int atlasX = 0, atlasY = 0;  // its box's corner on the page
    BoundTexture bound;
    int w = 0, h = 0;
    // The file the pixels came from ("" for made pictures, which keep their
    // surface): its surface is freed once on the GPU and read again if needed.
    std::string source;
    // The go-to that was beginning when the picture was made (see
    // releaseUndrawnPixels).
    long madeInScene = 0;
    // Where the picture shows anything (alpha above 0), in its pixels: a box
    // with its corners cut along the diagonals (x + y within s0..s1, x - y
    // within d0..d1), so that the area a turned picture changes is that of
    // what it shows rather than of its whole rectangle. `opaque`: every
    // pixel is, so it hides whatever it covers. `drawn`: the box of the
    // pixels drawn (alpha above kDrawnAlpha), from the same pass. Measured
    // once, from the pixels, before they go after the upload.
    struct Outline {
        bool known = false, empty = false, opaque = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, s0 = 0, s1 = 0, d0 = 0, d1 = 0;
        PixelBox drawn;
    };
    Outline outline;
    void measureOutline();
    static Outline outlineOf(SDL_Surface* rgba);
    // What a worker hands back: the pixels (null when the file could not be
    // decoded, or a remade picture's stand-in then) and their outline,
    // measured there too.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        Outline outline;
        bool failed = false;
    };
    // Pixels being decoded on a worker (see display/decoding.hpp), and the
    // frame start by which they are taken whether or not they are needed.
    Job<Decoded> decoding;
    long decodeDeadline = 0;
    // The worker could not decode the file; reported when finished, naming
    // `file` (also for a remade picture, which has no source to read again).
    bool decodeFailed = false;
    std::string file;
    // What the log calls it when its file fails ("picture", "mask").
    std::string kind = "picture";
    ~TextureData();
    // The surface, read from `source` again when it was released.
    bool ensurePixels();
    // Takes the worker's pixels (waiting for them); a failed decode logs and
    // becomes the placeholder.
    void finishDecoding();
    // Takes the worker's pixels when they are there (or, with wait, when they
    // come); a failure waits to be reported until finishDecoding. True when
    // finished.
    bool attachIfDecoded(bool wait);
    // Takes the worker's result (waiting for it); null pixels when it failed
    // or never ran.
    Decoded takeDecoded();
    void uploaded();
    // The GPU texture for this renderer (uploaded when needed); false on failure.
    bool bind(SDL_Renderer* renderer, BoundTexture& out);
    // An own texture (not an atlas page), for drawing with a blend mode of its own.
    SDL_Texture* ownTexture(SDL_Renderer* renderer);
    void dropGpu();
};

// A white spot on an atlas page for untextured shapes, so they batch with
// pictures: on `preferred` when that is a page, else on the first page.
// False when no page can be had (draw untextured then).
bool whiteSpot(SDL_Renderer* renderer, SDL_Texture* preferred, BoundTexture& out);

// At a frame's start: frees emptied atlas pages, and moves the pictures off
// pages that are mostly holes once pages run short.
void tidyAtlas(SDL_Renderer* renderer);
int atlasPages();
// Frees every GPU copy (the renderer is going away).
void dropAllGpuTextures();
// Wraps a surface (taken over) as a texture.
TexturePtr makeTexture(SDL_Surface* rgbaSurface, std::string path, bool placeholder);
// A picture of a file whose pixels are being decoded (w x h from its header).
TexturePtr makeDecodingTexture(Job<TextureData::Decoded> pixels, int w, int h, std::string path);
// A surface copy of pixels (RGBA32).
SDL_Surface* surfaceFromPixels(const PixelBuffer& pixels);
PixelBuffer pixelsFromSurface(SDL_Surface* surface);

}  // namespace lk::detail
