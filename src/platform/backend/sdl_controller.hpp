#pragma once
// Game controllers through SDL's game-controller API (with SDL's mapping
// database, plus an optional mapping file), fed into lk::Controllers.
//
// With a backend, SDL's events reach us through its raw-event handlers;
// without one (unit tests, update-only runs) poll() pumps SDL's controller
// events itself. attach() picks whichever applies on every frame.
#include <map>
#include <string>

#include "platform/input/controller.hpp"

namespace lk {

class Backend;
class Engine;

class SdlControllers : public PadSource {
  public:
    // Opens the controllers connected now. mappingFile: an SDL
    // gamecontrollerdb.txt to add to the built-in mappings ("" for none).
    explicit SdlControllers(Controllers& target, const std::string& mappingFile = "");
    ~SdlControllers() override;
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    bool available() const { return ok_; }

    // Hooks into the engine's frames (destroy this before the engine).
    void attach(Engine& engine);
    void detach();

    // Handles one raw SDL_Event (as const void*); true when it was a controller's.
    bool handleEvent(const void* sdlEvent);
    // Pumps SDL and handles the controller events waiting (no backend).
    void poll();

    int openCount() const { return int(open_.size()); }

  private:
    void open(int deviceIndex);
    void close(int instanceId);
    void useBackend(Backend* backend);

    Controllers& target_;
    bool ok_ = false;
    struct Open {
        void* controller = nullptr;  // SDL_GameController*
        int padId = 0;
    };
    std::map<int, Open> open_;  // by SDL instance id
    Engine* engine_ = nullptr;
    int updaterId_ = -1;
    Backend* backend_ = nullptr;
    int rawId_ = -1;
};

}  // namespace lk
