#pragma once
// Pictures from files are decoded on worker threads: loading one reads only
// the file's size and goes on (a scene is built, the next lesson preloaded,
// a mascot's frames made at its first step), the pixels follow.
//
//   auto card = lk::Image::create("image/play/card.png");  // size known now
//
// What the app sees never depends on the workers' timing: a picture's pixels
// are attached on the main thread, at a frame's start once they are there,
// and anything that needs them (drawing, pixels(), a mask) waits for that one
// picture; so a frame waits only for the pictures it shows, not for the rest
// of a scene built aside. A file that turns out unreadable is logged when its
// picture is first needed, or at the latest ten frames after it was loaded,
// and shows the placeholder.
#include <cstddef>

namespace lk {

// At a frame's start: attaches the pictures decoded by now, and finishes
// (waiting) those sent ten frames ago or more. Main thread only.
void attachBackgroundDecodes();
// Attaches every picture decoded in the background, waiting for those still
// being decoded. Main thread only.
void finishBackgroundDecodes();
// Pictures sent to the workers so far (for tests and benchmarks).
long backgroundDecodesStarted();

// A go-to begins: pictures made from now on belong to the scene it builds.
void beginSceneChange();
// Once a scene has settled: the pixels of pictures from files that were made
// before the scene left had begun and have not been drawn since (a shared
// overlay's buttons while the menu shows, a mascot's other frames) are let
// go, and read again when first drawn. Pictures of the scene shown and of a
// scene preloaded for the next keep theirs until they are uploaded. Gives the
// bytes let go. Main thread only.
std::size_t releaseUndrawnPixels();

}  // namespace lk
