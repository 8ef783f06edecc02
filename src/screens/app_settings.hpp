#pragma once
// The settings screen "script.app_settings": kids mode and background music,
// each switched by a touch on its row; the back button stores both in
// "app_settings.json" and returns to the menu. It keeps the menu's page name.
//
// The frame it shares with the sticker album (background, icon, title, back
// button) is buildScreenFrame(); leaveScreen() is the way both go back.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/button.hpp"

namespace lumeko {

class App;

struct ScreenFrame {
    lk::ImagePtr background, icon;
    lk::TextPtr title;
    lk::ButtonPtr back;  // acts on release
};
ScreenFrame buildScreenFrame(App& app, lk::Group& parent, const std::string& title,
                             std::function<void()> onBack);
// Back to the main menu, with a fade. Both screens are opened only from the
// menu, so the way back is the menu whatever scene was shown last (going by
// the previous scene let two screens opened at once lead to each other).
void leaveScreen(App& app);

class AppSettingsScene : public lk::Scene {
  public:
    explicit AppSettingsScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;

    struct Row {
        lk::GroupPtr group;
        lk::TextPtr label, description;
        lk::ImagePtr yes, no;  // the switch: one of the two shows
        std::shared_ptr<lk::Line> rule;
    };

    ScreenFrame frame;
    Row kidsRow, musicRow;
    // The switch states, from global at create; written back by the back button.
    bool kidsMode = false;
    bool music = true;

    void toggleKids();
    void toggleMusic();
    void goBack();

  private:
    Row buildRow(const std::string& label, double x, double y, const std::string& description,
                 double ruleGap, std::function<void()> onToggle);
    static void showSwitch(Row& row, bool on);

    App& app_;
    std::string sceneName_;
};

}  // namespace lumeko
