// The controller layer's presets, device map, listeners and key functions on
// the whole app booted as the TV platform, driven by synthetic key events and
// the engine's controller input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "framework/control.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/controller.hpp"

namespace lumeko::fixtures {
namespace {

// Of the platforms tried in this file, the only one whose boot gives a controller layer, so tests
// that use presetControls() without a null check start from it.
ScreensOptions tv() {
    return {.platform = "tvos", .lessons = false};
}

// A release of a key from a device (null: the keyboard).
void release(ScreensHarness& h, const std::string& key, const lk::InputDevice* d = nullptr) {
    // The down goes first so that the pair is a whole key press. The layer acts on the up alone.
    h.engine().input().key(key, "down", false, d);
    h.engine().input().key(key, "up", false, d);
}

TEST(PresetFile, AliasesShareOneRecordAndHandingItOutRenamesItForAll) {
    const PresetTable t = PresetControls::parsePresets(R"({
        "Pad": {"up": "y-", "fire": "buttonA", "aliases": ["Pad Two", "Pad Three"]},
        "Other": {"left": 5, "right": "x+"}})");
    // Two records under four names: "Pad" with its two aliases, and "Other".
    ASSERT_EQ(t.size(), 4u);
    // Compares the pointers, not the bindings: two equal copies would fail here, and a change made
    // through one name would then be missed by the others.
    EXPECT_EQ(t.at("Pad"), t.at("Pad Two"));
    EXPECT_EQ(t.at("Pad")->get("fire"), "buttonA");
    EXPECT_EQ(t.at("Pad")->get("down"), "");    // missing: unbound
    EXPECT_EQ(t.at("Other")->get("left"), "");  // not a name: unbound
    EXPECT_EQ(t.at("Other")->get("right"), "x+");
}

TEST(PresetFile, AMissingOrBrokenFileLogsAndGivesTheBuiltInRemoteAndKeyboard) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        const char* logged;
    };
    // Each text fails in its own way, and the logged words tell them apart: text that is not JSON
    // and JSON of the wrong shape "cannot be read", 100000 nested brackets are "nested deeper",
    // and a sound file may still lack "Remote".
    const Case cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"not json", std::string("{ \"Remote\": "), "cannot be read"},
        {"not an object", std::string("[1, 2]"), "cannot be read"},
        {"nested too deeply",
         R"({"Remote": {"up": "y-", "aliases": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}}",
         "nested deeper"},
        {"no remote", std::string(R"({"Keyboard": {"up": "i"}})"), "no \"Remote\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        lk::Log::setSink([&](const nlohmann::json& e) {
            if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
        });
        const PresetTable t = PresetControls::loadPresets(c.text, "control/x.json");
        // Taken off before the asserts: the sink holds a reference to errors, which ends with this
        // turn of the loop, and a failing ASSERT leaves the function at once.
        lk::Log::setSink(nullptr);
        // One line for each failure, so falling back to the built-in records must not log a second
        // error of its own.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("control/x.json"), std::string::npos);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        ASSERT_TRUE(t.count("Remote"));
        ASSERT_TRUE(t.count("Keyboard"));
        EXPECT_EQ(t.at("Remote")->get("fire"), "buttonA");
        EXPECT_EQ(t.at("Remote")->get("left"), "x-");
    }
    // A file's own keyboard record is kept when only the remote is missing.
    const PresetTable t =
        PresetControls::loadPresets(std::string(R"({"Keyboard": {"up": "i"}})"), "f");
    EXPECT_EQ(t.at("Keyboard")->get("up"), "i");
}

TEST(PresetFile, FilesByPlatform) {
    EXPECT_EQ(PresetControls::presetFileFor("tvos", false), "control/control_presets_tvos.json");
    EXPECT_EQ(PresetControls::presetFileFor("macos", false), "control/control_presets_mac.json");
    EXPECT_EQ(PresetControls::presetFileFor("android", true),
              "control/control_presets_android.json");
    // Linux is tried with both values of the flag: true gives the Windows file, false an empty
    // name.
    EXPECT_EQ(PresetControls::presetFileFor("linux", true), "control/control_presets_windows.json");
    EXPECT_EQ(PresetControls::presetFileFor("linux", false), "");
}

