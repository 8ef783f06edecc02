#include "framework/app.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "framework/config.hpp"
#include "framework/lib/movieludra.hpp"
#include "framework/loading.hpp"
#include "framework/startup.hpp"
#include "platform/audio/audio.hpp"
#include "platform/backend/backend.hpp"
#include "platform/display/image.hpp"
#include "platform/engine.hpp"
#include "platform/net/http.hpp"
#include "platform/physics/physics.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"
#include "platform/system/standins.hpp"

// The shared modules.
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/page.hpp"
#include "framework/trace.hpp"

namespace lumeko {

App::App(lk::Engine& engine, AppOptions options) : engine_(engine), options_(std::move(options)) {
    if (options_.documents.empty()) options_.documents = engine_.files().documentsDir();
    if (options_.assets.empty()) options_.assets = engine_.files().assetRoot();
    store_ = std::make_unique<LocalStore>(options_.documents);

    // The pack's sounds are all 22.05 kHz mono: a mixer of that format keeps
    // each decoded sound at a quarter of its size at 44.1 kHz stereo.
    std::unique_ptr<lk::AudioBackend> out =
        options_.audioBackend ? options_.audioBackend()
                              : engine_.openAudioOutput({.frequency = 22050, .channels = 1});
    lk::Clock& clock = engine_.clock();
    audio_ = std::make_unique<lk::Audio>(std::move(out), [&clock] { return clock.now(); });
    audio_->setAssetRoot(options_.assets);
    lk::Audio* audio = audio_.get();
    audioUpdater_ = engine_.addUpdater(lk::UpdatePhase::Audio,
                                       [audio](const lk::FrameInfo& f) { audio->update(f.now); });
    physics_ = std::make_unique<lk::Physics>();
    lk::Physics* physics = physics_.get();
    physicsUpdater_ = engine_.addUpdater(
        lk::UpdatePhase::Physics, [physics](const lk::FrameInfo& f) { physics->update(f.dt); });
    http_ = std::make_unique<lk::Http>();
    lk::Http* http = http_.get();
    netUpdater_ =
        engine_.addUpdater(lk::UpdatePhase::Net, [http](const lk::FrameInfo&) { http->update(); });
    standins_ = std::make_unique<lk::Standins>();
    standins_->attach(engine_);
    if (options_.promoSettings.empty())
        options_.promoSettings =
            (std::filesystem::path(options_.assets) / "promo_settings.json").string();
    diagnosticsBefore_ = lk::Log::diagnostics();
}

App::~App() {
    // From here on no callback of a lesson may run: what the modules dispose
    // as they go (a voice still playing, for one) must not call back into a
    // lesson that reaches for modules already gone.
    if (control_) control_->newPlay();
    if (audio_) audio_->silence();
    resumeTimer_.cancel();
    for (auto& [name, timer] : removals_) timer.cancel();
    removals_.clear();
    if (global_) global_->sweep();
    for (auto it = uninstall_.rbegin(); it != uninstall_.rend(); ++it) (*it)();
    uninstall_.clear();
    overlay_ = nullptr;
    pendingReaction_ = nullptr;
    destroyModules();
    if (global_) {
        global_->audio.clear();
        global_->hand.reset();
    }
    global_.reset();
    standins_.reset();  // detaches its URL opener and updater
    engine_.removeUpdater(netUpdater_);
    http_.reset();  // drops what is still running, without callbacks
    engine_.removeUpdater(physicsUpdater_);
    physics_.reset();
    engine_.removeUpdater(audioUpdater_);
    audio_.reset();
    lk::Log::setDiagnostics(diagnosticsBefore_);
}

void App::throwMissing(const char* name) {
    throw std::logic_error(std::string("the module ") + name + " is not made (yet)");
}

template <class T, class... Args>
void App::makeModule(std::shared_ptr<T>& slot, const char* name, Args&&... args) {
    slot = std::make_shared<T>(std::forward<Args>(args)...);
    logStep(std::string("module ") + name);
}

const std::string& App::platformName() const {
    return engine_.system().platformName();
}

// --- start-up ------------------------------------------------------------------

void App::logStep(std::string line) {
    startupLog_.push_back(std::move(line));
    startupTimes_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt_)
            .count());
}

