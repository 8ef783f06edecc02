#include "framework/loading.hpp"

#include "framework/app.hpp"
#include "platform/display/image.hpp"
#include "platform/display/texture.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

namespace {
constexpr const char* kBackground = "menu/bgloading.jpg";
constexpr const char* kBar = "menu/loading.png";
constexpr const char* kStep = "menu/step.png";
}  // namespace

void LoadingScene::create(const lk::SceneEvent& ev) {
    sceneName_ = ev.name;
    Global& g = app_.global();
    files_.clear();
    for (const char* file : {kBackground, kBar, kStep}) files_.push_back(g.imagePath(file));
    group = lk::Group::create();
    view().insert(group);
    bg = app_.newImage(group.get(), g.imagePath(kBackground));
    bg->x = 400;
    bg->y = 240;
    loading = app_.newImage(group.get(), g.imagePath(kBar));
    loading->x = 400;
    loading->y = 260;
    arrstep.clear();
}

void LoadingScene::addStep() {
    Global& g = app_.global();
    auto step = app_.newImage(group.get(), g.imagePath(kStep));
    arrstep.push_back(step);
    const int n = int(arrstep.size());
    const double left = loading->x - loading->anchorX * loading->width() * loading->xScale;
    step->x = stepX(left, n, step->width());
    step->y = loading->y - 22;
    step->alpha = 0;
    step->xScale = 0.001;
    step->yScale = 0.001;
    g.tween.push_back(app_.engine().motion().to(
        *step, {{lk::Prop::Alpha, 1}, {lk::Prop::XScale, 1}, {lk::Prop::YScale, 1}}, {.time = 80}));
    if (n == kSteps) {
        App& app = app_;
        g.timer.push_back(app_.engine().motion().after(kMenuDelayMs, [&app] {
            app.goToScene(kMenuScene, {.effect = "fade", .time = kFadeMs});
        }));
    }
}

void LoadingScene::show(const lk::SceneEvent& ev) {
    if (ev.phase != lk::ScenePhase::Did) return;
    Global& g = app_.global();
    auto& motion = app_.engine().motion();
    g.timer.push_back(
        motion.after(kStepMs, [this] { addStep(); }, {.iterations = kSteps, .owner = group}));
    // The shared sounds load a little later, so the first steps show at once.
    App& app = app_;
    const double soundDelay = g.random.range(2, 5) * 80.0;
    g.timer.push_back(motion.after(soundDelay, [&app] { app.loadSharedSounds(); }));
}

void LoadingScene::hide(const lk::SceneEvent& ev) {
    Global& g = app_.global();
    if (ev.phase == lk::ScenePhase::Will) {
        g.timer = GFunc::removeArrayTimer(g.timer);
        g.tween = GFunc::removeArrayTransition(g.tween);
        return;
    }
    app_.removeSceneLater(sceneName_, kRemoveMs);
}

void LoadingScene::destroy(const lk::SceneEvent&) {
    // Shown once a run: its pictures need not wait in the cache for a next time.
    // The paths were taken at create: the engine destroys the scenes it still
    // holds after the app has gone, so nothing here may reach into the app.
    for (const auto& path : files_) lk::TextureCache::forget(path);
}

void registerLoadingScene(App& app) {
    app.engine().scenes().registerScene(kLoadingScene,
                                        [&app] { return std::make_unique<LoadingScene>(app); });
}

}  // namespace lumeko
