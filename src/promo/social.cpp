#include "promo/social.hpp"

#include "framework/app.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lumeko {
namespace {

// No network package on this machine: log the request, fail the log-in.
class AbsentNetwork : public SocialNetwork {
  public:
    void publishInstall(const std::string& appId) override {
        lk::Log::event("social", {{"call", "publishInstall"}, {"appId", appId}});
    }
    void login(const std::string& appId, SocialAnswerHandler handler) override {
        lk::Log::event("social", {{"call", "login"}, {"appId", appId}});
        if (handler) handler({.type = "login", .phase = "loginFailed"});
    }
    void showDialog(const std::string& dialog,
                    const std::vector<std::pair<std::string, std::string>>&,
                    SocialAnswerHandler handler) override {
        lk::Log::event("social", {{"call", "showDialog"}, {"dialog", dialog}});
        if (handler) handler({.type = "dialog", .isError = true});
    }
};

}  // namespace

ClassSocial::ClassSocial(App& app, SocialSettings settings, std::shared_ptr<SocialNetwork> network)
    : app_(app), settings_(std::move(settings)), network_(std::move(network)) {
    if (!network_) network_ = std::make_shared<AbsentNetwork>();
}

lk::ButtonPtr ClassSocial::newFacebook(const std::string& appId, FacebookOptions options) {
    appId_ = appId;
    options_ = std::move(options);
    const std::string& platform = app_.platformName();
    options_.os = platform == "android" ? "android" : platform == "ios" ? "ios" : "other";
    network_->publishInstall(appId_);
    std::weak_ptr<bool> alive = alive_;
    return lk::Button::create(app_.engine().input(),
                              {.defaultFile = "module/mSocial/bt_facebook.png",
                               .overFile = "module/mSocial/bt_facebookOver.png",
                               .onRelease = [this, alive](const lk::ButtonEvent&) {
                                   if (alive.lock()) share();
                               }});
}

std::vector<std::pair<std::string, std::string>> ClassSocial::feedFields() const {
    return {
        {"link", settings_.server + "/serverapis/sharefb/gotolink.php?os=" + options_.os +
                     "&index=" + options_.index},
        {"picture", settings_.server + "/serverapis/sharefb/" + options_.image},
        {"name", options_.title},
        {"caption", settings_.siteName},
        {"description",
         "Congratulation! You have finished reading the \"" + options_.title + "\" story app."},
    };
}

void ClassSocial::share() {
    std::weak_ptr<bool> alive = alive_;
    network_->login(appId_, [this, alive](const SocialAnswer& a) {
        if (alive.lock()) onLogin(a);
    });
}

void ClassSocial::onLogin(const SocialAnswer& a) {
    auto& sys = app_.engine().system();
    if (a.phase == "login") {
        std::weak_ptr<bool> alive = alive_;
        network_->showDialog("feed", feedFields(), [this, alive](const SocialAnswer& d) {
            if (alive.lock()) onDialog(d);
        });
    } else if (a.phase == "loginFailed") {
        sys.showAlert("Login Error", "Login failed, please check your network connection.", {"OK"});
    } else if (a.phase == "loginCancelled" || a.phase == "logout") {
        // Nothing to say.
    } else {
        sys.showAlert("Network Error", "Connect failed. Please check your network connection.",
                      {"OK"});
    }
}

void ClassSocial::onDialog(const SocialAnswer& d) {
    if (d.isError || d.response.empty()) return;
    app_.engine().system().showAlert(settings_.siteName, "Thanks for sharing our app on Facebook.",
                                     {"OK"});
}

}  // namespace lumeko