void App::start() {
    if (started_) return;
    started_ = true;
    startedAt_ = std::chrono::steady_clock::now();
    registerLoadingScene(*this);
    if (options_.parts.screens) options_.parts.screens(*this);
    options_.parts.lessons.registerInto(*this, engine_.scenes());

    quietDiagnostics();
    mixAudio();
    seedRandom();
    setUpScreen();
    startPhysics();
    createGlobal();
    readSettings();
    readGift();
    installListeners();
    wrapSoundLength();
    setRewards();
    setLists();
    setChannelVolumes();
    setPaths();
    setAspectFactors();
    storePlatformName();
    createModules();
    hideOverlayAndMakeGate();
    fillContent();
    wrapPictureLoader();
    buildHand();
    openLoading();
}

void App::quietDiagnostics() {
    // Diagnostics are for the development environment only.
    if (!engine_.system().isSimulator()) lk::Log::setDiagnostics(false);
    logStep("step 1 diagnostics");
}

void App::mixAudio() {
    audio_->setMixWithOthers(true);
    logStep("step 2 mix audio");
}

void App::seedRandom() {
    seed_ = options_.seed ? *options_.seed : std::uint32_t(std::time(nullptr));
    logStep("step 3 seed");
}

void App::setUpScreen() {
    auto& sys = engine_.system();
    sys.setStatusBarHidden(true);
    sys.setMultitouch(true);
    if (sys.platformName() == "android") {
        sys.setImmersive("lowProfile");
        sys.setImmersive("immersiveSticky");
    }
    logStep("step 4 screen");
}

void App::startPhysics() {
    // Gravity pulls up and a little to the left on the stage; lessons that use
    // physics start the world themselves.
    physics_->start();
    physics_->setGravity(-0.3, -1.9);
    physics_->pause();
    logStep("step 5 physics");
}

void App::createGlobal() {
    global_ = std::make_shared<Global>();
    global_->random.seed(seed_);
    global_->music = true;
    global_->isTouch = false;
    engine_.system().setKeepAwake(true);
    logStep("step 6 global");
}

void App::readSettings() {
    Global& g = *global_;
    g._isKidmode = false;
    if (auto t = store_->loadLocalData(kSettingsFile)) {
        const Settings s = settingsFromJson(t);
        g._isKidmode = s._isKidmode;
        g.music = s._bgMusic;
    } else if (store_->present(kSettingsFile)) {
        // Kept aside, so that the next save of the settings does not destroy it.
        lk::Log::error(std::string(kSettingsFile) + " is unreadable; kids mode off, music on");
        store_->keepAside(kSettingsFile);
    }
    logStep("step 7 settings");
}

void App::readGift() {
    Global& g = *global_;
    if (auto t = store_->loadLocalData(kGiftFile)) {
        g._appGift = giftFromJson(*t);
    } else {
        // A file that is there but cannot be used is kept aside, not
        // overwritten: the zero record must not destroy what is in it. When it
        // cannot be moved, it stays as it is and the zero record is not written.
        g._appGift = GiftRecord{};
        if (!store_->present(kGiftFile) || store_->keepAside(kGiftFile))
            store_->saveLocalData(giftToJson(g._appGift), kGiftFile);
    }
    logStep("step 8 gift");
}

void App::installListeners() {
    auto& input = engine_.input();
    const lk::ListenerId key = input.addKeyListener(
        [this](const lk::KeyEvent& ev) { return onKey(ev.keyName, ev.phase); });
    uninstall_.push_back([this, key] { engine_.input().removeListener(key); });

    const int sys = engine_.system().addSystemListener([this](const lk::SystemEvent& ev) {
        if (ev.type == lk::SystemEventType::Suspend) onSuspend();
        if (ev.type == lk::SystemEventType::Resume) onResume();
    });
    uninstall_.push_back([this, sys] { engine_.system().removeSystemListener(sys); });

    lk::Errors::setListener(
        [this](std::string_view message) { return onError(std::string(message)); });
    uninstall_.push_back([] { lk::Errors::setListener(nullptr); });
    logStep("step 9 listeners");
}

void App::wrapSoundLength() {
    // Every caller asks App::soundLength (or SoundTable::length), which
    // answers 0 for a missing sound.
    logStep("step 10 sound length");
}

void App::setRewards() {
    Global& g = *global_;
    g.countWin = 0;
    g.maxWin = g.random.range(5, 13);
    g.sticker = stickerRecount(g._appGift);
    logStep("step 11 rewards");
}

void App::setLists() {
    Global& g = *global_;
    g.auto_ = false;
    g.timer.clear();
    g.tween.clear();
    g.run.clear();
    g.audio.clear();
    logStep("step 12 lists");
}

