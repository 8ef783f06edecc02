// "control.setupControls": asks for the seven actions of the device in
// "userDevice" one after the other and writes each input into its entry of
// the device map. The layer's listeners are off while it is up, and on again
// however it is left (finished, or the back key).
#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/global.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

// One line of the form. The label is what the player reads, and the action is the key under which
// the input is stored in the device's entry. The order of kRows is the order of asking.
struct Row {
    const char* label;
    const char* action;
};
constexpr Row kRows[7] = {{"Move left", "left"}, {"Move right", "right"}, {"Move up", "up"},
                          {"Move down", "down"}, {"Select", "fire"},      {"Menu", "start"},
                          {"Play voice", "play"}};

using Labels = std::map<std::string, std::string>;
// Words shown after a raw input name, looked up first by the device's nice name and then by the
// input. The table is built on the first call and kept. The devices with an empty list get no
// words at all, not even for the directions.
const std::map<std::string, Labels>& keySuffixes() {
    static const Labels dirs{
        {"x-", " (left)"}, {"x+", " (right)"}, {"y-", " (up)"}, {"y+", " (down)"}};
    // Copies the four directions and adds the device's buttons. insert() keeps a key that is
    // already there, so an extra could not replace a direction.
    auto with = [&](Labels extra) {
        Labels l = dirs;
        l.insert(extra.begin(), extra.end());
        return l;
    };
    static const std::map<std::string, Labels> table{
        {"Remote",
         with({{"buttonA", " (click)"}, {"menu", " (menu)"}, {"buttonX", " (play/pause)"}})},
        {"Xbox Controller", with({{"button16", " (A)"},
                                  {"button17", " (B)"},
                                  {"button18", " (X)"},
                                  {"button19", " (Y)"},
                                  {"button9", " (start)"},
                                  {"button10", " (back)"}})},
        {"Sony PLAYSTATION(R)3 Controller", with({{"button0", " (select)"},
                                                  {"button3", " (start)"},
                                                  {"button12", " (triangle)"},
                                                  {"button13", " (circle)"},
                                                  {"button14", " (back)"},
                                                  {"button15", " (select)"}})},
        {"Sony Computer Entertainment Wireless Controller", with({{"button0", " (select)"},
                                                                  {"button3", " (start)"},
                                                                  {"button12", " (triangle)"},
                                                                  {"button13", " (circle)"},
                                                                  {"button14", " (cross)"},
                                                                  {"button15", " (square)"}})},
        {"(null) Twin USB Joystick", {}},
        {"Logitech Logitech Dual Action", {}},
        {"Saitek PLC Saitek P2600 Rumble Force Pad", {}},
        {"OUYA Game Controller", {}},
    };
    return table;
}

// An unknown device or input gives an empty string, so the raw name stands alone. For "Xbox
// Controller", "button16" gives " (A)" and "button0" gives nothing.
std::string suffixFor(const std::string& device, const std::string& input) {
    auto d = keySuffixes().find(device);
    if (d == keySuffixes().end()) return "";
    auto l = d->second.find(input);
    return l == d->second.end() ? "" : l->second;
}

const lk::Color kBarColor{0, 145 / 255.0, 234 / 255.0, 0.9};
const lk::Color kLabelColor{25 / 255.0, 118 / 255.0, 210 / 255.0, 0.9};
// A value box has this colour while its row waits its turn, kCurrent while its input is awaited
// and kBound once it has been taken.
const lk::Color kValueColor{41 / 255.0, 98 / 255.0, 1, 0.9};
const lk::Color kCurrent{0.8, 0.2, 0.2, 0.9};
const lk::Color kBound{0.4, 0.4, 0.4, 0.9};

