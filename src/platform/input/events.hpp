#pragma once
// Input events as listeners see them. Touches come from the mouse and from
// touch screens (backend), keys from the keyboard or a remote, axes from game
// controllers (input/controller*); all of them can be injected by tests and
// the headless runner through lk::Input.
#include <string>
#include <string_view>

namespace lk {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// "began", "moved", "ended", "cancelled".
std::string_view touchPhaseName(TouchPhase p);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // stage points
    double xStart = 0, yStart = 0;  // where this touch began
    int id = 0;                     // 0 the mouse, 1.. fingers; stable while down
    double time = 0;                // app ms
    // The object whose listener is being called (valid only during the call;
    // keep target->ref() to hold on to it). Null for stage listeners.
    DisplayObject* target = nullptr;
    // True when the event reaches the target through the stage's focus.
    bool focused = false;
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    double time = 0;
    DisplayObject* target = nullptr;
};

// A connected input device (keyboard, remote, game controller).
struct InputDevice {
    int id = 0;
    std::string descriptor = {};   // stable name for the device ("Keyboard", "Joystick 1", ...)
    std::string displayName = {};  // what the device calls itself
    std::string type = {};         // "keyboard", "gamepad", "joystick", "remote", ...
};

struct KeyEvent {
    std::string keyName = {};  // "escape", "back", "up", "a", "buttonA", ...
    std::string phase = {};    // "down" or "up"
    bool repeat = false;
    const InputDevice* device = nullptr;  // null for the keyboard / injected keys
    double time = 0;
};

struct AxisEvent {
    int axisNumber = 0;
    std::string axisType = {};   // "leftX", "leftY", "rightX", "rightY", "leftTrigger", ...
    double normalizedValue = 0;  // -1..1 (triggers 0..1)
    double rawValue = 0;
    double accuracy = 0;  // smallest change the device reports, normalised
    const InputDevice* device = nullptr;
    double time = 0;
};

}  // namespace lk
