#pragma once
// The shell screens around the lessons: the main menu, the category chooser,
// the settings screen, the sticker album and the second menu layout, plus the
// cross-promotion screens the menus lead to. registerScreens() puts them all
// into the app's scene manager; the parental gate is a module of the App.
//
// What the screens share lives here: placing a picture "at scale s" (the
// scale times the aspect factors of global), the click sound, and the one
// call site through which a screen hands its choosable items to the TV
// platform's controller layer.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/scene/scene.hpp"

namespace lumeko {

class App;

inline constexpr const char* kSelectGradeScene = "script.select_grade";
inline constexpr const char* kSettingsScene = "script.app_settings";
inline constexpr const char* kStickerScene = "script.sticker_gift";
inline constexpr const char* kMenuTvScene = "script.menu_tv";
inline constexpr const char* kMoreAppsScene = "module.mMoreApps.mMoreApps_s";
inline constexpr const char* kTemplateScene = "script.mau";
// The fade of the shell screens (the scene manager's default length).
inline constexpr double kScreenFadeMs = 500;

// Registers every shell screen with the app's scene manager (a name already
// registered is left as it is).
void registerScreens(App& app);

// Sets obj to scale s times the aspect factors (`dxScale`, `dyScale`).
void atScale(App& app, lk::DisplayObject& obj, double s);
// Scale s, then the aspect correction of `ScalseObj` (a picture that keeps
// its aspect).
void atScaleKept(App& app, lk::DisplayObject& obj, double s);
// The shared click `aclick1`, on channel 32 (0: the first free channel).
void playClick(App& app, int channel = 32);

// True while `scene` is the one on show, before any change away from it has
// begun. What leads off a screen asks this first, so a second tap in the
// moments of a scene change (or its fade) starts no second change.
bool onShow(App& app, const lk::Scene& scene);

// What both menu layouts do as they are built: free the overlay's buttons,
// drop the next lesson the last page preloaded (it is not going to be
// played), sweep the shared lists and hide the overlay.
void enterMenu(App& app);

// The focus options of the controller layer, as the screens give them.
struct FocusOptions {
    int row = 1;
    std::string typeView = "";  // "" keeps the style in force
    std::vector<std::string> dataView = {};
    std::string typeChoice = "multi";
    lk::DisplayRef back = {};  // the screen's back button: the remote's menu button presses it
};
// Hands a screen's choosable items to the controller layer, in focus order.
// Only on the TV platform, and only once the layer exists; elsewhere nothing
// happens. The list handed is also kept as the scene-wide variable
// "screenFocus" (a ScreenFocus), so tests see what each screen registers.
void addFocusItems(App& app, const std::vector<lk::DisplayRef>& items, FocusOptions options = {});
// Drops the screen's list again (the layer's removeControls).
void removeFocusItems(App& app);

struct ScreenFocus {
    std::vector<lk::DisplayRef> items;
    FocusOptions options;
};
// What the screen on show handed last; null off the TV platform and after
// removeFocusItems.
const ScreenFocus* screenFocus(App& app);

}  // namespace lumeko