TEST(ControllerLayer, ExistsOnlyOnTheTvPlatform) {
    for (const char* p : {"linux", "ios", "android"}) {
        ScreensHarness h({.platform = p, .lessons = false});
        EXPECT_EQ(presetControls(h.app()), nullptr) << p;
        EXPECT_FALSE(h.engine().scenes().hasVariable("controls")) << p;
        EXPECT_FALSE(h.engine().scenes().hasVariable("getEventDevice")) << p;
        // The call site does nothing there.
        addFocusControls(h.app(), {});
    }
    ScreensHarness h(tv());
    PresetControls* pc = presetControls(h.app());
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->listening());
    EXPECT_TRUE(h.errors.empty()) << testing::PrintToString(h.errors);
    // The simulator's keyboard and the remote, from the pack's preset file.
    DeviceMap& m = pc->controls();
    ASSERT_TRUE(m.count("Keyboard"));
    ASSERT_TRUE(m.count("Gamepad 1"));
    EXPECT_EQ(m.at("Gamepad 1")->get("start"), "menu");
    // The device map holds the table's own record, not a copy, so a rename or rebinding made
    // through one is seen through the other.
    EXPECT_EQ(m.at("Gamepad 1"), pc->presets().at("Remote"));
    EXPECT_TRUE(pc->presets().count("Xbox 360 Controller"));
    auto* fn = h.engine().scenes().variable<DeviceNameFn>("getEventDevice");
    ASSERT_NE(fn, nullptr);
    // A null device stands for the keyboard, the same rule that release() relies on.
    EXPECT_EQ((*fn)(nullptr), "Keyboard");
}

TEST(ControllerLayer, PresetForDeviceByNameAndTheMicrosoftPads) {
    ScreensHarness h(tv());
    PresetControls& pc = *presetControls(h.app());
    const lk::InputDevice x360{7, "Gamepad 3", "Microsoft X360 Wired", "joystick"};
    PresetPtr rec = pc.presetForDevice(x360);
    ASSERT_NE(rec, nullptr);
    // The device's own name is not the key it is found under: "Microsoft X360 Wired" gets the
    // "Xbox Controller" record, which then takes the device's name.
    EXPECT_EQ(rec, pc.presets().at("Xbox Controller"));
    EXPECT_EQ(rec->name, "Microsoft X360 Wired");
    // Two aliases of one record: the second device renames it for both.
    pc.presetForDevice({8, "Gamepad 4", "Xbox One Controller", "joystick"});
    EXPECT_EQ(pc.presets().at("Xbox 360 Controller")->name, "Xbox One Controller");
    // A pad with no preset gives null, so callers have to check before using the record.
    EXPECT_EQ(pc.presetForDevice({9, "Gamepad 5", "Unknown Pad", "joystick"}), nullptr);
}

// Boots the TV app and puts three 100 by 100 rectangles into the current scene, at x 200, 350 and
// 500, for the tests to register as focus items. The harness is declared first and so destroyed
// last, after the display objects made on it are let go.
class Layer : public ::testing::Test {
  protected:
    void SetUp() override {
        pc = presetControls(h.app());
        ASSERT_NE(pc, nullptr);
        board = lk::Group::create();
        h.engine().scenes().currentScene()->view().insert(board);
        for (int i = 0; i < 3; ++i) {
            auto r = lk::Rect::create(200 + 150 * i, 240, 100, 100);
            board->insert(r);
            items.push_back(r);
        }
    }
    std::vector<lk::DisplayRef> refs() const {
        std::vector<lk::DisplayRef> out;
        for (auto& i : items) out.push_back(i);
        return out;
    }
    // One frame is enough for work the layer puts off by a moment, such as the first focus or a
    // key function's run.
    void frame() { h.wait(lk::Clock::kFrameMs); }

