#pragma once
// The TV platform's controller layer `presetControls`: which key or stick
// direction of each device stands for which action, the device map, the one
// focus list the screen on show registered, the highlight of its focused
// object, and the key and axis listeners that move the focus and press it.
//
// It exists only when the platform is "tvos" (App makes it in the start-up
// order, m_control); everywhere else presetControls(app) is null, and
// addFocusControls() below is the call site that does nothing then:
//
//   addFocusControls(app, {a, b, c}, {.typeView = "zoom2", .typeChoice = "selectOnce"});
//
// Everything the layer keeps of display objects is a weak handle: an object
// its screen removed simply drops out of the list. Presses, key functions and
// scene changes run on timers of the layer's own (no sweep cancels them), one
// frame after the input, so the listener has returned before a handler runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app_parts.hpp"
#include "framework/control.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/input/events.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/motion.hpp"

namespace lk {
class Controllers;
class PadSource;
}  // namespace lk

namespace lumeko {

class App;
class Shadow;

// The seven actions, in the order the key-binding screen asks for them.
inline const std::vector<std::string>& controlActions() {
    static const std::vector<std::string> a{"left", "right", "up", "down", "fire", "start", "play"};
    return a;
}

// One device's bindings: action -> input name ("buttonA", "x-", "w").
// Records are shared: every alias and every device resolved to one record
// sees the same bindings, and `name` is that of the last device it was
// handed to.
struct PresetRecord {
    std::map<std::string, std::string> keys;
    std::vector<std::string> aliases;
    std::string name;
    // The input bound to an action, "" when unbound.
    std::string get(const std::string& action) const {
        auto it = keys.find(action);
        return it == keys.end() ? std::string() : it->second;
    }
    bool operator==(const PresetRecord&) const = default;
};
using PresetPtr = std::shared_ptr<PresetRecord>;
// Device name (and every alias) -> record.
using PresetTable = std::map<std::string, PresetPtr>;
// Device id -> record: the scene-wide variable "controls".
using DeviceMap = std::map<std::string, PresetPtr>;
using DeviceMapPtr = std::shared_ptr<DeviceMap>;
// The scene-wide variables "getEventDevice" and "getNiceDeviceName".
using DeviceNameFn = std::function<std::string(const lk::InputDevice*)>;

// The focus options of addControls.
struct ControlOptions {
    int row = 1;                             // objects per grid row; 0 switches up and down off
    std::string typeView = "";               // "" keeps the style in force
    std::vector<std::string> dataView = {};  // "outerGlow": each object's glow picture
    std::vector<lk::DisplayRef> dataViewObjects = {};  // "moveUp": what rises with each
    std::string typeChoice = "multi";                  // or "selectOnce"
    int focusAt = 1;                                   // the object (1-based) focused a frame later
    lk::DisplayRef back = {};  // what the remote's menu button presses while the list is on
};

// A registered object's own touch handler, kept as its field "touch"; a
// controller press calls it with "began" then "ended". Its field "button"
// (an lk::DisplayRef to an lk::Button) and "image" (an lk::DisplayRef to the
// picture inside it) are read the same way.
using FocusTouch = std::function<bool(const lk::TouchEvent&)>;

// The rest values a highlight style recorded on an object ("_orgData").
struct OrgData {
    std::optional<double> xScale, yScale, alpha, y;
};

// The handle of one key-function binding.
class KeyFunction {
  public:
    std::string key;
    std::function<void()> func;
    // Ends the binding (both of its listeners); safe to call twice.
    void removeKeyFunction();
    ~KeyFunction() { removeKeyFunction(); }

  private:
    friend class PresetControls;
    lk::Input* input_ = nullptr;
    lk::ListenerId keyId_ = -1, axisId_ = -1;
};
using KeyFunctionPtr = std::shared_ptr<KeyFunction>;

class PresetControls : public FocusPort, public AppModule {
  public:
    static constexpr const char* kSetupScene = "control.setupControls";
    static constexpr const char* kSelectScene = "control.selectPlayerDevice";
    static constexpr double kAxisThreshold = 0.6;
    static constexpr double kRearmMs = 300;

    explicit PresetControls(App& app);
    ~PresetControls() override;
    PresetControls(const PresetControls&) = delete;
    PresetControls& operator=(const PresetControls&) = delete;

