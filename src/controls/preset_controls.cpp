/*
 * Lets a remote, a keyboard or a game pad work the screens: each device's inputs map to actions,
 * which move a focus over a list of objects or press the marked one. Key and axis events go
 * through entryFor to act, which moves at once and presses a tick later. addControls supplies the
 * list, updateHighlight draws the mark, and watchSight checks every frame whether the mark has to
 * move or hide. Focus indexes count from 1, so list_ is read at index - 1. Delayed calls go
 * through later, which drops them once the layer is gone.
 */
#include "controls/preset_controls.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "controls/shadow.hpp"
#include "framework/app.hpp"
#include "framework/config.hpp"
#include "framework/global.hpp"
#include "platform/display/shapes.hpp"
#include "platform/engine.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/files.hpp"
#include "platform/system/log.hpp"
#include "platform/widget/button.hpp"

namespace lumeko {
namespace {

// The touch id of a controller's press (apart from the mouse and the fingers).
constexpr int kPressTouch = 90;
// Fields set on the display objects themselves: the running pulse, and the rest values to go back
// to. They belong to the object and not to the list, so an object offered again in a new list
// still has its rest values.
constexpr const char* kPulseField = "_transViewEffect";
constexpr const char* kOrgField = "_orgData";
constexpr const char* kLockLine = "-------------------- LOCK SCENE ------------------------------";

// The styles addControls accepts. "none" has no branch in updateHighlight and so draws nothing. A
// new style needs an entry here as well as its branch there, or addControls turns it into "none".
const std::vector<std::string>& knownStyles() {
    static const std::vector<std::string> s{"cursor",     "overlay",   "zoom",   "zoom2",
                                            "lineChoice", "fade",      "border", "moveUp",
                                            "shadow",     "outerGlow", "none"};
    return s;
}

// The running pulse of "zoom", "zoom2" and "fade".
struct Pulse {
    // The half that runs now. pulseStep replaces it at each turn, so cancelling this one stops the
    // pulse.
    lk::TweenHandle tween;
    // Pulses the alpha instead of the scale; stopPulse reads it to know which of the two to put
    // back.
    bool fade = false;
    // Cleared by stopPulse, after which pulseStep starts no further half.
    bool on = true;
};
using PulsePtr = std::shared_ptr<Pulse>;

// What an object draws, in stage space: a picture's drawn part (its clear
// margins draw nothing), a group's shown children's together.
lk::Bounds drawnPart(const lk::DisplayObject& obj) {
    if (auto* img = dynamic_cast<const lk::Image*>(&obj)) return img->drawnBounds();
    auto* g = dynamic_cast<const lk::Group*>(&obj);
    if (!g) return obj.contentBounds();
    // Starts inside out, so the first child that counts sets all four sides. If none counts, xMax
    // stays below xMin and the group's own content bounds are returned instead.
    lk::Bounds r{1e300, 1e300, -1e300, -1e300};
    for (const auto& c : g->children()) {
        if (!c->isVisible || c->alpha <= 0) continue;
        const lk::Bounds b = drawnPart(*c);
        if (b.xMax <= b.xMin) continue;
        r = {std::min(r.xMin, b.xMin), std::min(r.yMin, b.yMin), std::max(r.xMax, b.xMax),
             std::max(r.yMax, b.yMax)};
    }
    return r.xMax > r.xMin ? r : obj.contentBounds();
}

// Each side is held at 0 by itself: intersect gives negative sides for boxes that do not meet, and
// two of them multiplied would look like a real area.
double area(const lk::Bounds& b) {
    return std::max(0.0, b.width()) * std::max(0.0, b.height());
}

// Does not check that the boxes meet: 0 to 10 and 20 to 30 give xMin 20 and xMax 10. Measure the
// result with area, which counts that as 0.
lk::Bounds intersect(const lk::Bounds& a, const lk::Bounds& b) {
    return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
            std::min(a.yMax, b.yMax)};
}

// The boxes of what an object draws, in stage space: each shown picture's
// drawn part and each shape's or text's box (a nearly clear hit area draws
// nothing).
void drawnBoxes(const lk::DisplayObject& obj, double alpha, std::vector<lk::Bounds>& out) {
    if (!obj.isVisible) return;
    // Alphas multiply on the way down: a picture at 0.1 in a group at 0.1 comes to 0.01, which is
    // under the limit of 0.02 below, and adds no box.
    alpha *= obj.alpha;
    if (auto* g = dynamic_cast<const lk::Group*>(&obj)) {
        for (const auto& c : g->children()) drawnBoxes(*c, alpha, out);
        return;
    }
    if (alpha <= 0.02) return;
    const lk::Bounds b = obj.contentBounds();
    auto* img = dynamic_cast<const lk::Image*>(&obj);
    out.push_back(img ? img->drawnBounds() : b);
}

// The walk starts at the object, so a group is inside itself. A null group gives false, as the
// loop ends before p is null.
bool inside(const lk::DisplayObject& obj, const lk::DisplayObject* group) {
    for (const lk::DisplayObject* p = &obj; p; p = p->parent())
        if (p == group) return true;
    return false;
}

// Less growth than this does not show: such an item pulses its alpha instead.
constexpr double kVisibleGrowth = 1.04;

// How much a focused item may grow, at most 1.1 times: no more than keeps
// what it draws on the stage on it (a wide row grows a little, its ends stay in).
double pulseGrowth(const lk::DisplayObject& obj) {
    const lk::Bounds b = drawnPart(obj);
    double ox = 0, oy = 0;
    // Scaling leaves the object's origin where it is and pushes each edge away from it, so the
    // caps are worked out from that point.
    obj.localToStage(0, 0, ox, oy);
    double f = 1.1;
    auto cap = [&f](double lo, double o, double hi, double edgeLo, double edgeHi) {
        // With the origin at x = 400 and the left edge at 20, the factor is 400 / 380, about 1.05,
        // which puts the edge at 0. An edge already off the stage sets no cap, nor does one that
        // is not on its own side of the origin, which also keeps the divisor above zero.
        if (lo >= edgeLo && lo < o) f = std::min(f, (o - edgeLo) / (o - lo));
        if (hi <= edgeHi && hi > o) f = std::min(f, (edgeHi - o) / (hi - o));
    };
    cap(b.xMin, ox, b.xMax, 0, 800);
    cap(b.yMin, oy, b.yMax, 0, 480);
    return std::max(1.0, f);
}

// One half of a pulse: out to 1.1 times the rest scale (or alpha 0.5), or back.
void pulseStep(lk::Motion& motion, lk::DisplayRef ref, std::weak_ptr<Pulse> weak, bool out) {
    // The completion of one half starts the next, and the chain ends here once the object or the
    // pulse is gone or switched off. The completion holds weak references only, so a pulse keeps
    // neither of them alive.
    auto obj = ref.lock();
    auto p = weak.lock();
    if (!obj || !p || !p->on || obj->isRemoved()) return;
    const OrgData* org = PresetControls::orgData(*obj);
    if (!org) return;
    std::vector<lk::PropValue> props;
    if (p->fade) {
        props = {{lk::Prop::Alpha, out ? 0.5 : org->alpha.value_or(1)}};
    } else {
        // Targets come from the recorded rest scale and not from the current one, so the halves do
        // not add up over time. A mirrored item stays mirrored: -0.5 goes out to -0.55 and back.
        const double sx = org->xScale.value_or(1), sy = org->yScale.value_or(1);
        // Measured again for each outward half, so an item that has moved towards the edge of the
        // stage grows less.
        const double grow = out ? pulseGrowth(*obj) : 1;
        props = {{lk::Prop::XScale, sx * grow}, {lk::Prop::YScale, sy * grow}};
    }
    p->tween = motion.to(*obj, std::move(props), {.onComplete = [&motion, ref, weak, out] {
        pulseStep(motion, ref, weak, !out);
    }});
}

// A tint reaches what a group shows: a group's own tint colours nothing.
void tintAll(lk::DisplayObject& obj, const lk::Color& c) {
    obj.tint = c;
    if (auto* g = dynamic_cast<lk::Group*>(&obj)) {
        for (const auto& child : g->children()) tintAll(*child, c);
    }
}

lk::Button* asButton(lk::DisplayObject& obj) {
    return dynamic_cast<lk::Button*>(&obj);
}

// Calls one of the two and not both, so that a button acts once for each press; a release handler
// goes first.
void pressButton(lk::Button& b) {
    if (b.hasReleaseHandler()) {
        b.release();
    } else {
        b.press();
    }
}

}  // namespace