    ScreensHarness h{tv()};
    PresetControls* pc = nullptr;
    lk::GroupPtr board;
    std::vector<lk::DisplayPtr> items;
};

TEST_F(Layer, KeysActOnTheirReleaseAndNotWhileInputIsLocked) {
    pc->addControls(refs(), {.typeView = "cursor"});
    EXPECT_FALSE(pc->cursor()->isVisible);  // focused one frame later
    frame();
    EXPECT_TRUE(pc->cursor()->isVisible);
    EXPECT_EQ(pc->focusIndex(), 1);
    h.engine().input().key("d", "down");
    EXPECT_EQ(pc->focusIndex(), 1);
    h.engine().input().key("d", "up");
    EXPECT_EQ(pc->focusIndex(), 2);
    h.g().isTouch = true;
    release(h, "d");
    EXPECT_EQ(pc->focusIndex(), 2);
    h.g().isTouch = false;
    release(h, "d");
    // 3 and not 1: the release made under the lock was dropped. Had it been kept for later, there
    // would be two steps from 2, and the second would wrap.
    EXPECT_EQ(pc->focusIndex(), 3);
    // The remote's directions are axis moves of "Gamepad 1".
    h.engine().input().key("x", "up");  // bound to nothing: ignored
    pc->controllers().pressButton("left");
    EXPECT_EQ(pc->focusIndex(), 2);
}

TEST_F(Layer, AHeldStickMovesOnceThenEveryThreeHundredMilliseconds) {
    pc->addControls(refs(), {.typeView = "none"});
    frame();
    lk::Controllers& pads = pc->controllers();
    // A pad the presets know is given its record when it is plugged in.
    const int id = pads.connectPad("Xbox 360 Controller");
    pads.padAxis(id, lk::PadAxis::LeftX, 0.6);  // exactly 0.6: nothing
    EXPECT_EQ(pc->focusIndex(), 1);
    pads.padAxis(id, lk::PadAxis::LeftX, 0.7);
    EXPECT_EQ(pc->focusIndex(), 2);
    // Steps fall at 0, 300 and 600 ms after the push: at 250 ms there is no second step, at 350 ms
    // the index is 3, and at 650 ms it has wrapped to 1.
    h.wait(250);
    EXPECT_EQ(pc->focusIndex(), 2);
    h.wait(100);
    EXPECT_EQ(pc->focusIndex(), 3);
    h.wait(300);
    EXPECT_EQ(pc->focusIndex(), 1);  // wrapped
    pads.padAxis(id, lk::PadAxis::LeftX, 0);
    h.wait(900);
    EXPECT_EQ(pc->focusIndex(), 1);
    // Let go and pushed again: it moves at once.
    pads.padAxis(id, lk::PadAxis::LeftX, -1);
    // One step back from 1 wraps to the last item, 3.
    EXPECT_EQ(pc->focusIndex(), 3);
    EXPECT_EQ(h.scene(), kMenuScene);
}

TEST_F(Layer, AnEmptyListTakesNoKeysUntilTheNextRegistration) {
    pc->addControls({}, {.typeView = "zoom2"});
    frame();
    // The index reads 1 even with no items, so it does not show by itself that something is
    // focused.
    EXPECT_EQ(pc->focusIndex(), 1);
    release(h, "d");
    release(h, "f");
    frame();
    EXPECT_EQ(pc->focusIndex(), 1);
    // Without typeView the style in force stays.
    pc->addControls(refs());
    EXPECT_EQ(pc->typeView(), "zoom2");
}

