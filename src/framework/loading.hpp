#pragma once
// The loading screen "script.loading": the first scene, shown once per run.
// A progress bar fills in twelve steps, 50 ms apart, while the shared sounds
// load; then the main menu opens with a 200 ms fade. The screen removes itself
// 200 ms after it is hidden.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/scene/scene.hpp"

namespace lk {
class Image;
}

namespace lumeko {

class App;

inline constexpr const char* kLoadingScene = "script.loading";
inline constexpr const char* kMenuScene = "script.menu";

class LoadingScene : public lk::Scene {
  public:
    static constexpr int kSteps = 12;
    static constexpr double kStepMs = 50;
    static constexpr double kMenuDelayMs = 100;
    static constexpr double kFadeMs = 200;
    static constexpr double kRemoveMs = 200;

    explicit LoadingScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;
    void destroy(const lk::SceneEvent& ev) override;

    // The screen: the picture `bg`, the bar's frame `loading` and the steps
    // added so far.
    lk::GroupPtr group;
    std::shared_ptr<lk::Image> bg;
    std::shared_ptr<lk::Image> loading;
    std::vector<std::shared_ptr<lk::Image>> arrstep;

    // Where step n (1-based) stands, for a step picture of width w.
    static double stepX(double loadingLeft, int n, double w) {
        return loadingLeft + n * (w + 5) - 7;
    }

  private:
    void addStep();

    App& app_;
    std::vector<std::string> files_;  // its pictures, forgotten when it goes
    std::string sceneName_;
};

// Registers "script.loading" with the app's scene manager.
void registerLoadingScene(App& app);

}  // namespace lumeko
