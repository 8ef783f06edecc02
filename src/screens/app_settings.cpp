/*
 * Builds a settings screen: two on/off rows inside a frame of background, icon, title and back
 * button. create() copies the states from Global into the scene; a touch on a row flips that copy
 * and its switch picture, and the music row also starts or stops the sound at once. goBack() is
 * where the copies reach Global and the settings file, just before the fade to the menu. Focus
 * items for the remote are added once the screen is shown and taken away as it starts to hide.
 */
#include "screens/app_settings.hpp"

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/loading.hpp"
#include "framework/save_data.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "screens/screens.hpp"

namespace lumeko {
namespace {

constexpr const char* kSystemFont = "DejaVuSans.ttf";

// The width on the stage: width() leaves the scale out, and a mirrored object has a negative one,
// so 200 wide at xScale -0.5 gives 100.
double shownWidth(const lk::DisplayObject& o) {
    return o.width() * std::abs(o.xScale);
}
double shownHeight(const lk::DisplayObject& o) {
    return o.height() * std::abs(o.yScale);
}

}  // namespace

ScreenFrame buildScreenFrame(App& app, lk::Group& parent, const std::string& title,
                             std::function<void()> onBack) {
    ScreenFrame f;
    f.background = app.newImage(&parent, "module/mMoreApps/bg.png");
    f.background->x = 400;
    f.background->y = 240;
    f.background->rotation = 180;

    f.icon = app.newImage(&parent, "image/_Icon.png");
    atScaleKept(app, *f.icon, 0.46);
    f.icon->x = shownWidth(*f.icon) / 2;
    f.icon->y = 0.51 * shownHeight(*f.icon);

    f.title = lk::Text::create(
        {.text = title, .font = "GosmickSansBold.ttf", .fontSize = 30, .color = {1, 1, 1, 1}});
    // Starts from the icon's right edge. Half the title's width would make them touch; the extra
    // 0.05 is the gap, so a title 200 wide is centred 110 past the icon and begins 10 past it.
    f.title->x = f.icon->x + shownWidth(*f.icon) / 2 + 0.55 * f.title->width();
    f.title->y = f.icon->y;
    parent.insert(f.title);

    f.back =
        lk::Button::create(app.engine().input(), {.defaultFile = "module/mMoreApps/bt_back.png",
                                                  .overFile = "module/mMoreApps/bt_backOver.png",
                                                  .onRelease = [onBack](const lk::ButtonEvent&) {
                                                      if (onBack) onBack();
                                                  }});
    app.func().ScalseObj(*f.back);
    f.back->x = 800 - 1 - shownWidth(*f.back) / 2;
    f.back->y = f.icon->y;
    parent.insert(f.back);
    return f;
}

void leaveScreen(App& app) {
    app.engine().scenes().goTo(kMenuScene, {.effect = "fade", .time = kScreenFadeMs});
}

void AppSettingsScene::create(const lk::SceneEvent& ev) {
    sceneName_ = ev.name;
    const Global& g = app_.global();
    kidsMode = g._isKidmode;
    music = g.music;
    frame = buildScreenFrame(app_, view(), "Lumeko", [this] { goBack(); });
    kidsRow = buildRow("Kids mode", 80, 100, "Enable Kids-mode to disable ads. Default is Disabled",
                       30, [this] { toggleKids(); });
    musicRow = buildRow("Background music", 122, 180, "On / Off background music for app.", 25,
                        [this] { toggleMusic(); });
    // buildRow() leaves both switch pictures visible on the same spot, so a row is not ready until
    // one of them is hidden here.
    showSwitch(kidsRow, kidsMode);
    showSwitch(musicRow, music);
}

AppSettingsScene::Row AppSettingsScene::buildRow(const std::string& label, double x, double y,
                                                 const std::string& description, double ruleGap,
                                                 std::function<void()> onToggle) {
    Row r;
    r.group = lk::Group::create();
    view().insert(r.group);

    r.label = lk::Text::create(
        {.text = label, .font = kSystemFont, .fontSize = 24, .color = {0, 0, 0, 1}});
    r.label->x = x;
    r.label->y = y;

    r.description = lk::Text::create({.text = description,
                                      .font = kSystemFont,
                                      .fontSize = 18,
                                      .color = {0.4, 0.4, 0.4, 1},
                                      .align = lk::TextAlign::Left});
    r.description->anchorX = 0;
    r.description->x = 24;
    r.description->y = y + r.description->height() + 5;

    r.yes = app_.newImage("image/yes.png");
    r.no = app_.newImage("image/no.png");
    r.no->tint = {0.5, 0.5, 0.5, 1};
    for (auto* s : {r.yes.get(), r.no.get()}) {
        atScaleKept(app_, *s, 0.1);
        // Keeps the right edge at 755 whatever the picture's width: one shown 60 wide is centred
        // at 725.
        s->x = 800 - 45 - shownWidth(*s) / 2;
        s->y = y + shownHeight(*s) / 2;
    }

    const double ruleY = r.description->y + ruleGap;
    r.rule = lk::Line::create({{0, 0}, {800 - 25 - 25, 0}}, 1, {1, 1, 1, 1});
    r.rule->x = 25;
    r.rule->y = ruleY;

    // The whole band of the row takes the touch, not only its words and its
    // small switch.
    const double top = y - r.label->height() / 2 - 6;
    // A rectangle is given by its centre and size. With y 100, a label 28 high, a description 20
    // high and ruleGap 30, top is 80 and ruleY 155, so the band is 75 high about 117.5. It has no
    // fill and lies under the words and the switch.
    auto area = lk::Rect::create(400, (top + ruleY) / 2, 800, ruleY - top);
    area->hasFill = false;
    r.group->insert(area);
    r.group->insert(r.label);
    r.group->insert(r.description);
    r.group->insert(r.no);
    r.group->insert(r.yes);
    r.group->insert(r.rule);

    // The row's place is the middle of its band, so that the remote's focus
    // zoom grows it about its middle and keeps its switch on the stage.
    const lk::Bounds band = r.group->contentBounds();
    // The bounds are taken while the group still sits at its origin, with the children placed in
    // the view's coordinates. With anchorChildren the group's x and y mean its middle, so setting
    // them to the band's centre leaves the children where they were; measuring after the change
    // would give other numbers.
    r.group->anchorChildren = true;
    r.group->x = band.centerX();
    r.group->y = band.centerY();

    App& app = app_;
    app_.engine().input().addTouchListener(*r.group, [&app, onToggle](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Ended) {
            playClick(app);
            onToggle();
        }
        return true;
    });
    return r;
}

