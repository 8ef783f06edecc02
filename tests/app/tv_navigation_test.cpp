// The whole app on the TV platform worked with the remote alone: from the
// main menu through the category chooser into a lesson and home again, and
// a picture of each highlight style (written to LUMEKO_SHOTS_DIR, or the
// build tree, to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/control.hpp"
#include "framework/save_data.hpp"
#include "platform/input/controller.hpp"
#include "screens/screens.hpp"
#include "screens/select_grade.hpp"

namespace lumeko::fixtures {
namespace {

void button(ScreensHarness& h, const std::string& name) {
    ASSERT_TRUE(presetControls(h.app())->controllers().pressButton(name)) << name;
    h.wait(100);
}

TEST(TvNavigation, FromTheMenuToALessonAndHomeWithTheRemoteAlone) {
    ScreensHarness h({.platform = "tvos"});
    PresetControls& pc = *presetControls(h.app());
    ASSERT_EQ(h.scene(), kMenuScene);
    // The menu's play button is focused first.
    ASSERT_TRUE(pc.hasList());
    EXPECT_EQ(pc.typeView(), "zoom2");
    button(h, "select");
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 3000));
    h.wait(600);
    // The nine tiles in rows, then the back button: down a row, right one.
    auto* chooser = h.current<SelectGradeScene>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(pc.focused(), chooser->part[0]);
    button(h, "right");
    EXPECT_EQ(pc.focused(), chooser->part[1]);
    button(h, "select");
    const std::string lesson =
        "script.letters.learn" + std::to_string(h.app().ranlevel().getcurlevel());
    ASSERT_TRUE(h.waitScene(lesson, 3000)) << h.scene();
    h.wait(3000);
    // The remote's menu button opens the overlay's column with its four buttons.
    button(h, "menu");
    h.wait(1000);  // the column has opened
    ASSERT_TRUE(h.app().control().isShow);
    EXPECT_EQ(pc.typeView(), "overlay");
    button(h, "right");
    EXPECT_EQ(pc.focused(), h.app().control().home->obj);
    button(h, "select");
    ASSERT_TRUE(h.waitScene(kMenuScene, 3000)) << h.scene();
    h.wait(600);
    // And the menu works by remote again.
    ASSERT_TRUE(pc.listening());
    button(h, "select");
    EXPECT_TRUE(h.waitScene(kSelectGradeScene, 3000));
}

// Outside a lesson the overlay is hidden: the remote's menu button leaves its
// column closed and goes back as the screen's own back button does, to the
// menu (the settings screen storing its switches on the way, the album the
// settings as they were); on the menu itself it does nothing.
TEST(TvNavigation, TheMenuButtonOnAShellScreenGoesBackAsItsBackButtonDoes) {
    for (const std::string scene : {kSelectGradeScene, kSettingsScene, kStickerScene}) {
        SCOPED_TRACE(scene);
        ScreensHarness h({.platform = "tvos", .lessons = false});
        Control& c = h.app().control();
        h.app().goToScene(scene);
        ASSERT_TRUE(h.waitScene(scene, 3000));
        h.wait(1500);
        const bool kids = h.g()._isKidmode;
        // The settings screen's first row, kids mode, flipped by the remote.
        if (scene == kSettingsScene) button(h, "select");
        h.saves.clear();
        button(h, "menu");
        EXPECT_FALSE(c.isShow);
        EXPECT_FALSE(c.columnOpen());
        ASSERT_TRUE(h.waitScene(kMenuScene, 3000)) << h.scene();
        if (scene == kSelectGradeScene) {
            EXPECT_TRUE(h.saves.empty());
        } else {
            EXPECT_EQ(h.saves, std::vector<std::string>{kSettingsFile});
            EXPECT_EQ(h.g()._isKidmode, scene == kSettingsScene ? !kids : kids);
        }
        h.wait(1000);
        button(h, "menu");
        h.wait(1000);
        EXPECT_EQ(h.scene(), kMenuScene);
        EXPECT_FALSE(c.columnOpen());
        EXPECT_TRUE(h.engine().system().alertButtons().empty());
        // And the menu's own list is still the remote's.
        button(h, "select");
        EXPECT_TRUE(h.waitScene(kSelectGradeScene, 3000));
    }
}

