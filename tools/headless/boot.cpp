#include "boot.hpp"

#include <cstdlib>

#include "demo_stage.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

// The demo: one scene with every display kind, and the back key asking
// whether to quit, so the runner's keys, alerts and scene log have something
// to act on.
struct Demo {
    explicit Demo(lk::Engine& e) : engine(e) {
        engine.scenes().registerScene(
            "demo", lk::SceneCallbacks{
                        .create = [](lk::Scene& s,
                                     const lk::SceneEvent&) { s.view().insert(buildDemoStage()); },
                    });
        keyListener = engine.input().addKeyListener([this](const lk::KeyEvent& k) {
            if (k.keyName != engine.system().backKeyName() || k.phase != "down") return false;
            if (!engine.system().hasAlert()) {
                engine.system().showAlert("Demo", "Quit the demo?", {"Ok", "Cancel"},
                                          [this](const lk::AlertResult& r) {
                                              if (r.button == "Ok") engine.system().quit();
                                          });
            }
            return true;
        });
        engine.scenes().goTo("demo");
    }
    ~Demo() { engine.input().removeListener(keyListener); }
    lk::Engine& engine;
    lk::ListenerId keyListener = 0;
};

}  // namespace

std::shared_ptr<void> bootApp(lk::Engine& engine, const BootOptions& options) {
    std::srand(options.seed);
    return std::make_shared<Demo>(engine);
}

}  // namespace lumeko
