/*
 * Pad, remote and keyboard input enters here through separate methods and leaves as key and axis
 * events on one Input, each carrying a pointer to the device it came from. Once attached, a
 * backend listener offers keyboard keys to the remote, and a Late-phase updater moves the clock
 * and repeats held sticks. Pad calls look the pad up by id, so an unknown id does nothing. When
 * the set of devices changes, the new list is published before the device listeners run, so they
 * see it already updated.
 */
#include "platform/input/controller.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.hpp"
#include "platform/engine.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

struct AxisName {
    const char* type;
    int number;  // 1-based, as the platform numbers a device's axes
};
// Indexed by PadAxis value, so the rows must keep the enum's order: RightY is 3 and picks
// {"rotationZ", 4}.
constexpr AxisName kAxes[6] = {{"x", 1},         {"y", 2},           {"z", 3},
                               {"rotationZ", 4}, {"leftTrigger", 5}, {"rightTrigger", 6}};

const char* buttonKey(PadButton b) {
    switch (b) {
        case PadButton::A:
            return "buttonA";
        case PadButton::B:
            return "buttonB";
        case PadButton::X:
            return "buttonX";
        case PadButton::Y:
            return "buttonY";
        case PadButton::Back:
            return "menu";
        case PadButton::Guide:
            return "buttonMode";
        case PadButton::Start:
            return "buttonStart";
        case PadButton::LeftStick:
            return "buttonThumbl";
        case PadButton::RightStick:
            return "buttonThumbr";
        case PadButton::LeftShoulder:
            return "buttonL1";
        case PadButton::RightShoulder:
            return "buttonR1";
        case PadButton::Misc:
            return "buttonMisc";
        default:
            return nullptr;  // the d-pad is an axis
    }
}

// The remote's buttons: a direction is an axis (type, sign), the others keys.
struct RemoteInput {
    const char* name;
    const char* axis;  // null for keys
    double sign;
    const char* key;
};
// Each row fills either axis or key and leaves the other null; remote() chooses what to send by
// testing axis.
constexpr RemoteInput kRemoteInputs[] = {
    {"up", "y", -1, nullptr},
    {"down", "y", 1, nullptr},
    {"left", "x", -1, nullptr},
    {"right", "x", 1, nullptr},
    {"select", nullptr, 0, "buttonA"},
    {"menu", nullptr, 0, "menu"},
    {"playpause", nullptr, 0, "buttonX"},
};

const RemoteInput* findRemote(const std::string& name) {
    for (const auto& r : kRemoteInputs) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

// Keyboard keys that stand for the remote's buttons.
const char* remoteForKey(const std::string& key) {
    // The arrows return a pointer into the caller's string, so the result must be used while key
    // is still alive.
    if (key == "up" || key == "down" || key == "left" || key == "right") return key.c_str();
    if (key == "enter" || key == "return") return "select";
    if (key == "escape") return "menu";
    if (key == "space") return "playpause";
    return nullptr;
}

std::map<const Engine*, Controllers*>& attachments() {
    static std::map<const Engine*, Controllers*> m;
    return m;
}

}  // namespace

Controllers* Controllers::attachedTo(const Engine& engine) {
    auto it = attachments().find(&engine);
    return it == attachments().end() ? nullptr : it->second;
}

Controllers::Controllers(Input& input) : input_(input) {
    // The ids 0 and 1 are fixed: device() tests for them and pad ids start at 2. Heap objects keep
    // one address for the pointers sent with events, whatever happens to the published list.
    keyboard_ = std::make_unique<InputDevice>(InputDevice{0, kKeyboard, "Keyboard", "keyboard"});
    remote_ = std::make_unique<InputDevice>(InputDevice{1, kRemote, "Remote", "remote"});
    publish();
}

Controllers::~Controllers() {
    detach();
}

void Controllers::attach(Engine& engine) {
    // Dropping the earlier hooks first means that attaching twice never leaves two listeners
    // feeding the same keys.
    detach();
    engine_ = &engine;
    backendId_ = engine.addBackendListener([this](const BackendEvent& ev) {
        if (ev.type != BackendEventType::KeyDown && ev.type != BackendEventType::KeyUp) {
            return false;
        }
        return keyboardKey(ev.key, ev.type == BackendEventType::KeyDown, ev.repeat);
    });
    updaterId_ =
        engine.addUpdater(UpdatePhase::Late, [this](const FrameInfo& f) { update(f.now); });
    attachments()[&engine] = this;
}

