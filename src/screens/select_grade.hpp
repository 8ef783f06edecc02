#pragma once
// The category chooser "script.select_grade": nine picture tiles, one per
// lesson category, in two rows (five and four) under the logo, and a back
// button to the menu. A tile chooses its category in `ranlevel`, draws the
// first lesson and opens it. The chooser keeps the menu's page name, so the
// back key here asks whether to leave the app. Each visit builds it anew.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/button.hpp"

namespace lumeko {

class App;

struct GradeTile {
    const char* bgImg;
    const char* txtImg;
    const char* txtPath;  // the category key
    const char* item;     // the category's name (kept, not drawn)
};
// The nine tiles in their order; pictures under "select_grade/".
extern const GradeTile kGradeTiles[9];

// A tile: its background `img`, its caption `text` and its category `path`.
class Tile : public lk::Group {
  public:
    lk::ImagePtr img;
    lk::ImagePtr text;
    std::string path;
};
using TilePtr = std::shared_ptr<Tile>;

class SelectGradeScene : public lk::Scene {
  public:
    explicit SelectGradeScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;

    lk::ImagePtr background, logo;
    lk::GroupPtr tiles;
    std::vector<TilePtr> part;  // the tiles in table order
    lk::ButtonPtr back;

    // A tap on a tile (a touch that ends on it).
    void chooseTile(Tile& tile);
    void goBack();

  private:
    void buildTiles();
    void buildBack();
    void openLesson();

    App& app_;
    std::string sceneName_;
    bool chosen_ = false;  // a tile has been chosen on this visit
};

}  // namespace lumeko
