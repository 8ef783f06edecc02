// A plain stand-in for the more-apps screen: the frame of the shell screens
// with a note, and the back button to the scene that opened it. It leaves
// the page name, the music and the shared lists as they are.
#include "promo/more_apps_placeholder.hpp"

#include "framework/app.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"
#include "platform/widget/button.hpp"
#include "screens/screens.hpp"

namespace lumeko {
namespace {

// Its back button and the removal in hide are independent: the button only asks for another scene,
// and the removal follows once this one has been hidden.
class MoreAppsPlaceholder : public lk::Scene {
  public:
    explicit MoreAppsPlaceholder(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override {
        // Kept because hide needs the name to ask for the removal of this very scene.
        sceneName_ = ev.name;
        auto bg = app_.newImage(&view(), "module/mMoreApps/bg.png");
        bg->x = 400;
        bg->y = 240;
        auto note = lk::Text::create({.text = "More apps",
                                      .font = "GosmickSansBold.ttf",
                                      .fontSize = 30,
                                      .color = {0.2, 0.2, 0.2, 1}});
        note->x = 400;
        note->y = 240;
        view().insert(note);
        // The handler captures the App and not `this`, so it doesn't rely on the scene object
        // still being there.
        App& app = app_;
        auto back = lk::Button::create(
            app_.engine().input(), {.defaultFile = "module/mMoreApps/bt_back.png",
                                    .overFile = "module/mMoreApps/bt_backOver.png",
                                    .onRelease = [&app](const lk::ButtonEvent&) {
                                        auto& scenes = app.engine().scenes();
                                        // A copy, so goTo can't change the name while using it.
                                        // With no previous scene, the menu is the way out.
                                        const std::string to = scenes.previous().empty()
                                                                   ? "script.menu"
                                                                   : scenes.previous();
                                        scenes.goTo(to, {.effect = "fade", .time = kScreenFadeMs});
                                    }});
        // Places the centre so that the right edge falls at 799: a 60 wide button gets x = 769.
        back->x = 800 - 1 - back->width() / 2;
        back->y = 10 + back->height() / 2;
        view().insert(back);
    }

    void hide(const lk::SceneEvent& ev) override {
        // Only the Did phase counts, as in the earlier one the scene may still be on show in the
        // fade.
        if (ev.phase == lk::ScenePhase::Did) app_.removeSceneLater(sceneName_, 100);
    }

  private:
    App& app_;
    std::string sceneName_;
};

}  // namespace

void registerMoreAppsPlaceholder(App& app) {
    auto& scenes = app.engine().scenes();
    // A name that is already registered is left alone, so a repeated call changes nothing.
    if (scenes.isRegistered(kMoreAppsScene)) return;
    scenes.registerScene(kMoreAppsScene,
                         [&app] { return std::make_unique<MoreAppsPlaceholder>(app); });
}

}  // namespace lumeko
