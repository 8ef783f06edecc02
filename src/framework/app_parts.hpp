#pragma once
// What the layers above the framework put into the App (see app.hpp); the
// boot fills it (src/boot/boot.hpp).
#include <functional>
#include <memory>

#include "framework/lesson_registry.hpp"

namespace lumeko {

class App;

// A module of the layers above the framework (the controller layer, the
// parental gate). The App makes it at its start-up step with the factory in
// AppParts and destroys it in the reverse order of the start-up, like its own
// modules; the module's own header gives typed access to it.
class AppModule {
  public:
    virtual ~AppModule() = default;
};

// What the layers above the framework put into the app.
struct AppParts {
    // Puts the shell's screens into the scene manager, before start-up.
    std::function<void(App&)> screens = {};
    // The lesson scenes (and the other scenes made like them), by name.
    LessonRegistry lessons = {};
    // The controller layer, made on the TV platform after `animation`; when
    // it is a FocusPort the overlay binds its keys through it.
    std::function<std::shared_ptr<AppModule>(App&)> controllerLayer = {};
    // The parental gate, made once the overlay is hidden.
    std::function<std::shared_ptr<AppModule>(App&)> parentalGate = {};
};

}  // namespace lumeko
