#pragma once
// A ready-made picture button: a normal and a pressed picture, an optional
// label, press and release handlers. The pressed picture shows while a finger
// is down on the button; the release handler runs when the touch ends on it
// (sliding off and letting go releases nothing). The button is centred on its
// position.
//
//   auto back = lk::Button::create(engine.input(), {
//       .defaultFile = "image/select_grade/bt_next.png",
//       .overFile = "image/select_grade/bt_nextOver.png",
//       .onRelease = [](const lk::ButtonEvent&) { ... }});
//   group->insert(back);
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/input/input.hpp"

namespace lk {

class Button;

struct ButtonEvent {
    std::string phase;  // "began", "moved", "ended", "cancelled"
    double x = 0, y = 0;
    Button* target = nullptr;  // valid during the call
};
using ButtonHandler = std::function<void(const ButtonEvent&)>;

struct ButtonOptions {
    std::string id = "";
    std::string defaultFile = "";
    std::string overFile = "";     // "" shows the normal picture when pressed too
    double width = 0, height = 0;  // 0: the picture's own size
    std::string label = "";
    std::string font = "HelveticaNeue.ttf";
    double fontSize = 24;
    Color labelColor{1, 1, 1, 1};
    Color labelOverColor{1, 1, 1, 1};
    ButtonHandler onPress = {};
    ButtonHandler onRelease = {};
    ButtonHandler onEvent = {};  // every phase, before onPress / onRelease
};

class Button : public Group {
  public:
    static std::shared_ptr<Button> create(Input& input, ButtonOptions options);
    Button(Input& input, ButtonOptions options);
    const char* kind() const override { return "button"; }

    const std::string& id() const { return options_.id; }
    bool isPressed() const { return pressed_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setLabel(const std::string& text);
    std::string label() const;

    void setOnPress(ButtonHandler h) { options_.onPress = std::move(h); }
    void setOnRelease(ButtonHandler h) { options_.onRelease = std::move(h); }
    bool hasPressHandler() const { return bool(options_.onPress); }
    bool hasReleaseHandler() const { return bool(options_.onRelease); }

    // Runs the handlers as a touch would, without one (a controller's press).
    void press();    // onPress with "began"
    void release();  // onRelease with "ended"

    const ImagePtr& defaultImage() const { return default_; }
    const ImagePtr& overImage() const { return over_; }

  private:
    void attach();
    bool onTouch(const TouchEvent& ev);
    void showPressed(bool on);
    void call(const ButtonHandler& h, const std::string& phase, double x, double y);

    Input& input_;
    ButtonOptions options_;
    ImagePtr default_, over_;
    TextPtr label_;
    bool pressed_ = false;
    bool enabled_ = true;
    int touchId_ = -1;
};
using ButtonPtr = std::shared_ptr<Button>;

}  // namespace lk
