#pragma once
// The window (or headless surface), the renderer and raw input: the engine's
// only door to the operating system's display. Everything SDL stays behind
// this header.
//
//   auto backend = lk::Backend::create({.headless = true});
//   lk::BackendEvent ev;
//   while (backend->poll(ev)) { ... }       // once per frame
//   backend->render(*stage);
//   backend->present();
//   backend->savePng("shot.png");
//
// The stage is kStageWidth x kStageHeight logical points stretched to the
// output ("zoomStretch": x and y factors may differ). Pointer coordinates in
// events are stage points.
//
// Headless runs use SDL's "offscreen" video driver with Mesa's EGL, which
// gives the same "opengl" renderer as a window (render targets and custom
// blend modes included). The software renderer is used only when opengl
// cannot be created, and that is logged.
//
// One backend at a time; Backend::current() is the live one (capture uses it).
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/pixel_buffer.hpp"

namespace lk {

class AudioBackend;
class Controllers;
class Engine;
class PadSource;

// The backends the engine opens for the modules beside it (Engine::
// openAudioOutput, Engine::openGamePads choose by the engine's options).
// The sound device (or, silent, the silent driver alone); null when not even
// the silent driver opens.
std::unique_ptr<AudioBackend> openAudioDevice(bool silent, AudioFormat format = {});
// The game controllers, feeding `into` on the engine's frames; null when the
// machine has no way to read them.
std::unique_ptr<PadSource> openGamePads(Controllers& into, Engine& engine);

constexpr int kStageWidth = 800;
constexpr int kStageHeight = 480;

struct BackendOptions {
    bool headless = false;
    // Output size in pixels (the window's initial size).
    int width = kStageWidth;
    int height = kStageHeight;
    std::string title = "Lumeko";
    bool resizable = true;
    bool vsync = false;
    // Background the stage is cleared to (components 0..1).
    Color clearColor{0, 0, 0, 1};
};

enum class BackendEventType {
    PointerDown,
    PointerMove,  // only while a button is held or a finger is down
    PointerUp,
    PointerCancel,
    KeyDown,
    KeyUp,
    Suspend,  // window minimised / app going to the background
    Resume,   // window restored / app back in the foreground
    Quit,
    Resize,  // output size changed; width/height hold the new pixel size
};

struct BackendEvent {
    BackendEventType type = BackendEventType::Quit;
    // Pointer: 0 for the mouse, 1, 2, ... for fingers (stable while down).
    int pointerId = 0;
    double x = 0, y = 0;  // stage points
    // Key: "escape", "back", "up", "down", "left", "right", "enter", "space",
    // "tab", "backspace", "a".."z", "0".."9", "f1".., else SDL's lowercased
    // key name. `repeat` marks auto-repeat of a held key.
    std::string key;
    bool repeat = false;
    // Resize: new output size in pixels.
    int width = 0, height = 0;
    double timestampMs = 0;  // SDL ticks, for diagnostics only
};

// Content scale: stage points per output pixel, per axis. The app's
// dxScale/dyScale come from these.
struct ContentScale {
    double sx = 1, sy = 1;
};

// Extension point for event sources the backend does not translate itself
// (game controllers). The handler receives the raw SDL_Event (as const void*,
// cast to const SDL_Event* in code that includes SDL, i.e. backend/ files) and
// returns true when it consumed it. Unconsumed untranslated events are dropped.
using RawEventHandler = std::function<bool(const void* sdlEvent)>;

// What render() did, frame by frame since the backend started.
struct RenderStats {
    long frames = 0;                 // render() calls
    long unchanged = 0;              // nothing changed: nothing drawn, nothing presented
    long partial = 0;                // only the changed areas redrawn (on the kept canvas)
    long full = 0;                   // the whole stage redrawn
    long direct = 0;                 // of those, straight into the window
    long presented = 0;              // frames present() showed
    double lastChangedFraction = 0;  // share of the output the last frame redrew
    int atlasPages = 0;              // pages small pictures share now
};

class Backend {
  public:
    // Null when no video at all can be had (logged).
    static std::unique_ptr<Backend> create(const BackendOptions& options = {});
    static Backend* current();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Draws the stage (a root group) at the output's scale. Only what changed
    // since the last render is drawn: every drawn object's state (transform,
    // alpha, tint, picture, frame, colours, geometry, mask, place in the
    // order) is compared with the last frame's, and the areas it covered and
    // covers are redrawn; nothing at all when nothing changed. A frame where
    // most of the stage changed is drawn whole. Something that moves by less
    // than half a pixel at its edge since it was drawn is drawn where it was
    // until it is half a pixel away; once it stops it is drawn where it is.
    void render(const Group& stage);
    // Shows the last render; does nothing when it changed nothing.
    void present();
    // Forgets the last frame's pixels: the next render draws the whole stage,
    // as the last frame showed it where nothing changed since.
    void invalidate();
    RenderStats stats() const;

    // The pixels of the last render (output size, straight alpha, opaque):
    // the whole stage as the window shows it.
    PixelBuffer readPixels();
    // True when the window keeps its pixels from frame to frame (it shows
    // changed parts of a back buffer that is never swapped): each frame is
    // drawn straight into the window.
    bool keepsWindowPixels() const;
    // What the window's back buffer holds (output size, opaque): with
    // keepsWindowPixels(), what the window shows. Empty without it.
    PixelBuffer readWindowPixels();
    // Writes readPixels() to a PNG file; false (logged) on failure.
    bool savePng(const std::string& path);
    static bool savePng(const PixelBuffer& pixels, const std::string& path);

    // Draws one object (and its content) into pixels covering the stage box
    // `area`, on a transparent background. Used by capture.
    PixelBuffer renderToPixels(const DisplayObject& obj, const Bounds& area);

    int outputWidth() const;
    int outputHeight() const;
    ContentScale contentScale() const;
    // "opengl", "opengles2", "software", ...
    std::string rendererName() const;
    bool isHeadless() const;

    // Next translated event; false when the queue is empty.
    bool poll(BackendEvent& out);
    // Adds a handler for raw events; returns an id for removeRawHandler.
    int addRawHandler(RawEventHandler handler);
    void removeRawHandler(int id);

    // Test helpers: turn a stage point into output pixels and back.
    void stageToOutput(double sx, double sy, double& ox, double& oy) const;
    void outputToStage(double ox, double oy, double& sx, double& sy) const;

    // Counters for leak checks and benchmarks.
    long drawCallsLastFrame() const;

    struct Impl;

  private:
    explicit Backend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace lk