// ---- key-function handle ------------------------------------------------------------

void KeyFunction::removeKeyFunction() {
    // input_ also marks that the listeners are attached. A handle can be removed through the layer
    // and again by whoever holds it; the second call does nothing.
    if (!input_) return;
    input_->removeListener(keyId_);
    input_->removeListener(axisId_);
    input_ = nullptr;
    keyId_ = axisId_ = -1;
}

// ---- loading ------------------------------------------------------------------------

PresetControls::PresetControls(App& app) : app_(app) {
    lk::Log::info("----------========== CONTROL ==========----------");
    lk::Engine& engine = app_.engine();
    // Controllers already attached to the engine are used as they are. Only when there are none
    // does the layer make its own and open the pads, and only those does the destructor close.
    controllers_ = lk::Controllers::attachedTo(engine);
    if (!controllers_) {
        ownControllers_ = std::make_unique<lk::Controllers>(engine.input());
        ownControllers_->attach(engine);
        controllers_ = ownControllers_.get();
        pads_ = engine.openGamePads(*controllers_);
    }
    // On the TV the remote is always there (the keyboard's arrows, Enter,
    // Escape and Space stand in for it on a desktop).
    controllers_->setRemoteEnabled(true);

    // Must come before buildDeviceMap, which looks each device up in the loaded presets.
    loadPresetFile();
    shadow_ = std::make_unique<Shadow>();
    cursor_ = lk::Image::create("control/cursor.png");
    cursor_->name = "cursor";
    cursor_->xScale = cursor_->yScale = 0.5;
    cursor_->isVisible = false;
    engine.stage().overlayLayer().insert(cursor_);

    auto& scenes = engine.scenes();
    scenes.setVariable("getEventDevice", DeviceNameFn(&PresetControls::getEventDevice));
    scenes.setVariable("getNiceDeviceName", DeviceNameFn(&PresetControls::getNiceDeviceName));
    buildDeviceMap();
    // The pointer is handed over and not a copy of the map, so devices that onDevice adds or
    // removes later change for the scenes too.
    scenes.setVariable("controls", controls_);
    printDevices();

    deviceListener_ = controllers_->addDeviceListener(
        [this](const lk::InputDevice& d, bool connected) { onDevice(d, connected); });
    startListener();
    // The layer's own, for the whole run: no sweep cancels it.
    sightWatch_ = engine.motion().onEnterFrame([this](const lk::FrameEvent&) { watchSight(); });
    registerSelectPlayerDevice(app_);
    registerSetupControls(app_);
    lk::Log::info("----------========== END CONTROL ==========----------");
}

// The frame watch and the input listeners go first, so that neither calls into a half-dismantled
// layer. pads_ goes before ownControllers_, because the pads were opened on those controllers.
PresetControls::~PresetControls() {
    sightWatch_.cancel();
    stopListener();
    for (auto& [action, kf] : keyFunctions_) kf->removeKeyFunction();
    keyFunctions_.clear();
    for (auto& t : timers_) t.cancel();
    timers_.clear();
    held_.clear();
    clearPictures();
    // The pulse lives on the object, which may outlast this layer; left alone it would go on
    // growing and shrinking.
    for (const auto& ref : list_) {
        if (auto o = ref.lock()) stopPulse(*o);
    }
    if (cursor_) cursor_->removeSelf();
    if (controllers_) controllers_->removeDeviceListener(deviceListener_);
    auto& scenes = app_.engine().scenes();
    for (const char* v : {"controls", "getEventDevice", "getNiceDeviceName", "userDevice"})
        scenes.clearVariable(v);
    pads_.reset();
    ownControllers_.reset();
}

// The platform name goes before the simulator flag, so a simulator that reports "tvos" gets the
// tvOS file. An empty result means there is no preset file, and loadPresetFile then leaves
// presets_ untouched.
std::string PresetControls::presetFileFor(const std::string& platform, bool simulator) {
    if (platform == "tvos") return "control/control_presets_tvos.json";
    if (platform == "macos") return "control/control_presets_mac.json";
    if (platform == "android") return "control/control_presets_android.json";
    if (simulator) return "control/control_presets_windows.json";
    return "";
}

// Throws when the text as a whole is no preset table; a bad record or binding inside one is logged
// and left out, and the rest is kept. loadPresets catches the throw and falls back to the built-in
// presets.
PresetTable PresetControls::parsePresets(const std::string& text) {
    // Looks at the raw text, before the parser has built anything from it, so nesting that is too
    // deep is refused first.
    if (lk::jsonNestsDeeperThan(text, lk::kMaxJsonDepth))
        throw std::runtime_error("nested deeper than " + std::to_string(lk::kMaxJsonDepth) +
                                 " levels");
    // With exceptions switched off the parser returns a discarded value for bad text, which the
    // next line turns into the short message for the log.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("not valid JSON");
    if (!j.is_object()) throw std::runtime_error("not a JSON object of device presets");
    PresetTable table;
    // Aliases wait until all devices have their own records. If they were entered on the way, an
    // alias "B" of device "A" could take the name before record "B" is read. Of two devices with
    // the same alias, the one read first gets it.
    std::vector<std::pair<std::string, PresetPtr>> aliases;
    for (const auto& [device, value] : j.items()) {
        if (!value.is_object()) {
            lk::Log::error("control presets: \"" + device + "\" is not a record; skipped");
            continue;
        }
        auto rec = std::make_shared<PresetRecord>();
        for (const auto& action : controlActions()) {
            auto it = value.find(action);
            if (it == value.end()) continue;
            if (it->is_string() && !it->get<std::string>().empty()) {
                rec->keys[action] = it->get<std::string>();
            } else {
                lk::Log::error("control presets: \"" + device + "\"." + action +
                               " is not an input name; left unbound");
            }
        }
        if (auto it = value.find("aliases"); it != value.end() && it->is_array()) {
            for (const auto& a : *it) {
                if (a.is_string()) {
                    rec->aliases.push_back(a.get<std::string>());
                    aliases.emplace_back(a.get<std::string>(), rec);
                }
            }
        }
        table[device] = rec;
    }
    // An alias never hides a device's own record.
    for (auto& [name, rec] : aliases) table.emplace(name, rec);
    return table;
}

