/*
 * Builds named scenes on demand, switches between them with optional tweened effects and destroys
 * them once they are off screen. startGoTo makes the new scene, sends the will events and starts
 * the tweens; finishTransition, run by a timer, at once for an instant effect or early by the next
 * go-to, resets both views and sends the did events. A scene removed while visible waits in
 * doomed_ until finishTransition has hidden it. Scene code runs under Errors::guard, so a handler
 * that throws does not stop a change half way.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/display/decoding.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

constexpr double kStageW = 800, kStageH = 480;

class CallbackScene : public Scene {
  public:
    explicit CallbackScene(SceneCallbacks cb) : cb_(std::move(cb)) {}
    void create(const SceneEvent& e) override {
        if (cb_.create) cb_.create(*this, e);
    }
    void show(const SceneEvent& e) override {
        if (cb_.show) cb_.show(*this, e);
    }
    void hide(const SceneEvent& e) override {
        if (cb_.hide) cb_.hide(*this, e);
    }
    void destroy(const SceneEvent& e) override {
        if (cb_.destroy) cb_.destroy(*this, e);
    }

  private:
    SceneCallbacks cb_;
};

// Where each effect starts the incoming view and sends the outgoing one.
struct EffectPlan {
    bool known = true;
    bool instant = false;
    double inX = 0, inY = 0, outX = 0, outY = 0;
    bool fadeIn = false, fadeOut = false;
    bool sequential = false;  // fade: out first, then in
};

EffectPlan planFor(const std::string& effect) {
    EffectPlan p;
    if (effect.empty() || effect == "none") {
        p.instant = true;
    } else if (effect == "fade") {
        p.fadeIn = p.fadeOut = p.sequential = true;
    } else if (effect == "crossFade") {
        p.fadeIn = p.fadeOut = true;
    } else if (effect == "slideLeft") {
        // With slideLeft the new view runs from 800 to 0 while the old one runs from 0 to -800, so
        // their edges stay together.
        p.inX = kStageW;
        p.outX = -kStageW;
    } else if (effect == "slideRight") {
        p.inX = -kStageW;
        p.outX = kStageW;
    } else if (effect == "slideUp") {
        p.inY = kStageH;
        p.outY = -kStageH;
    } else if (effect == "slideDown") {
        p.inY = -kStageH;
        p.outY = kStageH;
    } else if (effect == "fromRight") {
        p.inX = kStageW;
    } else if (effect == "fromLeft") {
        p.inX = -kStageW;
    } else if (effect == "fromTop") {
        p.inY = -kStageH;
    } else if (effect == "fromBottom") {
        p.inY = kStageH;
    } else {
        p.known = false;
        p.instant = true;
    }
    return p;
}

}  // namespace

// Exists from startGoTo to finishTransition. The shared pointers keep both scenes alive meanwhile,
// even if remove() takes one out of loaded_.
struct SceneManager::Transition {
    std::shared_ptr<Scene> from, to;
    std::vector<TweenHandle> tweens;
    TimerHandle done;
};

SceneManager::SceneManager(Group& sceneLayer, Motion& motion)
    : layer_(sceneLayer), motion_(motion) {}

SceneManager::~SceneManager() {
    // The done timer's callback holds this, so it must be cancelled before the manager goes.
    if (transition_) {
        for (auto& t : transition_->tweens) t.cancel();
        transition_->done.cancel();
        transition_.reset();
    }
    // Empty the manager's own lists before the destroy events run, so that a handler's lookup
    // finds no dying scene.
    std::vector<ScenePtr> all = doomed_;
    for (auto& [name, s] : loaded_) all.push_back(s);
    doomed_.clear();
    loaded_.clear();
    currentScene_.reset();
    for (auto& s : all) destroyScene(s);
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

void SceneManager::registerScene(const std::string& name, SceneCallbacks callbacks) {
    factories_[name] = [cb = std::move(callbacks)] { return std::make_unique<CallbackScene>(cb); };
}

bool SceneManager::isRegistered(const std::string& name) const {
    return factories_.count(name) != 0;
}

Scene* SceneManager::scene(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::currentScene() const {
    return currentScene_.get();
}

int SceneManager::liveScenes() const {
    return int(loaded_.size() + doomed_.size());
}

// A scene already loaded is returned without another create, so params reach create only on the
// first build. Null for an unknown name and for a factory that throws or returns null.
SceneManager::ScenePtr SceneManager::make(const std::string& name, const std::any& params) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    auto f = factories_.find(name);
    if (f == factories_.end()) {
        Log::error("scene not found: " + name);
        return nullptr;
    }
    std::unique_ptr<Scene> made;
    Errors::guard([&] { made = f->second(); });
    if (!made) {
        Log::error("scene could not be made: " + name);
        return nullptr;
    }
    ScenePtr s(std::move(made));
    s->name_ = name;
    s->manager_ = this;
    s->view_->name = name;
    s->view_->isVisible = false;  // built unseen; shown by a go-to
    layer_.insert(s->view_);
    // Stored before create runs, so a create that asks for its own name finds this scene instead
    // of building a second. If create throws, the scene stays loaded.
    loaded_[name] = s;
    SceneEvent ev{name, ScenePhase::Will, &params};
    Errors::guard([&] { s->create(ev); });
    return s;
}

void SceneManager::destroyScene(const ScenePtr& s) {
    if (!s) return;
    SceneEvent ev{s->name_, ScenePhase::Did, nullptr};
    Errors::guard([&] { s->destroy(ev); });
    // Removing the view cancels its tweens and drops its listeners.
    s->view_->removeSelf();
}

void SceneManager::resetView(Scene& s) {
    Group& v = s.view();
    v.x = v.y = 0;
    v.alpha = 1;
}

bool SceneManager::preload(const std::string& name, std::any params) {
    // The scene is built while another one plays; its pictures are decoded
    // on workers meanwhile.
    return make(name, params) != nullptr;
}

void SceneManager::goTo(const std::string& name, GoToOptions options) {
    // Only one request is kept: a later one replaces it.
    if (inGoTo_) {
        // Asked from inside a create or a "will" event: runs once this one is done.
        pending_ = std::make_unique<std::pair<std::string, GoToOptions>>(name, std::move(options));
        return;
    }
    startGoTo(name, std::move(options));
    while (pending_ && !inGoTo_) {
        auto next = std::move(pending_);
        startGoTo(next->first, std::move(next->second));
    }
}

void SceneManager::startGoTo(const std::string& name, GoToOptions options) {
    // Even when the new name proves unknown or current, a running transition ends here, so its did
    // events come before any new event.
    if (transition_) finishTransition();
    if (!isRegistered(name)) {
        Log::error("scene not found: " + name);
        return;
    }
    // The name alone is not enough: after remove() of the scene on screen, current_ still holds
    // its name, but a go-to must build a fresh scene.
    if (currentScene_ && name == current_ && loaded_.count(name) &&
        loaded_[name] == currentScene_) {
        Log::debug("already on scene " + name);
        return;
    }
    inGoTo_ = true;
    beginSceneChange();
    ScenePtr to = make(name, options.params);
    if (!to) {
        inGoTo_ = false;
        return;
    }
    // Reached only once the new scene exists, so a failed make leaves the old one current. The
    // hide handler already sees the new scene as current.
    ScenePtr from = currentScene_;
    previous_ = current_;
    current_ = name;
    currentScene_ = to;

    SceneEvent hideWill{from ? from->name_ : "", ScenePhase::Will, &options.params};
    if (from) Errors::guard([&] { from->hide(hideWill); });

    to->view_->isVisible = true;
    resetView(*to);
    layer_.insert(to->view_);  // on top of the other scenes
    SceneEvent showWill{name, ScenePhase::Will, &options.params};
    Errors::guard([&] { to->show(showWill); });
    Log::event("scene", {{"name", name}});
    // Cleared before the did events, so a go-to from one of those starts at once instead of
    // waiting in pending_.
    inGoTo_ = false;

    EffectPlan plan = planFor(options.effect);
    if (!plan.known) Log::error("unknown scene effect \"" + options.effect + "\"; none used");
    double time = std::isfinite(options.time) ? std::max(0.0, options.time) : 0.0;

    transition_ = std::make_unique<Transition>();
    transition_->from = from;
    transition_->to = to;
    if (plan.instant || time <= 0) {
        finishTransition();
        return;
    }
    Group& in = to->view();
    in.x = plan.inX;
    in.y = plan.inY;
    // A fade of 200 ms takes the old view to alpha 0 in the first 100 and brings the new one up in
    // the second; a crossFade runs both over all 200.
    double half = plan.sequential ? time / 2 : time;
    if (plan.fadeIn) {
        in.alpha = 0;
        transition_->tweens.push_back(motion_.to(
            in, {{Prop::Alpha, 1}}, {.time = half, .delay = plan.sequential ? half : 0}));
    }
    if (plan.inX != 0 || plan.inY != 0) {
        transition_->tweens.push_back(
            motion_.to(in, {{Prop::X, 0}, {Prop::Y, 0}}, {.time = time, .easing = Ease::OutQuad}));
    }
    if (from) {
        Group& out = from->view();
        if (plan.fadeOut)
            transition_->tweens.push_back(motion_.to(out, {{Prop::Alpha, 0}}, {.time = half}));
        if (plan.outX != 0 || plan.outY != 0) {
            transition_->tweens.push_back(motion_.to(out,
                                                     {{Prop::X, plan.outX}, {Prop::Y, plan.outY}},
                                                     {.time = time, .easing = Ease::OutQuad}));
        }
    }
    transition_->done = motion_.after(time, [this] { finishTransition(); });
}

void SceneManager::finishTransition() {
    if (!transition_) return;
    // Taken out first: a did handler may call finishTransition or goTo again and must find this
    // transition gone.
    auto t = std::move(transition_);
    // Stop the tweens before the reset, or a later step could move the views off their resting
    // place.
    for (auto& h : t->tweens) h.cancel();
    t->done.cancel();
    if (t->to) resetView(*t->to);
    if (t->from) {
        resetView(*t->from);
        t->from->view_->isVisible = false;
        SceneEvent ev{t->from->name_, ScenePhase::Did, nullptr};
        Errors::guard([&] { t->from->hide(ev); });
        // A scene removed while it was leaving goes now.
        auto it = std::find(doomed_.begin(), doomed_.end(), t->from);
        // The second test keeps a scene that its hide handler has gone back to and then removed;
        // it is on screen again.
        if (it != doomed_.end() && t->from != currentScene_) {
            auto s = *it;
            doomed_.erase(it);
            destroyScene(s);
        }
    }
    // False when the hide handler above has already gone to another scene.
    if (t->to && t->to == currentScene_) {
        SceneEvent ev{t->to->name_, ScenePhase::Did, nullptr};
        Errors::guard([&] { t->to->show(ev); });
    }
}

void SceneManager::remove(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    ScenePtr s = it->second;
    loaded_.erase(it);
    // The leaving scene is no longer current but is still drawn, so it must wait as well.
    bool leaving = transition_ && transition_->from == s;
    if (s == currentScene_ || leaving) {
        // On screen: the name is free for a fresh scene at once, this one goes
        // when it has been hidden.
        doomed_.push_back(s);
        return;
    }
    destroyScene(s);
}

void SceneManager::removeHidden() {
    // Names are gathered first because remove() erases from loaded_, which would upset the loop
    // over it.
    std::vector<std::string> names;
    for (auto& [name, s] : loaded_) {
        if (s != currentScene_ && !(transition_ && transition_->from == s)) names.push_back(name);
    }
    for (auto& n : names) remove(n);
}

}  // namespace lk