void Controllers::detach() {
    // Makes a second call harmless. When attached, the calls below use the engine, so it must
    // still exist.
    if (!engine_) return;
    engine_->removeBackendListener(backendId_);
    engine_->removeUpdater(updaterId_);
    // A Controllers attached later to the same engine replaces the map entry, and that newer entry
    // must survive this detach.
    if (attachedTo(*engine_) == this) attachments().erase(engine_);
    engine_ = nullptr;
}

// Rebuilds the whole list from copies: keyboard, remote if on, then pads by rising id, which is
// the order they connected in.
void Controllers::publish() {
    std::vector<InputDevice> list{*keyboard_};
    if (remoteOn_) list.push_back(*remote_);
    for (const auto& [id, p] : pads_) list.push_back(*p.device);
    input_.setDevices(std::move(list));
}

void Controllers::notify(const InputDevice& d, bool connected) {
    Log::event("device", {{"descriptor", d.descriptor},
                          {"name", d.displayName},
                          {"type", d.type},
                          {"connected", connected}});
    // Iterating over a copy lets a listener add or remove listeners while it runs. One removed
    // during the round is still called in that round.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) Errors::guard([&] { fn(d, connected); });
}

int Controllers::addDeviceListener(DeviceListener fn) {
    const int id = nextListener_++;
    // An empty function still uses up an id but is not stored, so notify() never calls it.
    if (fn) listeners_[id] = std::move(fn);
    return id;
}

void Controllers::removeDeviceListener(int id) {
    listeners_.erase(id);
}

int Controllers::connectPad(const std::string& displayName, const std::string& type) {
    // The lowest free number from 2 (1 is the remote's).
    std::set<std::string> used;
    for (const auto& [id, p] : pads_) used.insert(p.device->descriptor);
    int n = 2;
    while (used.count("Gamepad " + std::to_string(n))) ++n;
    // Ids are not reused, unlike descriptors. With pads 2 and 3 connected, unplugging pad 2 gives
    // the next one id 4 but the name "Gamepad 2".
    const int id = nextId_++;
    Pad p;
    p.device = std::make_unique<InputDevice>(
        InputDevice{id, "Gamepad " + std::to_string(n), displayName, type});
    const InputDevice& d = *p.device;
    pads_.emplace(id, std::move(p));
    publish();
    notify(d, true);
    return id;
}

void Controllers::disconnectPad(int id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Keys and sticks held on an unplugged pad let go first.
    for (int a = 0; a < 6; ++a) {
        if (it->second.axis[a] != 0) padAxis(id, PadAxis(a), 0);
    }
    // Taken out before the erase so that listeners get a live device after the pad has left the
    // list. It is destroyed on return, so they must not keep the reference.
    std::unique_ptr<InputDevice> gone = std::move(it->second.device);
    pads_.erase(it);
    if (standInPad_ == id) standInPad_ = 0;
    publish();
    notify(*gone, false);
}

const InputDevice* Controllers::device(int id) const {
    if (id == 0) return keyboard_.get();
    if (id == 1) return remoteOn_ ? remote_.get() : nullptr;
    auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : it->second.device.get();
}

// Finds the id in the published list, then returns the object held here, because publish()
// replaces the list's copies.
const InputDevice* Controllers::deviceByDescriptor(const std::string& descriptor) const {
    for (const auto& d : input_.devices()) {
        if (d.descriptor == descriptor) return device(d.id);
    }
    return nullptr;
}

Controllers::Pad* Controllers::pad(int id) {
    auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : &it->second;
}

void Controllers::sendKey(const InputDevice* device, const std::string& name, bool down,
                          bool repeat) {
    input_.key(name, down ? "down" : "up", repeat, device);
}

void Controllers::sendAxis(const InputDevice* device, int axisNumber, const std::string& type,
                           double v) {
    AxisEvent ev;
    ev.axisNumber = axisNumber;
    ev.axisType = type;
    ev.normalizedValue = v;
    ev.rawValue = v;
    ev.accuracy = 0;
    ev.device = device;
    // The time of the last update(), not of the input itself; 0 until the first update.
    ev.time = now_;
    input_.axis(ev);
}