// Inputs are spelled as the listeners report them: a key's name, or an axis with its direction,
// such as "y-" for the y axis pushed below zero. Every call makes new records, so a name written
// into one table's record does not reach another table.
PresetTable PresetControls::builtInPresets() {
    auto remote = std::make_shared<PresetRecord>();
    remote->keys = {{"up", "y-"},        {"down", "y+"},    {"left", "x-"},     {"right", "x+"},
                    {"fire", "buttonA"}, {"start", "menu"}, {"play", "buttonX"}};
    auto keyboard = std::make_shared<PresetRecord>();
    keyboard->keys = {{"up", "w"},   {"down", "s"},  {"left", "a"}, {"right", "d"},
                      {"fire", "f"}, {"start", "m"}, {"play", "p"}};
    return {{"Remote", remote}, {"Keyboard", keyboard}};
}

void PresetControls::loadPresetFile() {
    const lk::System& sys = app_.engine().system();
    const std::string file = presetFileFor(sys.platformName(), sys.isSimulator());
    if (file.empty()) return;
    presets_ = loadPresets(app_.engine().files().readAsset(file), file);
}

// Missing or unreadable text gives the built-in table whole. Readable text keeps its own records
// and gets only the missing ones added, so the result has both "Remote" and "Keyboard" in each
// case.
PresetTable PresetControls::loadPresets(const std::optional<std::string>& text,
                                        const std::string& file) {
    const PresetTable builtIn = builtInPresets();
    if (!text) {
        lk::Log::error("control presets: \"" + file +
                       "\" is missing; using the built-in remote and keyboard presets");
        return builtIn;
    }
    PresetTable table;
    try {
        table = parsePresets(*text);
    } catch (const std::exception& e) {
        lk::Log::error("control presets: \"" + file + "\" cannot be read (" + e.what() +
                       "); using the built-in remote and keyboard presets");
        return builtIn;
    }
    for (const auto& [name, rec] : builtIn) {
        // An alias counts as well: a pad that lists "Remote" among its aliases keeps the built-in
        // remote out.
        if (table.count(name)) continue;
        lk::Log::error("control presets: \"" + file + "\" has no \"" + name +
                       "\" record; using the built-in one");
        table[name] = std::make_shared<PresetRecord>(*rec);
    }
    return table;
}

PresetPtr PresetControls::presetForKeyboard() {
    auto it = presets_.find("Keyboard");
    if (it == presets_.end()) return nullptr;
    it->second->name = "Keyboard";
    return it->second;
}

PresetPtr PresetControls::presetFortvOS() {
    auto it = presets_.find("Remote");
    if (it == presets_.end()) return nullptr;
    it->second->name = lk::Controllers::kRemote;
    return it->second;
}

// The display name decides first. A joystick the presets do not list falls back to "Xbox
// Controller" if its name holds both "360" and "Microsoft"; with one of the two it stays unknown.
// Null means unknown.
PresetPtr PresetControls::presetForDevice(const lk::InputDevice& device) {
    auto find = [this](const std::string& n) -> PresetPtr {
        auto it = presets_.find(n);
        return it == presets_.end() ? nullptr : it->second;
    };
    PresetPtr rec = find(device.displayName);
    if (device.type == "joystick") {
        if (!rec && device.displayName.find("360") != std::string::npos &&
            device.displayName.find("Microsoft") != std::string::npos) {
            rec = find("Xbox Controller");
        }
    } else {
        lk::Log::info("- Add presetForDevice - " + device.descriptor + " --- " +
                      device.displayName);
    }
    // Names that are aliases share one record, so it carries the name of the device looked up
    // last.
    if (rec) rec->name = device.displayName;
    return rec;
}

// Gives the id under which controls_ and held_ keep a device. Events without a device, or with one
// that has no descriptor, count as the keyboard's.
std::string PresetControls::getEventDevice(const lk::InputDevice* device) {
    if (!device || device->descriptor.empty()) return lk::Controllers::kKeyboard;
    return device->descriptor;
}

std::string PresetControls::getNiceDeviceName(const lk::InputDevice* device) {
    if (!device) return lk::Controllers::kKeyboard;
    return device->displayName.empty() ? device->descriptor : device->displayName;
}

void PresetControls::buildDeviceMap() {
    const lk::System& sys = app_.engine().system();
    if (sys.isSimulator() || sys.platformName() == "macos") {
        if (auto k = presetForKeyboard()) (*controls_)[lk::Controllers::kKeyboard] = k;
    }
    if (sys.platformName() == "tvos") {
        if (auto r = presetFortvOS()) (*controls_)[lk::Controllers::kRemote] = r;
    }
    // Comes after the fixed entries, so an attached device with the same id and a known preset
    // replaces the one entered above.
    for (const auto& d : controllers_->devices()) {
        if (auto p = presetForDevice(d)) (*controls_)[getEventDevice(&d)] = p;
    }
}

void PresetControls::printDevices() const {
    for (const auto& d : controllers_->devices()) {
        lk::Log::info("displayName: " + d.displayName + " - productName: " + d.displayName +
                      " - descriptor: " + d.descriptor + " - type: " + d.type +
                      " - driver: SDL - profile: gamepad");
    }
    lk::Log::info("- Number Controls " + std::to_string(controls_->size()));
}

void PresetControls::onDevice(const lk::InputDevice& d, bool connected) {
    const std::string id = getEventDevice(&d);
    if (connected) {
        // A pad the presets know works at once, wherever the child is; one they
        // do not know asks for its bindings at its first input.
        if (!controls_->count(id)) {
            if (auto p = presetForDevice(d)) (*controls_)[id] = p;
        }
        return;
    }
    // Its number goes to the next pad plugged in, which may be another one.
    if (id != lk::Controllers::kRemote && id != lk::Controllers::kKeyboard) controls_->erase(id);
    // Keys in held_ read "id/axis", and the slash belongs to the prefix: "pad1/" leaves "pad10/x"
    // alone. With its entry gone, a repeat still waiting in axisMoveRearm stops by itself.
    for (auto it = held_.begin(); it != held_.end();) {
        it = it->first.rfind(id + "/", 0) == 0 ? held_.erase(it) : std::next(it);
    }
}

// ---- timers -------------------------------------------------------------------------------

lk::TimerHandle PresetControls::later(double ms, std::function<void()> fn) {
    // Handles that have run out are dropped at each call; otherwise the list would grow with every
    // press for as long as the layer lives.
    std::erase_if(timers_, [](const lk::TimerHandle& t) { return !t.isActive(); });
    // life_ ends with the layer, so a callback that comes later finds the weak pointer expired and
    // does not touch the this that fn may have captured.
    std::weak_ptr<int> life = life_;
    auto t = app_.engine().motion().after(ms, [life, fn = std::move(fn)] {
        if (!life.expired() && fn) fn();
    });
    timers_.push_back(t);
    return t;
}

// ---- listeners ----------------------------------------------------------------------------

void PresetControls::startListener() {
    // A second pair of listeners would make every key act twice, and the ids of the first pair
    // would be lost.
    if (listening()) return;
    auto& input = app_.engine().input();
    keyId_ = input.addKeyListener([this](const lk::KeyEvent& e) { return onKey(e); });
    axisId_ = input.addAxisListener([this](const lk::AxisEvent& e) { return onAxis(e); });
    lk::Log::info("- Start Control Listener");
}

void PresetControls::stopListener() {
    if (!listening()) return;
    auto& input = app_.engine().input();
    input.removeListener(keyId_);
    input.removeListener(axisId_);
    keyId_ = axisId_ = -1;
    // Ends the repeats too: a re-arm timer that still fires finds no entry and does not set itself
    // again.
    held_.clear();
    lk::Log::info("- Stop Control Listener");
}

