#pragma once
// Named scenes and the scene manager.
//
// A scene is made by its registered factory on first entry (or preload) and
// gets: create (once per life), show and hide (each "will" then "did"), and
// destroy (when removed). Its root group `view()` lies in the stage's scene
// layer; what a scene builds goes in there.
//
// A go-to runs, in this order: the new scene's create (unless it is already
// made), the old scene's hide "will", the new scene's show "will", the
// transition, the old scene's hide "did", the new scene's show "did".
//
// remove() destroys a scene and its state so the next entry builds it afresh.
// A scene that is on screen, or still leaving it in a transition, is only
// marked and destroyed once it is hidden; from that moment its name is free,
// so a preload or go-to of the same name builds a fresh scene.
//
//   scenes.registerScene("script.menu", [] { return std::make_unique<MenuScene>(); });
//   scenes.goTo("script.menu", {.effect = "fade", .time = 200});
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lk {

class SceneManager;

enum class ScenePhase { Will, Did };

struct SceneEvent {
    std::string name = {};                // the scene's own name
    ScenePhase phase = ScenePhase::Will;  // for show and hide
    const std::any* params = nullptr;     // go-to / preload parameters (may hold nothing)

    // The parameters as T, or null.
    template <class T>
    const T* param() const {
        return params ? std::any_cast<T>(params) : nullptr;
    }
};

class Scene {
  public:
    virtual ~Scene() = default;

    virtual void create(const SceneEvent&) {}
    virtual void show(const SceneEvent&) {}
    virtual void hide(const SceneEvent&) {}
    virtual void destroy(const SceneEvent&) {}

    Group& view() const { return *view_; }
    const GroupPtr& viewPtr() const { return view_; }
    const std::string& name() const { return name_; }
    SceneManager& manager() const { return *manager_; }

  private:
    friend class SceneManager;
    GroupPtr view_ = Group::create();
    std::string name_;
    SceneManager* manager_ = nullptr;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// A scene from four callbacks, for small screens, tools and tests.
struct SceneCallbacks {
    std::function<void(Scene&, const SceneEvent&)> create = {}, show = {}, hide = {}, destroy = {};
};

struct GoToOptions {
    // "" or "none", "fade", "crossFade", "slideLeft", "slideRight", "slideUp",
    // "slideDown", "fromLeft", "fromRight", "fromTop", "fromBottom".
    std::string effect = "";
    double time = 500;  // ms, for effects
    std::any params = {};
};

class SceneManager {
  public:
    SceneManager(Group& sceneLayer, Motion& motion);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void registerScene(const std::string& name, SceneFactory factory);
    void registerScene(const std::string& name, SceneCallbacks callbacks);
    bool isRegistered(const std::string& name) const;

    // Unknown names are logged and ignored; a go-to of the scene on screen
    // does nothing. A go-to during a transition first finishes that one.
    void goTo(const std::string& name, GoToOptions options = {});
    // Runs create without showing; false for an unknown name.
    bool preload(const std::string& name, std::any params = {});
    void remove(const std::string& name);
    // Removes every scene that is not on screen.
    void removeHidden();

    // A scene that has been made and not removed, or null.
    Scene* scene(const std::string& name) const;
    Scene* currentScene() const;
    // "" before the first go-to.
    const std::string& current() const { return current_; }
    const std::string& previous() const { return previous_; }
    bool isTransitioning() const { return bool(transition_); }
    // Ends a running transition at once (its "did" events run now).
    void finishTransition();

    // Scene-wide variables.
    void setVariable(const std::string& key, std::any value) { vars_[key] = std::move(value); }
    template <class T>
    T* variable(const std::string& key) {
        auto it = vars_.find(key);
        return it == vars_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    bool hasVariable(const std::string& key) const { return vars_.count(key) != 0; }
    void clearVariable(const std::string& key) { vars_.erase(key); }

    // Live scenes (made, not yet destroyed), for counters.
    int liveScenes() const;

  private:
    using ScenePtr = std::shared_ptr<Scene>;
    struct Transition;

    ScenePtr make(const std::string& name, const std::any& params);
    void destroyScene(const ScenePtr& s);
    void startGoTo(const std::string& name, GoToOptions options);
    void resetView(Scene& s);

    Group& layer_;
    Motion& motion_;
    std::unordered_map<std::string, SceneFactory> factories_;
    std::unordered_map<std::string, ScenePtr> loaded_;
    std::vector<ScenePtr> doomed_;  // removed while on screen; destroyed once hidden
    ScenePtr currentScene_;
    std::string current_, previous_;
    std::unique_ptr<Transition> transition_;
    bool inGoTo_ = false;
    std::unique_ptr<std::pair<std::string, GoToOptions>> pending_;
    std::unordered_map<std::string, std::any> vars_;
};

}  // namespace lk