    // ---- presets ---------------------------------------------------------------
    // The preset file of a platform ("" for none).
    static std::string presetFileFor(const std::string& platform, bool simulator);
    // Decodes a preset file's text into a table (aliases entered as further
    // keys of the same record). Throws std::runtime_error on a file that is not
    // a JSON object of records.
    static PresetTable parsePresets(const std::string& text);
    // What the layer uses when the file is missing or broken: the remote and a
    // keyboard.
    static PresetTable builtInPresets();
    // The table from a preset file's text (none: the file is missing). A
    // missing or broken file, or one without the "Remote" or "Keyboard"
    // record, logs an error and gives the built-in records.
    static PresetTable loadPresets(const std::optional<std::string>& text, const std::string& file);
    const PresetTable& presets() const { return presets_; }

    PresetPtr presetForKeyboard();
    PresetPtr presetFortvOS();
    PresetPtr presetForDevice(const lk::InputDevice& device);

    // ---- devices ---------------------------------------------------------------
    static std::string getEventDevice(const lk::InputDevice* device);
    static std::string getNiceDeviceName(const lk::InputDevice* device);
    DeviceMap& controls() { return *controls_; }
    // The engine's controllers (the layer's own unless one was attached already).
    lk::Controllers& controllers() { return *controllers_; }

    // ---- the focus list ----------------------------------------------------------
    void addControls(const std::vector<lk::DisplayRef>& objects, ControlOptions options = {});
    void removeControls() override;
    void offerItems(const std::vector<lk::DisplayRef>& items, const FocusOffer& how) override {
        addControls(items, {.row = how.row,
                            .typeView = how.typeView,
                            .dataView = how.dataView,
                            .dataViewObjects = how.dataViewObjects,
                            .typeChoice = how.typeChoice,
                            .focusAt = how.focusAt});
    }
    // What the remote is on: a list offered in this frame focuses its object
    // a frame later, and that one is meant, not the object at the old index.
    lk::DisplayPtr focusedItem() const override { return focused(); }
    // Shown, and at least half of what it draws on the stage and clear of
    // the question bar (what lies under the bar the child cannot see).
    bool inSight(const lk::DisplayObject& obj) const override;
    // Shown and on the stage, but so much of it behind the question bar that
    // it is out of sight: the one rule of what the bar hides, for the mark
    // and for whoever checks where the mark stands.
    bool hiddenByBar(const lk::DisplayObject& obj) const;
    void saveControls() override;
    void loadControls() override;
    bool pressBack() override;

    // ---- key functions -----------------------------------------------------------
    // One binding per action; a new one for the same action replaces it.
    void addKeyFunction(const std::string& action, std::function<void()> fn) override;
    void removeKeyFunction(const std::string& action) override;
    // The handle of an action's binding (null when none).
    KeyFunctionPtr keyFunction(const std::string& action) const;

    void addOverlayControls(const std::vector<lk::DisplayRef>& buttons) override;

    // ---- listeners ---------------------------------------------------------------
    void stopListener();
    void startListener();
    bool listening() const { return keyId_ >= 0; }

    // ---- what tests and the set-up screens read ------------------------------------
    bool hasList() const { return hasList_; }
    int focusIndex() const { return focusIndex_; }
    int numberRow() const { return numberRow_; }
    const std::string& typeView() const { return typeView_; }
    const std::string& typeChoice() const { return typeChoice_; }
    std::vector<lk::DisplayPtr> focusObjects() const;
    // The focused object (none while the mark is hidden); for a list offered
    // in this frame, the one it will focus.
    lk::DisplayPtr focused() const;
    bool hasSnapshot() const { return snapshot_.has_value(); }
    const lk::ImagePtr& cursor() const { return cursor_; }
    // The frame picture and the outline, silhouette or glow now shown.
    lk::DisplayPtr framePicture() const { return frame_.lock(); }
    lk::DisplayPtr stylePicture() const { return picture_.lock(); }

    // The next-item search from index n over low..high by step d (1-based);
    // it moves at least once and ends after one lap without a visible object
    // (one whose middle lies off the stage is out of sight too).
    int nextIndex(int n, int low, int high, int d) const;
    // A direction action now ("left", "right", "up", "down").
    void moveFocus(const std::string& action);
    // The press of the focused object now (without the 1 ms deferral).
    void pressFocused();
    // The press of the item the remote was on when its button came: the
    // lesson may have offered its items anew in the meantime, so it is
    // found where it stands now; one that is no longer offered is not
    // pressed, and neither is whatever took its place.
    void pressMarked(const lk::DisplayRef& marked);
    // The highlight update and the clearing of the focused object's highlight.
    // The mark stands only on an object in sight: off one that is not, it
    // moves to the nearest one in sight (hidden while none is).
    void updateHighlight();
    void clearHighlight();

