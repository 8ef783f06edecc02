/*
 * Follows one touch at a time through pressed_ and touchId_. A began phase records the touch,
 * swaps the pictures and takes the input focus; later phases count only when their id matches, and
 * the end puts everything back before the handlers hear of it. Buttons come from create, because
 * attach needs a shared owner, which does not exist yet while the constructor runs.
 */
#include "platform/widget/button.hpp"

#include "platform/system/errors.hpp"

namespace lk {

std::shared_ptr<Button> Button::create(Input& input, ButtonOptions options) {
    auto b = std::make_shared<Button>(input, std::move(options));
    b->attach();
    return b;
}

Button::Button(Input& input, ButtonOptions options) : input_(input), options_(std::move(options)) {
    name = options_.id.empty() ? "button" : options_.id;
    default_ = Image::create(options_.defaultFile, options_.width, options_.height);
    const std::string& overFile =
        options_.overFile.empty() ? options_.defaultFile : options_.overFile;
    // The pressed picture takes the normal one's size, so the button does not jump.
    over_ = Image::create(overFile, default_->width(), default_->height());
    over_->isVisible = false;
    insert(default_);
    insert(over_);
    if (!options_.label.empty()) setLabel(options_.label);
}

// The listener holds a weak pointer, so it does not keep its own button alive; once the button is
// gone it answers false and the touch passes on.
void Button::attach() {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    input_.addTouchListener(*this, [weak](const TouchEvent& ev) {
        auto self = std::static_pointer_cast<Button>(weak.lock());
        return self && self->onTouch(ev);
    });
}

// The first call makes the label and inserts it after both pictures; later calls only change its
// text, so the colour stays as it was.
void Button::setLabel(const std::string& text) {
    if (!label_) {
        label_ = Text::create({.text = text,
                               .font = options_.font,
                               .fontSize = options_.fontSize,
                               .color = options_.labelColor});
        insert(label_);
    } else {
        label_->setText(text);
    }
    options_.label = text;
}

std::string Button::label() const {
    return options_.label;
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    // Switched off in mid-press, the button drops the touch without telling any handler. The focus
    // is given back with touchId_, and with pressed_ false the rest of that touch is ignored.
    if (!on && pressed_) {
        showPressed(false);
        pressed_ = false;
        input_.setFocus(nullptr, touchId_);
    }
}

void Button::showPressed(bool on) {
    default_->isVisible = !on;
    over_->isVisible = on;
    if (label_) label_->setColor(on ? options_.labelOverColor : options_.labelColor);
}

void Button::call(const ButtonHandler& h, const std::string& phase, double x, double y) {
    if (!h) return;
    auto keep = shared_from_this();  // a handler may remove the button
    ButtonEvent ev{phase, x, y, this};
    Errors::guard([&] { h(ev); });
}

bool Button::onTouch(const TouchEvent& ev) {
    if (!enabled_) return false;
    const std::string phase(touchPhaseName(ev.phase));
    switch (ev.phase) {
        case TouchPhase::Began:
            pressed_ = true;
            touchId_ = ev.id;
            showPressed(true);
            input_.setFocus(this, ev.id);
            call(options_.onEvent, phase, ev.x, ev.y);
            call(options_.onPress, phase, ev.x, ev.y);
            return true;
        case TouchPhase::Moved:
            if (!pressed_ || ev.id != touchId_) return false;
            // Sliding off shows the normal picture and sliding back the pressed one; pressed_
            // stays true throughout, so a finger that returns can still release.
            showPressed(contentBounds().contains(ev.x, ev.y));
            call(options_.onEvent, phase, ev.x, ev.y);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!pressed_ || ev.id != touchId_) return false;
            // A cancelled touch never counts as inside, wherever the finger is, so it reaches
            // onEvent but not onRelease.
            const bool inside =
                ev.phase == TouchPhase::Ended && contentBounds().contains(ev.x, ev.y);
            pressed_ = false;
            touchId_ = -1;
            showPressed(false);
            input_.setFocus(nullptr, ev.id);
            call(options_.onEvent, phase, ev.x, ev.y);
            if (inside) call(options_.onRelease, phase, ev.x, ev.y);
            return true;
        }
    }
    return false;
}

void Button::press() {
    // The handler gets the stage position of the button's own origin, its centre. Pictures, focus
    // and onEvent are left alone.
    double sx = 0, sy = 0;
    localToStage(0, 0, sx, sy);
    call(options_.onPress, "began", sx, sy);
}

void Button::release() {
    double sx = 0, sy = 0;
    localToStage(0, 0, sx, sy);
    call(options_.onRelease, "ended", sx, sy);
}

}  // namespace lk