void AppSettingsScene::showSwitch(Row& row, bool on) {
    row.yes->isVisible = on;
    row.no->isVisible = !on;
}

void AppSettingsScene::toggleKids() {
    kidsMode = !kidsMode;
    showSwitch(kidsRow, kidsMode);
}

void AppSettingsScene::toggleMusic() {
    music = !music;
    showSwitch(musicRow, music);
    lk::Audio& audio = app_.audio();
    // The sound follows the switch at once, while Global learns of it in goBack(). Channel 10 is
    // the one MenuScene::playMusic() looks at, so music started here plays on in the menu without
    // a restart.
    if (music)
        audio.play(app_.global().audio.get("amenu"), {.channel = 10, .loops = -1});
    else
        audio.stop(10);
}

void AppSettingsScene::goBack() {
    // A second tap while the screen fades out stores and leaves nothing more.
    if (!onShow(app_, *this)) return;
    playClick(app_);
    // Global has to be up to date before leaveScreen(), because the menu reads g.music when it is
    // built to decide whether its music plays.
    Global& g = app_.global();
    g._isKidmode = kidsMode;
    g.music = music;
    // A failed save is logged by the store; the screen leaves all the same.
    app_.store().saveLocalData(settingsToJson({._isKidmode = kidsMode, ._bgMusic = music}),
                               kSettingsFile);
    leaveScreen(app_);
}

void AppSettingsScene::show(const lk::SceneEvent& ev) {
    if (ev.phase != lk::ScenePhase::Did) return;
    // By remote: the two rows, then the back button.
    addFocusItems(app_, {kidsRow.group, musicRow.group, frame.back},
                  {.typeView = "zoom2", .back = frame.back});
}

void AppSettingsScene::hide(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        removeFocusItems(app_);
        return;
    }
    app_.removeSceneLater(sceneName_, 100);
}

}  // namespace lumeko