// Returns null for a device without a record, after unknownDevice has started its setup. The input
// that led here is therefore lost and does nothing.
PresetPtr PresetControls::entryFor(const lk::InputDevice* device) {
    const std::string id = getEventDevice(device);
    auto it = controls_->find(id);
    if (it != controls_->end() && it->second) return it->second;
    unknownDevice(device);
    return nullptr;
}

void PresetControls::unknownDevice(const lk::InputDevice* device) {
    const std::string id = getEventDevice(device);
    auto& scenes = app_.engine().scenes();
    scenes.setVariable("userDevice", id);
    // The record without bindings goes into the map now and not when the scene opens: further
    // input in the meantime finds an entry, so the setup is not asked for twice.
    auto rec = std::make_shared<PresetRecord>();
    rec->name = getNiceDeviceName(device);
    (*controls_)[id] = rec;
    // Left for a later tick because stopListener removes the very listener that this call may have
    // come from.
    later(1, [this] {
        stopListener();
        app_.engine().scenes().goTo(kSetupScene, {.effect = "slideDown", .time = 600});
    });
}

bool PresetControls::onKey(const lk::KeyEvent& ev) {
    // Acts when the key is let go, so one held down gives a single move or press however long it
    // is held.
    if (ev.phase != "up") return false;
    if (app_.global().isTouch) {
        lk::Log::info(kLockLine);
        return false;
    }
    PresetPtr entry = entryFor(ev.device);
    if (!entry) return false;
    lk::Log::info("key - " + ev.keyName);
    act(*entry, ev.keyName);
    return false;
}

bool PresetControls::onAxis(const lk::AxisEvent& ev) {
    if (app_.global().isTouch) {
        lk::Log::info(kLockLine);
        return false;
    }
    const std::string id = getEventDevice(ev.device);
    const std::string heldKey = id + "/" + ev.axisType;
    const std::string input = ev.axisType + (ev.normalizedValue > 0 ? "+" : "-");
    // Written as "not greater" so that a value that is not a number also counts as let go.
    if (!(std::abs(ev.normalizedValue) > kAxisThreshold)) {
        held_.erase(heldKey);  // let go: the next push moves at once
        return false;
    }
    // A stick still held the same way: its repeat comes from the re-arm.
    if (auto it = held_.find(heldKey); it != held_.end()) {
        if (it->second.input == input) return false;
        // Pushed straight over to the other side with no rest between: the old hold ends here, and
        // the new direction moves at once.
        held_.erase(it);
    }
    PresetPtr entry = entryFor(ev.device);
    if (!entry) return false;
    if (act(*entry, input)) {
        held_[heldKey].input = input;
        axisMoveRearm(heldKey, input, "");
    }
    return false;
}

void PresetControls::axisMoveRearm(const std::string& heldKey, const std::string& input,
                                   const std::string&) {
    auto it = held_.find(heldKey);
    if (it == held_.end()) return;
    // The repeat lasts while held_ keeps this key with this input. Letting go, pushing the other
    // way, unplugging the pad and stopListener each break that, so none of them has to cancel the
    // timer.
    it->second.rearm = later(kRearmMs, [this, heldKey, input] {
        auto h = held_.find(heldKey);
        if (h == held_.end() || h->second.input != input || !listening()) return;
        // Cut at the last slash, so an id that holds one itself stays whole: "pad/1/x" gives
        // "pad/1".
        const std::string id = heldKey.substr(0, heldKey.rfind('/'));
        auto e = controls_->find(id);
        if (e == controls_->end() || !e->second) {
            held_.erase(h);
            return;
        }
        // While the touch lock is on, the move is left out but the timer is set again, so a stick
        // still held moves on when the lock ends.
        if (!app_.global().isTouch) act(*e->second, input);
        axisMoveRearm(heldKey, input, "");
    });
}

// Turns an input into a press or a move. True means a move was made, which onAxis takes as the
// sign to repeat it; a press returns false and sets no repeat. If one input is bound to several
// actions, the first in the loop's order wins, so fire goes before the directions.
bool PresetControls::act(const PresetRecord& entry, const std::string& input) {
    // A list offered in this frame counts as focused: its item is what the remote is on.
    if (!hasList_ || list_.empty() || (focusIndex_ < 1 && !focusPending_) || input.empty())
        return false;
    for (const char* action : {"fire", "left", "right", "up", "down"}) {
        if (entry.get(action) != input) continue;
        const std::string a = action;
        if (a == "fire") {
            const lk::DisplayPtr on = focusedItem();
            if (!on) {
                later(1, [this] { pressFocused(); });  // nothing marked: the press at the index
                return false;
            }
            // The item is settled now and pressed a tick later, so a focus that shifts in between
            // does not change what gets pressed.
            lk::DisplayRef marked = on;
            later(1, [this, marked] { pressMarked(marked); });
            return false;
        }
        // A list without rows has nothing above or below; returning false also keeps a stick held
        // that way from repeating.
        if ((a == "up" || a == "down") && numberRow_ == 0) return false;
        moveFocus(a);
        return true;
    }
    return false;
}

// ---- key functions --------------------------------------------------------------------------

void PresetControls::addKeyFunction(const std::string& action, std::function<void()> fn) {
    // One function for each action: without this the old listeners would stay attached and both
    // functions would run. Key functions work apart from the focus list and need none to be
    // offered.
    removeKeyFunction(action);
    auto kf = std::make_shared<KeyFunction>();
    kf->key = action;
    kf->func = std::move(fn);
    auto& input = app_.engine().input();
    kf->input_ = &input;
    // The listeners and the delayed call hold the function weakly. Once it is out of keyFunctions_
    // and nobody else keeps the handle, a call already queued finds nothing to run.
    std::weak_ptr<KeyFunction> weak = kf;
    auto run = [this, weak] {
        later(1, [weak] {
            if (auto k = weak.lock(); k && k->func) k->func();
        });
    };
    kf->keyId_ = input.addKeyListener([this, weak, run](const lk::KeyEvent& e) {
        auto k = weak.lock();
        if (!k || e.phase != "up") return false;
        if (app_.global().isTouch) {
            lk::Log::info(kLockLine);
            return false;
        }
        PresetPtr entry = entryFor(e.device);
        if (!entry || entry->get(k->key) != e.keyName) return false;
        lk::Log::info("Active Key Function");
        run();
        return false;
    });
    kf->axisId_ = input.addAxisListener([this, weak, run](const lk::AxisEvent& e) {
        auto k = weak.lock();
        if (!k) return false;
        if (app_.global().isTouch) {
            lk::Log::info(kLockLine);
            return false;
        }
        if (!(std::abs(e.normalizedValue) > kAxisThreshold)) return false;
        PresetPtr entry = entryFor(e.device);
        const std::string in = e.axisType + (e.normalizedValue > 0 ? "+" : "-");
        if (!entry || entry->get(k->key) != in) return false;
        run();
        return false;
    });
    keyFunctions_[action] = kf;
}

void PresetControls::removeKeyFunction(const std::string& action) {
    auto it = keyFunctions_.find(action);
    if (it == keyFunctions_.end()) return;
    it->second->removeKeyFunction();
    keyFunctions_.erase(it);
}

KeyFunctionPtr PresetControls::keyFunction(const std::string& action) const {
    auto it = keyFunctions_.find(action);
    return it == keyFunctions_.end() ? nullptr : it->second;
}

// ---- the focus list --------------------------------------------------------------------------

