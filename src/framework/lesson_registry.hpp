#pragma once
// Scene name -> the lesson family that builds it and its parameters, one
// table per category. The registry puts every scene it holds into the scene
// manager, so "script.letters.learn24" is entered by name like any scene.
//
// A category's table lives with its lessons, in "lessons/<category>/table.hpp";
// the lessons' index (lessons/tables.hpp) gathers every category's, and the
// boot hands them to the App:
//
//   LessonTable table() {
//       return {"shapes_colors",
//               {{1, family<RisingBubbles>(BubbleParams{.kind = Kind::Color})},
//                {2, family<RisingBubbles>(BubbleParams{.kind = Kind::Shape})}}};
//   }
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lk {
class Scene;
class SceneManager;
}  // namespace lk

namespace lumeko {

class App;
struct LessonInfo;  // framework/lesson.hpp, which a family's header includes

using LessonMaker = std::function<std::unique_ptr<lk::Scene>(App&, const LessonInfo&)>;

struct LessonEntry {
    int number = 0;
    LessonMaker make;
};

struct LessonTable {
    std::string category;
    std::vector<LessonEntry> lessons;
};

// A maker for a family class constructed as Family(app, info, args...).
template <class Family, class... Args>
LessonMaker family(Args... args) {
    return [args...](App& app, const LessonInfo& info) -> std::unique_ptr<lk::Scene> {
        return std::make_unique<Family>(app, info, args...);
    };
}

class LessonRegistry {
  public:
    // Adds a category's table; an entry for a scene already held replaces it.
    void add(LessonTable table);
    // A single scene outside the categories ("script.mau").
    void addScene(const std::string& sceneName,
                  std::function<std::unique_ptr<lk::Scene>(App&)> make);

    // Registers every scene with the scene manager.
    void registerInto(App& app, lk::SceneManager& scenes) const;

    bool has(const std::string& sceneName) const;
    std::vector<std::string> sceneNames() const;

  private:
    struct Row {
        std::string scene;
        std::function<std::unique_ptr<lk::Scene>(App&)> make;
    };
    std::vector<Row> rows_;
};

}  // namespace lumeko
