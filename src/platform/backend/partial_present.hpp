#pragma once
// Private to backend/: shows only the changed parts of a window.
//
// A swap shows the whole back buffer and leaves it undefined, so a frame
// that changed a few boxes still has to be drawn (or copied from a kept
// canvas) whole, which on a software GL costs more than drawing the boxes.
// Where the GL can copy a part of the back buffer to the window (Mesa's GLX
// "copy sub buffer"), the back buffer is never swapped: it keeps every
// frame, the renderer draws the changed boxes into it and only those boxes
// are shown. create() gives null elsewhere, and the renderer swaps as usual.
#include <SDL.h>

#include <memory>
#include <vector>

namespace lk::detail {

class PartialPresent {
  public:
    // Null when the window's GL cannot show a part of its back buffer.
    static std::unique_ptr<PartialPresent> create(SDL_Window* window, SDL_Renderer* renderer);
    ~PartialPresent();
    PartialPresent(const PartialPresent&) = delete;
    PartialPresent& operator=(const PartialPresent&) = delete;

    // Shows the boxes (output pixels, top-left origin) of the back buffer
    // after SDL's queued drawing, on an output outH pixels high.
    void show(const std::vector<SDL_Rect>& boxes, int outH);

    struct Glx;

  private:
    // A copy costs about this many pixels' worth of work besides its pixels
    // (on a software GL, a flush and a round trip to the X server).
    static constexpr long kCopyCost = 128 * 1024;
    PartialPresent(SDL_Renderer* renderer, std::unique_ptr<Glx> glx);
    SDL_Renderer* renderer_;
    std::unique_ptr<Glx> glx_;
};

// The boxes (output pixels, none empty) merged wherever showing their
// union costs less than showing them apart, a copy costing perCopy pixels
// besides the pixels it copies.
std::vector<SDL_Rect> mergeForCopy(std::vector<SDL_Rect> boxes, long perCopy);

}  // namespace lk::detail
