#pragma once
// The App owns everything the app makes: `global`, the shared modules, the
// app-wide listeners and the timers it keeps for itself. It runs start-up on
// an engine and is thrown away with it (tests boot a fresh App on a fresh
// lk::Engine for every case):
//
//   lk::Engine engine(...);
//   lumeko::App app(engine, {.seed = 7});
//   app.start();                  // the 22 start-up steps, then "script.loading"
//   app.global().pageName ...     // everything is reached through the App
//
// Every module is a member, created once in the start-up order:
//   gfunc, easing, movieludra, mathlib, stringlib, tablelib, animation,
//   presetControls (TV only), func, ranlevel, control, page, trace,
//   then (after the overlay is hidden) parentalGates.
// and destroyed in the reverse order.
//
// The framework knows nothing of the layers above it: the shell's screens,
// its two modules (presetControls, parentalGates) and the lesson tables come
// in AppOptions::parts, which the boot fills (src/boot/boot.hpp):
//
//   lumeko::App app(engine, {.seed = 7, .parts = lumeko::appParts()});
//
// ADDING A MODULE (control, page, func, trace)
// -------------------------------------------------------------------------
// Its slot, accessor and forward declaration are already here. In app.cpp:
//   1. `#include "framework/control.hpp"` in the block of module headers;
//   2. in App::createModules(), replace the slot's commented line by
//      `makeModule(control_, "control", *this);` - the arguments after the
//      name go to the module's constructor (the App, or what it needs of it).
// `control` also implements OverlayPort and registers itself with
// app.setOverlay(this) in its constructor (setOverlay(nullptr) in its
// destructor); start-up then hides it, and the back key, suspend and resume
// reach it through that port.
//
// The App must be destroyed before its Engine, and the engine not run after.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app_parts.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/easing.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/lib/mathlib.hpp"
#include "framework/lib/tablelib.hpp"
#include "framework/ranlevel.hpp"
#include "framework/save_data.hpp"
#include "platform/scene/scene.hpp"

namespace lk {
class Physics;
class Audio;
class AudioBackend;
class Engine;
class Http;
class Standins;
class Image;
class Group;
}  // namespace lk

