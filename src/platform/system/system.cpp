/*
 * Keeps the state of the app's system services, passes system events to listeners, and draws and
 * answers modal alerts. Alerts form a stack in alerts_: showAlert pushes and builds one, and the
 * newest view becomes the input's modal root. A tap, answerAlert, answerAlertIndex and cancelAlert
 * all end in close(), which removes the alert before its callback runs. Listener and URL callbacks
 * also run through Errors::guard.
 */
#include "platform/system/system.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/input/input.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {

std::string SystemEvent::name() const {
    switch (type) {
        case SystemEventType::Start:
            return "applicationStart";
        case SystemEventType::Suspend:
            return "applicationSuspend";
        case SystemEventType::Resume:
            return "applicationResume";
        case SystemEventType::Exit:
            return "applicationExit";
    }
    // Reached only by a value outside the enum; it gets the start event's name.
    return "applicationStart";
}

// One open alert: what was asked, whom to tell, and the group that shows it. It is held by
// shared_ptr so that close() can go on using it after taking it out of the list.
struct System::Alert {
    int id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(const AlertResult&)> onComplete;
    GroupPtr view;
};

System::System(SystemSettings settings, Input& input, Group& alertLayer)
    : settings_(std::move(settings)), input_(input), alertLayer_(alertLayer) {}

System::~System() {
    // The modal root points at an alert's view, so it is cleared before the views go. Alerts still
    // open here end without their callbacks.
    input_.setModalRoot(nullptr);
    for (auto& a : alerts_) {
        if (a->view) a->view->removeSelf();
    }
}

void System::setKeepAwake(bool on) {
    keepAwake_ = on;
    Log::debug(std::string("system: keep awake ") + (on ? "on" : "off"));
}

void System::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    Log::debug(std::string("system: status bar ") + (hidden ? "hidden" : "shown"));
}

// Only logged; unlike keep-awake or multi-touch, the mode is not stored.
void System::setImmersive(const std::string& mode) {
    Log::debug("system: navigation bar " + mode);
}

void System::setMultitouch(bool on) {
    multitouch_ = on;
    Log::debug(std::string("system: multi-touch ") + (on ? "on" : "off"));
}

void System::setControllerUserInteraction(bool on) {
    Log::debug(std::string("system: controller user interaction ") + (on ? "on" : "off"));
}

int System::addSystemListener(SystemListener fn) {
    // Listeners and alerts draw from the same counter, so their ids never coincide. An empty
    // function still uses up an id but is not stored.
    int id = nextId_++;
    if (fn) listeners_.emplace_back(id, std::move(fn));
    return id;
}

void System::removeSystemListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void System::dispatch(SystemEventType type) {
    SystemEvent ev{type};
    Log::debug("system event " + ev.name());
    auto list = listeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : list) {
        // The copy may hold a listener that an earlier one has just removed, so each is looked up
        // in the live list before its call. One added during the dispatch is not in the copy and
        // first hears the next event.
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [id = id](const auto& p) { return p.first == id; });
        if (stillThere) Errors::guard([&] { fn(ev); });
    }
}

void System::suspend() {
    if (suspended_) return;
    // Set before the dispatch, so a listener that calls suspend() again returns at once. Touches
    // are cancelled first, so listeners run after open presses have ended.
    suspended_ = true;
    input_.cancelAllTouches();
    dispatch(SystemEventType::Suspend);
}

void System::resume() {
    if (!suspended_) return;
    suspended_ = false;
    dispatch(SystemEventType::Resume);
}

bool System::openUrl(const std::string& url) {
    if (urlOpener_) {
        // Stays false unless the opener returns true.
        bool ok = false;
        Errors::guard([&] { ok = urlOpener_(url); });
        return ok;
    }
    Log::event("url", {{"url", url}});
    return true;
}

void System::quit() {
    if (quit_) return;
    // The flag goes up before the listeners run, so one that calls quit() does not start a second
    // exit event.
    quit_ = true;
    dispatch(SystemEventType::Exit);
}

// --- alerts ------------------------------------------------------------------------

int System::showAlert(const std::string& title, const std::string& message,
                      std::vector<std::string> buttons,
                      std::function<void(const AlertResult&)> onComplete) {
    auto a = std::make_shared<Alert>();
    a->id = nextId_++;
    a->title = title;
    a->message = message;
    a->buttons = std::move(buttons);
    if (a->buttons.empty()) a->buttons.push_back("OK");  // an alert must be answerable
    a->onComplete = std::move(onComplete);
    Log::event("alert", {{"title", title}, {"message", message}, {"buttons", a->buttons}});
    // Pushed before updateModal, which takes the last entry as the alert that receives touches.
    alerts_.push_back(a);
    build(*a);
    updateModal();
    return a->id;
}

