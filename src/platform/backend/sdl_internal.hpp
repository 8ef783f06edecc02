#pragma once
// Private to backend/: the SDL side of textures, shared by the texture cache
// and the renderer.
#include <SDL.h>

#include "platform/display/texture.hpp"

namespace lk::detail {

struct TextureData {
    SDL_Surface* surface = nullptr;  // RGBA32, straight alpha; the source of truth
    SDL_Texture* gpu = nullptr;      // uploaded on first draw
    SDL_Renderer* owner = nullptr;
    ~TextureData();
    // The GPU copy for this renderer (uploaded when needed); null on failure.
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    void dropGpu();
};

// Frees every GPU copy (the renderer is going away).
void dropAllGpuTextures();
// Wraps a surface (taken over) as a texture.
TexturePtr makeTexture(SDL_Surface* rgbaSurface, std::string path, bool placeholder);
// A surface copy of pixels (RGBA32).
SDL_Surface* surfaceFromPixels(const PixelBuffer& pixels);
PixelBuffer pixelsFromSurface(SDL_Surface* surface);

}  // namespace lk::detail
