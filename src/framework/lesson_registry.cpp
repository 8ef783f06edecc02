#include "framework/lesson_registry.hpp"

#include <algorithm>

#include "platform/scene/scene.hpp"

// The categories' tables, where they exist yet.
#if __has_include("lessons/shapes_colors/table.hpp")
#include "lessons/shapes_colors/table.hpp"
#define LUMEKO_HAS_shapes_colors 1
#endif
#if __has_include("lessons/letters/table.hpp")
#include "lessons/letters/table.hpp"
#define LUMEKO_HAS_letters 1
#endif
#if __has_include("lessons/verbs_nouns/table.hpp")
#include "lessons/verbs_nouns/table.hpp"
#define LUMEKO_HAS_verbs_nouns 1
#endif
#if __has_include("lessons/numbers/table.hpp")
#include "lessons/numbers/table.hpp"
#define LUMEKO_HAS_numbers 1
#endif
#if __has_include("lessons/counting/table.hpp")
#include "lessons/counting/table.hpp"
#define LUMEKO_HAS_counting 1
#endif
#if __has_include("lessons/positions_size/table.hpp")
#include "lessons/positions_size/table.hpp"
#define LUMEKO_HAS_positions_size 1
#endif
#if __has_include("lessons/memory/table.hpp")
#include "lessons/memory/table.hpp"
#define LUMEKO_HAS_memory 1
#endif
#if __has_include("lessons/puzzles/table.hpp")
#include "lessons/puzzles/table.hpp"
#define LUMEKO_HAS_puzzles 1
#endif
#if __has_include("lessons/body_parts/table.hpp")
#include "lessons/body_parts/table.hpp"
#define LUMEKO_HAS_body_parts 1
#endif

namespace lumeko {

// The empty lesson template (screens/template_lesson.cpp).
std::unique_ptr<lk::Scene> makeTemplateLesson(App& app);

void LessonRegistry::add(LessonTable table) {
    for (auto& entry : table.lessons) {
        LessonInfo info{.category = table.category, .number = entry.number};
        const std::string scene = info.sceneName();
        auto make = entry.make;
        rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                                   [&](const Row& r) { return r.scene == scene; }),
                    rows_.end());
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

LessonRegistry LessonRegistry::templateOnly() {
    LessonRegistry r;
    r.addScene("script.mau", [](App& app) { return makeTemplateLesson(app); });
    return r;
}

LessonRegistry LessonRegistry::builtIn() {
    LessonRegistry r = templateOnly();
#ifdef LUMEKO_HAS_shapes_colors
    r.add(lessons::shapes_colors::table());
#endif
#ifdef LUMEKO_HAS_letters
    r.add(lessons::letters::table());
#endif
#ifdef LUMEKO_HAS_verbs_nouns
    r.add(lessons::verbs_nouns::table());
#endif
#ifdef LUMEKO_HAS_numbers
    r.add(lessons::numbers::table());
#endif
#ifdef LUMEKO_HAS_counting
    r.add(lessons::counting::table());
    lessons::counting::addUnlisted(r);
#endif
#ifdef LUMEKO_HAS_positions_size
    r.add(lessons::positions_size::table());
#endif
#ifdef LUMEKO_HAS_memory
    r.add(lessons::memory::table());
#endif
#ifdef LUMEKO_HAS_puzzles
    r.add(lessons::puzzles::table());
#endif
#ifdef LUMEKO_HAS_body_parts
    r.add(lessons::body_parts::table());
#endif
    return r;
}

}  // namespace lumeko
