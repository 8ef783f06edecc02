// "control.selectPlayerDevice": waits for the first input of any device and
// hands that device to the key-binding screen.
#include <cmath>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/global.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"
#include "platform/widget/spinner.hpp"

namespace lumeko {

lk::ImagePtr makeSetupBackground(App& app) {
    const Global& g = app.global();
    auto bg = lk::Image::create(g.imagePath("menu/bgloading.jpg"));
    bg->x = 400;
    bg->y = 240;
    // dxScale and dyScale are the content scales over the larger one.
    if (g.dxScale > g.dyScale && g.dxScale > 0) {
        bg->xScale = g.dxScale / g.dyScale;
    } else if (g.dyScale > g.dxScale && g.dxScale > 0) {
        bg->yScale = g.dyScale / g.dxScale;
    }
    return bg;
}

namespace {

class SelectPlayerDeviceScene : public lk::Scene {
  public:
    explicit SelectPlayerDeviceScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent&) override {
        view().insert(makeSetupBackground(app_));
        auto text = lk::Text::create(
            {.text = "(manipulate the keyboard/gamepad to configure)", .fontSize = 30});
        text->x = 400;
        text->y = 100;
        view().insert(text);
        spinner_ = lk::Spinner::create(app_.engine().motion());
        spinner_->x = 400;
        spinner_->y = 240;
        view().insert(spinner_);
    }

    void show(const lk::SceneEvent& e) override {
        if (e.phase == lk::ScenePhase::Will) {
            chosen_ = false;
            // Its own page name while it is up, so that the back key leaves it
            // for the menu instead of asking to quit; put back when it goes.
            savedPage_ = app_.global().pageName;
            app_.global().pageName = name();
            spinner_->start();
            return;
        }
        auto& input = app_.engine().input();
        keyId_ = input.addKeyListener([this](const lk::KeyEvent& ev) {
            choose(ev.device);
            return false;
        });
        axisId_ = input.addAxisListener([this](const lk::AxisEvent& ev) {
            const double accuracy = ev.accuracy > 0 ? ev.accuracy : 0.5;
            if (std::abs(ev.normalizedValue) > accuracy) choose(ev.device);
            return false;
        });
    }

    void hide(const lk::SceneEvent& e) override {
        if (e.phase == lk::ScenePhase::Will) {
            stopListening();
            if (app_.global().pageName == name()) app_.global().pageName = savedPage_;
            // Left without a choice (the back key): the layer's listeners,
            // which the caller took off, work again.
            if (!chosen_) {
                if (PresetControls* pc = presetControls(app_)) pc->startListener();
            }
            return;
        }
        spinner_->stop();
    }

    void destroy(const lk::SceneEvent&) override { stopListening(); }

  private:
    void stopListening() {
        auto& input = app_.engine().input();
        input.removeListener(keyId_);
        input.removeListener(axisId_);
        keyId_ = axisId_ = -1;
    }

    void choose(const lk::InputDevice* device) {
        PresetControls* pc = presetControls(app_);
        if (chosen_ || !pc) return;
        chosen_ = true;
        stopListening();
        const std::string id = PresetControls::getEventDevice(device);
        app_.engine().scenes().setVariable("userDevice", id);
        if (!pc->controls().count(id)) {
            auto rec = std::make_shared<PresetRecord>();
            rec->name = PresetControls::getNiceDeviceName(device);
            pc->controls()[id] = rec;
        }
        app_.engine().scenes().goTo(PresetControls::kSetupScene,
                                    {.effect = "slideDown", .time = 600});
    }

    App& app_;
    lk::SpinnerPtr spinner_;
    lk::ListenerId keyId_ = -1, axisId_ = -1;
    std::string savedPage_;
    bool chosen_ = false;
};

}  // namespace

void registerSelectPlayerDevice(App& app) {
    auto& scenes = app.engine().scenes();
    if (scenes.isRegistered(PresetControls::kSelectScene)) return;
    scenes.registerScene(PresetControls::kSelectScene,
                         [&app] { return std::make_unique<SelectPlayerDeviceScene>(app); });
}

}  // namespace lumeko
