#pragma once
// The counting lessons' tests: the category harness set to "counting", and
// the few steps their tests share.
#include <string>

#include "fixtures/category_harness.hpp"

namespace lumeko::fixtures {

class CountingHarness : public CategoryHarness {
  public:
    explicit CountingHarness(const std::string& platform = "linux", std::uint32_t seed = 7,
                             lk::BackendMode backend = lk::BackendMode::None,
                             const std::string& model = "Linux")
        : CategoryHarness("counting", platform, seed, backend, model) {}

    // A scene of the category opened by its name (also one no row lists).
    template <class L>
    L* openScene(const std::string& name) {
        app().ranlevel().oneasy(category());
        screens().engine().scenes().goTo(name);
        screens().waitScene(name, 3000);
        return dynamic_cast<L*>(screens().engine().scenes().currentScene());
    }
    // The back key ("escape" where the desktop stands for the device).
    void pressBack() {
        auto& in = screens().engine().input();
        const std::string from = scene();
        in.key("back", "down");
        in.key("back", "up");
        wait(100);
        if (scene() == from) {
            in.key("escape", "down");
            in.key("escape", "up");
        }
    }
    // Waits while input is held, at most maxMs.
    void settle(double maxMs = 20000) { waitReady(maxMs); }
    // How many times a number's voice was heard on a channel.
    int heardNumber(int ch, const std::string& value) const {
        int n = 0;
        for (const auto& f : soundsOn(ch))
            if (f.find("number/" + value + ".") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace lumeko::fixtures
