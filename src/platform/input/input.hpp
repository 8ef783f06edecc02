#pragma once
// Touch, tap, key and axis dispatch.
//
// Touches: a touch goes to the topmost object under it that has a touch
// listener and takes touches (visible, not fully transparent, or
// isHitTestable; see DisplayObject::hitTest). A listener returns true to claim
// the touch; otherwise the touch passes to the objects below, down to the
// background, and at last to the stage listeners. A group is reached after its
// children. An object that holds the stage's focus for a touch id
// (setFocus) gets every phase of that touch, wherever it is; the focus is let
// go on setFocus(nullptr) and when the touch ends or is cancelled.
//
// Keys and axes: listeners run in the order they were added until one returns
// true (consumed). A listener with an owner object is dropped when the owner
// is removed.
//
// Everything can be injected (touch(), key(), axis()), so tests and the
// headless runner drive the same paths as the backend does.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/input/events.hpp"

namespace lk {

using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;
using KeyListener = std::function<bool(const KeyEvent&)>;
using AxisListener = std::function<bool(const AxisEvent&)>;
using ListenerId = int;

struct InputCounts {
    int touchListeners = 0;  // object touch and tap listeners
    int stageListeners = 0;
    int keyListeners = 0;
    int axisListeners = 0;
    int touchesDown = 0;
};

class Input {
  public:
    static constexpr int kAllTouches = -1;

    // Touches are hit-tested against the tree under root.
    explicit Input(Group& root);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // App time for the events' `time` fields.
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }

    // --- listeners ---------------------------------------------------------------
    ListenerId addTouchListener(DisplayObject& obj, TouchListener fn);
    ListenerId addTapListener(DisplayObject& obj, TapListener fn);
    // Touches that no object claimed (the "runtime" touch listener).
    ListenerId addStageTouchListener(TouchListener fn, DisplayRef owner = {});
    ListenerId addKeyListener(KeyListener fn, DisplayRef owner = {});
    ListenerId addAxisListener(AxisListener fn, DisplayRef owner = {});
    // Any kind of listener by id; unknown ids are ignored.
    void removeListener(ListenerId id);
    // Every touch and tap listener of one object.
    void removeListenersOf(const DisplayObject& obj);
    bool hasTouchListener(const DisplayObject& obj) const;

    // --- focus -----------------------------------------------------------------
    // Gives obj every phase of touch id (kAllTouches: of every touch); null
    // releases that id (kAllTouches: every focus).
    void setFocus(DisplayObject* obj, int touchId = kAllTouches);
    DisplayObject* focusOf(int touchId) const;

    // While set, only objects inside this subtree take touches (modal alerts).
    void setModalRoot(DisplayObject* obj);

    // --- dispatch (backend, tests, runner) ----------------------------------------
    // Returns true when some listener claimed it.
    bool touch(TouchPhase phase, double x, double y, int id = 0);
    bool key(const std::string& keyName, const std::string& phase, bool repeat = false,
             const InputDevice* device = nullptr);
    bool axis(AxisEvent ev);
    // Ends every touch that is down with a "cancelled" phase (on suspend).
    void cancelAllTouches();

    // Devices connected (kept by the controller module; the keyboard is always there).
    void setDevices(std::vector<InputDevice> devices) { devices_ = std::move(devices); }
    const std::vector<InputDevice>& devices() const { return devices_; }

    // Topmost-first objects with touch listeners under a stage point (what a
    // touch there would try). For tests and the runner.
    std::vector<DisplayPtr> touchTargetsAt(double x, double y) const;

    InputCounts counts() const;

    void objectRemoved(const DisplayObject& obj);

  private:
    struct Listener;
    using ListenerPtr = std::shared_ptr<Listener>;
    struct TouchState {
        double xStart = 0, yStart = 0;
        double beganAt = 0;
    };

    double now() const { return now_ ? now_() : 0.0; }
    void collect(const DisplayObject& obj, double x, double y, bool tap,
                 std::vector<DisplayPtr>& out) const;
    bool callObject(DisplayObject& obj, TouchEvent ev);
    bool dispatchTap(double x, double y);
    void addObjectListener(DisplayObject& obj, ListenerPtr l);
    ListenerId addGlobal(std::vector<ListenerPtr>& list, int kind, DisplayRef owner);
    const DisplayObject* modalRoot() const;

    Group& root_;
    std::function<double()> now_;
    int hookId_ = -1;
    ListenerId nextId_ = 1;
    std::unordered_map<const DisplayObject*, std::vector<ListenerPtr>> objectListeners_;
    std::vector<ListenerPtr> stage_, keys_, axes_;
    std::unordered_map<int, DisplayRef> focus_;
    DisplayRef modal_;
    const DisplayObject* modalPtr_ = nullptr;
    std::unordered_map<int, TouchState> down_;
    std::vector<InputDevice> devices_;
};

}  // namespace lk
