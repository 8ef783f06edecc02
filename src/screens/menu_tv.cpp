/*
 * Builds a menu scene, sets it moving and clears up after it. create() lays out the landscape and
 * the buttons, and show() starts the tweens and timers once the previous scene has cleared the
 * shared lists. hide() empties those lists again and asks for the scene's removal. The TV flag and
 * the platform name decide which buttons exist, so several members can stay null, and the code
 * that uses them later allows for that. The music switch lives in the global state, with the track
 * on channel 10 and the notes on a timer of this scene.
 */
#include "screens/menu_tv.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/lib/gfunc.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "promo/more_apps_cache.hpp"
#include "promo/more_apps_loader.hpp"
#include "promo/social.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"

namespace lumeko {

MenuTvScene::MenuTvScene(App& app) : app_(app) {}
// Defined here because the header only forward-declares ClassSocial, and the unique_ptr needs the
// complete type to delete it.
MenuTvScene::~MenuTvScene() = default;

void MenuTvScene::create(const lk::SceneEvent& ev) {
    Global& g = app_.global();
    group = lk::Group::create();
    view().insert(group);
    sceneName_ = ev.name;
    enterMenu(app_);
    g.pageName = "menu";

    const bool tv = app_.isTV();
    const std::string& platform = app_.platformName();
    // Tested apart from the TV flag. When this is false, btMoreApps, newapp, social and shareFB
    // all stay null.
    const bool promo = platform != "WinPhone" && platform != "tvos";
    auto& input = app_.engine().input();
    App& app = app_;

    // Only the flags are set, so the places come from the option defaults: the sun at (480, 60)
    // and the mascot at (400, 370).
    scenery = std::make_unique<MenuScenery>(
        app_, *group,
        MenuSceneryOptions{.clicks = false, .sunAtFixedPlace = true, .mascotAtFixedPlace = true});
    input.addTouchListener(*scenery->mascot, [this, &app](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began && !app.global().isTouch) play();
        return true;
    });

    logo = app_.newImage(group.get(), g.imagePath("menu/logo.png"));
    // Half the size plus a margin: a logo 200 wide gets x = 120.
    logo->x = logo->width() / 2 + 20;
    logo->y = logo->height() / 2 + 20;
    input.addTouchListener(*logo, [this, &app](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began && !app.global().isTouch) play();
        return true;
    });

    const std::string playFile = g.imagePath("menu/bt_play.png");
    btnlearn = lk::Button::create(input, {.defaultFile = playFile, .overFile = playFile});
    btnlearn->x = 731;
    btnlearn->y = 384;
    group->insert(btnlearn);
    // The handler is stored in the button itself, so it holds a weak reference. An owning pointer
    // there would keep the button alive for good.
    lk::DisplayRef playRef = btnlearn;
    btnlearn->setOnPress(
        [&app, playRef](const lk::ButtonEvent&) { MenuScenery::squash(app, playRef.lock()); });
    btnlearn->setOnRelease([this](const lk::ButtonEvent&) { play(); });

    if (promo) {
        btMoreApps = lk::Button::create(input, {.id = "_btMoreApps",
                                                .defaultFile = g.imagePath("menu/btnm1.png"),
                                                .overFile = g.imagePath("menu/btnm2.png")});
        btMoreApps->x = 750;
        btMoreApps->y = 440;
        atScaleKept(app_, *btMoreApps, 0.6);
        btMoreApps->setOnRelease([this](const lk::ButtonEvent&) { openMoreApps(); });
        group->insert(btMoreApps);
        // One update of the server's list per build; it shows on the next visit.
        MoreAppsLoadServer::init(app_);
        if (hasAppAdvert(readMoreAppsCache(app_.store()))) {
            newapp = app_.newImage(group.get(), "module/mMoreApps/new.png");
            newapp->x = btMoreApps->x + 10;
            newapp->y = btMoreApps->y - 20;
            newapp->xScale = newapp->yScale = 0.6;
        }
        social = std::make_unique<ClassSocial>(app_);
        shareFB =
            social->newFacebook(social->settings().facebookAppId,
                                {.title = "Lumeko", .image = "lumeko.jpg", .index = "lumeko"});
    }

    const std::string soundFile = g.imagePath("menu/bt_sound.png");
    gsound =
        lk::Button::create(input, {.id = "_btSoundEffect",
                                   .defaultFile = soundFile,
                                   .overFile = soundFile,
                                   .onRelease = [this](const lk::ButtonEvent&) { toggleMusic(); }});
    gsound->x = tv ? 717 : 730;
    gsound->y = tv ? 68 : 70;
    group->insert(gsound);

    if (tv) {
        const std::string file = g.imagePath("menu/bt_configure.png");
        btConfigure = lk::Button::create(
            input, {.id = "_btConfigure",
                    .defaultFile = file,
                    .overFile = file,
                    .onRelease = [this](const lk::ButtonEvent&) { openDevices(); }});
        btConfigure->x = 659;
        btConfigure->y = 344;
        group->insert(btConfigure);
    }

    // Goes into the view, not the group, so the mascot that show() raises within the group does
    // not cover it.
    if (shareFB) {
        shareFB->x = 680;
        shareFB->y = 440;
        atScaleKept(app_, *shareFB, 0.6);
        view().insert(shareFB);
    }

    app_.audio().stop(11);
    // A track already running on channel 10 plays on without a restart. The notes are not started
    // here but in show(), with the other timers.
    if (g.music) {
        if (!app_.audio().isChannelActive(10))
            app_.audio().play(g.audio.get("amenu"), {.channel = 10, .loops = -1});
    } else {
        stopNotes();
        app_.audio().stop(10);
    }
    // On while the menu is up; hide() switches it off again.
    app_.engine().system().setControllerUserInteraction(true);
}

