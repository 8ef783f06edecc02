#pragma once
// Pictures decoded on worker threads while a scene is preloaded (the next
// lesson is built while the current one starts): the main thread reads only
// each file's size and goes on, the pixels follow.
//
//   {
//       lk::BackgroundDecodes scope;   // the scene manager's preload does this
//       auto card = lk::Image::create("image/play/card.png");  // size known now
//   }
//
// What the app sees never depends on the workers' timing: a picture's pixels
// are attached on the main thread, at the latest at the start of the next
// frame (finishBackgroundDecodes), and anything that needs them sooner
// (drawing, pixels(), a mask) waits for that one picture. A file that turns
// out unreadable is logged then and shows the placeholder.
namespace lk {

class BackgroundDecodes {
  public:
    BackgroundDecodes();
    ~BackgroundDecodes();
    BackgroundDecodes(const BackgroundDecodes&) = delete;
    BackgroundDecodes& operator=(const BackgroundDecodes&) = delete;
};

// Attaches every picture decoded in the background, waiting for those still
// being decoded. Main thread only.
void finishBackgroundDecodes();
// Pictures sent to the workers so far (for tests and benchmarks).
long backgroundDecodesStarted();

}  // namespace lk