TEST(TvNavigation, AKnownPadPluggedInDuringALessonWorksThereAtOnce) {
    ScreensHarness h({.platform = "tvos"});
    PresetControls& pc = *presetControls(h.app());
    button(h, "select");
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 3000));
    h.wait(600);
    lk::Controllers& pads = pc.controllers();
    const int id = pads.connectPad("Xbox 360 Controller");
    pads.padButton(id, lk::PadButton::DpadRight, true);
    pads.padButton(id, lk::PadButton::DpadRight, false);
    h.wait(100);
    EXPECT_EQ(h.scene(), kSelectGradeScene);
    EXPECT_EQ(pc.focusIndex(), 2);
    // Unplugged, its number is free for another pad, which is not taken for it.
    pads.disconnectPad(id);
    EXPECT_FALSE(pc.controls().count("Gamepad 2"));
}

TEST(TvNavigation, EachHighlightStyleOnTheMenu) {
    ScreensHarness h({.platform = "tvos", .lessons = false, .backend = lk::BackendMode::Headless});
    if (!h.engine().backend()) GTEST_SKIP() << "no renderer";
    PresetControls& pc = *presetControls(h.app());
    auto* scene = h.engine().scenes().currentScene();
    ASSERT_NE(scene, nullptr);
    // Three pictures in a row on the menu, the middle one focused.
    auto row = lk::Group::create();
    row->x = 100;  // an offset group: highlights must still land on the objects
    row->y = 40;
    scene->view().insert(row);
    std::vector<lk::DisplayRef> refs;
    std::vector<lk::DisplayRef> partners;
    for (int i = 0; i < 3; ++i) {
        auto img = h.app().newImage(row.get(), h.g().imagePath("menu/bt_configure.png"));
        img->x = 150 + 200 * i;
        img->y = 300;
        refs.push_back(img);
        partners.push_back({});
    }
    const std::string dir = shotsDir("highlights");
    for (const char* style : {"cursor", "overlay", "zoom", "zoom2", "lineChoice", "fade", "border",
                              "moveUp", "shadow", "outerGlow", "none"}) {
        SCOPED_TRACE(style);
        pc.removeControls();
        const std::string glow = h.g().imagePath("menu/bt_configureOver.png");
        pc.addControls(refs, {.typeView = style, .dataView = {glow, glow, glow}});
        h.wait(lk::Clock::kFrameMs);
        pc.moveFocus("right");
        h.wait(250);  // half-way through a pulse
        const std::string file = dir + "/highlight-" + style + ".png";
        EXPECT_TRUE(h.engine().screenshot(file));
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    pc.removeControls();
}

// On every screen a TV player meets, the remote reaches each item of the
// screen's focus list and the focused item shows it: it grows, or, where it
// reaches the stage's edge and cannot grow there, pulses its alpha; and it is
// back at rest once the focus has moved on.
TEST(TvNavigation, EveryShellScreensFocusIsReachedAndShows) {
    for (const char* scene : {kMenuScene, kSelectGradeScene, kSettingsScene, kStickerScene}) {
        SCOPED_TRACE(scene);
        ScreensHarness h({.platform = "tvos", .lessons = false});
        PresetControls& pc = *presetControls(h.app());
        if (std::string(scene) != kMenuScene) {
            h.app().goToScene(scene);
            ASSERT_TRUE(h.waitScene(scene, 3000));
        }
        h.wait(1500);
        const ScreenFocus* f = screenFocus(h.app());
        ASSERT_NE(f, nullptr);
        ASSERT_FALSE(f->items.empty());
        std::set<const lk::DisplayObject*> shown;
        for (std::size_t step = 0; step < 2 * f->items.size(); ++step) {
            const lk::DisplayPtr o = pc.focused();
            ASSERT_NE(o, nullptr);
            // Against its rest (the first item pulses since the screen opened).
            const OrgData* org = PresetControls::orgData(*o);
            const double scale = org && org->xScale ? *org->xScale : o->xScale;
            const double alpha = org && org->alpha ? *org->alpha : o->alpha;
            double grew = 1, faded = 1;
            for (int t = 0; t < 90; ++t) {
                h.wait(lk::Clock::kFrameMs);
                grew = std::max(grew, o->xScale / scale);
                faded = std::min(faded, o->alpha / std::max(alpha, 1e-9));
            }
            if (grew >= 1.03 || faded <= 0.75) shown.insert(o.get());
            button(h, "right");
            if (pc.focused() != o) {
                h.wait(600);
                EXPECT_NEAR(o->alpha, alpha, 0.05) << "back at rest";
            }
        }
        for (const auto& w : f->items) {
            const auto o = w.lock();
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(shown.count(o.get())) << (o->fileImage.empty() ? o->kind() : o->fileImage)
                                              << " focused without showing it";
        }
    }
}
}  // namespace
}  // namespace lumeko::fixtures