void App::setChannelVolumes() {
    audio_->setVolume(0.6, 12);
    audio_->setVolume(0.6, 13);
    // The numbered channels belong to their users; a sound played on no
    // fixed channel finds one outside them.
    audio_->reserveChannels(
        {std::begin(config::kPlannedChannels), std::end(config::kPlannedChannels)});
    logStep("step 13 volumes");
}

void App::setPaths() {
    Global& g = *global_;
    g.pageName = "play";
    g.imagepath = "image/";
    g.audiopath = "audio/common/";
    g.audioFileType = ".mp3";
    if (platformName() == "WinPhone") {
        g.audiopath = "audio/winphone/";
        g.audioFileType = ".ogg";
    }
    logStep("step 14 paths");
}

void App::setAspectFactors() {
    double sx = 1, sy = 1;
    if (lk::Backend* b = engine_.backend()) {
        const lk::ContentScale cs = b->contentScale();
        sx = cs.sx;
        sy = cs.sy;
    }
    std::tie(global_->dxScale, global_->dyScale) = aspectFactors(sx, sy);
    logStep("step 15 aspect");
}

void App::storePlatformName() {
    engine_.scenes().setVariable("platformName", std::string(platformName()));
    logStep("step 16 platform name");
}

void App::createModules() {
    lk::Motion& motion = engine_.motion();
    Global& g = *global_;
    makeModule(gfunc_, "gfunc");
    makeModule(easing_, "easing");
    makeModule(movieludra_, "movieludra", motion,
               MovieLudra::ImageLoader([this](const std::string& file, double w, double h) {
                   return newImage(nullptr, file, w, h);
               }));
    makeModule(mathlib_, "mathlib");
    makeModule(stringlib_, "stringlib");
    makeModule(tablelib_, "tablelib");
    makeModule(animation_, "animation", motion, g);
    // presetControls: made only on the TV platform.
    if (isTV() && options_.parts.controllerLayer) {
        controllerLayer_ = options_.parts.controllerLayer(*this);
        logStep("module presetControls");
    }
    makeModule(func_, "func", motion, g, *animation_, audio_.get(),
               static_cast<const ContentTables*>(&g));
    func_->setMovieLudra(movieludra_.get());
    func_->setContentScaleSource([this] {
        if (lk::Backend* b = engine_.backend()) {
            const lk::ContentScale cs = b->contentScale();
            return std::pair{cs.sx, cs.sy};
        }
        return std::pair{global_->dxScale, global_->dyScale};
    });
    makeModule(ranlevel_, "ranlevel", g);
    ranlevel_->setAvailability([&scenes = engine_.scenes()](const std::string& category, int n) {
        return scenes.isRegistered("script." + category + ".learn" + std::to_string(n));
    });
    makeModule(control_, "control", *this);
    // The overlay binds its menu and replay keys through the layer.
    if (auto* focus = dynamic_cast<FocusPort*>(controllerLayer_.get())) control_->setFocusPort(focus);
    makeModule(page_, "page", *this);
    makeModule(trace_, "trace", *this);
    logStep("step 17 modules");
}

void App::hideOverlayAndMakeGate() {
    if (overlay_) overlay_->hide();
    if (options_.parts.parentalGate) {
        parentalGate_ = options_.parts.parentalGate(*this);
        logStep("module parentalGates");
    }
    logStep("step 18 overlay hidden");
}

void App::fillContent() {
    try {
        static_cast<ContentTables&>(*global_) = ContentTables::loadFromPack(options_.assets);
        contentLoaded_ = true;
    } catch (const std::exception& e) {
        // Every lesson reads these tables and none can be played without
        // them; the file is part of the installed app, so only installing it
        // again mends it. Say so, and leave when the message is answered; the
        // chooser opens no lesson meanwhile.
        lk::Log::error(std::string("content tables not loaded: ") + e.what());
        lk::System* s = &engine_.system();
        s->showAlert("Lumeko", "Some of the app's files are damaged. Please install the app again.",
                     {"Ok"}, [s](const lk::AlertResult&) { s->quit(); });
    }
    logStep("step 19 content");
}

void App::wrapPictureLoader() {
    pictureLoaderWrapped_ = true;
    logStep("step 20 picture loader");
}

void App::buildHand() {
    if (func_) {
        global_->hand = func_->c_hand();
        global_->hand->alpha = 0;
    }
    logStep("step 21 hand");
}

void App::openLoading() {
    logStep("step 22 loading");
    engine_.scenes().goTo(kLoadingScene, {.effect = "", .params = {}});
}

