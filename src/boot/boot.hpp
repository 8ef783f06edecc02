#pragma once
// The composition root: the one place that sees every layer. It fills the
// App's parts (the shell's screens and modules, the lesson tables) for the app
// executable (src/main.cpp), the headless runner and the tests, so that a
// change of what boots is a change to boot.cpp alone.
#include <memory>
#include <string>

#include "platform/engine.hpp"

namespace lumeko {

struct AppParts;  // framework/app.hpp

struct BootOptions {
    unsigned seed = 0;      // the app's random generator
    bool autoplay = false;  // the app plays itself (headless `--autoplay`)
};

// The screens, the controller layer, the parental gate, the cross-promotion
// screens, the empty lesson template and (lessons) every category's lessons.
// Without the lessons: an app whose chooser opens nothing, for tests of the
// screens.
AppParts appParts(bool lessons = true);

// Starts the app on the engine. The returned object owns the app; destroy it
// before the engine.
std::shared_ptr<void> bootApp(lk::Engine& engine, const BootOptions& options);

}  // namespace lumeko
