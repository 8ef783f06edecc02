#pragma once
// System services: platform and environment names (launcher settings, so that
// every platform's behaviour runs here), device calls that a desktop does not
// have (logged no-ops), system events (suspend, resume, exit), modal alerts
// drawn by the engine on the stage's top layer, opening a URL and quitting.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"

namespace lk {

class Input;

struct SystemSettings {
    // "simulator" is the development environment (diagnostics printed,
    // "escape" is the back key); "device" behaves as an installed app.
    std::string environment = "simulator";
    // "linux", "tvos", "ios", "android", "WinPhone".
    std::string platform = "linux";
    // The device model some layouts look at ("iPad" picks the tablet layout).
    std::string model = "Linux";
};

enum class SystemEventType { Start, Suspend, Resume, Exit };

struct SystemEvent {
    SystemEventType type = SystemEventType::Start;
    // "applicationStart", "applicationSuspend", "applicationResume", "applicationExit".
    std::string name() const;
};

struct AlertResult {
    int index = 0;            // 0-based index of the button pressed
    std::string button = {};  // its label
};

class System {
  public:
    using SystemListener = std::function<void(const SystemEvent&)>;
    using UrlOpener = std::function<bool(const std::string& url)>;

    System(SystemSettings settings, Input& input, Group& alertLayer);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    const SystemSettings& settings() const { return settings_; }
    const std::string& environment() const { return settings_.environment; }
    const std::string& platformName() const { return settings_.platform; }
    const std::string& model() const { return settings_.model; }
    bool isSimulator() const { return settings_.environment == "simulator"; }
    // The name of the back key on this platform.
    std::string backKeyName() const { return isSimulator() ? "escape" : "back"; }

    // Device calls with no desktop counterpart: remembered and logged.
    void setKeepAwake(bool on);
    void setStatusBarHidden(bool hidden);
    void setImmersive(const std::string& mode);  // "lowProfile", "immersiveSticky", ...
    void setMultitouch(bool on);
    // The TV platform's controller interaction mode.
    void setControllerUserInteraction(bool on);
    bool keepAwake() const { return keepAwake_; }
    bool multitouch() const { return multitouch_; }

    // System events: listeners run in the order added.
    int addSystemListener(SystemListener fn);
    void removeSystemListener(int id);
    void dispatch(SystemEventType type);
    // Suspend/resume from the backend or a test; repeated calls are ignored.
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }

    // Opens a URL through the opener slot (the net module installs one); without
    // one the request is logged as a "url" event and answered true.
    bool openUrl(const std::string& url);
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    // Asks to quit: the exit event runs once and the main loop ends.
    void quit();
    bool quitRequested() const { return quit_; }

    // --- modal alerts ------------------------------------------------------------
    // Shows an alert above everything; while one is open, touches reach only
    // the alert. Logged as an "alert" event. Returns its id.
    int showAlert(const std::string& title, const std::string& message,
                  std::vector<std::string> buttons,
                  std::function<void(const AlertResult&)> onComplete = {});
    // Answers the topmost alert as if its button had been tapped. False when no
    // alert is open or it has no such button.
    bool answerAlert(const std::string& button);
    bool answerAlertIndex(int index);
    // Closes an alert without an answer.
    void cancelAlert(int id);
    bool hasAlert() const { return !alerts_.empty(); }
    int openAlerts() const { return int(alerts_.size()); }
    // The topmost alert's texts, for tests and dumps.
    std::string alertTitle() const;
    std::vector<std::string> alertButtons() const;

  private:
    struct Alert;
    void build(Alert& a);
    void close(int id, const AlertResult* result);
    void updateModal();

    SystemSettings settings_;
    Input& input_;
    Group& alertLayer_;
    bool keepAwake_ = false, statusBarHidden_ = false, multitouch_ = false;
    bool suspended_ = false, quit_ = false;
    int nextId_ = 1;
    std::vector<std::pair<int, SystemListener>> listeners_;
    UrlOpener urlOpener_;
    std::vector<std::shared_ptr<Alert>> alerts_;
};

}  // namespace lk