void PresetControls::addControls(const std::vector<lk::DisplayRef>& objects,
                                 ControlOptions options) {
    lk::Log::info("- ADD CONTROLS");
    list_ = objects;
    hasList_ = true;
    // The number of items across, by which moveFocus works out columns. Zero or less means no
    // rows, and act then ignores up and down.
    numberRow_ = std::max(0, options.row);
    // An empty style keeps that of the list before.
    if (!options.typeView.empty()) {
        if (std::find(knownStyles().begin(), knownStyles().end(), options.typeView) ==
            knownStyles().end()) {
            lk::Log::error("presetControls: unknown highlight style \"" + options.typeView +
                           "\"; showing none");
            typeView_ = "none";
        } else {
            typeView_ = options.typeView;
        }
    }
    dataView_ = std::move(options.dataView);
    dataViewObjects_ = std::move(options.dataViewObjects);
    typeChoice_ = options.typeChoice == "selectOnce" ? "selectOnce" : "multi";
    back_ = std::move(options.back);
    // A copy to compare with in the delayed call, which has to know whether list_ is still the
    // list offered here.
    const std::vector<lk::DisplayRef> mine = list_;
    markHidden_ = waitsForSight_ = false;
    markAt_.reset();
    focusPending_ = true;
    // Held between 1 and the list's size: asking for 9 in a list of 4 gives 4. An empty list gives
    // 1, for which objectAt returns null.
    pendingIndex_ = std::clamp(options.focusAt, 1, std::max(1, int(list_.size())));
    later(1, [this, mine] {
        // A list replaced or dropped in the meantime is not focused, nor
        // one whose focus a move or a press took already.
        if (!hasList_ || !focusPending_ || list_.size() != mine.size()) return;
        for (size_t i = 0; i < mine.size(); ++i) {
            // Two references are the same when neither orders before the other. This works for
            // expired ones too, where comparing lock() would see null twice and take two different
            // dead items for one.
            if (list_[i].owner_before(mine[i]) || mine[i].owner_before(list_[i])) return;
        }
        focusPending_ = false;
        focusIndex_ = pendingIndex_;
        // Lets the first focus wait for an item still on its way in: settledIndex then hides the
        // mark rather than giving it to a neighbour.
        waitsForSight_ = true;
        updateHighlight();
    });
}

void PresetControls::addOverlayControls(const std::vector<lk::DisplayRef>& buttons) {
    addControls(buttons, {.typeView = "overlay"});
}

void PresetControls::removeControls() {
    lk::Log::info("--- REMOVE CONTROLS ---");
    if (cursor_) cursor_->isVisible = false;
    clearPictures();
    if (!hasList_) return;
    // Has to run before the list is cleared, because undoing "moveUp" finds the item by its index.
    // It covers the whole list, as items other than the focused one may still carry a style.
    for (size_t i = 0; i < list_.size(); ++i) {
        if (auto o = list_[i].lock()) undoStyle(*o, int(i) + 1);
    }
    list_.clear();
    back_.reset();
    hasList_ = false;
    focusPending_ = false;
    markHidden_ = waitsForSight_ = false;
    markAt_.reset();
}

// True means the press was delivered. False, with no list or with a back object that is gone or
// out of sight, tells the caller that nothing happened. The focus stays where it is.
bool PresetControls::pressBack() {
    auto back = back_.lock();
    if (!hasList_ || !back || !inSight(*back)) return false;
    lk::Log::info("- PRESS BACK");
    deliverPress(*back);
    return true;
}

void PresetControls::saveControls() {
    clearHighlight();
    if (!hasList_) return;
    lk::Log::info("--- SAVE CONTROLS ---");
    // The items are kept as references, so one destroyed before loadControls leaves its place
    // empty and the others keep their indexes. loadControls does not use the snapshot up and can
    // be called again.
    snapshot_ = Snapshot{list_, numberRow_, focusIndex_, typeView_, typeChoice_};
}

void PresetControls::loadControls() {
    later(2, [this] {
        clearHighlight();
        if (!snapshot_) return;
        lk::Log::info("--- LOAD CONTROLS ---");
        list_ = snapshot_->button;
        hasList_ = true;
        // Calls off a focus still due from addControls, which would otherwise set its own index
        // over the restored one.
        focusPending_ = false;
        markHidden_ = waitsForSight_ = false;
        markAt_.reset();
        numberRow_ = snapshot_->numberRow;
        focusIndex_ = snapshot_->focusIndex;
        typeView_ = snapshot_->typeView;
        typeChoice_ = snapshot_->typeChoice;
        // The mark follows in a second step, and the list may have been dropped between the two,
        // so both conditions are tested again.
        later(1, [this] {
            if (!snapshot_ || !hasList_) return;
            // A snapshot of a list that has since shrunk keeps a focus inside it.
            focusIndex_ = std::min(snapshot_->focusIndex, int(list_.size()));
            waitsForSight_ = true;
            updateHighlight();
        });
    });
}

// Items that are gone come back as null and are not skipped, so positions match those in the list.
std::vector<lk::DisplayPtr> PresetControls::focusObjects() const {
    std::vector<lk::DisplayPtr> out;
    for (const auto& r : list_) out.push_back(r.lock());
    return out;
}

// Gives null for an index out of range, for a dead reference and for an object that was removed
// but is still held elsewhere, so callers need a single test.
lk::DisplayPtr PresetControls::objectAt(int index) const {
    if (index < 1 || index > int(list_.size())) return nullptr;
    auto o = list_[index - 1].lock();
    return (o && !o->isRemoved()) ? o : nullptr;
}

lk::DisplayPtr PresetControls::focused() const {
    if (!hasList_) return nullptr;
    // A list offered in this frame is focused a frame later, where the mark
    // will stand.
    if (focusPending_) {
        // Asks with the same waiting rule the delayed focus will use. An item not yet in sight
        // gives 0, and so no focused object for now.
        const int at = list_.empty() ? 0 : settledIndex(pendingIndex_, true);
        return at > 0 ? objectAt(at) : nullptr;
    }
    return markHidden_ ? nullptr : objectAt(focusIndex_);
}

// In sight means that at least half of the drawn area is on the stage and clear of the bar: 100 of
// 200 counts, 99 does not.
bool PresetControls::inSight(const lk::DisplayObject& o) const {
    if (!o.worldVisible() || o.worldAlpha() <= 0) return false;
    const Sight s = sightOf(o);
    return s.clear >= s.drawn / 2;
}

// True only when the bar makes the difference: half or more is on the stage, but less than half is
// left clear. An item mostly off the stage is not hidden by the bar.
bool PresetControls::hiddenByBar(const lk::DisplayObject& o) const {
    if (!o.worldVisible() || o.worldAlpha() <= 0) return false;
    const Sight s = sightOf(o);
    return s.onStage >= s.drawn / 2 && s.clear < s.drawn / 2;
}

