#include "platform/engine.hpp"

#include "platform/display/sprite.hpp"
#include "platform/system/workers.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/backend/backend.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/decoding.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/controller.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {

std::string defaultDocumentsDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/lumeko";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/lumeko";
    }
    return "lumeko-documents";
}

namespace {

std::string assetRootFor(const EngineOptions& o) {
    if (!o.assetDir.empty()) Assets::setRoot(o.assetDir);
    return Assets::root();
}

std::string documentsFor(EngineOptions& o, std::string& ownTemp) {
    if (o.documentsDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumeko-docs-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) {
            ownTemp = buf.data();
            return ownTemp;
        }
        Log::error("cannot make a temporary documents folder");
        return "lumeko-documents";
    }
    Files::makeDirs(o.documentsDir);
    return o.documentsDir;
}

}  // namespace

namespace {

// Pictures and sounds come and go by the megabyte with every scene. glibc
// serves a large block from the heap once a block of that size has been
// freed (its mmap threshold follows the largest freed block), and a heap
// keeps what it holds below its top: freed pictures then stay resident. A
// fixed threshold gives every large block its own mapping, returned whole
// when freed. Every thread that allocates would get an arena of its own
// (the decode workers, any threads of the GL driver), each keeping what was
// freed in it: two arenas serve them all. The software GL driver takes a few
// blocks for every frame it draws and frees them when it has drawn it; with
// the heap's top given back as soon as 128 KiB of it are free, every frame
// grew the heap again and faulted its pages in anew (a tenth of an idle
// menu's CPU): half a megabyte may stay free at the top.
void tuneAllocator() {
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024);
        mallopt(M_ARENA_MAX, 2);
        return true;
    }();
    (void)once;
#endif
}

// What a heap frees stays resident until its top is free; after a scene
// change the old scene's objects leave holes all through it. Giving the free
// pages back takes the allocator's lock for a while: a worker does it.
void returnFreedMemory() {
#if defined(__GLIBC__)
    Workers::run([] { malloc_trim(0); });
#endif
}

// Frames after a scene change before the freed memory is given back: the
// scene left is removed a little after it has gone.
constexpr long kSettleFrames = 45;

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      motion_(clock_),
      input_(stage_.root()),
      files_(assetRootFor(options_), documentsFor(options_, ownTempDocuments_)),
      system_(options_.system, input_, stage_.alertLayer()),
      scenes_(stage_.sceneLayer(), motion_) {
    tuneAllocator();
    input_.setTimeSource([this] { return clock_.now(); });
    Log::setTimeSource([this] { return clock_.now(); });
    if (options_.backend != BackendMode::None) ensureBackend();
}

Engine::~Engine() {
    Log::setTimeSource(nullptr);
    if (!ownTempDocuments_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownTempDocuments_, ec);
    }
}

std::unique_ptr<AudioBackend> Engine::openAudioOutput(AudioFormat format) {
    if (options_.audio == AudioOutput::None) return nullptr;
    return openAudioDevice(options_.audio == AudioOutput::Silent, format);
}

std::unique_ptr<PadSource> Engine::openGamePads(Controllers& into) {
    if (!options_.gamePads) return nullptr;
    return lk::openGamePads(into, *this);
}

bool Engine::ensureBackend() {
    if (backend_) return true;
    BackendOptions bo;
    bo.headless = options_.backend != BackendMode::Window;
    bo.width = options_.windowWidth;
    bo.height = options_.windowHeight;
    backend_ = Backend::create(bo);
    if (!backend_) Log::error("no renderer available; running without one");
    return bool(backend_);
}

