/*
 * Registers the app's scenes by name and holds the small helpers they share for scaling, the click
 * sound, entering a menu and TV focus. The focus helpers keep the current items in a scene
 * variable, where screenFocus() finds them until removeFocusItems() clears it.
 */
#include "screens/screens.hpp"

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/loading.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "promo/more_apps_screen.hpp"
#include "promo/newapp.hpp"
#include "screens/app_settings.hpp"
#include "screens/menu.hpp"
#include "screens/menu_tv.hpp"
#include "screens/select_grade.hpp"
#include "screens/sticker_gift.hpp"

namespace lumeko {
namespace {

constexpr const char* kFocusVariable = "screenFocus";

template <class SceneT>
void add(App& app, const char* name) {
    auto& scenes = app.engine().scenes();
    // A name already taken keeps its first factory, so registering twice is harmless.
    if (scenes.isRegistered(name)) return;
    scenes.registerScene(name, [&app] { return std::make_unique<SceneT>(app); });
}

}  // namespace

void registerScreens(App& app) {
    add<MenuScene>(app, kMenuScene);
    add<SelectGradeScene>(app, kSelectGradeScene);
    add<AppSettingsScene>(app, kSettingsScene);
    add<StickerGiftScene>(app, kStickerScene);
    add<MenuTvScene>(app, kMenuTvScene);
    registerMoreAppsScreen(app);
    registerNewAppScreen(app);
}

// Overwrites the scale, so repeated calls do not add up: s = 0.6 with dxScale = 0.9 gives xScale =
// 0.54.
void atScale(App& app, lk::DisplayObject& obj, double s) {
    const Global& g = app.global();
    obj.xScale = s * g.dxScale;
    obj.yScale = s * g.dyScale;
}

void atScaleKept(App& app, lk::DisplayObject& obj, double s) {
    obj.xScale = s;
    obj.yScale = s;
    app.func().ScalseObj(obj);
}

void playClick(App& app, int channel) {
    app.audio().play(app.global().audio.get("aclick1"), {.channel = channel});
}

// The name alone is not enough: an old instance may still exist after a new one was built under
// the same name, so the object must match too.
bool onShow(App& app, const lk::Scene& scene) {
    const auto& scenes = app.engine().scenes();
    return scenes.current() == scene.name() && scenes.scene(scene.name()) == &scene;
}

void enterMenu(App& app) {
    Global& g = app.global();
    if (app.hasControl()) app.control().unLock();
    if (!g.loadSceneName.empty()) {
        // A pending removal is settled before the scene is removed directly, and clearing the name
        // keeps the next entry from doing it again.
        app.settleRemoval(g.loadSceneName);
        app.engine().scenes().remove(g.loadSceneName);
        g.loadSceneName.clear();
    }
    g.sweep();
    if (app.hasControl()) app.control().hide();
}

void addFocusItems(App& app, const std::vector<lk::DisplayRef>& items, FocusOptions options) {
    if (!app.isTV()) return;
    app.engine().scenes().setVariable(kFocusVariable, ScreenFocus{items, options});
    addFocusControls(app, items,
                     {.row = options.row,
                      .typeView = options.typeView,
                      .dataView = options.dataView,
                      .typeChoice = options.typeChoice,
                      .back = options.back});
}

void removeFocusItems(App& app) {
    if (!app.isTV()) return;
    app.engine().scenes().clearVariable(kFocusVariable);
    removeFocusControls(app);
}

// Null off the TV, where nothing is stored, and after removeFocusItems().
const ScreenFocus* screenFocus(App& app) {
    return app.engine().scenes().variable<ScreenFocus>(kFocusVariable);
}

}  // namespace lumeko
