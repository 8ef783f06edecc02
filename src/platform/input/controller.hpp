#pragma once
// Game controllers, the TV remote and the device list, turned into the
// engine's key and axis events (lk::Input), each with its device.
//
// Devices: the keyboard ("Keyboard"), the TV remote ("Gamepad 1", shown as
// "Remote", present while the remote is on) and each game controller
// ("Gamepad 2", "Gamepad 3", ... in connection order; a number freed by an
// unplugged pad is given to the next one). The list is kept in Input::devices().
//
// A pad speaks like the remote, so one preset serves both:
//   d-pad            -> axis "x" / "y" at -1 or +1, back to 0 on release
//   left stick       -> axis "x", "y"; right stick "z", "rotationZ";
//                       triggers "leftTrigger", "rightTrigger" (0..1)
//   A, B, X, Y       -> keys "buttonA", "buttonB", "buttonX", "buttonY"
//   Back             -> key "menu"; Start "buttonStart"; Guide "buttonMode"
//   shoulders        -> "buttonL1", "buttonR1"; stick clicks "buttonThumbl", "buttonThumbr"
// Keys come as phase "down" then "up". SDL reports no axis accuracy, so
// axis events carry accuracy 0 ("none"). Stick noise under 0.15 reads as 0,
// and a stick held beyond 0.5 reports its value again every 100 ms.
//
// The TV remote (setRemoteEnabled): up, down, left, right send axis "y" -1 /
// +1 and "x" -1 / +1 from "Gamepad 1"; select sends key "buttonA", menu
// "menu", playpause "buttonX". While it is on, the keyboard's arrows, Enter,
// Escape and Space are the remote's buttons (and go nowhere else).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/events.hpp"
#include "platform/input/input.hpp"

namespace lk {

class Engine;

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// What feeds a Controllers with a machine's real pads (Engine::openGamePads);
// it stops when destroyed.
class PadSource {
  public:
    virtual ~PadSource() = default;
};

class Controllers {
  public:
    static constexpr const char* kKeyboard = "Keyboard";
    static constexpr const char* kRemote = "Gamepad 1";
    static constexpr double kDeadZone = 0.15;
    static constexpr double kRepeatMs = 100;

    explicit Controllers(Input& input);
    ~Controllers();  // detaches from the engine it was attached to (destroy it first)
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // Takes the keyboard's remote keys from the engine's events and reports
    // held sticks from the engine's frames.
    void attach(Engine& engine);
    void detach();
    // The Controllers attached to an engine, or null (the runner finds the app's this way).
    static Controllers* attachedTo(const Engine& engine);

    // --- devices --------------------------------------------------------------
    // A new pad; returns its id. type is the platform's device type ("joystick").
    int connectPad(const std::string& displayName, const std::string& type = "joystick");
    void disconnectPad(int id);
    const InputDevice* device(int id) const;
    const InputDevice* deviceByDescriptor(const std::string& descriptor) const;
    const std::vector<InputDevice>& devices() const { return input_.devices(); }
    // Called on every connection and disconnection (hot-plug).
    using DeviceListener = std::function<void(const InputDevice&, bool connected)>;
    int addDeviceListener(DeviceListener fn);
    void removeDeviceListener(int id);

    // --- pads -----------------------------------------------------------------
    void padButton(int id, PadButton button, bool down);
    // value normalised: sticks -1..1, triggers 0..1.
    void padAxis(int id, PadAxis axis, double value);

    // --- the TV remote ---------------------------------------------------------
    void setRemoteEnabled(bool on);
    bool remoteEnabled() const { return remoteOn_; }
    // One remote button going down or up; false for a name that is not one
    // of up, down, left, right, select, menu, playpause.
    bool remote(const std::string& name, bool down, bool repeat = false);
    // A keyboard key as the backend names it; true when the remote took it.
    bool keyboardKey(const std::string& key, bool down, bool repeat);

    // --- the headless runner ----------------------------------------------------
    // `button NAME`: a full press of a remote button (down, then up), as the
    // remote sends it, also when the remote is off. Logged as "button".
    bool pressButton(const std::string& name);
    // `axis NAME VALUE`: a pad's stick (NAME an axis type: "x", "y", "z",
    // "rotationZ", "leftTrigger", "rightTrigger") on the first pad, or on a
    // stand-in pad when none is connected. Logged as "axis".
    bool injectAxis(const std::string& axisType, double value);

    // Held sticks report again; the engine calls it once a frame.
    void update(double nowMs);

  private:
    struct Pad {
        std::unique_ptr<InputDevice> device;
        double axis[6] = {0, 0, 0, 0, 0, 0};
        double sentAt[6] = {0, 0, 0, 0, 0, 0};
    };
    void publish();
    void notify(const InputDevice& d, bool connected);
    void sendAxis(const InputDevice* device, int axisNumber, const std::string& type, double v);
    void sendKey(const InputDevice* device, const std::string& name, bool down, bool repeat);
    Pad* pad(int id);

    Input& input_;
    Engine* engine_ = nullptr;
    int updaterId_ = -1, backendId_ = -1;
    double now_ = 0;
    bool remoteOn_ = false;
    std::unique_ptr<InputDevice> keyboard_, remote_;
    std::map<int, Pad> pads_;  // by device id
    int nextId_ = 2;           // 0 keyboard, 1 remote
    int standInPad_ = 0;
    std::map<int, DeviceListener> listeners_;
    int nextListener_ = 1;
};

}  // namespace lk