// Cancels the old timer first, so repeated calls never leave two running. The handle is kept
// twice: in timerSound for the music button, and in the shared list for hide().
void MenuTvScene::startNotes() {
    stopNotes();
    timerSound = app_.engine().motion().after(500, [this] { sendNote(); },
                                              {.iterations = 0, .owner = group});
    app_.global().timer.push_back(timerSound);
}

// Stops new notes only. Those already in flight finish their own tween and remove themselves.
void MenuTvScene::stopNotes() {
    timerSound.cancel();
}

// Sends one note from (680, 60) up to y = 0 while it fades. Both ends of the random range can
// occur, so the target x is 600 to 680 in steps of 10 and the flight lasts 1000 to 1500 ms. With a
// note every 500 ms, two or three are in the air at a time.
void MenuTvScene::sendNote() {
    Global& g = app_.global();
    auto note = app_.newImage(
        group.get(), g.imagePath("node/node" + std::to_string(g.random.range(1, 5)) + ".png"));
    note->tint = {1, 0, 0, 1};
    note->x = 680;
    note->y = 60;
    note->xScale = note->yScale = 0.5;
    lk::DisplayRef ref = note;
    // The note's own flight: it ends with the note, outside the shared lists.
    app_.engine().motion().to(
        *note,
        {{lk::Prop::X, 10.0 * g.random.range(60, 68)}, {lk::Prop::Y, 0}, {lk::Prop::Alpha, 0}},
        {.time = 10.0 * g.random.range(100, 150), .onComplete = [ref] {
             if (auto p = ref.lock()) p->removeSelf();
         }});
}

void MenuTvScene::toggleMusic() {
    Global& g = app_.global();
    // Not stored: the next start reads the settings file again.
    if (!g.music) {
        // Both create() with the music off and the branch below stop channel 10, so no
        // isChannelActive test is made here.
        g.music = true;
        startNotes();
        app_.audio().play(g.audio.get("amenu"), {.channel = 10, .loops = -1});
    } else {
        g.music = false;
        stopNotes();
        app_.audio().stop(10);
    }
}

void MenuTvScene::play() {
    // The button, the logo and the mascot all end up here; once another scene is current, a late
    // touch does nothing.
    if (!onShow(app_, *this)) return;
    // This layout names no category: the child chooses one on the chooser.
    app_.engine().scenes().goTo(kSelectGradeScene);
}

void MenuTvScene::openMoreApps() {
    if (!onShow(app_, *this)) return;
    App& app = app_;
    // The gate can stay up after this scene is gone, so the callback takes the app and a copy of
    // the name instead of `this`, and checks again that the menu is still current.
    const std::string self = sceneName_;
    parentalGates(app_).createParentalGates([&app, self] {
        if (app.engine().scenes().current() != self) return;
        app.engine().scenes().goTo(kMoreAppsScene, {.effect = "fade", .time = kScreenFadeMs});
    });
}

void MenuTvScene::openDevices() {
    App& app = app_;
    // The 1 ms delay lets the button's release handler return before the scene change begins.
    app_.global().timer.push_back(app_.engine().motion().after(1, [&app] {
        // The controller layer's stopListener() goes here once the layer exists.
        app.engine().scenes().goTo(kSelectDeviceScene, {.effect = "slideDown", .time = 600});
    }));
}

void MenuTvScene::show(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        // The buttons were inserted after the mascot, so it has to be raised to stand in front of
        // them.
        if (scenery && scenery->mascot) group->toFront(*scenery->mascot);
        // What moves starts here, after the scene we come from has swept the
        // shared lists.
        if (scenery) scenery->start();
        // Flips the badge between alpha 1 and 0 every 400 ms, a full blink in 800 ms. The
        // threshold of 0.5 avoids comparing for an exact value.
        if (newapp) {
            lk::DisplayRef ref = newapp;
            app_.global().timer.push_back(
                app_.engine().motion().after(400,
                                             [ref] {
                                                 if (auto p = ref.lock())
                                                     p->alpha = p->alpha > 0.5 ? 0 : 1;
                                             },
                                             {.iterations = 0, .owner = ref}));
        }
        if (app_.global().music) startNotes();
        return;
    }
    // From here on the menu is fully shown. Clearing isTouch lets touches on the logo and the
    // mascot through again.
    Global& g = app_.global();
    g.isTouch = false;
    g.countWin = 0;
    if (app_.hasControl()) {
        app_.control().hide();
        app_.control().resetbtn();
    }
    // btConfigure is null off the TV, but addFocusItems() returns at once there. The pictures are
    // listed in the order of the items.
    addFocusItems(
        app_, {btnlearn, gsound, btConfigure},
        {.typeView = "outerGlow",
         .dataView = {g.imagePath("menu/bt_playOver.png"), g.imagePath("menu/bt_soundOver.png"),
                      g.imagePath("menu/bt_configureOver.png")}});
}

void MenuTvScene::hide(const lk::SceneEvent& ev) {
    Global& g = app_.global();
    if (ev.phase == lk::ScenePhase::Will) {
        app_.engine().system().setControllerUserInteraction(false);
        removeFocusItems(app_);
        // Done in the Will phase because the next scene fills the same lists in its own show().
        // Clearing them later would stop that scene's animation.
        g.tween = GFunc::removeArrayTransition(g.tween);
        g.timer = GFunc::removeArrayTimer(g.timer);
        return;
    }
    app_.removeSceneLater(sceneName_, 200);
}

}  // namespace lumeko
