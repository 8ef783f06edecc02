/*
 * Makes a share button and runs the chain behind it: a release logs in, a successful log-in opens
 * the feed dialog, and the dialog's answer decides whether a thank-you alert appears. Each answer
 * comes through a callback from a SocialNetwork, so ClassSocial hands a weak reference to alive_
 * along and drops answers that arrive after it is gone. newFacebook() has to come first, as it
 * stores the app id and options that feedFields() and the share() without arguments use.
 */
#include "promo/social.hpp"

#include "framework/app.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"
#include "platform/system/standins.hpp"
#include "promo/promo_settings.hpp"

namespace lumeko {
namespace {

// The engine's stand-in for the network's package: it answers between
// frames as a tested script (or, by default, a failed log-in) says.
class StandinNetwork : public SocialNetwork {
  public:
    explicit StandinNetwork(lk::Standins& standins) : standins_(standins) {}
    void publishInstall(const std::string& appId) override {
        standins_.socialPublishInstall(appId);
    }
    void login(const std::string& appId, SocialAnswerHandler handler) override {
        // Calling an empty std::function throws, so the test lets a caller pass no handler.
        standins_.socialLogin(appId, [handler](const lk::SocialEvent& e) {
            if (handler) handler(toAnswer(e));
        });
    }
    void showDialog(const std::string& dialog,
                    const std::vector<std::pair<std::string, std::string>>& fields,
                    SocialAnswerHandler handler) override {
        standins_.socialShowDialog(dialog, fields, [handler](const lk::SocialEvent& e) {
            if (handler) handler(toAnswer(e));
        });
    }

  private:
    static SocialAnswer toAnswer(const lk::SocialEvent& e) {
        return {.type = e.type, .phase = e.phase, .isError = e.isError, .response = e.response};
    }
    lk::Standins& standins_;
};

}  // namespace

ClassSocial::ClassSocial(App& app, std::optional<SocialSettings> settings,
                         std::shared_ptr<SocialNetwork> network)
    : app_(app), network_(std::move(network)) {
    // An empty optional differs from empty settings: a SocialSettings with blank members counts as
    // given, and the file is then not read.
    if (settings) {
        settings_ = std::move(*settings);
    } else {
        const PromoSettings s = promoSettings(app_);
        settings_ = {.facebookAppId = s.facebookAppId, .server = s.server, .siteName = s.siteName};
    }
    if (!network_) network_ = std::make_shared<StandinNetwork>(app_.standins());
}

lk::ButtonPtr ClassSocial::newFacebook(const std::string& appId, FacebookOptions options) {
    appId_ = appId;
    options_ = std::move(options);
    const std::string& platform = app_.platformName();
    options_.os = platform == "android" ? "android" : platform == "ios" ? "ios" : "other";
    network_->publishInstall(appId_);
    // The button belongs to the caller and can outlive this object, hence the check before
    // share(). The id is copied into the handler, so a button made earlier keeps its own id after
    // a later newFacebook() has replaced appId_; the post's fields come from options_ as it stands
    // when the dialog opens.
    std::weak_ptr<bool> alive = alive_;
    return lk::Button::create(app_.engine().input(),
                              {.defaultFile = "module/mSocial/bt_facebook.png",
                               .overFile = "module/mSocial/bt_facebookOver.png",
                               .onRelease = [this, alive, id = appId_](const lk::ButtonEvent&) {
                                   if (alive.lock()) share(id);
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
    share(appId_);
}

void ClassSocial::share(const std::string& appId) {
    std::weak_ptr<bool> alive = alive_;
    network_->login(appId, [this, alive](const SocialAnswer& a) {
        if (alive.lock()) onLogin(a);
    });
}

// Goes on to the dialog on "login" alone. A phase not listed here, an empty one included, ends in
// the network alert, so a new phase that should stay quiet needs its own branch.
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
    // The dialog ends on the network's success address; with a post made it
    // carries the post's id after it, and a dialog closed without a post ends
    // on the bare address.
    if (d.isError || d.response == kSocialSuccessAddress ||
        d.response.find(kSocialSuccessAddress) == std::string::npos) {
        return;
    }
    app_.engine().system().showAlert(settings_.siteName, "Thanks for sharing our app on Facebook.",
                                     {"OK"});
}

}  // namespace lumeko