namespace lumeko {

class MovieLudra;
class Func;     // effects and widget builders
class Control;  // the lesson overlay
class Page;     // the lesson page module (`create` makes a LessonPage)
class Trace;    // animated tracing

// What start-up and the app-wide listeners need of the overlay. `control`
// implements it; until it exists the listeners skip these steps.
class OverlayPort {
  public:
    virtual ~OverlayPort() = default;
    // Start-up step 18: the overlay starts hidden.
    virtual void hide() = 0;
    // Suspend: `hideMenu` without the lock (the column closes, channel 1 stops).
    virtual void hideMenu() = 0;
    // Resume: whether `actionView` is set, and calling it.
    virtual bool hasActionView() const = 0;
    virtual void actionView() = 0;
    // The back key away from the menu, after the sweep and channel 13:
    // `stopBaby`, `nextView` := nothing, the reward train and the gift panel
    // put back when they are away.
    virtual void leaveForMenu() = 0;
};

struct AppOptions {
    // The random seed; none seeds from the clock in whole seconds.
    std::optional<std::uint32_t> seed = {};
    // The documents folder; empty takes the engine's.
    std::string documents = {};
    // Where the content tables are read ("content.json" in this folder);
    // empty takes the engine's asset folder.
    std::string assets = {};
    // The sound output; none takes the engine's (see lk::EngineOptions). A
    // factory that gives null runs without output (lengths 0).
    std::function<std::unique_ptr<lk::AudioBackend>()> audioBackend = {};
    // The cross-promotion settings file (server address, site name, social
    // app id); empty takes "promo_settings.json" in the asset folder.
    std::string promoSettings = {};
    // The screens, modules and lessons of the layers above; empty: an app of
    // the framework alone (no menu, no lessons).
    AppParts parts = {};
};

class App {
  public:
    App(lk::Engine& engine, AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs the start-up steps once, in order, and opens "script.loading".
    void start();
    bool started() const { return started_; }

    // What start-up did, one line a step or module ("step 7 settings",
    // "module gfunc", ...), for tests.
    const std::vector<std::string>& startupLog() const { return startupLog_; }
    // Wall-clock ms from the start of start() to the end of each logged line.
    const std::vector<double>& startupTimes() const { return startupTimes_; }

    lk::Engine& engine() { return engine_; }
    lk::Audio& audio() { return *audio_; }
    // The one physics world: started with the app's gravity and paused at
    // once; lessons that use physics run it themselves.
    lk::Physics& physics() { return *physics_; }
    Global& global() { return need(global_, "global"); }
    const LocalStore& store() const { return *store_; }
    // HTTP on the engine's Net phase, and the stand-ins for other apps, the
    // store, web views and the social network (their URL opener is the
    // System's).
    lk::Http& http() { return *http_; }
    lk::Standins& standins() { return *standins_; }
    const std::string& promoSettingsFile() const { return options_.promoSettings; }
    // For tests: another settings file, read by the screens built after this.
    void setPromoSettingsFile(std::string path) { options_.promoSettings = std::move(path); }
    const std::string& documentsDir() const { return options_.documents; }

    // The shared modules, in the start-up order.
    GFunc& gfunc() { return need(gfunc_, "gfunc"); }
    EasingKit& easing() { return need(easing_, "easing"); }
    MovieLudra& movieludra() { return need(movieludra_, "movieludra"); }
    MathLib& mathlib() { return need(mathlib_, "mathlib"); }
    StringLib& stringlib() { return need(stringlib_, "stringlib"); }
    TableLib& tablelib() { return need(tablelib_, "tablelib"); }
    Animation& animation() { return need(animation_, "animation"); }
    // The controller layer (null off the TV platform and without one in
    // AppParts); presetControls(app) gives it typed.
    AppModule* controllerLayer() const { return controllerLayer_.get(); }
    Func& func() { return need(func_, "func"); }
    Ranlevel& ranlevel() { return need(ranlevel_, "ranlevel"); }
    Control& control() { return need(control_, "control"); }
    bool hasControl() const { return control_ != nullptr; }
    Page& page() { return need(page_, "page"); }
    Trace& trace() { return need(trace_, "trace"); }
    // The parental gate (null until start-up makes it, and without one in
    // AppParts); parentalGates(app) gives it typed.
    AppModule* parentalGate() const { return parentalGate_.get(); }

    // The platform's name ("linux", "tvos", "ios", "android", "WinPhone").
    const std::string& platformName() const;
    bool isTV() const { return platformName() == "tvos"; }
    // The content tables were read at start-up (without them no lesson can
    // be played: the chooser opens none).
    bool contentLoaded() const { return contentLoaded_; }

    // --- services the modules share -------------------------------------------

    // A sound's length in ms; 0 for a missing sound.
    static double soundLength(const lk::SoundPtr& sound);
    // Loads a picture (inserted on top of parent when one is given) and
    // remembers the file it came from in `fileImage`. width/height <= 0: the
    // picture's own size.
    std::shared_ptr<lk::Image> newImage(lk::Group* parent, const std::string& file,
                                        double width = 0, double height = 0);
    std::shared_ptr<lk::Image> newImage(const std::string& file, double width = 0,
                                        double height = 0) {
        return newImage(nullptr, file, width, height);
    }

    // The overlay as the listeners see it (null until `control` registers).
    void setOverlay(OverlayPort* overlay) { overlay_ = overlay; }
    OverlayPort* overlay() const { return overlay_; }

    // A reaction that must not outlive the lesson that started it (the
    // mascot's praise, whose completion would turn the old lesson's page).
    // The back key calls the registered drop and forgets it; the owner clears
    // it when the reaction ends. One at a time: a new one replaces the old.
    void setPendingReaction(std::function<void()> drop) { pendingReaction_ = std::move(drop); }
    void clearPendingReaction() { pendingReaction_ = nullptr; }
    void dropPendingReaction();

    // Removes a scene delayMs from now on a timer the App keeps (no sweep
    // cancels it), unless the scene is on screen again by then. Preloading
    // or entering that scene before the time removes it at once first, so it
    // is built afresh.
    void removeSceneLater(const std::string& name, double delayMs);
    bool removalPending(const std::string& name) const;
    // Preload through this, not the scene manager, so that a scene waiting
    // for its removal is built afresh.
    void preloadScene(const std::string& name);
    // Removes a pending scene now (before it is entered again).
    void settleRemoval(const std::string& name);
    // Goes to a scene through the scene manager, after settling a removal it
    // is waiting for, so that it is entered afresh.
    void goToScene(const std::string& name, lk::GoToOptions options = {});

    // The shared sounds have been loaded into `audio` of global (by the
    // loading screen, or by whoever needs them first).
    bool sharedSoundsLoaded() const { return sharedSoundsLoaded_; }
    // Loads the shared sounds once; later calls do nothing.
    void loadSharedSounds();

    // The app-wide listeners, callable directly by tests.
    // Returns true when the key event was consumed.
    bool onKey(const std::string& keyName, const std::string& phase);
    void onSuspend();
    void onResume();
    bool onError(const std::string& message);

  private:
    template <class T>
    static T& need(const std::shared_ptr<T>& slot, const char* name) {
        if (!slot) throwMissing(name);
        return *slot;
    }
    [[noreturn]] static void throwMissing(const char* name);
    // Makes a module in its slot (std::make_shared<T>(args...)) and logs it.
    template <class T, class... Args>
    void makeModule(std::shared_ptr<T>& slot, const char* name, Args&&... args);
    void logStep(std::string line);

    // The start-up steps, in order.
    void quietDiagnostics();        // 1
    void mixAudio();                // 2
    void seedRandom();              // 3
    void setUpScreen();             // 4
    void startPhysics();            // 5
    void createGlobal();            // 6
    void readSettings();            // 7
    void readGift();                // 8
    void installListeners();        // 9
    void wrapSoundLength();         // 10
    void setRewards();              // 11
    void setLists();                // 12
    void setChannelVolumes();       // 13
    void setPaths();                // 14
    void setAspectFactors();        // 15
    void storePlatformName();       // 16
    void createModules();           // 17
    void hideOverlayAndMakeGate();  // 18
    void fillContent();             // 19
    void wrapPictureLoader();       // 20
    void buildHand();               // 21
    void openLoading();             // 22
    void destroyModules();

    void backToMenu();

    lk::Engine& engine_;
    AppOptions options_;
    bool started_ = false;
    bool contentLoaded_ = false;
    std::vector<std::string> startupLog_;
    std::vector<double> startupTimes_;
    std::chrono::steady_clock::time_point startedAt_;

    std::unique_ptr<lk::Audio> audio_;
    int audioUpdater_ = 0;
    std::unique_ptr<lk::Physics> physics_;
    int physicsUpdater_ = 0;
    std::unique_ptr<LocalStore> store_;
    std::unique_ptr<lk::Http> http_;
    int netUpdater_ = 0;
    std::unique_ptr<lk::Standins> standins_;
    std::uint32_t seed_ = 0;
    std::shared_ptr<Global> global_;

    // Module slots in the start-up order. shared_ptr, so that a slot may be
    // declared here before its module's header exists.
    std::shared_ptr<GFunc> gfunc_;
    std::shared_ptr<EasingKit> easing_;
    std::shared_ptr<MovieLudra> movieludra_;
    std::shared_ptr<MathLib> mathlib_;
    std::shared_ptr<StringLib> stringlib_;
    std::shared_ptr<TableLib> tablelib_;
    std::shared_ptr<Animation> animation_;
    std::shared_ptr<AppModule> controllerLayer_;
    std::shared_ptr<Func> func_;
    std::shared_ptr<Ranlevel> ranlevel_;
    std::shared_ptr<Control> control_;
    std::shared_ptr<Page> page_;
    std::shared_ptr<Trace> trace_;
    std::shared_ptr<AppModule> parentalGate_;

    OverlayPort* overlay_ = nullptr;
    std::function<void()> pendingReaction_;
    bool pictureLoaderWrapped_ = false;
    bool sharedSoundsLoaded_ = false;

    // Timers the App keeps for itself, outside the shared lists.
    lk::TimerHandle resumeTimer_;
    std::map<std::string, lk::TimerHandle> removals_;
    std::vector<std::function<void()>> uninstall_;  // listeners to take off
    bool diagnosticsBefore_ = true;
};

}  // namespace lumeko
