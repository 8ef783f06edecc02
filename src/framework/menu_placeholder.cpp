// A stand-in for the main menu until the menus exist (this file goes when
// they land): the screen the loading screen leads to, with the menu's page
// name, so the back key there asks to quit.
#include "framework/app.hpp"
#include "framework/loading.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"

namespace lumeko {
namespace {

class MenuPlaceholder : public lk::Scene {
  public:
    explicit MenuPlaceholder(App& app) : app_(app) {}

    void create(const lk::SceneEvent&) override {
        auto bg = lk::Rect::create(400, 240, 800, 480);
        bg->setFillColor({0.55, 0.8, 0.95, 1});
        view().insert(bg);
        auto title = lk::Text::create({.text = "Lumeko", .fontSize = 48});
        title->x = 400;
        title->y = 240;
        view().insert(title);
    }

    void show(const lk::SceneEvent& ev) override {
        if (ev.phase != lk::ScenePhase::Will) return;
        Global& g = app_.global();
        g.sweep();
        g.pageName = kMenuScene;
        g.countWin = 0;
        g.isTouch = false;
    }

  private:
    App& app_;
};

}  // namespace

void registerMenuPlaceholder(App& app) {
    auto& scenes = app.engine().scenes();
    if (scenes.isRegistered(kMenuScene)) return;
    scenes.registerScene(kMenuScene, [&app] { return std::make_unique<MenuPlaceholder>(app); });
}

}  // namespace lumeko
