/*
 * Feeds SDL game controller input into a Controllers object: each opened device becomes a pad
 * there, and its button and axis events are forwarded under that pad's id. Events arrive by one of
 * two routes, both ending in handleEvent: a raw handler registered with the engine's backend, or,
 * when there is no backend, poll draining SDL's queue itself. An updater added by attach picks the
 * route anew each time it runs. The open_ map, keyed by SDL instance id, ties devices to pads and
 * is what every input event is looked up in.
 */
#include "platform/backend/sdl_controller.hpp"

#include <SDL.h>

#include <filesystem>

#include "platform/backend/backend.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

// Returns false and leaves out unset for buttons with no PadButton counterpart, such as paddles,
// so callers must test the result before reading out.
bool toButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = PadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = PadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = PadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_MISC1:
            out = PadButton::Misc;
            return true;
        default:
            return false;
    }
}

bool toAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = PadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = PadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlControllers::SdlControllers(Controllers& target, const std::string& mappingFile)
    : target_(target) {
    // On failure ok_ is not set, which makes poll a no-op and keeps the destructor from quitting a
    // subsystem that was never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    ok_ = true;
    std::error_code ec;
    // Mappings are loaded before the device scan because SDL_IsGameController accepts only
    // joysticks that have a mapping. The error_code overload keeps a failed file check from
    // throwing, and an unreadable file is logged without stopping setup.
    if (!mappingFile.empty() && std::filesystem::exists(mappingFile, ec)) {
        if (SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0) {
            Log::error("Cannot read controller mappings " + mappingFile + ": " + SDL_GetError());
        }
    }
    // Picks up devices already plugged in. SDL may also queue an added event for them; open
    // tolerates the repeat.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) open(i);
    }
}

SdlControllers::~SdlControllers() {
    // Detaching comes first, since the updater and the raw handler both capture this. The pads are
    // then closed while the SDL subsystem is still running.
    detach();
    while (!open_.empty()) close(open_.begin()->first);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::open(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::error(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(gc);
    // Device indices shift as devices come and go, while the instance id stays fixed for as long
    // as the device is connected, so the id is the map key.
    const int instance = int(SDL_JoystickInstanceID(joy));
    if (open_.count(instance)) {  // already open: SDL_GameControllerOpen counted a reference
        SDL_GameControllerClose(gc);
        return;
    }
    // The device's own name ("Microsoft X-Box 360 pad"), which presets match.
    const char* name = SDL_JoystickName(joy);
    if (!name || !*name) name = SDL_GameControllerName(gc);
    const int padId = target_.connectPad(name ? name : "Gamepad", "joystick");
    open_[instance] = Open{gc, padId};
}

void SdlControllers::close(int instanceId) {
    auto it = open_.find(instanceId);
    if (it == open_.end()) return;
    // Copied because erase invalidates the iterator, and both the pad id and the controller handle
    // are needed afterwards.
    const Open o = it->second;
    open_.erase(it);
    target_.disconnectPad(o.padId);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(o.controller));
}

bool SdlControllers::handleEvent(const void* raw) {
    const auto& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is an instance
            // id. Hence open and close take different kinds of number.
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = open_.find(int(e.cbutton.which));
            PadButton b;
            if (it != open_.end() && toButton(e.cbutton.button, b)) {
                target_.padButton(it->second.padId, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            // Counts as handled even when the pad is unknown or the button has no counterpart.
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = open_.find(int(e.caxis.which));
            PadAxis a;
            if (it != open_.end() && toAxis(e.caxis.axis, a)) {
                // The Sint16 range is lopsided, so each side has its own divisor: 32767 gives
                // exactly 1.0, -32768 exactly -1.0, and -16384 gives -0.5.
                const double v =
                    e.caxis.value >= 0 ? e.caxis.value / 32767.0 : e.caxis.value / 32768.0;
                target_.padAxis(it->second.padId, a, v);
            }
            return true;
        }
        default:
            return false;
    }
}

void SdlControllers::poll() {
    if (!ok_) return;
    SDL_PumpEvents();
    SDL_Event ev[32];
    int n = 0;
    // Takes up to 32 events per pass until none in the range remain; 70 waiting events need passes
    // of 32, 32 and 6. Events outside the controller range stay queued for other readers.
    while ((n = SDL_PeepEvents(ev, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                               SDL_CONTROLLERDEVICEREMAPPED)) > 0) {
        for (int i = 0; i < n; ++i) handleEvent(&ev[i]);
    }
    // Nobody else reads the raw joystick events here; do not let them pile up.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
    SDL_FlushEvents(SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERSENSORUPDATE);
}

void SdlControllers::useBackend(Backend* backend) {
    // Runs on each update, so an unchanged backend must return here or handlers would be
    // registered again and again.
    if (backend == backend_) return;
    // The stored pointer is only compared, not dereferenced, unless it is still the current
    // backend.
    if (backend_ && rawId_ >= 0 && Backend::current() == backend_)
        backend_->removeRawHandler(rawId_);
    backend_ = backend;
    rawId_ =
        backend ? backend->addRawHandler([this](const void* e) { return handleEvent(e); }) : -1;
}

void SdlControllers::attach(Engine& engine) {
    // Drops any earlier attachment, so attaching twice does not leave two updaters running.
    detach();
    engine_ = &engine;
    // Early in the frame, so a new backend's handler is in place for its next poll.
    updaterId_ = engine.addUpdater(UpdatePhase::Audio, [this](const FrameInfo&) {
        useBackend(engine_->backend());
        // With a backend the raw handler delivers the events, so the queue is drained here only
        // without one.
        if (!backend_) poll();
    });
}

void SdlControllers::detach() {
    if (!engine_) return;
    engine_->removeUpdater(updaterId_);
    // Needs engine_ for the comparison, so engine_ is cleared last.
    if (backend_ && rawId_ >= 0 && engine_->backend() == backend_)
        backend_->removeRawHandler(rawId_);
    backend_ = nullptr;
    rawId_ = -1;
    engine_ = nullptr;
}

std::unique_ptr<PadSource> openGamePads(Controllers& into, Engine& engine) {
    auto pads = std::make_unique<SdlControllers>(into);
    // Returns null when SDL's controller subsystem could not start; having no pads plugged in
    // still yields a working source. The engine and the Controllers object are held by pointer or
    // reference, so both must outlive the result.
    if (!pads->available()) return nullptr;
    pads->attach(engine);
    return pads;
}

}  // namespace lk
