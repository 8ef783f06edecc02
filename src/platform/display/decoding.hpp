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
// are attached on the main thread, at a frame's start once they are there,
// and anything that needs them (drawing, pixels(), a mask) waits for that one
// picture; so a frame waits only for the pictures it shows, not for the rest
// of a scene built aside. A file that turns out unreadable is logged when its
// picture is first needed, or at the latest ten frames after it was loaded,
// and shows the placeholder.
namespace lk {

class BackgroundDecodes {
  public:
    BackgroundDecodes();
    ~BackgroundDecodes();
    BackgroundDecodes(const BackgroundDecodes&) = delete;
    BackgroundDecodes& operator=(const BackgroundDecodes&) = delete;
};

// At a frame's start: attaches the pictures decoded by now, and finishes
// (waiting) those sent ten frames ago or more. Main thread only.
void attachBackgroundDecodes();
// Attaches every picture decoded in the background, waiting for those still
// being decoded. Main thread only.
void finishBackgroundDecodes();
// Pictures sent to the workers so far (for tests and benchmarks).
long backgroundDecodesStarted();

}  // namespace lk