PresetControls::Sight PresetControls::sightOf(const lk::DisplayObject& o) const {
    // Off the stage is off the screen, and what passes behind the question
    // bar is hidden by it: an item that has risen past the top, not yet
    // come up from below or floats under the bar would take the mark out of
    // sight. The overlay's own buttons stand above the bar.
    std::vector<lk::Bounds> boxes;
    drawnBoxes(o, 1, boxes);
    // A nearly clear touch area draws no box. Its content bounds stand in, so that it can still
    // take the focus.
    if (boxes.empty()) boxes.push_back(o.contentBounds());
    const lk::Bounds stage{0, 0, config::kStageWidth, config::kStageHeight};
    std::optional<lk::Bounds> bar;
    const Control& c = app_.control();
    // A title at less than half alpha, as while it fades, does not count as covering anything.
    if (c.title && c.title->worldVisible() && c.title->worldAlpha() >= 0.5 &&
        !inside(o, c.group.get()))
        bar = drawnPart(*c.title);
    Sight s;
    for (const lk::Bounds& b : boxes) {
        s.drawn += area(b);
        const lk::Bounds on = intersect(b, stage);
        s.onStage += area(on);
        // A box of 100 by 100 whose top 30 rows are off the stage and whose next 40 lie under the
        // bar gives drawn 10000, onStage 7000 and clear 3000: not in sight, and hidden by the bar.
        // Boxes that overlap count double in all three sums alike.
        s.clear += area(on) - (bar ? area(intersect(on, *bar)) : 0);
    }
    if (s.drawn <= 0) {
        // Nothing with an area (a line, a point): its middle decides.
        const lk::Bounds b = o.contentBounds();
        const double cx = b.centerX(), cy = b.centerY();
        const bool on = stage.contains(cx, cy);
        // With drawn set to 1, the half tests in inSight and hiddenByBar become a plain yes or no.
        return {1, on ? 1.0 : 0.0, on && !(bar && bar->contains(cx, cy)) ? 1.0 : 0.0};
    }
    return s;
}

bool PresetControls::focusable(int index) const {
    auto o = objectAt(index);
    return o && inSight(*o);
}

// ---- navigation -------------------------------------------------------------------------------

int PresetControls::nextIndex(int n, int low, int high, int d) const {
    lk::Log::debug("n:" + std::to_string(n) + " - low:" + std::to_string(low) +
                   " - high:" + std::to_string(high) + " - change:" + std::to_string(d));
    // Steps by d and wraps at the ends until an item in sight is found. For a column, low and high
    // are its first and last places: from 8 with low 2, high 8 and d 3, m becomes 11 and wraps to
    // 2.
    if (d == 0 || high < low) return n;
    // One lap over the range's positions at most: with nothing visible the
    // focus stays where it was.
    const int positions = (high - low) / std::abs(d) + 1;
    int m = n;
    for (int i = 0; i < positions; ++i) {
        m += d;
        if (m > high) m = low;
        if (m < low) m = high;
        if (!hasList_) return m;
        if (focusable(m)) return m;
    }
    return n;
}

void PresetControls::moveFocus(const std::string& action) {
    if (!hasList_ || list_.empty()) return;
    // A list offered in this frame: the move starts from the item it is to
    // focus, and that focus is taken now.
    if (focusPending_) {
        focusPending_ = false;
        focusIndex_ = pendingIndex_;
    }
    const int N = int(list_.size());
    // The index may be 0, or lie past the end of a list that has shrunk; the move then starts from
    // the nearest valid place.
    const int n = std::clamp(focusIndex_, 1, N);
    int next = n;
    if (action == "left") {
        next = nextIndex(n, 1, N, -1);
    } else if (action == "right") {
        next = nextIndex(n, 1, N, +1);
    } else if (action == "up" || action == "down") {
        const int r = numberRow_;
        if (r <= 0) return;
        const int c = ((n - 1) % r) + 1;
        const int rows = (N + r - 1) / r;
        // The column's place in the last row, which may not exist. With 7 items in rows of 3,
        // index 5 is in column 2 and high is 8; down tries 8, where objectAt gives null, and goes
        // on to 2.
        const int high = c + (rows - 1) * r;
        next = nextIndex(n, c, high, action == "up" ? -r : r);
    } else {
        return;
    }
    focusIndex_ = next;
    // A move ends the waiting: if this item leaves the sight later, the mark goes to the nearest
    // one still seen.
    waitsForSight_ = false;
    updateHighlight();
}

// ---- the press --------------------------------------------------------------------------------

void PresetControls::pressFocused() {
    // With the mark hidden nothing in sight is chosen.
    if (!hasList_ || focusIndex_ < 1 || markHidden_) return;
    waitsForSight_ = false;
    // The handler may drop or replace the list, so its size is compared with this copy afterwards.
    const std::vector<lk::DisplayRef> before = list_;
    const int index = focusIndex_;
    if (auto o = objectAt(index)) {
        // Puts the item back to its rest scale and alpha before its handler runs. updateHighlight
        // starts the pulse again if the item keeps the mark.
        stopPulse(*o);
        deliverPress(*o);
    }
    // A handler that dropped or replaced the list ended the press.
    if (!hasList_ || list_.size() != before.size()) return;
    if (typeChoice_ == "selectOnce" && index >= 1 && index <= int(list_.size())) {
        lk::Log::info("active remove control object");
        // Before the erase, since clearHighlight finds the item by focusIndex_, which belongs to
        // the next item afterwards.
        clearHighlight();
        list_.erase(list_.begin() + (index - 1));
        // Partner lists stay in step with the objects.
        if (int(dataViewObjects_.size()) >= index)
            dataViewObjects_.erase(dataViewObjects_.begin() + (index - 1));
        if (int(dataView_.size()) >= index) dataView_.erase(dataView_.begin() + (index - 1));
        // The index now points at the item that followed. Only when the last one went does it step
        // back: from 4 to 3, and to 0 when the list is empty, which settleMark takes as no focus.
        if (focusIndex_ > int(list_.size())) focusIndex_ = int(list_.size());
    }
    updateHighlight();
}

void PresetControls::pressMarked(const lk::DisplayRef& marked) {
    const lk::DisplayPtr item = marked.lock();
    // The marked item has gone since (popped, taken away): whatever stands
    // at its index now was never marked, so nothing is pressed.
    if (!item || !hasList_) return;
    // Looks for the object and not its index, which may have changed since the press; the index
    // found here is what pressFocused works from.
    const auto at = std::find_if(list_.begin(), list_.end(),
                                 [&](const lk::DisplayRef& r) { return r.lock() == item; });
    if (at == list_.end()) return;
    // A list offered since is focused now, on that item.
    focusPending_ = false;
    markHidden_ = false;
    focusIndex_ = int(at - list_.begin()) + 1;
    pressFocused();
}

// Tries four ways in turn, and the first that fits takes the press: a function in the "touch"
// field, the object as a button, a button named in its "button" field, and last its touch
// listeners through the input system.
void PresetControls::deliverPress(lk::DisplayObject& obj) {
    // Keeps the object alive to the end: a handler may remove it, and isRemoved is read after the
    // handler returns.
    auto keep = obj.shared_from_this();
    const lk::Bounds b = obj.contentBounds();
    const double x = b.centerX(), y = b.centerY();
    if (auto* touch = obj.field<FocusTouch>("touch"); touch && *touch) {
        // Called through a copy, because the handler may clear or replace the field it is stored
        // in.
        FocusTouch fn = *touch;
        lk::TouchEvent ev;
        ev.x = ev.xStart = x;
        ev.y = ev.yStart = y;
        ev.id = kPressTouch;
        ev.target = &obj;
        ev.phase = lk::TouchPhase::Began;
        lk::Errors::guard([&] { fn(ev); });
        // An object that its own Began handler removed gets no Ended.
        if (obj.isRemoved()) return;
        ev.phase = lk::TouchPhase::Ended;
        lk::Errors::guard([&] { fn(ev); });
        return;
    }
    if (lk::Button* button = asButton(obj)) {
        lk::Errors::guard([&] { pressButton(*button); });
        return;
    }
    if (auto* ref = obj.field<lk::DisplayRef>("button")) {
        if (auto inner = ref->lock()) {
            if (lk::Button* button = asButton(*inner)) {
                lk::Errors::guard([&] { pressButton(*button); });
                return;
            }
        }
    }
    auto& input = app_.engine().input();
    if (!input.hasTouchListener(obj)) return;
    // Through the stage's focus, so the touch reaches this object whatever
    // lies above it.
    input.setFocus(&obj, kPressTouch);
    input.touch(lk::TouchPhase::Began, x, y, kPressTouch);
    if (obj.isRemoved()) return;
    // Set again because the Began handler may have given up or moved the focus, and Ended has to
    // reach the same object.
    input.setFocus(&obj, kPressTouch);
    input.touch(lk::TouchPhase::Ended, x, y, kPressTouch);
}

