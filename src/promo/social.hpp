#pragma once
// `classSocial`: the share button for a social network. newFacebook() reports
// the app's install to the network and returns a picture button (in no group
// yet) that, released, logs in and opens the network's feed dialog with a
// link to the app on the maker's server.
//
// The network itself is behind SocialNetwork; without one it is the engine's
// stand-in for the network's package (lk::Standins), whose answers tests script.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/widget/button.hpp"

namespace lumeko {

class App;

// Where the share link points and how the post is signed: from the
// cross-promotion settings file, empty by default.
struct SocialSettings {
    std::string facebookAppId = "";
    std::string server = "";
    std::string siteName = "";
};

struct FacebookOptions {
    std::string title = "";  // the post's name
    std::string image = "";  // the share picture's file name on the maker's server
    std::string index = "";  // the app's share key
    std::string os = "";     // set by newFacebook: "android", "ios" or "other"
};

// What the network reports: a log-in phase ("login", "loginFailed",
// "loginCancelled", "logout") or a dialog's end.
struct SocialAnswer {
    std::string type = "";  // "login" or "dialog"
    std::string phase = "";
    bool isError = false;
    std::string response = "";
};
// Where the network's dialogs end when nothing went wrong.
inline constexpr const char* kSocialSuccessAddress = "fbconnect://success";
using SocialAnswerHandler = std::function<void(const SocialAnswer&)>;

class SocialNetwork {
  public:
    virtual ~SocialNetwork() = default;
    virtual void publishInstall(const std::string& appId) = 0;
    virtual void login(const std::string& appId, SocialAnswerHandler handler) = 0;
    virtual void showDialog(const std::string& dialog,
                            const std::vector<std::pair<std::string, std::string>>& fields,
                            SocialAnswerHandler handler) = 0;
};

class ClassSocial {
  public:
    // Without settings, the app's cross-promotion settings are read.
    explicit ClassSocial(App& app, std::optional<SocialSettings> settings = {},
                         std::shared_ptr<SocialNetwork> network = {});
    const SocialSettings& settings() const { return settings_; }

    lk::ButtonPtr newFacebook(const std::string& appId, FacebookOptions options);

    const std::string& appId() const { return appId_; }
    const FacebookOptions& options() const { return options_; }
    // The feed dialog's fields as the button sends them.
    std::vector<std::pair<std::string, std::string>> feedFields() const;
    // A log-in with the latest app id, then the post (what a release does,
    // with the app id that button was made with).
    void share();
    void share(const std::string& appId);

  private:
    void onLogin(const SocialAnswer& a);
    void onDialog(const SocialAnswer& a);

    App& app_;
    SocialSettings settings_;
    std::shared_ptr<SocialNetwork> network_;
    std::string appId_;
    FacebookOptions options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumeko
