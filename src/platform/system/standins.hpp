#pragma once
// Stand-ins for what a Linux desktop does not have: opening other apps and
// store pages, an embedded web view and a social network's package. Each one
// logs what it was asked ("url", "store" and "social" events) and answers as
// the platform would when the thing is absent, so the callers' fallbacks run:
//
//   openUrl          http and https go to the desktop's opener (xdg-open,
//                    started without a shell); any other scheme, an app's
//                    own scheme included, answers "cannot be opened".
//   isAppInstalled   never installed.
//   showStorePopup   there is no store: logged, answers false.
//   WebView          a panel that sends its address to the desktop's browser.
//   social log-in    fails ("loginFailed"), so no post is ever claimed.
//
// Tests script the answers: setLauncher, setInstalledApps, setSocialLoginPhase,
// setSocialDialogAnswer.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"

namespace lk {

class Engine;
class Standins;

struct StoreRequest {
    std::string iOSAppId = "";
    std::string nookAppEAN = "";
    std::string androidAppPackageName = "";
    std::vector<std::string> supportedAndroidStores = {};
};

// What the network's package reports after a log-in or a dialog.
struct SocialEvent {
    std::string type;      // "login" or "dialog"
    std::string phase;     // login: "login", "loginFailed", "loginCancelled", "logout"
    bool isError = false;  // dialog
    std::string response;  // dialog: the address the dialog ended on
};
using SocialHandler = std::function<void(const SocialEvent&)>;

// A web view's place on the stage. The page itself opens in the desktop's
// browser; the panel says so.
class WebView : public Group {
  public:
    WebView(Standins& owner, double width, double height);
    const char* kind() const override { return "webView"; }
    // Loads an address: hands it to the desktop's opener. False when it cannot be opened.
    bool request(const std::string& url);
    const std::string& url() const { return url_; }

  private:
    Standins& owner_;
    std::string url_;
    std::shared_ptr<Text> note_;
};

class Standins {
  public:
    using Launcher = std::function<bool(const std::string& url)>;

    Standins();
    ~Standins();
    Standins(const Standins&) = delete;
    Standins& operator=(const Standins&) = delete;

    // Installs the URL opener into the engine's system services and delivers
    // the social package's answers between frames (destroy this before the engine).
    void attach(Engine& engine);
    void detach();

    // --- addresses ---------------------------------------------------------
    bool openUrl(const std::string& url);
    // What hands an http(s) address to the desktop. The default starts
    // xdg-open when there is one, and only for an engine with a window (never
    // in a headless run).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    static bool desktopLaunch(const std::string& url);

    // --- other apps and the store ------------------------------------------
    bool isAppInstalled(const std::string& packageName) const;
    void setInstalledApps(std::set<std::string> packages) { installed_ = std::move(packages); }
    bool showStorePopup(const StoreRequest& request);

    // --- web view ----------------------------------------------------------
    std::shared_ptr<WebView> newWebView(double width, double height);

    // --- the social network's package ----------------------------------------
    void socialPublishInstall(const std::string& appId);
    // The answer comes from the next update(), never inside the call.
    void socialLogin(const std::string& appId, SocialHandler handler);
    void socialShowDialog(const std::string& dialog,
                          const std::vector<std::pair<std::string, std::string>>& fields,
                          SocialHandler handler);
    void setSocialLoginPhase(std::string phase) { loginPhase_ = std::move(phase); }
    void setSocialDialogAnswer(bool isError, std::string response) {
        dialogError_ = isError;
        dialogResponse_ = std::move(response);
    }

    // Delivers the social answers that are waiting.
    void update();

  private:
    Launcher launcher_;
    std::set<std::string> installed_;
    std::string loginPhase_ = "loginFailed";
    bool dialogError_ = true;
    std::string dialogResponse_ = "";
    std::vector<std::pair<SocialHandler, SocialEvent>> pending_;
    Engine* engine_ = nullptr;
    int updaterId_ = -1;
};

}  // namespace lk