int Engine::addUpdater(UpdatePhase phase, std::function<void(const FrameInfo&)> fn) {
    int id = nextId_++;
    if (fn) updaters_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::removeUpdater(int id) {
    std::erase_if(updaters_, [id](const Updater& u) { return u.id == id; });
}

int Engine::addBackendListener(std::function<bool(const BackendEvent&)> fn) {
    int id = nextId_++;
    if (fn) backendListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeBackendListener(int id) {
    std::erase_if(backendListeners_, [id](const auto& p) { return p.first == id; });
}

void Engine::translate(const BackendEvent& ev) {
    auto listeners = backendListeners_;
    for (auto& [id, fn] : listeners) {
        bool consumed = false;
        Errors::guard([&] { consumed = fn(ev); });
        if (consumed) return;
    }
    switch (ev.type) {
        case BackendEventType::PointerDown:
            input_.touch(TouchPhase::Began, ev.x, ev.y, ev.pointerId);
            break;
        case BackendEventType::PointerMove:
            input_.touch(TouchPhase::Moved, ev.x, ev.y, ev.pointerId);
            break;
        case BackendEventType::PointerUp:
            input_.touch(TouchPhase::Ended, ev.x, ev.y, ev.pointerId);
            break;
        case BackendEventType::PointerCancel:
            input_.touch(TouchPhase::Cancelled, ev.x, ev.y, ev.pointerId);
            break;
        case BackendEventType::KeyDown:
        case BackendEventType::KeyUp: {
            // Outside the simulator a desktop's Escape stands for the device's back key.
            std::string key = ev.key;
            if (key == "escape" && !system_.isSimulator()) key = "back";
            input_.key(key, ev.type == BackendEventType::KeyDown ? "down" : "up", ev.repeat);
            break;
        }
        case BackendEventType::Suspend:
            system_.suspend();
            break;
        case BackendEventType::Resume:
            system_.resume();
            break;
        case BackendEventType::Quit:
            system_.quit();
            break;
        case BackendEventType::Resize:
            break;
    }
}

void Engine::poll() {
    if (!backend_) return;
    BackendEvent ev;
    while (backend_->poll(ev)) translate(ev);
}

void Engine::frame() {
    // Pictures a preload sent to the workers are attached once decoded; what
    // draws them waits for them.
    attachBackgroundDecodes();
    if (scenes_.current() != settledScene_) {
        settledScene_ = scenes_.current();
        trimAtFrame_ = clock_.frame() + kSettleFrames;
    } else if (trimAtFrame_ > 0 && clock_.frame() >= trimAtFrame_) {
        trimAtFrame_ = 0;
        // What the scenes left behind goes first: pixels never drawn, and
        // atlas pages that only the cache's idle pictures kept.
        releaseUndrawnPixels();
        TextureCache::releaseIdlePages();
        returnFreedMemory();
    }
    poll();
    clock_.advance(Clock::kFrameMs);
    clock_.nextFrame();
    motion_.update();
    FrameInfo info{clock_.now(), clock_.now() - lastFrameAt_, clock_.frame()};
    // Sprites play on the same frame clock as tweens.
    Errors::guard([&] { Sprite::advanceAll(info.dt); });
    lastFrameAt_ = clock_.now();
    for (UpdatePhase phase :
         {UpdatePhase::Audio, UpdatePhase::Net, UpdatePhase::Physics, UpdatePhase::Late}) {
        auto list = updaters_;  // an updater may add or remove updaters
        for (auto& u : list) {
            if (u.phase != phase) continue;
            bool still = std::any_of(updaters_.begin(), updaters_.end(),
                                     [&](const Updater& x) { return x.id == u.id; });
            if (still) Errors::guard([&] { u.fn(info); });
        }
    }
}

void Engine::step(int frames) {
    for (int i = 0; i < frames && !quitRequested(); ++i) frame();
}

void Engine::advance(double ms) {
    if (!(ms > 0)) return;
    // 1000 ms is exactly 30 frames despite 1000/30 not being exact.
    int frames = std::max(1, int(std::ceil(ms / Clock::kFrameMs - 1e-6)));
    step(frames);
}

bool Engine::renderFrame() {
    if (!ensureBackend()) return false;
    backend_->render(stage_.root());
    backend_->present();
    return true;
}

bool Engine::screenshot(const std::string& path) {
    if (!renderFrame()) return false;
    return backend_->savePng(path);
}

void Engine::drawFrame() {
    if (!backend_) return;
    backend_->render(stage_.root());
    backend_->present();
}

void Engine::run(long maxFrames) {
    using namespace std::chrono;
    if (!ensureBackend()) return;
    const auto period =
        duration_cast<steady_clock::duration>(duration<double, std::milli>(Clock::kFrameMs));
    auto next = steady_clock::now();
    long n = 0;
    while (!quitRequested() && (maxFrames <= 0 || n < maxFrames)) {
        frame();
        drawFrame();
        ++n;
        next += period;
        auto now = steady_clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > period * 5) {
            next = now;  // fell far behind (a stall): don't race to catch up
        }
    }
}

EngineCounts Engine::counts() const {
    EngineCounts c;
    c.motion = motion_.counts();
    c.input = input_.counts();
    c.scenes = scenes_.liveScenes();
    c.alerts = system_.openAlerts();
    c.updaters = int(updaters_.size());
    c.displayObjects = DisplayObject::liveCount();
    return c;
}

}  // namespace lk
