/*
 * Gathers the functions and tables an App is built from and starts an App with them. The App goes
 * back as an untyped shared pointer, so a caller can own it without knowing its class.
 */
#include "boot/boot.hpp"

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "lessons/tables.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"
#include "screens/template_lesson.hpp"

namespace lumeko {

AppParts appParts(bool lessons) {
    AppParts parts{
        .screens = registerScreens,
        .lessons = lessons ? lessons::allTables() : LessonRegistry{},
        .controllerLayer = [](App& app) { return std::make_shared<PresetControls>(app); },
        .parentalGate = [](App& app) { return std::make_shared<ParentalGates>(app); },
    };
    // Added after the choice of lessons, so the template scene is there with an empty registry
    // too.
    parts.lessons.addScene(kTemplateScene, makeTemplateLesson);
    return parts;
}

std::shared_ptr<void> bootApp(lk::Engine& engine, const BootOptions& options) {
    auto app = std::make_shared<App>(engine, AppOptions{.seed = options.seed, .parts = appParts()});
    app->start();
    return app;
}

}  // namespace lumeko
