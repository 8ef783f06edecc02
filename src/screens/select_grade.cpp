#include "screens/select_grade.hpp"

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/lib/animation.hpp"
#include "framework/loading.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"
#include "screens/screens.hpp"

namespace lumeko {

const GradeTile kGradeTiles[9] = {
    {"shape_color.png", "text_shape_color.png", "shapes_colors", "Shapes & Colors"},
    {"letters.png", "text_letters.png", "letters", "Letters"},
    {"verb_noun.png", "text_verb_noun.png", "verbs_nouns", "Verbs & Nouns"},
    {"numbers.png", "text_number.png", "numbers", "Numbers"},
    {"counting.png", "text_counting.png", "counting", "Counting"},
    {"position_size.png", "text_position_size.png", "positions_size", "Positions & Size"},
    {"memory.png", "text_memory.png", "memory", "Memory"},
    {"puzzle.png", "text_puzzle.png", "puzzles", "Puzzles"},
    {"body_part.png", "text_body_part.png", "body_parts", "Body Parts"},
};

namespace {

constexpr int kTilesPerRow = 5;

double shownWidth(const lk::DisplayObject& o) {
    return o.width() * std::abs(o.xScale);
}
double shownHeight(const lk::DisplayObject& o) {
    return o.height() * std::abs(o.yScale);
}

}  // namespace

void SelectGradeScene::create(const lk::SceneEvent& ev) {
    sceneName_ = ev.name;
    Global& g = app_.global();
    background = app_.newImage(&view(), g.imagePath("select_grade/background.png"));
    background->x = 400;
    background->y = 240;
    logo = app_.newImage(&view(), g.imagePath("logo.png"));
    atScaleKept(app_, *logo, 0.4);
    logo->x = 400;
    logo->y = shownHeight(*logo) / 2 + 10;
    App& app = app_;
    lk::DisplayRef logoRef = logo;
    app_.engine().input().addTouchListener(*logo, [&app, logoRef](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Ended) {
            playClick(app);
            app.animation().doScale(logoRef.lock());
        }
        return true;
    });
    buildTiles();
    buildBack();
    view().alpha = 0;
}

void SelectGradeScene::buildTiles() {
    Global& g = app_.global();
    tiles = lk::Group::create();
    view().insert(tiles);
    double runX = 0, runTop = 0;
    int index = 0;
    for (const GradeTile& row : kGradeTiles) {
        auto tile = std::make_shared<Tile>();
        tile->path = row.txtPath;
        tile->img =
            app_.newImage(tile.get(), g.imagePath(std::string("select_grade/") + row.bgImg));
        atScaleKept(app_, *tile->img, 0.48);
        tile->text =
            app_.newImage(tile.get(), g.imagePath(std::string("select_grade/") + row.txtImg));
        atScaleKept(app_, *tile->text, 0.5);
        const double w = shownWidth(*tile->img), h = shownHeight(*tile->img);
        tile->x = runX + w / 2;
        tile->y = runTop + h / 2;
        runX += w + 5;
        if (++index == kTilesPerRow) {
            runX = 0;
            runTop += h + 10;
        }
        Tile* raw = tile.get();
        app_.engine().input().addTouchListener(*tile, [this, raw](const lk::TouchEvent& e) {
            if (e.phase == lk::TouchPhase::Ended) chooseTile(*raw);
            return true;
        });
        tiles->insert(tile);
        part.push_back(std::move(tile));
    }
    tiles->anchorChildren = true;
    tiles->x = 400;
    tiles->y = 480 * 0.55;
}

void SelectGradeScene::buildBack() {
    Global& g = app_.global();
    back = lk::Button::create(app_.engine().input(),
                              {.defaultFile = g.imagePath("select_grade/bt_next.png"),
                               .overFile = g.imagePath("select_grade/bt_nextOver.png"),
                               .onRelease = [this](const lk::ButtonEvent&) { goBack(); }});
    view().insert(back);
    back->rotation = 180;
    atScaleKept(app_, *back, 0.8);
    // Where the menu's settings button stands, so both screens keep the
    // corner button in one place: the size of that picture at scale 0.75.
    auto ref = lk::Image::create(g.imagePath("select_grade/bt_configure.png"));
    atScaleKept(app_, *ref, 0.75);
    back->x = 800 - 0.55 * shownWidth(*ref);
    back->y = 480 - 0.55 * shownHeight(*ref);
}

void SelectGradeScene::chooseTile(Tile& tile) {
    Global& g = app_.global();
    // A tile of the chooser fading out behind the menu leads nowhere.
    if (g.isTouch || chosen_ || !onShow(app_, *this)) return;
    chosen_ = true;
    // Stays set into the lesson, which clears it when its task is ready.
    g.isTouch = true;
    playClick(app_);
    app_.ranlevel().oneasy(tile.path);
    app_.ranlevel().loadnextlevel();
    app_.animation().doTouchSquash(
        std::static_pointer_cast<lk::DisplayObject>(tile.shared_from_this()),
        {.onComplete = [this] { openLesson(); }});
}

void SelectGradeScene::openLesson() {
    Global& g = app_.global();
    auto& scenes = app_.engine().scenes();
    // The squash ended after the chooser was left: no lesson opens over the
    // scene that is on show now, and the chooser, if shown again, takes taps.
    if (!onShow(app_, *this)) {
        chosen_ = false;
        g.isTouch = false;
        return;
    }
    const std::string lesson = g.levelpath + std::to_string(app_.ranlevel().getnextlevel());
    if (!app_.contentLoaded()) {
        lk::Log::error("select_grade: no content tables; " + lesson + " is not opened");
        chosen_ = false;
        g.isTouch = false;
        return;
    }
    if (scenes.isRegistered(lesson)) {
        scenes.goTo(lesson);
        return;
    }
    // A category whose lessons are not in this build: the empty lesson keeps
    // the road open (its overlay leads home) instead of a dead tap.
    if (scenes.isRegistered(kTemplateScene)) {
        lk::Log::error("select_grade: no scene " + lesson + "; opening " + kTemplateScene);
        scenes.goTo(kTemplateScene);
        return;
    }
    lk::Log::error("select_grade: no scene " + lesson + "; staying on the chooser");
    chosen_ = false;
    g.isTouch = false;
}

void SelectGradeScene::goBack() {
    if (!onShow(app_, *this)) return;
    playClick(app_);
    app_.engine().scenes().goTo(kMenuScene, {.effect = "fade", .time = kScreenFadeMs});
}

void SelectGradeScene::show(const lk::SceneEvent& ev) {
    if (ev.phase != lk::ScenePhase::Did) {
        // Shown again before its removal (back to the menu and in at once):
        // a tile chosen on the way out no longer holds it.
        chosen_ = false;
        return;
    }
    app_.animation().show(viewPtr(), {.name = "rightAlpha", .time = 300, .onComplete = [this] {
                                          // A tile tapped during the slide keeps its lock:
                                          // a second tile must not open a second lesson.
                                          if (!chosen_) app_.global().isTouch = false;
                                      }});
    std::vector<lk::DisplayRef> items;
    for (const auto& t : part) items.push_back(t);
    items.push_back(back);
    addFocusItems(app_, items, {.row = kTilesPerRow, .typeView = "zoom2", .back = back});
}

void SelectGradeScene::hide(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        removeFocusItems(app_);
        return;
    }
    app_.removeSceneLater(sceneName_, 100);
}

}  // namespace lumeko
