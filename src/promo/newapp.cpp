#include "promo/newapp.hpp"

#include <memory>

#include "framework/app.hpp"
#include "platform/display/image.hpp"
#include "platform/engine.hpp"
#include "platform/system/standins.hpp"
#include "platform/widget/button.hpp"
#include "screens/parental_gate.hpp"

namespace lumeko {
namespace {

class NewAppScreen : public lk::Scene {
  public:
    explicit NewAppScreen(App& app) : app_(app) {}
    ~NewAppScreen() override { enterTimer_.cancel(); }

    void create(const lk::SceneEvent& ev) override {
        sceneName_ = ev.name;
        Global& g = app_.global();
        if (!g.loadSceneName.empty()) {
            app_.engine().scenes().remove(g.loadSceneName);
            g.loadSceneName.clear();
        }
        g.sweep();
        // Not the main menu's name: the back key here goes to the menu as in a lesson.
        g.pageName = "menu";

        auto bg = app_.newImage(&view(), g.imagePath("menu/bgnewapp.png"));
        bg->x = 400;
        bg->y = 240;

        App& app = app_;
        const std::string home = g.imagePath("menu/backnewapp.png");
        auto btHome = lk::Button::create(
            app_.engine().input(),
            {.id = "btHome",
             .defaultFile = home,
             .overFile = home,
             .onRelease = [&app](const lk::ButtonEvent&) { app.goToScene("script.menu"); }});
        btHome->x = btHome->width() / 2 + 5;
        btHome->y = 480 - btHome->height() / 2 - 35;
        view().insert(btHome);

        for (int i = 0; i < 2; ++i) {
            auto icon = app_.newImage(
                &view(), g.imagePath("menu/icon_app" + std::to_string(i + 1) + ".png"));
            icon->name = "icon_app" + std::to_string(i + 1);
            icon->y = 150;
            icon->x = i == 0 ? 190 : 190 + 1.4 * icon->width();
            icon->alpha = 0;
            const std::string package = kNewAppPackages[i];
            app_.engine().input().addTapListener(*icon, [&app, package](const lk::TapEvent&) {
                // Leaving the app for a store is for grown-ups: the gate first.
                parentalGates(app).createParentalGates([&app, package] {
                    app.standins().showStorePopup(
                        {.androidAppPackageName = package,
                         .supportedAndroidStores = {"google", "amazon", "nook", "samsung"}});
                });
                return true;
            });
            icons_[i] = icon;
        }
        std::weak_ptr<lk::Image> a = icons_[0], b = icons_[1];
        // The screen keeps this timer itself: the menu it comes from sweeps the
        // shared lists as it hides, after this build, and would drop the entry.
        enterTimer_.cancel();
        enterTimer_ = app_.engine().motion().after(200, [&app, a, b] {
            for (const auto& w : {a, b}) {
                if (auto icon = w.lock())
                    app.animation().show(icon, {.name = "fromBig", .time = 200});
            }
        });
    }

    void hide(const lk::SceneEvent& ev) override {
        if (ev.phase == lk::ScenePhase::Will) {
            enterTimer_.cancel();
            Global& g = app_.global();
            for (auto& t : g.tween) t.cancel();
            for (auto& t : g.timer) t.cancel();
            g.tween.clear();
            g.timer.clear();
        } else {
            // Kept by the App, not the shared lists, so the next screen's sweeps leave it.
            app_.removeSceneLater(sceneName_, 1000);
        }
    }

  private:
    App& app_;
    std::string sceneName_;
    std::array<lk::ImagePtr, 2> icons_;
    lk::TimerHandle enterTimer_;
};

}  // namespace

void registerNewAppScreen(App& app) {
    auto& scenes = app.engine().scenes();
    if (scenes.isRegistered(kNewAppScene)) return;
    scenes.registerScene(kNewAppScene, [&app] { return std::make_unique<NewAppScreen>(app); });
}

}  // namespace lumeko