// Lays the alert out on a fixed 800 by 480 area, centred, with a height that follows the wrapped
// message. The message is created first because its height sets the panel's, but it is inserted
// after the panel.
void System::build(Alert& a) {
    constexpr double kW = 800, kH = 480;
    a.view = Group::create();
    a.view->name = "alert";
    alertLayer_.insert(a.view);

    // The shade takes every touch that misses the panel: the alert is modal.
    auto shade = Rect::create(kW / 2, kH / 2, kW, kH);
    shade->setFillColor({0, 0, 0, 0.45});
    shade->name = "alertShade";
    a.view->insert(shade);
    input_.addTouchListener(*shade, [](const TouchEvent&) { return true; });

    const double panelW = 460;
    auto message = Text::create({.text = a.message,
                                 .font = "HelveticaNeue.ttf",
                                 .fontSize = 20,
                                 .color = {0.15, 0.15, 0.2, 1},
                                 .wrapWidth = panelW - 60});
    // Worked example: a message 24 high gives a panel of 70 + 24 + 90 = 184 with its top at 240 -
    // 92 = 148. The title then sits at y 184, the message at 230 and the buttons at 287.
    const double messageH = std::max(24.0, message->height());
    const double panelH = 70 + messageH + 90;
    const double top = kH / 2 - panelH / 2;

    auto panel = Rect::create(kW / 2, kH / 2, panelW, panelH, 16);
    panel->setFillColor({0.97, 0.97, 0.98, 1});
    panel->strokeWidth = 2;
    panel->setStrokeColor({0.55, 0.6, 0.7, 1});
    panel->name = "alertPanel";
    a.view->insert(panel);
    // The panel takes touches too, so a tap between the buttons does nothing.
    input_.addTouchListener(*panel, [](const TouchEvent&) { return true; });

    auto title = Text::create({.text = a.title,
                               .font = "HelveticaNeue.ttf",
                               .fontSize = 26,
                               .color = {0.1, 0.1, 0.15, 1},
                               .wrapWidth = panelW - 40});
    title->x = kW / 2;
    title->y = top + 36;
    title->name = "alertTitle";
    a.view->insert(title);

    message->x = kW / 2;
    message->y = top + 70 + messageH / 2;
    message->name = "alertMessage";
    a.view->insert(message);

    const int n = int(a.buttons.size());
    const double gap = 16;
    // Buttons are 160 wide until they no longer fit in 420. Two stay at 160; four shrink to (420 -
    // 48) / 4 = 93. showAlert puts in at least one label, so n is not zero.
    const double bw = std::min(160.0, (panelW - 40 - gap * (n - 1)) / n);
    const double totalW = n * bw + (n - 1) * gap;
    const double by = top + panelH - 45;
    const int id = a.id;
    for (int i = 0; i < n; ++i) {
        auto button = Group::create();
        // Centres the row: two buttons make 336 in total, which puts their centres at x 312 and
        // 488.
        button->x = kW / 2 - totalW / 2 + bw / 2 + i * (bw + gap);
        button->y = by;
        button->name = "alertButton";
        auto bg = Rect::create(0, 0, bw, 46, 10);
        bg->setFillColor({0.2, 0.45, 0.85, 1});
        button->insert(bg);
        auto label = Text::create({.text = a.buttons[i],
                                   .font = "HelveticaNeue.ttf",
                                   .fontSize = 22,
                                   .color = {1, 1, 1, 1}});
        button->insert(label);
        a.view->insert(button);
        // The listener keeps the alert's id instead of a reference to it, and looks the alert up
        // again when the touch ends.
        input_.addTouchListener(*button, [this, id, i, ref = button->ref()](const TouchEvent& e) {
            auto b = ref.lock();
            if (!b) return true;
            if (e.phase == TouchPhase::Began) {
                input_.setFocus(b.get(), e.id);
                b->alpha = 0.7;
            } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
                input_.setFocus(nullptr, e.id);
                b->alpha = 1;
                Bounds box = b->contentBounds();
                // Only a release inside the button counts, so sliding off before letting go, or a
                // cancelled touch, leaves the alert open.
                if (e.phase == TouchPhase::Ended && box.contains(e.x, e.y)) {
                    for (auto& al : alerts_) {
                        if (al->id != id) continue;
                        AlertResult r{i, al->buttons[i]};
                        // close() erases from the list being walked, so the loop must stop right
                        // after it.
                        close(id, &r);
                        break;
                    }
                }
            }
            return true;
        });
    }
}

void System::updateModal() {
    // Only the newest alert takes touches; when it closes, the one below becomes the modal root
    // again, or none does.
    input_.setModalRoot(alerts_.empty() ? nullptr : alerts_.back()->view.get());
}

void System::close(int id, const AlertResult* result) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [id](auto& a) { return a->id == id; });
    // An id that is unknown or already closed is ignored, so closing twice does not call back
    // twice.
    if (it == alerts_.end()) return;
    auto a = *it;
    alerts_.erase(it);
    // The alert is off the list and the modal root moved on before its view is removed and the
    // callback runs. The callback can therefore show another alert, which becomes the topmost one.
    updateModal();
    if (a->view) a->view->removeSelf();
    // A null result means cancelled: the alert goes away and onComplete is not called.
    if (result && a->onComplete) {
        AlertResult r = *result;
        Errors::guard([&] { a->onComplete(r); });
    }
}

bool System::answerAlert(const std::string& button) {
    if (alerts_.empty()) return false;
    auto a = alerts_.back();
    for (int i = 0; i < int(a->buttons.size()); ++i) {
        // With duplicate labels the first match is pressed; answerAlertIndex can reach the others.
        if (a->buttons[i] == button) {
            AlertResult r{i, button};
            close(a->id, &r);
            return true;
        }
    }
    return false;
}

bool System::answerAlertIndex(int index) {
    if (alerts_.empty()) return false;
    auto a = alerts_.back();
    if (index < 0 || index >= int(a->buttons.size())) return false;
    AlertResult r{index, a->buttons[index]};
    close(a->id, &r);
    return true;
}

void System::cancelAlert(int id) {
    close(id, nullptr);
}

std::string System::alertTitle() const {
    return alerts_.empty() ? "" : alerts_.back()->title;
}

std::vector<std::string> System::alertButtons() const {
    return alerts_.empty() ? std::vector<std::string>{} : alerts_.back()->buttons;
}

}  // namespace lk
