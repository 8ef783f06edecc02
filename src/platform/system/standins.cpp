/*
 * Answers requests for web pages, other apps, a store and a social package on a desktop, logging
 * each as an event. Addresses pass through openUrl, which checks them and calls the launcher; a
 * WebView uses the same path. Social answers are queued with their handlers and delivered by
 * update(), which attach() hooks into the engine's Net phase. detach() undoes both hooks, and the
 * destructor calls it because the hooked lambdas hold a pointer to this object.
 */
#include "platform/system/standins.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/net/http.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

// xdg-open's full path from PATH, found before forking ("" when none).
std::string findOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry traditionally means the current folder; skipping it keeps the search
        // to named folders.
        if (dir.empty()) continue;
        const std::filesystem::path p = std::filesystem::path(dir) / "xdg-open";
        // The first executable match wins: with "/usr/local/bin:/usr/bin" the copy in
        // /usr/local/bin is preferred.
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

}  // namespace

// --- WebView -------------------------------------------------------------------

WebView::WebView(Standins& owner, double width, double height) : owner_(owner) {
    name = "webView";
    auto panel = Rect::create(0, 0, width, height);
    panel->setFillColor({0.95, 0.95, 0.95, 1});
    insert(panel);
    // The text keeps 20 units free on each side: a panel 300 wide wraps at 260, and one of 40 or
    // less passes 0 instead of a negative width.
    note_ = Text::create({.text = "",
                          .fontSize = 20,
                          .color = {0.3, 0.3, 0.3, 1},
                          .wrapWidth = width > 40 ? width - 40 : 0});
    insert(note_);
}

bool WebView::request(const std::string& url) {
    // Stored before the attempt, so url() reports the last address asked for even when it could
    // not be opened.
    url_ = url;
    const bool ok = owner_.openUrl(url);
    note_->setText(ok ? "The page opens in your web browser." : "This page cannot be opened.");
    return ok;
}

// --- Standins ------------------------------------------------------------------

Standins::Standins()
    : launcher_([this](const std::string& url) {
          // Only an app in a window has a desktop to hand addresses to.
          if (!engine_ || !engine_->hasWindow()) {
              // Answering true makes callers behave as if the page had opened, and openUrl then
              // logs it as opened.
              Log::info("Not opening " + url + " in a headless run");
              return true;
          }
          return desktopLaunch(url);
      }) {}

Standins::~Standins() {
    detach();
}

void Standins::attach(Engine& engine) {
    // Attaching again first releases the old engine, so there is never a second updater delivering
    // answers.
    detach();
    engine_ = &engine;
    engine.system().setUrlOpener([this](const std::string& url) { return openUrl(url); });
    updaterId_ = engine.addUpdater(UpdatePhase::Net, [this](const FrameInfo&) { update(); });
}

void Standins::detach() {
    if (!engine_) return;
    engine_->system().setUrlOpener(nullptr);
    engine_->removeUpdater(updaterId_);
    engine_ = nullptr;
}

bool Standins::desktopLaunch(const std::string& url) {
    // Looked up before the fork because the lookup allocates memory, and the child of a threaded
    // process may only make async-signal-safe calls.
    const std::string opener = findOpener();
    if (opener.empty()) {
        Log::error("No desktop opener (xdg-open) for " + url);
        return false;
    }
    // The opener runs detached (a grandchild), with the address as a plain
    // argument: no shell ever sees it.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The middle process exits at once, so the opener is orphaned and needs no later wait
        // here. Both use _exit, which skips the parent's exit handlers and does not flush its
        // copied stdio buffers.
        if (::fork() == 0) {
            char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
            ::execv(opener.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    // Reaps the middle process so that it does not stay a zombie; the wait does not last as long
    // as the opener runs.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Standins::openUrl(const std::string& url) {
    // Becomes true only when the launcher itself returns true; a refused address or an empty
    // launcher leaves it false, and the event is logged either way.
    bool opened = false;
    if (Http::allowedUrl(url) && launcher_) {
        Errors::guard([&] { opened = launcher_(url); });
    }
    Log::event("url", {{"url", url}, {"opened", opened}});
    return opened;
}

bool Standins::isAppInstalled(const std::string& packageName) const {
    const bool yes = installed_.count(packageName) != 0;
    Log::event("store", {{"action", "installed"}, {"package", packageName}, {"installed", yes}});
    return yes;
}

bool Standins::showStorePopup(const StoreRequest& r) {
    Log::event("store", {{"action", "popup"},
                         {"iOSAppId", r.iOSAppId},
                         {"nookAppEAN", r.nookAppEAN},
                         {"androidAppPackageName", r.androidAppPackageName},
                         {"stores", r.supportedAndroidStores}});
    return false;
}

std::shared_ptr<WebView> Standins::newWebView(double width, double height) {
    return std::make_shared<WebView>(*this, width, height);
}

void Standins::socialPublishInstall(const std::string& appId) {
    Log::event("social", {{"action", "publishInstall"}, {"appId", appId}});
}

void Standins::socialLogin(const std::string& appId, SocialHandler handler) {
    Log::event("social", {{"action", "login"}, {"appId", appId}, {"answer", loginPhase_}});
    // The phase is copied into the queue now, so a later setSocialLoginPhase does not change an
    // answer already waiting.
    pending_.emplace_back(std::move(handler), SocialEvent{"login", loginPhase_, false, ""});
}

void Standins::socialShowDialog(const std::string& dialog,
                                const std::vector<std::pair<std::string, std::string>>& fields,
                                SocialHandler handler) {
    nlohmann::json f = nlohmann::json::object();
    // When a key appears twice, the later value is the one logged.
    for (const auto& [k, v] : fields) f[k] = v;
    Log::event("social", {{"action", "dialog"}, {"dialog", dialog}, {"fields", f}});
    pending_.emplace_back(std::move(handler),
                          SocialEvent{"dialog", "", dialogError_, dialogResponse_});
}

void Standins::update() {
    // Taking the whole list first lets a handler ask for another log-in or dialog: its answer
    // joins the emptied pending_ and waits for the next update, and this loop's list is not
    // disturbed.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [handler, ev] : due) {
        if (handler) Errors::guard([&] { handler(ev); });
    }
}

}  // namespace lk
