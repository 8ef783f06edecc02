#pragma once
// The main loop object: owns the clock, the stage, motion, input, files,
// system services, the scene manager and (when asked for) the backend. Not a
// singleton: a test makes one, drives it and throws it away.
//
// One frame (1/30 s):
//   poll the backend -> touches, keys, system events
//   clock.advance(frame) -> timers due, tweens step, per-frame listeners
//   updaters by phase: Audio (sound ends), Net (completions), Physics (world step), Late
//   render the stage and present (real-time mode, or when asked)
//
// Modules outside the engine (audio, net, physics, controllers) plug in with
// addUpdater(phase, fn), input().addKeyListener / addAxisListener, and
// onBackend(fn) for raw backend events:
//
//   engine.addUpdater(lk::UpdatePhase::Audio, [&](const lk::FrameInfo& f) { audio.update(f.now);
//   });
//
// Real-time mode: run() loops at 30 frames a second in a window until quit.
// Stepped mode (tests, headless runner): step()/advance() run frames without
// rendering; renderFrame()/screenshot() draw only when asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/clock.hpp"
#include "platform/motion/motion.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/stage.hpp"
#include "platform/system/files.hpp"
#include "platform/system/system.hpp"

namespace lk {

class AudioBackend;
class Backend;
struct BackendEvent;
class Controllers;
class PadSource;

enum class BackendMode {
    None,      // no display at all: update-only (unit tests)
    Headless,  // offscreen renderer, for screenshots
    Window,    // a real window
};

// The sound output the engine opens for lk::Audio.
enum class AudioOutput {
    Device,  // the default sound device; the silent driver when there is none
    Silent,  // the silent driver: sounds decode and keep their lengths, none is heard
    None,    // no output at all: every sound has length 0
};

struct EngineOptions {
    SystemSettings system = {};
    std::string assetDir = "";  // "" keeps the current asset root
    // "" -> a fresh temporary folder, removed with the engine, so that a test
    // never touches the user's saves; the app passes defaultDocumentsDir().
    std::string documentsDir = "";
    BackendMode backend = BackendMode::None;
    int windowWidth = 800, windowHeight = 480;
    AudioOutput audio = AudioOutput::Device;
    // The machine's game controllers, for openGamePads(); off, only the
    // keyboard's remote keys and the pads a test or script injects exist.
    bool gamePads = true;
};

enum class UpdatePhase { Audio, Net, Physics, Late };

struct FrameInfo {
    double now = 0;  // app ms
    double dt = 0;   // ms since the previous frame
    long frame = 0;
};

struct EngineCounts {
    MotionCounts motion;
    InputCounts input;
    int scenes = 0;
    int alerts = 0;
    int updaters = 0;
    long displayObjects = 0;
};

// The per-user documents folder: $XDG_DATA_HOME/lumeko, else ~/.local/share/lumeko.
std::string defaultDocumentsDir();

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    Stage& stage() { return stage_; }
    Motion& motion() { return motion_; }
    Input& input() { return input_; }
    Files& files() { return files_; }
    System& system() { return system_; }
    SceneManager& scenes() { return scenes_; }
    // Null in BackendMode::None or when no video could be had.
    Backend* backend() const { return backend_.get(); }
    // A real window is open (neither headless nor update-only).
    bool hasWindow() const { return backend_ && options_.backend == BackendMode::Window; }

    // The backends of the modules beside the engine, as its options choose.
    // The sound output for lk::Audio; null when there is none.
    std::unique_ptr<AudioBackend> openAudioOutput(AudioFormat format = {});
    // The game controllers connected now and later, fed into `into`; null
    // when the options leave them out or the machine cannot read them.
    // Destroy it before `into` and the engine.
    std::unique_ptr<PadSource> openGamePads(Controllers& into);

    // Frame hooks for modules outside the engine. Within a phase, in the order added.
    int addUpdater(UpdatePhase phase, std::function<void(const FrameInfo&)> fn);
    void removeUpdater(int id);

    // Raw backend events before the engine translates them (controllers). Return
    // true to consume. Runs for every event polled.
    int addBackendListener(std::function<bool(const BackendEvent&)> fn);
    void removeBackendListener(int id);

    // One frame without rendering.
    void step(int frames = 1);
    // Runs the frames that cover ms of app time (at least one for ms > 0).
    void advance(double ms);
    // Draws the stage on the backend (creating a headless one if needed).
    // False when there is no way to render.
    bool renderFrame();
    // Renders and writes a PNG; false (logged) on failure.
    bool screenshot(const std::string& path);
    // What run() draws after each frame's update (benchmarks drive the loop
    // themselves with step(1) and this).
    void drawFrame();

    // Real-time loop at 30 fps until quit (or maxFrames when > 0). Renders every frame.
    void run(long maxFrames = 0);
    bool quitRequested() const { return system_.quitRequested(); }

    EngineCounts counts() const;

  private:
    void frame();
    void poll();
    void translate(const BackendEvent& ev);
    bool ensureBackend();

    EngineOptions options_;
    std::string ownTempDocuments_;  // set while files_ is made; removed in the destructor
    Clock clock_;
    Stage stage_;
    Motion motion_;
    Input input_;
    Files files_;
    System system_;
    SceneManager scenes_;
    std::unique_ptr<Backend> backend_;
    struct Updater {
        int id;
        UpdatePhase phase;
        std::function<void(const FrameInfo&)> fn;
    };
    std::vector<Updater> updaters_;
    std::vector<std::pair<int, std::function<bool(const BackendEvent&)>>> backendListeners_;
    int nextId_ = 1;
    double lastFrameAt_ = 0;
    // The scene last seen at a frame's start, and when the memory its
    // change freed is given back (0: done).
    std::string settledScene_;
    long trimAtFrame_ = 0;
};

}  // namespace lk