void Controllers::padButton(int id, PadButton button, bool down) {
    Pad* p = pad(id);
    if (!p) return;
    const InputDevice* d = p->device.get();
    switch (button) {
        // The d-pad skips padAxis(), so the stored stick values stay as they are and update() does
        // not repeat a held direction.
        case PadButton::DpadUp:
        case PadButton::DpadDown:
            sendAxis(d, 2, "y", down ? (button == PadButton::DpadUp ? -1 : 1) : 0);
            return;
        case PadButton::DpadLeft:
        case PadButton::DpadRight:
            sendAxis(d, 1, "x", down ? (button == PadButton::DpadLeft ? -1 : 1) : 0);
            return;
        default:
            break;
    }
    if (const char* key = buttonKey(button)) sendKey(d, key, down, false);
}

void Controllers::padAxis(int id, PadAxis axis, double value) {
    Pad* p = pad(id);
    // NaN fails every comparison, so it would slip through the dead zone and change tests below.
    if (!p || !std::isfinite(value)) return;
    const int a = int(axis);
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    double v = std::clamp(value, trigger ? 0.0 : -1.0, 1.0);
    if (std::abs(v) < kDeadZone) v = 0;
    // Only changes are reported (small wobbles of a held stick are not).
    const double last = p->axis[a];
    // Compared with the last value sent, so slow drift adds up: after 0.50, 0.51 is dropped but
    // 0.53 goes out. Moves to or from 0 skip the 0.02 test, so a release is always reported.
    if (v == last || (v != 0 && last != 0 && std::abs(v - last) < 0.02)) return;
    // Both fields are written before sending, since a handler may unplug the pad and p would then
    // be gone. The new time also restarts the repeat delay.
    p->axis[a] = v;
    p->sentAt[a] = now_;
    sendAxis(p->device.get(), kAxes[a].number, kAxes[a].type, v);
}

void Controllers::setRemoteEnabled(bool on) {
    if (on == remoteOn_) return;
    remoteOn_ = on;
    publish();
    notify(*remote_, on);
}

bool Controllers::remote(const std::string& name, bool down, bool repeat) {
    const RemoteInput* r = findRemote(name);
    if (!r) return false;
    // Only the first press is logged, not releases or the repeats of a held key.
    if (down && !repeat) Log::event("button", {{"name", name}});
    if (r->axis) {
        if (down) {
            // A repeated press sends the same axis value again; axis events have no repeat flag to
            // mark it.
            sendAxis(remote_.get(), r->axis[0] == 'x' ? 1 : 2, r->axis, r->sign);
        } else {
            sendAxis(remote_.get(), r->axis[0] == 'x' ? 1 : 2, r->axis, 0);
        }
    } else {
        sendKey(remote_.get(), r->key, down, repeat);
    }
    return true;
}

bool Controllers::keyboardKey(const std::string& key, bool down, bool repeat) {
    if (!remoteOn_) return false;
    const char* name = remoteForKey(key);
    if (!name) return false;
    remote(name, down, repeat);
    return true;
}

bool Controllers::pressButton(const std::string& name) {
    if (!findRemote(name)) {
        Log::error("Unknown remote button \"" + name + "\"");
        return false;
    }
    // Both halves go out within this call: "up" sends y -1 and then y 0.
    remote(name, true);
    remote(name, false);
    return true;
}

bool Controllers::injectAxis(const std::string& axisType, double value) {
    int a = -1;
    for (int i = 0; i < 6; ++i) {
        if (axisType == kAxes[i].type) a = i;
    }
    if (a < 0 || !std::isfinite(value)) {
        Log::error("Unknown controller axis \"" + axisType + "\"");
        return false;
    }
    if (pads_.empty()) standInPad_ = connectPad("Gamepad", "joystick");
    // The map is ordered by id, so this is the earliest connected pad still present.
    const int id = pads_.begin()->first;
    // Logs the value as given, before padAxis() limits it: 2 on "x" is logged as 2 and sent as 1.
    Log::event("axis", {{"name", axisType}, {"value", value}});
    padAxis(id, PadAxis(a), value);
    return true;
}

void Controllers::update(double nowMs) {
    now_ = nowMs;
    for (auto& [id, p] : pads_) {
        for (int a = 0; a < 6; ++a) {
            // Covers triggers as well as sticks, in both directions; exactly 0.5 does not repeat.
            // A value sent at 1000 ms is skipped at 1067 and sent again at 1100.
            if (std::abs(p.axis[a]) <= 0.5 || nowMs - p.sentAt[a] < kRepeatMs) continue;
            p.sentAt[a] = nowMs;
            sendAxis(p.device.get(), kAxes[a].number, kAxes[a].type, p.axis[a]);
            if (!pad(id)) return;  // a listener unplugged it
        }
    }
}

}  // namespace lk