void App::destroyModules() {
    parentalGate_.reset();
    trace_.reset();
    page_.reset();
    control_.reset();
    ranlevel_.reset();
    func_.reset();
    controllerLayer_.reset();
    animation_.reset();
    tablelib_.reset();
    stringlib_.reset();
    mathlib_.reset();
    movieludra_.reset();
    easing_.reset();
    gfunc_.reset();
}

// --- services --------------------------------------------------------------------

double App::soundLength(const lk::SoundPtr& sound) {
    return lk::Audio::getDuration(sound);
}

std::shared_ptr<lk::Image> App::newImage(lk::Group* parent, const std::string& file, double width,
                                         double height) {
    auto img = lk::Image::create(file, width, height);
    img->fileImage = file;
    if (parent) parent->insert(img);
    return img;
}

void App::dropPendingReaction() {
    auto drop = std::move(pendingReaction_);
    pendingReaction_ = nullptr;
    if (drop) drop();
}

void App::removeSceneLater(const std::string& name, double delayMs) {
    auto it = removals_.find(name);
    if (it != removals_.end()) it->second.cancel();
    removals_[name] = engine_.motion().after(delayMs, [this, name] {
        removals_.erase(name);
        // Entered again in the meantime: it is in use, not left over.
        if (engine_.scenes().current() == name) return;
        engine_.scenes().remove(name);
    });
}

bool App::removalPending(const std::string& name) const {
    auto it = removals_.find(name);
    return it != removals_.end() && it->second.isActive();
}

void App::settleRemoval(const std::string& name) {
    auto it = removals_.find(name);
    if (it == removals_.end()) return;
    const bool pending = it->second.isActive();
    it->second.cancel();
    removals_.erase(it);
    if (pending && engine_.scenes().current() != name) engine_.scenes().remove(name);
}

void App::goToScene(const std::string& name, lk::GoToOptions options) {
    if (engine_.scenes().current() != name) settleRemoval(name);
    engine_.scenes().goTo(name, std::move(options));
}

void App::preloadScene(const std::string& name) {
    settleRemoval(name);
    engine_.scenes().preload(name);
}

void App::loadSharedSounds() {
    if (sharedSoundsLoaded_ || !global_) return;
    sharedSoundsLoaded_ = true;
    Global& g = *global_;
    for (const auto& s : sharedSounds()) {
        const std::string path = g.soundPath(s.file);
        g.audio.set(std::string(s.key),
                    s.music ? audio_->loadStream(path) : audio_->loadSound(path));
    }
    if (control_ && control_->tumbi) control_->tumbi->loadVoices();
}

// --- app-wide listeners ------------------------------------------------------------

bool App::onKey(const std::string& keyName, const std::string& phase) {
    if (keyName != engine_.system().backKeyName() || phase != "down") return false;
    if (!global_) return false;
    if (global_->pageName == kMenuScene) {
        auto& sys = engine_.system();
        // One question at a time: a second back key while it is open waits.
        if (sys.hasAlert()) return true;
        lk::System* s = &sys;
        sys.showAlert("Lumeko", "Do you want to exit game?", {"Ok", "Cancel"},
                      [s](const lk::AlertResult& r) {
                          if (r.button == "Ok") s->quit();
                      });
        return true;
    }
    backToMenu();
    return true;
}

void App::backToMenu() {
    Global& g = *global_;
    g.sweep();
    audio_->stop(13);
    // What the old lesson still had pending (the mascot's praise) must not
    // run into its page turn once the menu shows.
    dropPendingReaction();
    if (overlay_) overlay_->leaveForMenu();
    // Left before the loading screen got to them: every later screen needs
    // the shared sounds.
    loadSharedSounds();
    goToScene(kMenuScene, {.effect = ""});
}

void App::onSuspend() {
    if (overlay_) overlay_->hideMenu();
}

void App::onResume() {
    if (!overlay_ || !overlay_->hasActionView()) return;
    resumeTimer_.cancel();
    // Its own timer, outside the shared lists: a sweep in these 200 ms does
    // not cancel it, and it asks for the hook again when it fires.
    resumeTimer_ = engine_.motion().after(200, [this] {
        if (overlay_ && overlay_->hasActionView()) overlay_->actionView();
    });
}

bool App::onError(const std::string& message) {
    lk::Log::error(std::string(lk::Errors::kPrefix) + " " + message);
    return true;
}

}  // namespace lumeko