// Works as a small state machine around current_. show() resets the form and then attaches the
// listeners; onKey() and onAxis() turn input into a name, and take() stores it and moves on by a
// timer. After the seventh row one more input runs finish(). Both finish() and an early hide() go
// through leave(), with finished_ keeping it to one of them.
class SetupControlsScene : public lk::Scene {
  public:
    explicit SetupControlsScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent&) override {
        if (PresetControls* pc = presetControls(app_)) pc->stopListener();
        view().insert(makeSetupBackground(app_));
        panel_ = lk::Group::create();
        panel_->name = "setupPanel";
        auto bar = lk::Rect::create(200, 32, 400, 60);
        bar->setFillColor(kBarColor);
        panel_->insert(bar);
        title_ = lk::Text::create({.text = ""});
        title_->x = 200;
        title_->y = 32;
        panel_->insert(title_);
        for (int i = 1; i <= 7; ++i) {
            // Rows are 52 apart and 48 high, which leaves gaps of 4. The first is centred at 90
            // and the last at 402, between the title bar at 32 and the message bar at 454.
            const double y = 38 + 52 * i;
            auto label = lk::Rect::create(73, y, 146, 48);
            label->setFillColor(kLabelColor);
            panel_->insert(label);
            auto text = lk::Text::create({.text = kRows[i - 1].label,
                                          .color = {0.9, 0.9, 0.9, 1},
                                          .align = lk::TextAlign::Right});
            text->anchorX = 1;
            text->x = 133;
            text->y = y;
            panel_->insert(text);
            auto box = lk::Rect::create(150 + 125, y, 250, 48);
            box->setFillColor(kValueColor);
            panel_->insert(box);
            auto value = lk::Text::create({.text = "", .align = lk::TextAlign::Left});
            value->anchorX = 0;
            value->x = 160;
            value->y = y;
            panel_->insert(value);
            boxes_[i - 1] = box;
            values_[i - 1] = value;
        }
        auto msgBar = lk::Rect::create(200, 454, 400, 48);
        msgBar->setFillColor(kBarColor);
        panel_->insert(msgBar);
        message_ = lk::Text::create({.text = ""});
        message_->x = 200;
        message_->y = 454;
        panel_->insert(message_);
        // Centred on the screen as a whole.
        const lk::Bounds b = panel_->boundsUnder(lk::Affine{});
        // The panel is laid out from its own origin and moved afterwards. With bars from 0 to 400
        // across and 2 to 478 down, and no text sticking out, the centre is (200, 240) and the
        // panel lands at (200, 0).
        panel_->x = 400 - b.centerX();
        panel_->y = 240 - b.centerY();
        view().insert(panel_);
    }

    void show(const lk::SceneEvent& e) override {
        if (e.phase == lk::ScenePhase::Will) {
            finished_ = false;
            // Its own page name while it is up, so that the back key leaves it
            // for the menu instead of asking to quit; put back when it goes.
            savedPage_ = app_.global().pageName;
            app_.global().pageName = name();
            PresetPtr entry = entry_();
            title_->setText(entry ? entry->name : "");
            for (int i = 0; i < 7; ++i) {
                const std::string v = entry ? entry->get(kRows[i].action) : "";
                // A missing entry gives an empty v, and that test comes first, so entry->name is
                // not touched when entry is null.
                values_[i]->setText(v.empty() ? "" : v + suffixFor(entry->name, v));
                boxes_[i]->setFillColor(kValueColor);
            }
            message_->setText("");
            current_ = 1;
            boxes_[0]->setFillColor(kCurrent);
            return;
        }
        // Listening starts in the later phase, so input that arrives during the transition is not
        // taken for the first row.
        auto& input = app_.engine().input();
        keyId_ = input.addKeyListener([this](const lk::KeyEvent& ev) { return onKey(ev); });
        axisId_ = input.addAxisListener([this](const lk::AxisEvent& ev) { return onAxis(ev); });
    }

    void hide(const lk::SceneEvent& e) override {
        if (e.phase != lk::ScenePhase::Will) return;
        stopListening();
        // Put back only if the name is still this scene's own; a name set by someone else in the
        // meantime stays.
        if (app_.global().pageName == name()) app_.global().pageName = savedPage_;
        nextRow_.cancel();
        fade_.cancel();
        // finish() has already called leave() before it changes the scene, so only an unfinished
        // exit does it here.
        if (!finished_) leave();
    }

    void destroy(const lk::SceneEvent&) override {
        stopListening();
        // The timer's callback holds a bare this and writes to the members, so it must not outlive
        // the scene.
        nextRow_.cancel();
        fade_.cancel();
    }

    int currentRow() const { return current_; }

  private:
    std::string userDevice() {
        auto* s = app_.engine().scenes().variable<std::string>("userDevice");
        return s ? *s : "";
    }
    // Null when there is no layer or the device has no entry. The pointer is shared with the
    // layer's map, so writing through it changes the map at once.
    PresetPtr entry_() {
        PresetControls* pc = presetControls(app_);
        if (!pc) return nullptr;
        auto it = pc->controls().find(userDevice());
        return it == pc->controls().end() ? nullptr : it->second;
    }

    void stopListening() {
        auto& input = app_.engine().input();
        input.removeListener(keyId_);
        input.removeListener(axisId_);
        keyId_ = axisId_ = -1;
    }

    bool onKey(const lk::KeyEvent& ev) {
        // Acting on the release alone makes one press count once, even though it reports several
        // phases.
        if (ev.phase != "up") return false;
        // Tested before the device, so at the end a key of any device finishes the screen.
        // onAxis() tests the device first.
        if (current_ == 8) {
            finish(true);
            return false;
        }
        const std::string id = PresetControls::getEventDevice(ev.device);
        if (id == userDevice()) {
            take(ev.keyName);
        } else if (ev.device && ev.device->descriptor == lk::Controllers::kRemote &&
                   ev.keyName == "menu") {
            // The remote's menu button is the TV's way back: the screen is left
            // unfinished, as with the back key.
            app_.engine().scenes().goTo("script.menu", {.effect = "slideUp", .time = 600});
        }
        return false;
    }

    bool onAxis(const lk::AxisEvent& ev) {
        if (PresetControls::getEventDevice(ev.device) != userDevice()) return false;
        // The stick must travel at least 0.6, or further if the device's accuracy is larger: 0.1
        // gives a limit of 0.6, and 0.8 gives 0.8.
        if (std::abs(ev.normalizedValue) < std::max(ev.accuracy, 0.6)) return false;
        if (current_ == 8) {
            finish(false);
            return false;
        }
        // Builds names such as "x-" or "y+", the same form that keySuffixes() uses for the
        // directions.
        take(ev.axisType + (ev.normalizedValue > 0 ? "+" : "-"));
        return false;
    }

    void take(const std::string& v) {
        // Drops input during the pause between rows, when current_ is 0, and guards the array
        // indexes below.
        if (current_ < 1 || current_ > 7) return;
        PresetPtr entry = entry_();
        if (!entry) return;
        // Compares with the rows already asked in this round: at row 3 these are "left" and
        // "right". Old bindings of later rows do not block an input, as their turn to be replaced
        // is still to come. On a match current_ stays, so the same row is asked again.
        for (int i = 0; i < current_ - 1; ++i) {
            if (entry->get(kRows[i].action) == v) {
                message_->setText("control already selected");
                message_->tint = lk::Color{};
                message_->setColor({0.8, 0.2, 0.2, 1});
                message_->alpha = 1;
                // An earlier fade may still be running and would pull the alpha down again, so it
                // is stopped before the new one starts. The message stays for 1.5 seconds and then
                // fades in 280 ms.
                fade_.cancel();
                fade_ = app_.engine().motion().to(
                    *message_, {{lk::Prop::Alpha, 0}},
                    {.time = 280, .delay = 1500, .easing = lk::Ease::OutQuad});
                return;
            }
        }
        const int row = current_;
        entry->keys[kRows[row - 1].action] = v;
        boxes_[row - 1]->setFillColor(kBound);
        values_[row - 1]->setText(v + suffixFor(entry->name, v));
        current_ = 0;
        // For 300 ms no row is open. The row is captured by value because current_ is already 0
        // when the callback runs. After row 7 it becomes 8, with no box to colour, and the next
        // input finishes.
        nextRow_ = app_.engine().motion().after(300, [this, row] {
            current_ = row + 1;
            if (current_ <= 7) boxes_[current_ - 1]->setFillColor(kCurrent);
        });
    }

    // A key press ends with print set and logs the whole device map as JSON; an axis movement ends
    // without logging.
    void finish(bool print) {
        // Must be set before the scene change, because hide() reads it.
        finished_ = true;
        if (print) {
            nlohmann::json map = nlohmann::json::object();
            if (PresetControls* pc = presetControls(app_)) {
                for (const auto& [id, rec] : pc->controls()) {
                    if (!rec) continue;
                    nlohmann::json r = nlohmann::json::object();
                    for (const auto& [k, v] : rec->keys) r[k] = v;
                    // Written after the bindings, so the device's name wins over a binding stored
                    // under "name".
                    r["name"] = rec->name;
                    map[id] = r;
                }
            }
            lk::Log::info(map.dump());
        }
        leave();
        app_.engine().scenes().goTo("script.menu", {.effect = "slideUp", .time = 600});
    }

    // However the screen is left: "userDevice" cleared and the layer's
    // listeners on again. A device left without a single binding loses its
    // bare entry, so its next input offers the binding again.
    void leave() {
        PresetControls* pc = presetControls(app_);
        // Read before the variable is cleared, as the id is still needed to find the entry.
        const std::string id = userDevice();
        app_.engine().scenes().clearVariable("userDevice");
        if (!pc) return;
        auto it = pc->controls().find(id);
        if (it != pc->controls().end() && it->second && it->second->keys.empty())
            pc->controls().erase(it);
        pc->startListener();
    }

    App& app_;
    lk::GroupPtr panel_;
    lk::TextPtr title_, message_;
    std::shared_ptr<lk::Rect> boxes_[7];
    lk::TextPtr values_[7];
    // The row being asked, from 1 to 7, so one more than its index in boxes_ and values_. 0 means
    // input is ignored, and 8 means the next input finishes.
    int current_ = 0;
    bool finished_ = false;
    lk::ListenerId keyId_ = -1, axisId_ = -1;
    std::string savedPage_;
    lk::TimerHandle nextRow_;
    lk::TweenHandle fade_;
};

}  // namespace

void registerSetupControls(App& app) {
    // A second call changes nothing. The factory keeps a reference to app, which must therefore
    // live as long as the registration.
    auto& scenes = app.engine().scenes();
    if (scenes.isRegistered(PresetControls::kSetupScene)) return;
    scenes.registerScene(PresetControls::kSetupScene,
                         [&app] { return std::make_unique<SetupControlsScene>(app); });
}

}  // namespace lumeko