// ---- highlight ----------------------------------------------------------------------------------

OrgData* PresetControls::orgData(lk::DisplayObject& obj) {
    return obj.field<OrgData>(kOrgField);
}

bool PresetControls::isPulsing(lk::DisplayObject& obj) {
    auto* p = obj.field<PulsePtr>(kPulseField);
    return p && *p && (*p)->on && (*p)->tween.isActive();
}

namespace {

// Makes the record when it is missing and leaves its values empty. Callers fill a value only while
// it is empty, so an object in the middle of a pulse is not taken to be at rest.
OrgData& recordOrg(lk::DisplayObject& obj) {
    if (!obj.hasField(kOrgField)) obj.setField(kOrgField, OrgData{});
    return *obj.field<OrgData>(kOrgField);
}

// An object offered while it still comes in (grows from a dot, fades in,
// slides up) rests where its entrance leaves it, not where it is this frame:
// a pulse about the scale of its first frame would keep it a dot.
double restOf(const lk::Motion& motion, const lk::DisplayObject& obj, lk::Prop prop) {
    return motion.settlesAt(obj, prop).value_or(obj.getProp(prop));
}

}  // namespace

void PresetControls::stopPulse(lk::DisplayObject& obj) {
    auto* p = obj.field<PulsePtr>(kPulseField);
    if (!p || !*p) return;
    // The field that owned the pulse is cleared next, so this copy keeps it alive for the rest of
    // the function.
    PulsePtr pulse = *p;
    obj.clearField(kPulseField);
    pulse->on = false;
    pulse->tween.cancel();
    // A cancelled tween leaves the object halfway, so the rest values are put back, and only for
    // the property this pulse was changing.
    if (const OrgData* org = orgData(obj)) {
        if (pulse->fade) {
            if (org->alpha) obj.alpha = *org->alpha;
        } else {
            if (org->xScale) obj.xScale = *org->xScale;
            if (org->yScale) obj.yScale = *org->yScale;
        }
    }
}

void PresetControls::startPulse(lk::DisplayObject& obj, bool fade) {
    // updateHighlight calls this at every redraw; a pulse that is already running goes on and does
    // not start over.
    if (auto* p = obj.field<PulsePtr>(kPulseField); p && *p && (*p)->on) return;
    auto pulse = std::make_shared<Pulse>();
    pulse->fade = fade;
    obj.setField(kPulseField, pulse);
    pulseStep(app_.engine().motion(), obj.ref(), pulse, true);
}

// Puts back the item and its partner of the same index. The partner list may be shorter than the
// item list, hence the test of its size.
void PresetControls::restMoveUp(int index) {
    auto o = objectAt(index);
    if (!o) return;
    if (const OrgData* org = orgData(*o); org && org->y) o->y = *org->y;
    if (index <= int(dataViewObjects_.size())) {
        if (auto p = dataViewObjects_[index - 1].lock()) {
            if (const OrgData* org = orgData(*p); org && org->y) p->y = *org->y;
        }
    }
}

// These pictures sit in the items' own groups and are held weakly here. If a group went and took
// its picture along, there is nothing left to remove.
void PresetControls::clearPictures() {
    if (auto f = frame_.lock()) f->removeSelf();
    if (auto p = picture_.lock()) p->removeSelf();
    frame_.reset();
    picture_.reset();
}

// Works for an item with or without the focus. stopPulse runs whatever the style, as it does
// nothing on an object without a pulse.
void PresetControls::undoStyle(lk::DisplayObject& obj, int index) {
    stopPulse(obj);
    if (typeView_ == "overlay") tintAll(obj, lk::Color{});
    if (typeView_ == "moveUp") restMoveUp(index);
}

// Takes the mark off the focused item only and leaves the list and focusIndex_ as they are, so
// that updateHighlight can draw it again.
void PresetControls::clearHighlight() {
    if (cursor_) cursor_->isVisible = false;
    clearPictures();
    if (!hasList_) return;
    auto f = objectAt(focusIndex_);
    if (!f) return;
    if (typeView_ == "overlay") tintAll(*f, lk::Color{});
    if (typeView_ == "zoom" || typeView_ == "zoom2" || typeView_ == "fade") stopPulse(*f);
    if (typeView_ == "moveUp") restMoveUp(focusIndex_);
}

