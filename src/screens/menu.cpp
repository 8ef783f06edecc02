/*
 * Builds the main menu in two layers: MenuScenery paints and animates the landscape, and MenuScene
 * puts the logo and buttons on it and leads to the other screens. Construction leaves the
 * landscape still; show() starts it in the Will phase. The timers and tweens started here go on
 * the shared lists in Global, which hide() sweeps before the scene is removed. The handlers that
 * open a screen ask onShow() first, and the album and more-apps ways out pass the parental gate as
 * well.
 */
#include "screens/menu.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/loading.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"

namespace lumeko {
namespace {

using Flight = MenuScenery::Flight;
constexpr Flight kFlights[] = {
    {80, 435, 1, 0.15, 80, 430, 260, 425, 9000, 3000, 1},
    {330, 365, -1, 0.1, 330, 365, 30, 390, 12000, 5000, -1},
};

// The mascot's frame runs, one drawn at random and played three times.
const std::vector<std::vector<int>> kMascotRuns = {{2, 3, 4, 7}, {4, 5}, {3, 4}, {7, 6}};

double shownWidth(const lk::DisplayObject& o) {
    return o.width() * std::abs(o.xScale);
}
double shownHeight(const lk::DisplayObject& o) {
    return o.height() * std::abs(o.yScale);
}

}  // namespace

// --- the landscape ---------------------------------------------------------------

MenuScenery::MenuScenery(App& app, lk::Group& group, MenuSceneryOptions options)
    : app_(app), group_(group), options_(options) {
    // The order of building is the order of drawing, back to front. The group for the clouds goes
    // in between the sun and the windmills, so a cloud added much later still passes over the sun
    // and behind the mills, the mascot and the butterflies.
    Global& g = app_.global();
    auto bg = app_.newImage(&group_, g.imagePath("menu/bgmenu.jpg"));
    bg->x = 400;
    bg->y = 240;
    buildSun();
    may = lk::Group::create();
    group_.insert(may);
    buildWindmills();
    buildMascot();
    buildButterflies();
}

// Sets everything moving, once. A second run would add a second set of timers: blades would turn
// twice as fast and w.timer would lose track of the first one.
void MenuScenery::start() {
    if (started_) return;
    started_ = true;
    Global& g = app_.global();
    auto& motion = app_.engine().motion();
    pulseGlow(true);
    addCloud();
    // Zero iterations means without end. A crossing takes 60 to 70 seconds and a new cloud sets
    // out each 20 seconds, so three or four are under way once the sky has filled.
    g.timer.push_back(motion.after(20000, [this] { addCloud(); }, {.iterations = 0, .owner = may}));
    for (auto& w : coi) turnBlades(*w);
    playMascotRun();
    g.timer.push_back(
        motion.after(2500, [this] { playMascotRun(); }, {.iterations = 0, .owner = tumbi}));
    // buildButterflies() fills buom in table order, so the same index gives a clip and its flight.
    for (std::size_t i = 0; i < buom.size(); ++i) flyButterfly(buom[i], kFlights[i]);
}

void MenuScenery::buildSun() {
    Global& g = app_.global();
    mattroi = lk::Group::create();
    group_.insert(mattroi);
    atScale(app_, *mattroi, 1);
    glow = app_.newImage(mattroi.get(), g.imagePath("menu/mattroi2.png"));
    sun = app_.newImage(mattroi.get(), g.imagePath("menu/mattroi1.png"));
    // At 0.4 of its width from the left the sun is cut by the stage's edge: one 200 wide sits at x
    // 80 with 20 outside.
    const double x = options_.sunAtFixedPlace ? options_.sunX : 0.4 * sun->width();
    const double y = options_.sunAtFixedPlace ? options_.sunY : 50;
    for (auto* p : {glow.get(), sun.get()}) {
        p->x = x;
        p->y = y;
    }
    App& app = app_;
    const bool clicks = options_.clicks;
    // A weak reference, since a strong one inside the sun's own listener would keep the sun alive
    // as long as the listener exists.
    lk::DisplayRef ref = sun;
    app_.engine().input().addTouchListener(*sun, [&app, clicks, ref](const lk::TouchEvent& e) {
        if (e.phase != lk::TouchPhase::Began) return true;
        if (clicks) playClick(app);
        if (auto p = ref.lock()) squash(app, p);
        return true;
    });
}

// Each tween starts its opposite when it ends, so the glow swells to 1.2 in 5 seconds and shrinks
// back in the next 5. The callback uses this, so the running tween has to be cancelled before the
// scenery is destroyed; being on g.tween is what lets hide() reach it.
void MenuScenery::pulseGlow(bool grow) {
    Global& g = app_.global();
    const double s = grow ? 1.2 : 1.0;
    g.tween.push_back(app_.engine().motion().to(
        *glow, {{lk::Prop::XScale, s}, {lk::Prop::YScale, s}},
        {.time = 5000, .onComplete = [this, grow] { pulseGlow(!grow); }}));
}

void MenuScenery::addCloud() {
    Global& g = app_.global();
    auto cloud = app_.newImage(
        may.get(), g.imagePath("menu/may" + std::to_string(g.random.range(1, 2)) + ".png"));
    // Half a width beyond each edge keeps both ends of the trip out of sight: a cloud 200 wide
    // goes from x -100 to 900. It removes itself on arrival, or finished clouds would pile up in
    // the group.
    const double half = cloud->width() / 2;
    cloud->x = -half;
    cloud->y = 10 * g.random.range(1, 10);
    const double time = 1000.0 * g.random.range(60, 70);
    const double toY = 10 * g.random.range(1, 10);
    lk::DisplayRef ref = cloud;
    g.tween.push_back(app_.engine().motion().to(*cloud,
                                                {{lk::Prop::X, 800 + half}, {lk::Prop::Y, toY}},
                                                {.time = time, .onComplete = [ref] {
                                                     if (auto p = ref.lock()) p->removeSelf();
                                                 }}));
}

void MenuScenery::buildWindmills() {
    Global& g = app_.global();
    struct Place {
        double x, y, scale;
    };
    constexpr Place kPlaces[] = {{100, 260, 1}, {600, 230, 0.4}, {380, 250, 0.7}};
    for (const Place& pl : kPlaces) {
        auto w = std::make_shared<Windmill>();
        w->coi = lk::Group::create();
        w->coi->anchorChildren = true;
        group_.insert(w->coi);
        app_.newImage(w->coi.get(), g.imagePath("menu/c_coi.png"));
        w->quat = app_.newImage(w->coi.get(), g.imagePath("menu/c_quat.png"));
        w->quat->x = -5;
        w->quat->y = -30;
        // A random angle from 10 to 100 degrees, so the three mills need not turn in step.
        w->quat->rotation = 10 * g.random.range(1, 10);
        w->coi->x = pl.x;
        w->coi->y = pl.y;
        atScale(app_, *w->coi, pl.scale);
        App& app = app_;
        const bool clicks = options_.clicks;
        // The listener sits on the blades, which the windmill itself owns; a strong reference here
        // would close a circle and keep both alive.
        std::weak_ptr<Windmill> weak = w;
        app_.engine().input().addTouchListener(*w->quat,
                                               [this, &app, clicks, weak](const lk::TouchEvent& e) {
                                                   if (e.phase != lk::TouchPhase::Began)
                                                       return true;
                                                   if (clicks) playClick(app);
                                                   if (auto p = weak.lock()) toggleWindmill(*p);
                                                   return true;
                                               });
        coi.push_back(std::move(w));
    }
}

// Adds 5 degrees each 15 ms, a full turn in 72 steps or about 1.1 seconds when the timer keeps up.
// The handle is kept twice: w.timer lets a touch stop this one mill, and the shared list lets
// hide() stop it with the rest. Call it only for a mill that stands still, as the old handle in
// w.timer is overwritten.
void MenuScenery::turnBlades(Windmill& w) {
    lk::DisplayRef ref = w.quat;
    w.timer = app_.engine().motion().after(15,
                                           [ref] {
                                               if (auto p = ref.lock()) p->rotation += 5;
                                           },
                                           {.iterations = 0, .owner = ref});
    w.isxoay = true;
    app_.global().timer.push_back(w.timer);
}

// The rotation is not reset, so a stopped mill goes on from the angle it stopped at.
void MenuScenery::toggleWindmill(Windmill& w) {
    if (w.isxoay) {
        w.timer.cancel();
        w.isxoay = false;
    } else {
        turnBlades(w);
    }
}

void MenuScenery::buildMascot() {
    Global& g = app_.global();
    mascot = lk::Group::create();
    mascot->anchorChildren = true;
    group_.insert(mascot);
    tumbi = app_.movieludra().newAnim(GFunc::createPathImage(
        g.imagePath("tumbi/tumbi.png"), std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    tumbi->x = 400;
    tumbi->y = 370;
    tumbi->setSpeed(0.2);
    // The shadow goes into the group before the figure and so lies under it. It is placed by the
    // figure's foot, 8 up from the lower edge: with a figure 200 high at y 370 that is 462. As the
    // group anchors its children, just the offset between the two counts; the group's own x and y
    // set the place on the stage.
    auto shadow = app_.newImage(mascot.get(), g.imagePath("tumbi/bong.png"));
    mascot->insert(tumbi);
    shadow->x = tumbi->x - 2;
    shadow->y = tumbi->y + tumbi->height() / 2 - 8;
    // The scale comes first because the default place below is worked out from the shown width.
    atScale(app_, *mascot, 0.7);
    if (options_.mascotAtFixedPlace) {
        mascot->x = options_.mascotX;
        mascot->y = options_.mascotY;
    } else {
        mascot->x = 400 + 0.9 * shownWidth(*mascot);
        mascot->y = 290;
    }
}

// Both ends of the random range can be drawn, hence the size less one; a run added to the table
// joins the draw without a change here.
void MenuScenery::playMascotRun() {
    const auto& run =
        kMascotRuns[std::size_t(app_.global().random.range(0, int(kMascotRuns.size()) - 1))];
    tumbi->play({.frame = run, .loop = 3});
}

void MenuScenery::buildButterflies() {
    Global& g = app_.global();
    for (const Flight& f : kFlights) {
        auto clip =
            app_.movieludra().newAnim(GFunc::createPathImage(g.imagePath("menu/buom.png"), 8));
        group_.insert(clip);
        clip->x = f.x;
        clip->y = f.y;
        clip->xScale = f.xScale;
        clip->setSpeed(f.speed);
        buom.push_back(std::move(clip));
    }
}

void MenuScenery::flyButterfly(const MovieClipPtr& clip, const Flight& f) {
    Global& g = app_.global();
    auto& motion = app_.engine().motion();
    clip->play({.loop = 0});
    lk::DisplayRef ref = clip;
    Global* gp = &g;
    lk::Motion* mp = &motion;
    g.timer.push_back(motion.after(
        f.every,
        [ref, f, gp, mp] {
            auto p = ref.lock();
            if (!p) return;
            p->xScale *= -1;
            p->y -= 5;
            // The flip comes before this test, so a clip whose starting xScale equals aWhenXScale
            // heads for b first. Starting at 1 with aWhenXScale 1, the first firing makes it -1
            // and goes to b, the second makes it 1 and goes to a. Comparing doubles exactly works
            // because the value is just multiplied by -1. The 5 taken off y is given back on
            // arrival, so a glide to y 430 comes to rest at 435.
            const bool toA = p->xScale == f.aWhenXScale;
            gp->tween.push_back(
                mp->to(*p, {{lk::Prop::X, toA ? f.ax : f.bx}, {lk::Prop::Y, toA ? f.ay : f.by}},
                       {.time = f.time, .onComplete = [ref] {
                            if (auto q = ref.lock()) q->y += 5;
                        }}));
        },
        {.iterations = 0, .owner = ref}));
}

// Cancelling first keeps a quick second touch from running two squashes against each other. It
// ends other tweens of the object too, which is why the sun can be squashed while its pulse goes
// on: the pulse is on glow, a separate picture.
void MenuScenery::squash(App& app, const lk::DisplayPtr& obj) {
    if (!obj) return;
    app.engine().motion().cancelTweensOf(*obj);
    app.animation().doTouchSquash(obj, {.time1 = 200, .time2 = 100});
}

// --- the menu ----------------------------------------------------------------------

void MenuScene::create(const lk::SceneEvent& ev) {
    Global& g = app_.global();
    group = lk::Group::create();
    view().insert(group);
    sceneName_ = ev.name;
    enterMenu(app_);
    g.pageName = kMenuScene;

    scenery = std::make_unique<MenuScenery>(app_, *group, MenuSceneryOptions{});
    App& app = app_;
    app_.engine().input().addTouchListener(*scenery->mascot, [this, &app](const lk::TouchEvent& e) {
        // openChooser() asks onShow() again, but the test is needed here as well so that no click
        // sounds when the menu is already leaving.
        if (e.phase == lk::TouchPhase::Ended && !app.global().isTouch && onShow(app, *this)) {
            playClick(app);
            openChooser();
        }
        return true;
    });
    buildLogo();
    buildButtons();
    playMusic();
}

void MenuScene::buildLogo() {
    Global& g = app_.global();
    logo = app_.newImage(group.get(), g.imagePath("logo.png"));
    // The scale has to be set before the position, which is worked out from the shown size.
    atScaleKept(app_, *logo, 0.5);
    logo->x = 400 + 0.1 * shownWidth(*logo);
    logo->y = shownHeight(*logo) / 2 + 20;
    App& app = app_;
    app_.engine().input().addTouchListener(*logo, [this, &app](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Ended && !app.global().isTouch && onShow(app, *this)) {
            playClick(app);
            openChooser();
        }
        return true;
    });
    badge = app_.newImage(group.get(), g.imagePath("vob.png"));
    atScaleKept(app_, *badge, 0.4);
    // Centres the badge one and a half of its shown widths inside the logo's right edge: with that
    // edge at 500 and a badge 40 wide, x is 440.
    badge->x = logo->x + shownWidth(*logo) / 2 - 1.5 * shownWidth(*badge);
    badge->y = logo->y + shownHeight(*logo) / 2;
    badge->rotation = 20;
}

void MenuScene::buildButtons() {
    Global& g = app_.global();
    auto& input = app_.engine().input();
    App& app = app_;

    btnlearn = lk::Button::create(input, {.defaultFile = g.imagePath("menu/btnl1.png")});
    group->insert(btnlearn);
    btnlearn->x = 600;
    btnlearn->y = 440;
    atScaleKept(app_, *btnlearn, 1);
    lk::DisplayRef playRef = btnlearn;
    // The press gives the click and the squash, the release changes the scene. openChooser()
    // therefore plays no click of its own, unlike openSettings() and openAlbum().
    btnlearn->setOnPress([this, &app, playRef](const lk::ButtonEvent&) {
        if (!onShow(app, *this)) return;
        playClick(app);
        MenuScenery::squash(app, playRef.lock());
    });
    btnlearn->setOnRelease([this](const lk::ButtonEvent&) { openChooser(); });

    btConfigure =
        lk::Button::create(input, {.id = "_btConfigure",
                                   .defaultFile = g.imagePath("select_grade/bt_configure.png"),
                                   .overFile = g.imagePath("select_grade/bt_configureOver.png")});
    group->insert(btConfigure);
    // width() is the unscaled width, and the button is scaled to 0.75 afterwards, which leaves a
    // gap of an eighth of it. With btnlearn shown 200 wide and this button 80 wide, x is 740 and
    // the shown left edge 710, 10 past btnlearn.
    btConfigure->x = btnlearn->x + shownWidth(*btnlearn) / 2 + btConfigure->width() / 2;
    btConfigure->y = 440;
    atScaleKept(app_, *btConfigure, 0.75);
    btConfigure->setOnRelease([this](const lk::ButtonEvent&) { openSettings(); });

    btGift = lk::Button::create(input, {.id = "_btGift",
                                        .defaultFile = g.imagePath("menu/bt_achivement.png"),
                                        .overFile = g.imagePath("menu/bt_achivementOver.png")});
    group->insert(btGift);
    atScaleKept(app_, *btGift, 0.8);
    btGift->x = btConfigure->x;
    // The column grows upward from btConfigure, each button raised by 1.05 of its own shown
    // height: one shown 60 high lands at 440 - 63 = 377.
    btGift->y = btConfigure->y - 1.05 * shownHeight(*btGift);
    btGift->setOnRelease([this](const lk::ButtonEvent&) { openAlbum(); });

    const std::string& platform = app_.platformName();
    // On these two platforms btMoreApps is not set, so code that uses it has to test it first.
    if (platform != "WinPhone" && platform != "tvos") {
        btMoreApps = lk::Button::create(input, {.id = "_btMoreApps",
                                                .defaultFile = g.imagePath("menu/btnm1.png"),
                                                .overFile = g.imagePath("menu/btnm2.png")});
        group->insert(btMoreApps);
        atScaleKept(app_, *btMoreApps, 0.8);
        btMoreApps->x = btConfigure->x;
        btMoreApps->y = btGift->y - 1.05 * shownHeight(*btMoreApps);
        // Created, never shown: an invisible button takes no touches.
        btMoreApps->isVisible = false;
        btMoreApps->setOnRelease([this](const lk::ButtonEvent&) { openMoreApps(); });
    }
}

// Leaves channel 10 in one of three ways: stopped when music is off, untouched when it is already
// playing, otherwise started in an endless loop.
void MenuScene::playMusic() {
    Global& g = app_.global();
    lk::Audio& audio = app_.audio();
    audio.stop(11);
    if (!g.music) {
        audio.stop(10);
        return;
    }
    // Back from the settings screen or the album the music still plays: it
    // plays on rather than starting over.
    if (audio.isChannelActive(10)) return;
    audio.play(g.audio.get("amenu"), {.channel = 10, .loops = -1});
}

// Once a button has begun a scene change (the settings screen's fade, the
// album behind its gate), the menu's buttons take no further touch: a second
// one would start a second change, and the screens would lead to each other.
void MenuScene::openChooser() {
    if (!onShow(app_, *this)) return;
    app_.engine().scenes().goTo(kSelectGradeScene);
}

void MenuScene::openSettings() {
    if (!onShow(app_, *this)) return;
    playClick(app_);
    app_.engine().scenes().goTo(kSettingsScene, {.effect = "fade", .time = kScreenFadeMs});
}

// The pointer is kept until the gate passes, so it must refer to text that lives that long, as the
// scene name constants do. The callback holds the app and not this, because the menu may be gone
// by then.
void MenuScene::leaveThroughGate(const char* to) {
    App& app = app_;
    parentalGates(app_).createParentalGates([&app, to] {
        // The gate may pass after the menu has gone (the back key under it).
        if (app.engine().scenes().current() != kMenuScene) return;
        app.engine().scenes().goTo(to, {.effect = "fade", .time = kScreenFadeMs});
    });
}

void MenuScene::openAlbum() {
    if (!onShow(app_, *this)) return;
    playClick(app_);
    leaveThroughGate(kStickerScene);
}

void MenuScene::openMoreApps() {
    if (!onShow(app_, *this)) return;
    leaveThroughGate(kMoreAppsScene);
}

void MenuScene::show(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        // The logo and the buttons were inserted after the scenery, so the mascot has to be lifted
        // over them.
        if (scenery && scenery->mascot) group->toFront(*scenery->mascot);
        // The scenery moves from here on: the scene we come from sweeps the
        // shared lists as it hides, after this scene's create.
        if (scenery) scenery->start();
        return;
    }
    Global& g = app_.global();
    // The mascot and the logo ignore touches while isTouch is set, so a flag left over from
    // another screen would leave them dead.
    g.isTouch = false;
    g.countWin = 0;
    if (app_.hasControl()) {
        app_.control().hide();
        app_.control().resetbtn();
    }
    addFocusItems(app_, {btnlearn, btConfigure}, {.typeView = "zoom2"});
}

// The scenery's callbacks use the scenery itself, so tweens and timers are swept in the Will
// phase, ahead of the removal that is set for 200 ms after Did.
void MenuScene::hide(const lk::SceneEvent& ev) {
    Global& g = app_.global();
    if (ev.phase == lk::ScenePhase::Will) {
        removeFocusItems(app_);
        // Frame listeners are left alone here.
        g.tween = GFunc::removeArrayTransition(g.tween);
        g.timer = GFunc::removeArrayTimer(g.timer);
        return;
    }
    app_.removeSceneLater(sceneName_, 200);
}

}  // namespace lumeko