    // The rest values recorded on an object (null when none).
    static OrgData* orgData(lk::DisplayObject& obj);
    // Whether an object's pulse runs.
    static bool isPulsing(lk::DisplayObject& obj);

  private:
    // The area of what an object draws, of that on the stage, and of that
    // on the stage and clear of the question bar (stage points squared).
    struct Sight {
        double drawn = 0, onStage = 0, clear = 0;
    };
    Sight sightOf(const lk::DisplayObject& obj) const;
    struct Snapshot {
        std::vector<lk::DisplayRef> button;
        int numberRow = 1;
        int focusIndex = 0;
        std::string typeView, typeChoice;
    };
    struct Held {
        std::string input;  // "x+"
        lk::TimerHandle rearm;
    };

    void loadPresetFile();
    void buildDeviceMap();
    void printDevices() const;
    bool onKey(const lk::KeyEvent& ev);
    bool onAxis(const lk::AxisEvent& ev);
    // The entry of the event's device; null after handing an unknown device to
    // the key-binding screen.
    PresetPtr entryFor(const lk::InputDevice* device);
    void unknownDevice(const lk::InputDevice* device);
    // Acts on one counted input; true when it was a move.
    bool act(const PresetRecord& entry, const std::string& input);
    void axisMoveRearm(const std::string& heldKey, const std::string& input,
                       const std::string& action);
    void onDevice(const lk::InputDevice& d, bool connected);
    lk::TimerHandle later(double ms, std::function<void()> fn);

    lk::DisplayPtr objectAt(int index) const;  // 1-based
    bool focusable(int index) const;
    void stopPulse(lk::DisplayObject& obj);
    void startPulse(lk::DisplayObject& obj, bool fade);
    void restMoveUp(int index);
    void clearPictures();
    void undoStyle(lk::DisplayObject& obj, int index);
    void deliverPress(lk::DisplayObject& obj);
    // Puts the focus index on an object in sight, or hides the mark.
    void settleMark();
    // Where the mark stands when the object at `from` is to have it: there
    // while the child sees it, else on the nearest object in sight; 0 while
    // none is in sight, or while `waiting` for a list's first focus to come
    // into sight.
    int settledIndex(int from, bool waiting) const;
    // Once a frame: the focused object gone out of sight, or one come into
    // sight while the mark is hidden, runs the highlight update.
    void watchSight();

    App& app_;
    std::unique_ptr<lk::Controllers> ownControllers_;
    std::unique_ptr<lk::PadSource> pads_;  // the real pads, when the engine has any
    lk::Controllers* controllers_ = nullptr;
    int deviceListener_ = -1;
    PresetTable presets_;
    DeviceMapPtr controls_ = std::make_shared<DeviceMap>();

    std::vector<lk::DisplayRef> list_;
    bool hasList_ = false;
    bool focusPending_ = false;  // the list's object at pendingIndex_ is focused a frame later
    int pendingIndex_ = 1;
    int focusIndex_ = 0;
    bool markHidden_ = false;
    // The focus of a list just offered or restored, not yet seen.
    bool waitsForSight_ = false;
    // Where the focused object stood when last in sight, in stage points.
    std::optional<std::pair<double, double>> markAt_;
    lk::FrameHandle sightWatch_;
    int numberRow_ = 1;
    std::string typeView_ = "cursor";
    std::string typeChoice_ = "multi";
    std::vector<std::string> dataView_;
    std::vector<lk::DisplayRef> dataViewObjects_;
    lk::DisplayRef back_;
    std::optional<Snapshot> snapshot_;

    lk::ImagePtr cursor_;
    lk::DisplayRef frame_, picture_;
    std::unique_ptr<Shadow> shadow_;

    lk::ListenerId keyId_ = -1, axisId_ = -1;
    std::map<std::string, Held> held_;  // device id + axis type -> held stick
    std::map<std::string, KeyFunctionPtr> keyFunctions_;
    std::vector<lk::TimerHandle> timers_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The call site for screens and lessons: hands the layer a list of choosable
// objects on the TV platform, and does nothing elsewhere.
void addFocusControls(App& app, const std::vector<lk::DisplayRef>& objects,
                      ControlOptions options = {});
void removeFocusControls(App& app);

// Registers the two set-up scenes (select_player_device.cpp, setup_controls.cpp).
void registerSelectPlayerDevice(App& app);
void registerSetupControls(App& app);
// The set-up screens' background: "image/menu/bgloading.jpg" centred and
// stretched along one axis to fill a screen of another shape.
lk::ImagePtr makeSetupBackground(App& app);

// The app's controller layer: null off the TV platform.
PresetControls* presetControls(App& app);

}  // namespace lumeko