// Answers where the mark should stand, or 0 for nowhere, and changes nothing itself: settleMark
// applies the answer, and watchSight and focused only ask.
int PresetControls::settledIndex(int from, bool waiting) const {
    auto f = objectAt(from);
    if (f && inSight(*f)) return from;
    // A list's first focus is its object whether or not the child sees it
    // yet (items still on their way in): the mark shows when it does.
    if (waiting && f) return 0;
    // Else the nearest in sight: from where the item stands now, or where the
    // mark last stood when the item is gone.
    std::optional<std::pair<double, double>> at = markAt_;
    if (f) {
        const lk::Bounds b = f->contentBounds();
        at = std::pair{b.centerX(), b.centerY()};
    }
    int best = 0;
    double bestD = 0;
    for (int i = 1; i <= int(list_.size()); ++i) {
        auto o = objectAt(i);
        if (!o || !inSight(*o)) continue;
        double d = std::abs(i - from);  // nothing to measure from: by list order
        if (at) {
            const lk::Bounds b = o->contentBounds();
            d = std::hypot(b.centerX() - at->first, b.centerY() - at->second);
        }
        // Strictly less, so the lower index wins a tie: with 3 gone, no place to measure from and
        // 2 and 4 in sight, both are 1 away and 2 is chosen.
        if (best == 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

void PresetControls::settleMark() {
    if (!hasList_ || focusIndex_ < 1) return;
    const int at = settledIndex(focusIndex_, waitsForSight_);
    markHidden_ = at == 0;
    // focusIndex_ is left alone while the mark is hidden, so the next search starts from the same
    // item.
    if (markHidden_) return;
    focusIndex_ = at;
    waitsForSight_ = false;
    const lk::Bounds b = objectAt(at)->contentBounds();
    // Kept for the time when the item is gone: settledIndex then looks for the nearest one from
    // here.
    markAt_ = std::pair{b.centerX(), b.centerY()};
}

void PresetControls::watchSight() {
    if (!hasList_ || focusPending_ || focusIndex_ < 1) return;
    const int at = settledIndex(focusIndex_, waitsForSight_);
    // Redraws only on a change: a hidden mark has found a place, or a shown one has to move or
    // hide. Otherwise just the remembered position follows the item, which may be moving.
    if (markHidden_ ? at > 0 : at != focusIndex_) {
        updateHighlight();
    } else if (at > 0) {
        const lk::Bounds b = objectAt(at)->contentBounds();
        markAt_ = std::pair{b.centerX(), b.centerY()};
    }
}

// Works through the whole list from the current state. In the styles that change the items
// themselves, those without the focus go back to rest in the same pass, so moveFocus need not
// clear the old mark first.
void PresetControls::updateHighlight() {
    if (!hasList_) return;
    lk::Log::debug("---- Update");
    // Comes first because it may change focusIndex_ and markHidden_, which the loop reads for each
    // item.
    settleMark();
    if (cursor_) cursor_->isVisible = false;
    clearPictures();
    const std::string& style = typeView_;
    lk::Group& top = app_.engine().stage().overlayLayer();
    const lk::Motion& motion = app_.engine().motion();

    auto frameFor = [&](lk::DisplayObject& f) {
        lk::Group* parent = f.parent();
        if (!parent) return;
        auto frame = lk::Image::create("control/view_choice2.png");
        frame->name = "focusFrame";
        const OrgData* org = orgData(f);
        // Uses the recorded rest scale where there is one, so a frame drawn during a pulse does
        // not get a passing size. The sign is dropped so that a mirrored item's frame is not
        // mirrored.
        const double sx = std::abs(org && org->xScale ? *org->xScale : f.xScale);
        const double sy = std::abs(org && org->yScale ? *org->yScale : f.yScale);
        frame->xScale = f.width() * sx * 1.1 / 431;
        frame->yScale = f.height() * sy * 1.1 / 372;
        frame->anchorX = f.anchorX;
        frame->anchorY = f.anchorY;
        frame->x = f.x;
        frame->y = f.y;
        parent->insert(frame);
        frame_ = frame->ref();
    };
    // The picture that the border and the shadow follow: the object's inner
    // picture when it names one, else the object.
    auto reference = [](lk::DisplayObject& f) -> lk::DisplayPtr {
        if (auto* ref = f.field<lk::DisplayRef>("image")) {
            if (auto img = ref->lock(); img && img->parent() && !img->isRemoved()) return img;
        }
        return f.shared_from_this();
    };

    for (int i = 1; i <= int(list_.size()); ++i) {
        auto o = objectAt(i);
        if (!o) continue;
        const bool isFocused = i == focusIndex_ && !markHidden_;
        if (style == "cursor") {
            if (!isFocused || !cursor_) continue;
            // At the top edge of the object, in stage points: the cursor
            // stands above everything, whatever group the object is in.
            const lk::Bounds b = o->contentBounds();
            double sx = 0, sy = 0;
            if (lk::Group* p = o->parent()) {
                // x and y are in the parent's coordinates, so the parent converts them. An object
                // without a parent falls back to the middle of its bounds.
                p->localToStage(o->x, o->y, sx, sy);
            } else {
                sx = b.centerX();
                sy = b.centerY();
            }
            cursor_->x = sx;
            cursor_->y = sy - b.height() / 2;
            cursor_->rotation = 90;
            cursor_->isVisible = true;
            top.toFront(*cursor_);
        } else if (style == "overlay") {
            tintAll(*o, isFocused ? lk::Color{1, 174 / 255.0, 0, 1} : lk::Color{});
        } else if (style == "zoom" || style == "zoom2") {
            OrgData& org = recordOrg(*o);
            if (!org.xScale) {
                org.xScale = restOf(motion, *o, lk::Prop::XScale);
                org.yScale = restOf(motion, *o, lk::Prop::YScale);
            }
            if (isFocused) {
                // An item that reaches the stage's edge cannot grow there: it
                // pulses its alpha, so that its focus shows all the same.
                const bool fade = pulseGrowth(*o) < kVisibleGrowth;
                // Needed before startPulse: the fade takes its rest alpha from here, and stopPulse
                // puts back only what was recorded.
                if (fade && !org.alpha) org.alpha = o->alpha;
                startPulse(*o, fade);
                if (style == "zoom") frameFor(*o);
            } else {
                stopPulse(*o);
            }
        } else if (style == "lineChoice") {
            if (isFocused) frameFor(*o);
        } else if (style == "fade") {
            OrgData& org = recordOrg(*o);
            if (!org.alpha) org.alpha = restOf(motion, *o, lk::Prop::Alpha);
            if (isFocused) {
                startPulse(*o, true);
            } else {
                stopPulse(*o);
            }
        } else if (style == "border") {
            if (!isFocused) continue;
            auto r = reference(*o);
            lk::Group* parent = r->parent();
            if (!parent) continue;
            // The rectangle is a sibling of the picture and not its child, so the picture's scale
            // is worked into its size: 200 wide at scale 0.5 gives 100.
            auto rect = lk::Rect::create(r->x, r->y, r->width() * std::abs(r->xScale),
                                         r->height() * std::abs(r->yScale), 10);
            rect->name = "focusBorder";
            rect->hasFill = false;
            rect->setStrokeColor({1, 0, 0, 1});
            rect->strokeWidth = 5;
            rect->anchorX = r->anchorX;
            rect->anchorY = r->anchorY;
            rect->x = r->x;
            rect->y = r->y;
            parent->insert(rect);
            picture_ = rect->ref();
        } else if (style == "moveUp") {
            OrgData& org = recordOrg(*o);
            if (!org.y) org.y = restOf(motion, *o, lk::Prop::Y);
            lk::DisplayPtr partner;
            if (i <= int(dataViewObjects_.size())) partner = dataViewObjects_[i - 1].lock();
            if (partner) {
                OrgData& porg = recordOrg(*partner);
                if (!porg.y) porg.y = restOf(motion, *partner, lk::Prop::Y);
            }
            // Counted from the recorded y and not the current one, so repeated redraws do not lift
            // the item further: a rest y of 300 gives 280 each time.
            o->y = *org.y - (isFocused ? 20 : 0);
            if (partner) partner->y = *orgData(*partner)->y - (isFocused ? 20 : 0);
        } else if (style == "shadow") {
            if (!isFocused) continue;
            auto r = reference(*o);
            lk::Group* parent = r->parent();
            if (!parent) continue;
            auto s = shadow_->createShadow(*r);
            if (!s) continue;
            // Behind the object it belongs to.
            parent->insert(s, parent->indexOf(*r));
            picture_ = s->ref();
        } else if (style == "outerGlow") {
            // dataView_ holds one picture name for each item. An item past its end, or with an
            // empty name, gets no glow.
            if (!isFocused || i > int(dataView_.size()) || dataView_[i - 1].empty()) continue;
            lk::Group* parent = o->parent();
            if (!parent) continue;
            auto glow = lk::Image::create(dataView_[i - 1]);
            glow->name = "focusGlow";
            glow->x = o->x;
            glow->y = o->y;
            parent->insert(glow);
            picture_ = glow->ref();
        }
    }
}

// ---- the call site ----------------------------------------------------------------------------

PresetControls* presetControls(App& app) {
    // Null when the app has no controller layer or one of another class, so callers must test the
    // result.
    return dynamic_cast<PresetControls*>(app.controllerLayer());
}

// Does nothing when the app is not on a TV or has no such layer, so a screen can call it without
// asking first.
void addFocusControls(App& app, const std::vector<lk::DisplayRef>& objects,
                      ControlOptions options) {
    if (!app.isTV()) return;
    if (PresetControls* pc = presetControls(app)) pc->addControls(objects, std::move(options));
}

void removeFocusControls(App& app) {
    if (!app.isTV()) return;
    if (PresetControls* pc = presetControls(app)) pc->removeControls();
}

}  // namespace lumeko
