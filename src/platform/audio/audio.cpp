/*
 * Keeps a table of numbered channels and reckons from the clock when each sound ends, using the
 * backend only to make the noise. A play fills a channel with its sound, end time, completion and
 * a fresh serial; stopping it or an update past its end empties the channel first and runs the
 * completion afterwards. Since a completion may call back into play or stop, code that runs one
 * looks at the channel again before relying on it. Loading goes through a cache of clips shared
 * between sounds, trimmed by least recent load once the clips nobody else holds exceed the budget.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

std::atomic<long> liveSounds{0};

constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace

Sound::Sound(std::string file, std::shared_ptr<AudioClip> clip, bool stream)
    : file_(std::move(file)), clip_(std::move(clip)), stream_(stream) {
    // Tests the member, as the parameter has been moved from. Failed sounds have no clip and are
    // not counted.
    if (clip_) ++liveSounds;
}

Sound::~Sound() {
    release();
}

void Sound::release() {
    // Runs from both dispose and the destructor; the check makes the count drop once per sound.
    if (clip_) {
        clip_.reset();
        --liveSounds;
    }
}

long Sound::liveCount() {
    return liveSounds.load();
}

Audio::Audio(std::unique_ptr<AudioBackend> backend, TimeSource now)
    : backend_(std::move(backend)), now_(std::move(now)), channels_(kChannels) {}

Audio::~Audio() {
    // Completions are not run while the owner goes away.
    silence();
}

void Audio::silence() {
    for (int ch = 1; ch <= kChannels; ++ch) {
        Channel& c = slot(ch);
        if (c.active && backend_) backend_->halt(ch);
        // The volume belongs to the channel, not to the play, so it survives the reset. The
        // completion is destroyed with the old state, without being called.
        const double volume = c.volume;
        c = Channel{};
        c.volume = volume;
    }
    pending_.clear();
}

double Audio::now() const {
    // Without a time source, time stands at the last update, or 0 before the first.
    return now_ ? now_() : lastUpdate_;
}

SoundPtr Audio::loadSound(const std::string& file) {
    return load(file, false);
}
SoundPtr Audio::loadStream(const std::string& file) {
    return load(file, true);
}

SoundPtr Audio::load(const std::string& file, bool stream) {
    // The same file loaded whole and as a stream has two entries, since the clips differ in kind.
    const auto key = std::make_pair(file, stream);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.used = ++useClock_;
        // Each load gets a Sound of its own around the shared clip, so disposing one leaves the
        // others playable.
        return std::make_shared<Sound>(file, it->second.clip, stream);
    }
    std::shared_ptr<AudioClip> clip;
    std::string error;
    if (file.empty()) {
        error = "no file name";
    } else if (!backend_) {
        error = "no audio output";
    } else {
        std::string path = file;
        // Only the path handed to the backend gets the root; the cache key and the logs keep the
        // name as given.
        if (!assetRoot_.empty() && file.front() != '/') path = assetRoot_ + "/" + file;
        clip = stream ? backend_->openStream(path, error) : backend_->decode(path, error);
        ++decodes_;
    }
    if (!clip) {
        // Not cached: a file that appears later is read then.
        Log::error("Cannot load sound \"" + file + "\": " + error);
        return std::make_shared<Sound>(file, nullptr, stream);
    }
    cache_[key] = {clip, ++useClock_};
    // The local pointer still holds the new clip, so it does not count as idle and cannot be
    // dropped here.
    trimCache();
    return std::make_shared<Sound>(file, std::move(clip), stream);
}

void Audio::trimCache() {
    std::size_t idle = 0;
    std::vector<std::pair<std::uint64_t, decltype(cache_)::iterator>> idleOnes;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        // A count of 1 means the cache is the only holder. Clips in use are neither counted nor
        // dropped, since erasing them would free no memory.
        if (it->second.clip.use_count() == 1) {
            idle += it->second.clip->bytes();
            idleOnes.emplace_back(it->second.used, it);
        }
    }
    if (idle <= cacheBudget_) return;
    std::sort(idleOnes.begin(), idleOnes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Oldest first, until the rest fits: with a budget of 100 and idle clips of 60, 50 and 40
    // bytes, dropping the oldest takes 150 to 90 and stops. Erasing from a map leaves the other
    // saved iterators valid.
    for (auto& [used, it] : idleOnes) {
        if (idle <= cacheBudget_) break;
        idle -= it->second.clip->bytes();
        cache_.erase(it);
    }
}

void Audio::setCacheBudget(std::size_t bytes) {
    cacheBudget_ = bytes;
    trimCache();
}

std::size_t Audio::cachedBytes() const {
    std::size_t n = 0;
    for (const auto& [key, c] : cache_) {
        if (c.clip.use_count() == 1) n += c.clip->bytes();
    }
    return n;
}

void Audio::dispose(const SoundPtr& sound) {
    if (!sound) return;
    // The channels are stopped before the data is released, so none is left playing a clip that
    // may be freed. It compares Sound objects, so another sound of the same file plays on.
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (slot(ch).active && slot(ch).sound == sound) stopOne(ch);
    }
    sound->release();
    // What a scene disposes when it ends counts against the budget now.
    trimCache();
}

int Audio::findFreeChannel(int from) const {
    // A start below 1 is raised to 1; one above the last channel finds nothing and gives 0.
    for (int ch = std::max(from, 1); ch <= kChannels; ++ch) {
        if (!slot(ch).active && !reserved_[std::size_t(ch - 1)]) return ch;
    }
    return 0;
}

void Audio::reserveChannels(const std::vector<int>& channels) {
    reserved_.assign(kChannels, false);
    for (int ch : channels) {
        if (valid(ch)) {
            reserved_[std::size_t(ch - 1)] = true;
        } else {
            Log::error("Cannot reserve sound channel " + std::to_string(ch));
        }
    }
}

bool Audio::isReserved(int channel) const {
    return valid(channel) && reserved_[std::size_t(channel - 1)];
}

int Audio::play(const SoundPtr& sound, PlayOptions options) {
    const std::string file = sound ? sound->file() : std::string();
    int ch = options.channel;
    if (ch != 0 && !valid(ch)) {
        Log::error("Sound channel " + std::to_string(ch) + " does not exist; using a free one");
        ch = 0;
    }
    // Same sound, same start time and same loop count on a channel that is not paused: the play is
    // handed over instead of restarted.
    if (ch != 0 && valid(ch) && sound && slot(ch).active && !slot(ch).paused &&
        slot(ch).sound == sound && slot(ch).startMs == now() &&
        slot(ch).loops == (options.loops < -1 ? -1 : options.loops)) {
        // Restarting it would be heard as nothing but a cut.
        Pending earlier{SoundEvent{ch, file, false}, std::move(slot(ch).onComplete)};
        slot(ch).onComplete = nullptr;
        deliver(earlier);
        Channel& again = slot(ch);
        // The earlier completion has just run and may have stopped or replaced the sound. If so,
        // this falls through to an ordinary play.
        if (again.active && again.sound == sound && again.startMs == now()) {
            Log::event("sound", {{"ch", ch},
                                 {"file", file},
                                 {"loops", options.loops},
                                 {"ms", std::round(getDuration(sound))}});
            // A new serial makes this a play of its own for playOn, though the sound was not
            // restarted.
            again.serial = ++serial_;
            again.onComplete = std::move(options.onComplete);
            return ch;
        }
    }
    if (ch == 0) {
        ch = findFreeChannel();
    } else {
        // A busy channel is cut; its completion may start something on the
        // same channel, so make sure it is really free before taking it.
        for (int tries = 0; tries < 8 && slot(ch).active; ++tries) stopOne(ch);
        if (slot(ch).active) {
            Log::error("Sound channel " + std::to_string(ch) + " stays busy");
            ch = 0;
        }
    }
    // The length of one play goes with it, so a log tells a sound cut short
    // from one heard to its end.
    Log::event("sound", {{"ch", ch},
                         {"file", file},
                         {"loops", options.loops},
                         {"ms", std::round(getDuration(sound))}});
    if (ch == 0) {
        if (options.channel == 0) Log::error("No free sound channel for \"" + file + "\"");
        // The completion waits for the next update, so the caller has its return value of 0 before
        // it runs.
        pending_.push_back({SoundEvent{0, file, false}, std::move(options.onComplete)});
        return 0;
    }

    Channel& c = slot(ch);
    const double length = getDuration(sound);
    const int loops = options.loops < -1 ? -1 : options.loops;
    c.sound = sound;
    c.active = true;
    c.paused = false;
    c.loops = loops;
    c.serial = ++serial_;
    c.onComplete = std::move(options.onComplete);
    c.startMs = now();
    // An endless loop of a sound of no length would end at once; it has
    // nothing to play, so it just holds the channel until stopped.
    c.endMs = loops < 0 ? kForever : now() + length * (loops + 1);
    // A sound without a clip skips the device but holds its channel and end time like any other.
    if (backend_ && sound && sound->clip()) {
        applyVolume(ch);
        backend_->start(ch, *sound->clip(), loops);
    }
    return ch;
}

Audio::Pending Audio::finish(int channel, bool completed) {
    Channel& c = slot(channel);
    // The event is built before the sound is let go, as the file name comes from it. Volume and
    // serial stay as they are.
    Pending p{SoundEvent{channel, c.sound ? c.sound->file() : std::string(), completed},
              std::move(c.onComplete)};
    if (backend_) backend_->halt(channel);
    c.sound.reset();
    c.active = false;
    c.paused = false;
    c.onComplete = nullptr;
    return p;
}

void Audio::deliver(Pending& p) {
    if (!p.onComplete) return;
    Errors::guard([&] { p.onComplete(p.event); });
}

void Audio::stopOne(int channel) {
    if (!slot(channel).active) return;
    // The channel is already free when the completion runs, so it can start a sound there.
    Pending p = finish(channel, false);
    Log::event("stop", {{"ch", channel}, {"file", p.event.file}});
    deliver(p);
}

void Audio::stop(int channel) {
    if (channel == 0) {
        for (int ch = 1; ch <= kChannels; ++ch) stopOne(ch);
        return;
    }
    if (valid(channel)) stopOne(channel);
}

void Audio::pause(int channel) {
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channel != 0 && ch != channel) continue;
        Channel& c = slot(ch);
        if (!c.active || c.paused) continue;
        c.paused = true;
        // What is left of an endless loop is infinite too, so it is still endless after resume. A
        // sound already past its end keeps 0 and is due at the first update after resuming.
        c.remainingMs = std::max(0.0, c.endMs - now());
        if (backend_) backend_->pause(ch);
    }
}

void Audio::resume(int channel) {
    for (int ch = 1; ch <= kChannels; ++ch) {
        if (channel != 0 && ch != channel) continue;
        Channel& c = slot(ch);
        if (!c.active || !c.paused) continue;
        c.paused = false;
        c.endMs = now() + c.remainingMs;
        if (backend_) backend_->resume(ch);
    }
}

bool Audio::isChannelPlaying(int channel) const {
    return valid(channel) && slot(channel).active && !slot(channel).paused;
}
bool Audio::isChannelPaused(int channel) const {
    return valid(channel) && slot(channel).active && slot(channel).paused;
}
bool Audio::isChannelActive(int channel) const {
    return valid(channel) && slot(channel).active;
}

int Audio::playingChannels() const {
    return int(std::count_if(channels_.begin(), channels_.end(),
                             [](const Channel& c) { return c.active; }));
}

void Audio::applyVolume(int channel) {
    // The device gets the product: channel 0.5 under master 0.4 plays at 0.2. The stored channel
    // volume is untouched by the master.
    if (backend_) backend_->setVolume(channel, slot(channel).volume * master_);
}

void Audio::setVolume(double volume, int channel) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (channel == 0) {
        master_ = volume;
        for (int ch = 1; ch <= kChannels; ++ch) applyVolume(ch);
    } else if (valid(channel)) {
        slot(channel).volume = volume;
        applyVolume(channel);
    }
}

double Audio::getVolume(int channel) const {
    if (channel == 0) return master_;
    return valid(channel) ? slot(channel).volume : 0.0;
}

void Audio::update(double nowMs) {
    lastUpdate_ = nowMs;
    // Plays that found no channel report first: they were due at once.
    std::vector<Pending> due;
    // Swapped out first, so a play that fails during these completions is queued for the next
    // update rather than added to the list being walked.
    due.swap(pending_);
    for (auto& p : due) deliver(p);

    // Collect what has ended, then deliver in (end time, channel) order.
    // A completion may start or stop sounds; a sound started by a completion
    // is judged from the next update on, and a channel whose sound was
    // replaced meanwhile is skipped (its serial changed).
    struct Due {
        double end;
        int ch;
        // Tells the play that was due from a later one on the same channel.
        std::uint64_t serial;
    };
    std::vector<Due> ended;
    for (int ch = 1; ch <= kChannels; ++ch) {
        const Channel& c = slot(ch);
        if (c.active && !c.paused && c.endMs <= nowMs) ended.push_back({c.endMs, ch, c.serial});
    }
    // Ends at 1200 on channels 5 and 3 and at 1100 on channel 9 are delivered as 9, 3, 5.
    std::sort(ended.begin(), ended.end(), [](const Due& a, const Due& b) {
        return a.end != b.end ? a.end < b.end : a.ch < b.ch;
    });
    for (const Due& d : ended) {
        Channel& c = slot(d.ch);
        // An earlier completion in this loop may have stopped the sound, which has then reported
        // already, or put another in its place.
        if (!c.active || c.serial != d.serial) continue;
        Pending p = finish(d.ch, true);
        Log::event("soundEnd", {{"ch", d.ch}, {"file", p.event.file}});
        deliver(p);
    }
}

}  // namespace lk
