#pragma once
// "script.menu_tv", a second layout of the main menu: the same landscape,
// a play button, a music button with rising notes, a visible more-apps
// button with a blinking badge for new apps and a share button (neither on
// "WinPhone" nor on the TV platform), and on the TV platform a button to the
// device-choosing screen. Nothing in the app opens it. Its page name is
// "menu", so the back key here goes to the main menu.
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/button.hpp"
#include "screens/menu.hpp"

namespace lumeko {

class App;
class ClassSocial;

inline constexpr const char* kSelectDeviceScene = "control.selectPlayerDevice";

class MenuTvScene : public lk::Scene {
  public:
    explicit MenuTvScene(App& app);
    ~MenuTvScene() override;

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;

    lk::GroupPtr group;
    std::unique_ptr<MenuScenery> scenery;
    lk::ImagePtr logo, newapp;
    lk::ButtonPtr btnlearn, btMoreApps, gsound, btConfigure, shareFB;
    std::unique_ptr<ClassSocial> social;
    lk::TimerHandle timerSound;  // the rising notes

    // The play button's release; a touch that begins on the logo or the
    // mascot while input is free.
    void play();
    void toggleMusic();
    void openMoreApps();
    void openDevices();

  private:
    void startNotes();
    void stopNotes();
    void sendNote();

    App& app_;
    std::string sceneName_;
};

}  // namespace lumeko