TEST_F(Layer, SaveAndLoadAroundTheOverlaysColumn) {
    h.engine().scenes().goTo(kTemplateScene);
    ASSERT_TRUE(h.waitScene(kTemplateScene, 2000));
    h.wait(1500);
    h.g().isTouch = false;
    h.app().control().isTouch = false;
    // The group from SetUp was put into the menu's view, so the items move to a new group in the
    // scene now showing.
    board = lk::Group::create();
    h.engine().scenes().currentScene()->view().insert(board);
    for (auto& i : items) board->insert(i);
    pc->addControls(refs(), {.row = 3, .typeView = "zoom2", .typeChoice = "selectOnce"});
    frame();
    release(h, "d");
    ASSERT_EQ(pc->focusIndex(), 2);
    // "start" opens the column: the list is saved and the four buttons focused.
    release(h, "m");
    h.wait(1000);  // the column has opened
    EXPECT_TRUE(h.app().control().isShow);
    EXPECT_EQ(pc->typeView(), "overlay");
    ASSERT_EQ(pc->focusObjects().size(), 4u);
    EXPECT_EQ(pc->focusObjects()[1], h.app().control().home->obj);
    EXPECT_TRUE(pc->hasSnapshot());
    EXPECT_FALSE(PresetControls::isPulsing(*items[1]));  // its highlight went with the save
    // "start" again closes it and the lesson's list comes back as it was.
    h.app().control().isTouch = false;
    release(h, "m");
    h.wait(200);
    EXPECT_FALSE(h.app().control().isShow);
    EXPECT_EQ(pc->typeView(), "zoom2");
    EXPECT_EQ(pc->typeChoice(), "selectOnce");
    EXPECT_EQ(pc->numberRow(), 3);
    EXPECT_EQ(pc->focusIndex(), 2);
    // focusIndex() counts from 1 and items from 0, so index 2 is items[1].
    EXPECT_EQ(pc->focused(), items[1]);
    EXPECT_TRUE(PresetControls::isPulsing(*items[1]));
    // saveControls without a list keeps the snapshot; loadControls brings it back again.
    pc->removeControls();
    // Nothing is registered at this point. If this stored an empty list over the snapshot, the
    // load that follows would bring back no objects.
    pc->saveControls();
    pc->loadControls();
    h.wait(200);
    EXPECT_EQ(pc->focusObjects().size(), 3u);
}

TEST_F(Layer, KeyFunctionsRunOneFrameLaterAndEndWithTheirHandle) {
    int runs = 0;
    pc->addKeyFunction("play", [&] { ++runs; });
    KeyFunctionPtr kf = pc->keyFunction("play");
    ASSERT_NE(kf, nullptr);
    EXPECT_EQ(kf->key, "play");
    release(h, "p");
    EXPECT_EQ(runs, 0);  // the 1 ms deferral
    frame();
    EXPECT_EQ(runs, 1);
    // The function is bound to the action "play", not to a key, so the keyboard's "p" and the
    // remote's button both reach it.
    pc->controllers().pressButton("playpause");  // the remote's play key
    frame();
    EXPECT_EQ(runs, 2);
    h.g().isTouch = true;
    release(h, "p");
    // Without this frame the count would be unchanged anyway, since a run is always deferred, and
    // the check would prove nothing.
    frame();
    EXPECT_EQ(runs, 2);
    h.g().isTouch = false;
    kf->removeKeyFunction();
    release(h, "p");
    frame();
    EXPECT_EQ(runs, 2);
}

TEST_F(Layer, TheQuestionsPlayKeyReplaysItsVoiceOnChannelOne) {
    h.engine().scenes().goTo(kTemplateScene);
    ASSERT_TRUE(h.waitScene(kTemplateScene, 2000));
    h.wait(500);
    h.g().isTouch = false;
    // The test adds no "play" function itself: it is already there once the scene is up.
    ASSERT_NE(pc->keyFunction("play"), nullptr);
    // Counted from here because the channel may have played something while the scene opened; only
    // the one extra sound matters.
    const size_t before = h.playedOn(1).size();
    pc->controllers().pressButton("playpause");
    h.wait(100);
    EXPECT_EQ(h.playedOn(1).size(), before + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
