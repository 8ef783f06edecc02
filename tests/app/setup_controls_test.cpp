// The controller set-up screens on the whole app: a device without a preset
// is sent to the key-binding screen and bound there (SDL's virtual joystick
// included), a key used twice is refused, and leaving by the back key keeps
// the remote working.
#include <gtest/gtest.h>

#include <SDL.h>

#include "controls/preset_controls.hpp"
#include "fixtures/screens_harness.hpp"
#include "platform/display/text.hpp"
#include "platform/input/controller.hpp"

namespace lumeko::fixtures {
namespace {

constexpr const char* kSetup = PresetControls::kSetupScene;

bool shows(ScreensHarness& h, const std::string& text) {
    std::function<bool(const lk::DisplayObject&)> walk = [&](const lk::DisplayObject& o) {
        if (auto* t = dynamic_cast<const lk::Text*>(&o); t && t->text() == text && t->alpha > 0)
            return true;
        if (auto* g = dynamic_cast<const lk::Group*>(&o)) {
            for (auto& c : g->children())
                if (walk(*c)) return true;
        }
        return false;
    };
    return walk(h.engine().stage().root());
}

class Setup : public ::testing::Test {
  protected:
    void SetUp() override { pc = presetControls(h.app()); }
    void press(int pad, lk::PadButton b) {
        pc->controllers().padButton(pad, b, true);
        pc->controllers().padButton(pad, b, false);
        h.wait(400);  // past the 300 ms between rows
    }
    ScreensHarness h{{.platform = "tvos", .lessons = false}};
    PresetControls* pc = nullptr;
};

TEST_F(Setup, AnUnknownPadIsBoundRowByRowAndThenWorksTheMenu) {
    lk::Controllers& pads = pc->controllers();
    const int pad = pads.connectPad("Homemade Pad");
    EXPECT_FALSE(pc->controls().count("Gamepad 2"));
    const int before = pc->focusIndex();
    press(pad, lk::PadButton::DpadRight);  // its first input: nothing moves
    EXPECT_EQ(pc->focusIndex(), before);
    ASSERT_TRUE(h.waitScene(kSetup, 2000));
    EXPECT_FALSE(pc->listening());
    EXPECT_EQ(*h.engine().scenes().variable<std::string>("userDevice"), "Gamepad 2");
    EXPECT_TRUE(shows(h, "Homemade Pad"));
    // Other devices are ignored while rows remain.
    pads.pressButton("select");
    h.wait(400);
    press(pad, lk::PadButton::DpadLeft);  // left: x-
    press(pad, lk::PadButton::DpadLeft);  // again for right: refused
    EXPECT_TRUE(shows(h, "control already selected"));
    EXPECT_EQ(pc->controls().at("Gamepad 2")->get("right"), "");
    h.wait(1500 + 300);
    EXPECT_FALSE(shows(h, "control already selected"));  // faded out
    press(pad, lk::PadButton::DpadRight);                // right
    press(pad, lk::PadButton::DpadUp);
    press(pad, lk::PadButton::DpadDown);
    press(pad, lk::PadButton::A);
    press(pad, lk::PadButton::Start);
    press(pad, lk::PadButton::X);
    const PresetRecord& rec = *pc->controls().at("Gamepad 2");
    EXPECT_EQ(rec.get("left"), "x-");
    EXPECT_EQ(rec.get("right"), "x+");
    EXPECT_EQ(rec.get("fire"), "buttonA");
    EXPECT_EQ(rec.get("play"), "buttonX");
    EXPECT_TRUE(shows(h, "x+ (right)") || shows(h, "x+"));
    // Any key release now finishes, back to the menu, listeners on.
    pads.pressButton("select");
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_TRUE(pc->listening());
    EXPECT_FALSE(h.engine().scenes().hasVariable("userDevice"));
    h.wait(200);
    press(pad, lk::PadButton::A);  // the new binding presses the menu's play button
    EXPECT_TRUE(h.waitScene("script.select_grade", 2000));
}

TEST_F(Setup, TheBackKeyLeavesWithTheRemoteWorkingAndTheDeviceUnbound) {
    const int pad = pc->controllers().connectPad("Homemade Pad");
    press(pad, lk::PadButton::A);
    ASSERT_TRUE(h.waitScene(kSetup, 2000));
    press(pad, lk::PadButton::DpadLeft);
    h.key(h.engine().system().backKeyName());
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_TRUE(pc->listening());
    EXPECT_FALSE(h.engine().scenes().hasVariable("userDevice"));
    h.wait(200);
    pc->controllers().pressButton("select");
    EXPECT_TRUE(h.waitScene("script.select_grade", 2000));
}

TEST_F(Setup, TheRemotesMenuButtonLeavesTheBindingScreen) {
    const int pad = pc->controllers().connectPad("Homemade Pad");
    press(pad, lk::PadButton::A);
    ASSERT_TRUE(h.waitScene(kSetup, 2000));
    pc->controllers().pressButton("menu");
    ASSERT_TRUE(h.waitScene(kMenuScene, 2000));
    EXPECT_TRUE(pc->listening());
    // The pad had no binding: its next input offers the screen again.
    EXPECT_FALSE(pc->controls().count("Gamepad 2"));
}

TEST_F(Setup, TheDeviceChoosingScreenTakesTheFirstInput) {
    pc->stopListener();
    h.engine().scenes().goTo(PresetControls::kSelectScene, {.effect = "slideDown", .time = 600});
    ASSERT_TRUE(h.waitScene(PresetControls::kSelectScene, 2000));
    EXPECT_TRUE(shows(h, "(manipulate the keyboard/gamepad to configure)"));
    // A key's first press already chooses; the remote has a preset, shown at once.
    h.engine().input().key("select", "down", false, pc->controllers().device(1));
    ASSERT_TRUE(h.waitScene(kSetup, 2000));
    EXPECT_EQ(*h.engine().scenes().variable<std::string>("userDevice"), "Gamepad 1");
    EXPECT_TRUE(shows(h, "buttonA (click)"));
    EXPECT_TRUE(shows(h, "Remote"));
}

TEST(SetupVirtualJoystick, ASdlPadWithoutAPresetIsSentToTheBindingScreen) {
    ScreensHarness h({.platform = "tvos", .lessons = false});
    PresetControls* pc = presetControls(h.app());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Lumeko Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    h.wait(100);  // hot-plug seen on a frame
    const lk::InputDevice* d = pc->controllers().deviceByDescriptor("Gamepad 2");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->displayName, "Lumeko Test Pad");
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    h.wait(100);
    ASSERT_TRUE(h.waitScene(kSetup, 2000));
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
    h.wait(400);
    // A stick at 0.59 is ignored; at 0.7 it is taken for the first row.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -19333);
    h.wait(400);
    EXPECT_EQ(pc->controls().at("Gamepad 2")->get("left"), "");
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -23000);
    h.wait(400);
    EXPECT_EQ(pc->controls().at("Gamepad 2")->get("left"), "x-");
    SDL_JoystickDetachVirtual(index);
    h.wait(100);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace lumeko::fixtures
