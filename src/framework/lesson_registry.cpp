/*
 * Turns lesson tables and single scenes into rows of scene name and builder, and hands those rows
 * to a scene manager. Both ways of adding erase a row of the same name first, so names stay unique
 * and the latest entry wins.
 */
#include "framework/lesson_registry.hpp"

#include <algorithm>

#include "framework/lesson.hpp"
#include "platform/scene/scene.hpp"

namespace lumeko {

void LessonRegistry::add(LessonTable table) {
    for (auto& entry : table.lessons) {
        LessonInfo info{.category = table.category, .number = entry.number};
        const std::string scene = info.sceneName();
        auto make = entry.make;
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                                   [&](const Row& r) { return r.scene == scene; }),
                    rows_.end());
        // Captures copies of make and info, because the table ends with this call while the scene
        // is built later.
        rows_.push_back({scene, [make, info](App& app) { return make(app, info); }});
    }
}

void LessonRegistry::addScene(const std::string& sceneName,
                              std::function<std::unique_ptr<lk::Scene>(App&)> make) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [&](const Row& r) { return r.scene == sceneName; }),
                rows_.end());
    rows_.push_back({sceneName, std::move(make)});
}

void LessonRegistry::registerInto(App& app, lk::SceneManager& scenes) const {
    for (const auto& row : rows_) {
        auto make = row.make;
        // make is copied, so the callback does not depend on the registry, but app is held by
        // reference and must outlive it.
        scenes.registerScene(row.scene, [&app, make] { return make(app); });
    }
}

bool LessonRegistry::has(const std::string& sceneName) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const Row& r) { return r.scene == sceneName; });
}

std::vector<std::string> LessonRegistry::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& r : rows_) names.push_back(r.scene);
    return names;
}

}  // namespace lumeko
