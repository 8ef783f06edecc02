#pragma once
// Private to backend/: the SDL side of textures, shared by the texture cache
// and the renderer.
#include <SDL.h>

#include "platform/display/texture.hpp"

namespace lk::detail {

struct AtlasPage;

// Where a picture lives on the GPU: a texture and the picture's UV box in it.
struct BoundTexture {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct TextureData {
    SDL_Surface* surface = nullptr;  // RGBA32, straight alpha; the source of truth
    SDL_Texture* gpu = nullptr;      // own GPU copy (large pictures, masks)
    SDL_Renderer* owner = nullptr;
    // Small pictures share atlas pages, so that a stage of many pictures is a
    // few draw calls instead of one per picture.
    bool atlasable = true;
    AtlasPage* page = nullptr;
    BoundTexture bound;
    ~TextureData();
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

// Frees every GPU copy (the renderer is going away).
void dropAllGpuTextures();
// Wraps a surface (taken over) as a texture.
TexturePtr makeTexture(SDL_Surface* rgbaSurface, std::string path, bool placeholder);
// A surface copy of pixels (RGBA32).
SDL_Surface* surfaceFromPixels(const PixelBuffer& pixels);
PixelBuffer pixelsFromSurface(SDL_Surface* surface);

}  // namespace lk::detail
