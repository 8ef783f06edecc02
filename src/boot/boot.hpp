#pragma once
// What the app runs, in one place for the app executable (src/main.cpp) and
// the headless runner: a change of what boots is a change to boot.cpp alone.
#include <memory>
#include <string>

#include "platform/engine.hpp"

namespace lumeko {

struct BootOptions {
    unsigned seed = 0;      // the app's random generator
    bool autoplay = false;  // the app plays itself (headless `--autoplay`)
};

// Starts the app on the engine. The returned object owns the app; destroy it
// before the engine.
std::shared_ptr<void> bootApp(lk::Engine& engine, const BootOptions& options);

}  // namespace lumeko
