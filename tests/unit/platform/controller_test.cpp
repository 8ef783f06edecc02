/*
 * Drives the controller layer through its calls and compares what listeners on the input object
 * saw with expected text lines. A press, stick move or key goes into the controllers object, comes
 * out of the shared input as a key or axis event, and is stored as one string by a recorder. Tests
 * empty the recorder between steps, so each comparison covers only what happened since the last
 * emptying. The fixture also collects structured log lines. The last two tests build their own
 * objects, one to run on the engine's clock and one to feed events through SDL from a virtual
 * joystick.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/sdl_controller.hpp"
#include "platform/engine.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/log.hpp"

namespace {

// What listeners saw, one line per event: "key buttonA down @Gamepad 2".
struct Recorder {
    // Both listeners capture this, so a recorder must stay at one address for as long as the input
    // can deliver events to it.
    explicit Recorder(lk::Input& input) {
        input.addKeyListener([this](const lk::KeyEvent& e) {
            lines.push_back("key " + e.keyName + " " + e.phase + " @" + who(e.device));
            return false;
        });
        input.addAxisListener([this](const lk::AxisEvent& e) {
            // Two decimals keep the expected strings short and hide rounding in the last bits: 0.7
            // is stored as "0.70".
            char v[32];
            std::snprintf(v, sizeof v, "%.2f", e.normalizedValue);
            lines.push_back("axis " + e.axisType + " " + v + " @" + who(e.device));
            return false;
        });
    }
    // An event without a device reads "Keyboard"; a device with an empty display name gives its
    // descriptor alone, without brackets.
    static std::string who(const lk::InputDevice* d) {
        return d ? d->descriptor + (d->displayName.empty() ? "" : " (" + d->displayName + ")")
                 : "Keyboard";
    }
    // The exchange hands over the lines and leaves an empty vector, so calling this and ignoring
    // the result discards what setup steps produced.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// Keeps the order of devices(), so comparing the result checks the order of the list as well as
// its content.
std::vector<std::string> descriptors(const lk::Controllers& c) {
    std::vector<std::string> out;
    for (const auto& d : c.devices())
        out.push_back(d.descriptor + "/" + d.displayName + "/" + d.type);
    return out;
}

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink writes into this fixture's log. TearDown takes it out again before the members
        // are destroyed, so no later log line reaches a dead vector.
        lk::Log::setSink([this](const nlohmann::json& j) { log.push_back(j); });
    }
    void TearDown() override { lk::Log::setSink(nullptr); }
    std::vector<std::string> logged(const std::string& ev) const {
        std::vector<std::string> out;
        for (const auto& j : log) {
            // Reading a const json object does not add a missing key, so this relies on every
            // collected line having an "ev" entry.
            if (j["ev"] != ev) continue;
            out.push_back(j.dump());
        }
        return out;
    }

    // The order of these members matters: input is built on root, and pads and rec on input.
    // Destruction runs in reverse, so nothing loses what it refers to.
    lk::GroupPtr root = lk::Group::create();
    lk::Input input{*root};
    lk::Controllers pads{input};
    Recorder rec{input};
    std::vector<nlohmann::json> log;
};

TEST_F(ControllerTest, DevicesAtStartAndHotPlug) {
    EXPECT_EQ(descriptors(pads), (std::vector<std::string>{"Keyboard/Keyboard/keyboard"}));
    std::vector<std::string> changes;
    pads.addDeviceListener([&](const lk::InputDevice& d, bool on) {
        changes.push_back(d.descriptor + (on ? " on" : " off"));
    });
    pads.setRemoteEnabled(true);
    // Number 1 belongs to the remote, so the first pad becomes Gamepad 2 and the second Gamepad 3.
    const int xbox = pads.connectPad("Microsoft X-Box 360 pad");
    const int ps = pads.connectPad("Sony PLAYSTATION(R)3 Controller");
    EXPECT_EQ(descriptors(pads),
              (std::vector<std::string>{"Keyboard/Keyboard/keyboard", "Gamepad 1/Remote/remote",
                                        "Gamepad 2/Microsoft X-Box 360 pad/joystick",
                                        "Gamepad 3/Sony PLAYSTATION(R)3 Controller/joystick"}));
    pads.disconnectPad(xbox);
    const int again = pads.connectPad("Microsoft X-Box 360 pad");  // takes the freed number
    // The id and the number are separate: the replugged pad gets a new id but the lowest free
    // number, 2, while the old id finds nothing.
    EXPECT_NE(again, xbox);
    EXPECT_EQ(pads.device(again)->descriptor, "Gamepad 2");
    EXPECT_EQ(pads.deviceByDescriptor("Gamepad 3")->id, ps);
    EXPECT_EQ(pads.device(xbox), nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"Gamepad 1 on", "Gamepad 2 on", "Gamepad 3 on",
                                                 "Gamepad 2 off", "Gamepad 2 on"}));
    // One log line for each of the five changes the listener saw: three arrivals, one departure
    // and one return.
    EXPECT_EQ(logged("device").size(), 5u);
    EXPECT_EQ(input.devices().size(), 4u);  // the engine's list follows
}

TEST_F(ControllerTest, PadButtonsAreKeysAndTheDpadIsAnAxis) {
    // The remote was never turned on here, yet the pad is still Gamepad 2: number 1 is not given
    // to a pad.
    const int id = pads.connectPad("Microsoft X-Box 360 pad");
    rec.take();
    struct Case {
        lk::PadButton button;
        std::vector<std::string> expect;
    };
    const std::string at = " @Gamepad 2 (Microsoft X-Box 360 pad)";
    for (const Case& c : {
             Case{lk::PadButton::A, {"key buttonA down" + at, "key buttonA up" + at}},
             Case{lk::PadButton::X, {"key buttonX down" + at, "key buttonX up" + at}},
             Case{lk::PadButton::Back, {"key menu down" + at, "key menu up" + at}},
             Case{lk::PadButton::Start, {"key buttonStart down" + at, "key buttonStart up" + at}},
             Case{lk::PadButton::DpadUp, {"axis y -1.00" + at, "axis y 0.00" + at}},
             Case{lk::PadButton::DpadRight, {"axis x 1.00" + at, "axis x 0.00" + at}},
         }) {
        // Each case is a full press and release. A d-pad direction gives its axis value on the
        // press and 0 on the release, with no key event.
        pads.padButton(id, c.button, true);
        pads.padButton(id, c.button, false);
        EXPECT_EQ(rec.take(), c.expect);
    }
    pads.padButton(99, lk::PadButton::A, true);  // unknown pad: nothing
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(ControllerTest, SticksSkipNoiseReportChangesAndRepeatWhileHeld) {
    const int id = pads.connectPad("Gamepad");
    rec.take();
    pads.padAxis(id, lk::PadAxis::LeftX, 0.05);  // noise
    pads.padAxis(id, lk::PadAxis::LeftX, -0.1);  // noise
    EXPECT_TRUE(rec.take().empty());
    // Six calls leave four lines. The step from 0.70 to 0.71 is too small to report, 1.5 becomes
    // 1.00, and -0.5 on a trigger becomes 0, which is where it already rests.
    pads.padAxis(id, lk::PadAxis::LeftX, 0.7);
    pads.padAxis(id, lk::PadAxis::LeftX, 0.71);  // a wobble of a held stick
    pads.padAxis(id, lk::PadAxis::LeftX, 1.5);   // clamped
    pads.padAxis(id, lk::PadAxis::RightY, -0.9);
    pads.padAxis(id, lk::PadAxis::LeftTrigger, -0.5);  // triggers run 0..1
    pads.padAxis(id, lk::PadAxis::RightTrigger, 0.8);
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"axis x 0.70 @Gamepad 2 (Gamepad)",
                                        "axis x 1.00 @Gamepad 2 (Gamepad)",
                                        "axis rotationZ -0.90 @Gamepad 2 (Gamepad)",
                                        "axis rightTrigger 0.80 @Gamepad 2 (Gamepad)"}));

    // Held beyond 0.5: reported again every 100 ms; let go: silence.
    pads.update(0);
    pads.update(50);
    EXPECT_TRUE(rec.take().empty());
    pads.update(100);
    // One repeat for each held axis: x at 1.00, rotationZ at -0.90 and rightTrigger at 0.80, all
    // beyond 0.5 in size.
    EXPECT_EQ(rec.take().size(), 3u);  // x, rotationZ and the trigger
    pads.padAxis(id, lk::PadAxis::LeftX, 0);
    // 0.3 is too small to repeat but is not rest either, so this axis still has something to let
    // go of when the pad is unplugged below.
    pads.padAxis(id, lk::PadAxis::RightY, 0.3);
    pads.padAxis(id, lk::PadAxis::RightTrigger, 0);
    rec.take();
    pads.update(300);
    EXPECT_TRUE(rec.take().empty());

    // Unplugging lets go of what was held.
    pads.padAxis(id, lk::PadAxis::LeftY, -1);
    rec.take();
    // Only axes away from 0 get a closing event: y was at -1 and rotationZ at 0.3, while x and the
    // trigger had already returned to 0. The events still name the departing pad.
    pads.disconnectPad(id);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"axis y 0.00 @Gamepad 2 (Gamepad)",
                                                    "axis rotationZ 0.00 @Gamepad 2 (Gamepad)"}));
}

TEST_F(ControllerTest, TheKeyboardIsTheRemoteOnlyWhileTheRemoteIsOn) {
    EXPECT_FALSE(pads.keyboardKey("enter", true, false));  // an ordinary keyboard key
    pads.setRemoteEnabled(true);
    rec.take();
    struct Case {
        const char* key;
        std::vector<std::string> expect;
    };
    const std::string at = " @Gamepad 1 (Remote)";
    for (const Case& c : {
             Case{"up", {"axis y -1.00" + at, "axis y 0.00" + at}},
             Case{"down", {"axis y 1.00" + at, "axis y 0.00" + at}},
             Case{"left", {"axis x -1.00" + at, "axis x 0.00" + at}},
             Case{"right", {"axis x 1.00" + at, "axis x 0.00" + at}},
             Case{"enter", {"key buttonA down" + at, "key buttonA up" + at}},
             Case{"escape", {"key menu down" + at, "key menu up" + at}},
             Case{"space", {"key buttonX down" + at, "key buttonX up" + at}},
         }) {
        SCOPED_TRACE(c.key);
        // True means the remote took the key, and it must be true for the release as well as the
        // press. Letters, and all keys tried while the remote is off, return false.
        EXPECT_TRUE(pads.keyboardKey(c.key, true, false));
        EXPECT_TRUE(pads.keyboardKey(c.key, false, false));
        EXPECT_EQ(rec.take(), c.expect);
    }
    EXPECT_FALSE(pads.keyboardKey("a", true, false));
    EXPECT_FALSE(pads.keyboardKey("w", true, false));
    EXPECT_TRUE(rec.take().empty());
    pads.setRemoteEnabled(false);
    EXPECT_FALSE(pads.keyboardKey("up", true, false));
}

TEST_F(ControllerTest, RunnerButtonsAndAxesAreLogged) {
    for (const char* name : {"up", "select", "menu", "playpause"})
        EXPECT_TRUE(pads.pressButton(name));
    EXPECT_FALSE(pads.pressButton("home"));
    auto lines = rec.take();
    // Four accepted names with a press and a release each make eight lines, so "select" starts at
    // index 2. "home" is refused and adds none.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "axis y -1.00 @Gamepad 1 (Remote)");
    EXPECT_EQ(lines[2], "key buttonA down @Gamepad 1 (Remote)");
    // The log has one line per button, not one for the press and another for the release.
    EXPECT_EQ(logged("button").size(), 4u);
    EXPECT_EQ(log[0]["name"], "up");

    EXPECT_TRUE(pads.injectAxis("x", 0.8));  // no pad yet: a stand-in pad appears
    EXPECT_FALSE(pads.injectAxis("sideways", 1));
    lines = rec.take();
    EXPECT_EQ(lines, (std::vector<std::string>{"axis x 0.80 @Gamepad 2 (Gamepad)"}));
    // The refused axis name leaves no log line, just as it left no event.
    ASSERT_EQ(logged("axis").size(), 1u);
}

TEST(ControllerEngine, HeldSticksRepeatOnTheEngineClock) {
    lk::Engine engine;
    lk::Controllers pads(engine.input());
    EXPECT_EQ(lk::Controllers::attachedTo(engine), nullptr);
    pads.attach(engine);
    EXPECT_EQ(lk::Controllers::attachedTo(engine), &pads);
    int moves = 0;
    engine.input().addAxisListener([&](const lk::AxisEvent& e) {
        // Counts only a firmly pushed stick, so a return to 0 would not add to the total.
        if (std::abs(e.normalizedValue) > 0.6) ++moves;
        return false;
    });
    const int id = pads.connectPad("Gamepad");
    pads.padAxis(id, lk::PadAxis::LeftY, 1);
    engine.advance(1000);
    // The push itself is one event and 1000 ms of repeats every 100 ms add about ten; the range
    // leaves room for one more or less at the ends.
    EXPECT_GE(moves, 9);
    EXPECT_LE(moves, 11);
    pads.detach();
    EXPECT_EQ(lk::Controllers::attachedTo(engine), nullptr);
    engine.advance(1000);
    // After detach the engine's clock no longer drives the repeats. Another second of them would
    // bring the count to about twenty.
    EXPECT_LE(moves, 11);
}

// --- SDL's game-controller API with a virtual pad ---------------------------

TEST(SdlControllersTest, AVirtualPadIsFoundAndDrivesEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    lk::GroupPtr root = lk::Group::create();
    lk::Input input(*root);
    lk::Controllers pads(input);
    Recorder rec(input);
    {
        lk::SdlControllers sdl(pads);
        ASSERT_TRUE(sdl.available());
        // Holds on a machine with no controller plugged in; the "Gamepad 2" looked up below
        // depends on that too.
        EXPECT_EQ(sdl.openCount(), 0);

        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, including the optional callbacks, so SDL does not read
        // stray values from the stack.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Lumeko Test Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        sdl.poll();  // hot-plug: the added device is opened
        ASSERT_EQ(sdl.openCount(), 1);
        const lk::InputDevice* d = pads.deviceByDescriptor("Gamepad 2");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->displayName, "Lumeko Test Pad");
        EXPECT_EQ(d->type, "joystick");
        rec.take();

        // SDL finds a joystick by instance id only once it is open, so this has to come after the
        // poll that opened the pad.
        SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(joy, nullptr);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        // A virtual axis or button takes effect at the next update. Without an update and poll
        // between the two rounds, the release of A would overwrite its press and neither would be
        // seen.
        SDL_JoystickUpdate();
        sdl.poll();
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -16384);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        SDL_JoystickUpdate();
        sdl.poll();
        const auto lines = rec.take();
        const std::string at = " @Gamepad 2 (Lumeko Test Pad)";
        // Looks for a line anywhere in the list, so the order of axis and button events within a
        // poll does not matter. The raw -16384 is half of the range and reads -0.50.
        auto has = [&](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l + at) != lines.end();
        };
        EXPECT_TRUE(has("axis x 1.00")) << testing::PrintToString(lines);
        EXPECT_TRUE(has("key buttonA down"));
        EXPECT_TRUE(has("key buttonA up"));
        EXPECT_TRUE(has("axis x -0.50"));
        EXPECT_TRUE(has("axis y 1.00"));

        SDL_JoystickDetachVirtual(index);
        sdl.poll();
        EXPECT_EQ(sdl.openCount(), 0);
        EXPECT_EQ(pads.deviceByDescriptor("Gamepad 2"), nullptr);
    }
    // Comes after the inner block, so the SDL wrapper is destroyed while the subsystem is still
    // running.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
