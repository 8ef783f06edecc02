#pragma once
// Numbered sound channels 1..32 on top of an output backend (SDL_mixer in the
// app, a fake in tests, or none). A sound's end is reckoned on the app clock
// from its decoded length, and completions are delivered from update(), which
// the main loop calls once a frame. So the same script gives the same timing
// and the same log whether a real device, a dummy one or no device plays it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lk {

// The mixer's output format. Sounds are decoded to it and kept that way, so
// an app whose sounds are all of a lower rate or mono opens the mixer at
// theirs: nothing is lost and every decoded sound takes a fraction of the
// memory. The device may give another format; lengths follow what it gave.
struct AudioFormat {
    int frequency = 44100;
    int channels = 2;
};

// Decoded sound data owned by a backend (or a stream opened on its file).
class AudioClip {
  public:
    virtual ~AudioClip() = default;
    virtual double durationMs() const = 0;
    // Memory the clip holds, for the cache's budget; by default what its
    // length takes as 16-bit stereo at 44.1 kHz.
    virtual std::size_t bytes() const { return std::size_t(durationMs() * 176.4); }
};

// What the channel logic needs from an output device. Channels are 1..32.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Decodes a file; null with a reason in `error` when it cannot.
    virtual std::unique_ptr<AudioClip> decode(const std::string& path, std::string& error) = 0;
    // Music: a clip that is read from its file while it plays instead of
    // being decoded whole. Backends that cannot stream decode it.
    virtual std::unique_ptr<AudioClip> openStream(const std::string& path, std::string& error) {
        return decode(path, error);
    }
    // loops: extra repeats (-1 endless).
    virtual void start(int channel, const AudioClip& clip, int loops) = 0;
    virtual void halt(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;  // 0..1
};

// A loaded (or failed) sound. A sound that failed to load has length 0 and
// still plays "silently": its completion fires like any other.
class Sound {
  public:
    // Sounds of the same file share their clip (see Audio's cache).
    Sound(std::string file, std::shared_ptr<AudioClip> clip, bool stream);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& file() const { return file_; }
    bool loaded() const { return clip_ != nullptr; }
    bool isStream() const { return stream_; }
    double durationMs() const { return clip_ ? clip_->durationMs() : 0.0; }
    const AudioClip* clip() const { return clip_.get(); }

    // Number of sounds whose data is alive, for leak checks.
    static long liveCount();

  private:
    friend class Audio;
    void release();
    std::string file_;
    std::shared_ptr<AudioClip> clip_;
    bool stream_ = false;
};
using SoundPtr = std::shared_ptr<Sound>;

struct SoundEvent {
    int channel = 0;
    std::string file{};
    bool completed = true;  // false when the sound was stopped, cut or never started
};

struct PlayOptions {
    int channel = 0;  // 0: the first free channel that is not reserved
    int loops = 0;    // extra repeats; -1 plays until stopped
    std::function<void(const SoundEvent&)> onComplete{};
};

class Audio {
  public:
    static constexpr int kChannels = 32;
    using TimeSource = std::function<double()>;

    // backend may be null (no output at all: lengths are then 0). now() is
    // the app clock in ms.
    Audio(std::unique_ptr<AudioBackend> backend, TimeSource now);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Relative paths are read under this folder; logs keep the given name.
    void setAssetRoot(std::string root) { assetRoot_ = std::move(root); }

    // Never null: a file that cannot be read gives a sound of length 0.
    // The decoded data of recently loaded files is kept (within a budget)
    // after their sounds are disposed, so that the next scene that loads the
    // same file does not decode it again.
    SoundPtr loadSound(const std::string& file);
    // Music: streamed from its file while it plays (where the backend can).
    SoundPtr loadStream(const std::string& file);
    // Stops every channel playing it and lets its data go (the data stays
    // while another sound of the same file, or the cache, holds it). Safe on
    // null and twice.
    void dispose(const SoundPtr& sound);
    // Bytes of decoded sound the cache may keep for sounds nobody holds (1 MiB
    // unless set: some 25 s of speech at the pack's rate, the words a few
    // lessons in a row share; a word is decoded in well under a millisecond).
    void setCacheBudget(std::size_t bytes);
    std::size_t cachedBytes() const;  // of clips held only by the cache
    // How many files were decoded (or opened as streams) so far.
    long decodes() const { return decodes_; }

    // Returns the channel used, or 0 when every channel is busy (the
    // completion then still arrives, with completed = false, on the next update).
    // The same sound asked again on its channel in the millisecond it started
    // (two fingers on one button) plays on from its start: only its
    // completion changes hands, the earlier one reporting completed = false.
    int play(const SoundPtr& sound, PlayOptions options = {});
    // channel 0: every channel. A stopped sound's completion runs at once,
    // with completed = false.
    void stop(int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);
    // Stops every channel and drops every completion still to come without
    // running it: for an owner that is going away, whose callbacks must not
    // act on what is being torn down.
    void silence();

    bool isChannelPlaying(int channel) const;  // started and not paused
    bool isChannelPaused(int channel) const;
    bool isChannelActive(int channel) const;  // playing or paused
    int findFreeChannel(int from = 1) const;  // 0 when none; never a reserved one

    // Channels that belong to fixed users (the app's channel plan): a play on
    // no fixed channel never takes one, so a stop meant for a channel's own
    // sound cannot cut a sound that merely found it free. Replaces the set.
    void reserveChannels(const std::vector<int>& channels);
    bool isReserved(int channel) const;

    // channel 0 sets the master volume, which scales every channel.
    void setVolume(double volume, int channel = 0);
    double getVolume(int channel = 0) const;

    static double getDuration(const SoundPtr& sound) { return sound ? sound->durationMs() : 0.0; }

    // Sharing the output with other apps' playback. A desktop's sound server
    // always mixes, so this only records the wish.
    void setMixWithOthers(bool on) { mixWithOthers_ = on; }
    bool mixWithOthers() const { return mixWithOthers_; }

    // Delivers the completions that are due at nowMs, in order of their end
    // time, then of channel number.
    void update(double nowMs);

    int playingChannels() const;  // active channels (playing or paused)
    // The sound a channel holds (playing or paused); null when it is free.
    SoundPtr soundOn(int channel) const {
        return valid(channel) && slot(channel).active ? slot(channel).sound : nullptr;
    }
    // What tells one play on a channel from any other, the same sound played
    // there again included; 0 when the channel is free.
    std::uint64_t playOn(int channel) const {
        return valid(channel) && slot(channel).active ? slot(channel).serial : 0;
    }
    static long loadedSounds() { return Sound::liveCount(); }

  private:
    struct Channel {
        SoundPtr sound;
        bool active = false;
        bool paused = false;
        int loops = 0;
        double startMs = 0;      // when it started
        double endMs = 0;        // when the sound ends (infinite for endless loops)
        double remainingMs = 0;  // while paused
        double volume = 1;
        std::uint64_t serial = 0;
        std::function<void(const SoundEvent&)> onComplete;
    };
    struct Pending {
        SoundEvent event;
        std::function<void(const SoundEvent&)> onComplete;
    };

    SoundPtr load(const std::string& file, bool stream);
    double now() const;
    bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
    Channel& slot(int channel) { return channels_[channel - 1]; }
    const Channel& slot(int channel) const { return channels_[channel - 1]; }
    // Ends the channel's sound without its completion; returns the completion.
    Pending finish(int channel, bool completed);
    void stopOne(int channel);
    void applyVolume(int channel);
    static void deliver(Pending& p);

    struct Cached {
        std::shared_ptr<AudioClip> clip;
        std::uint64_t used = 0;
    };
    void trimCache();

    std::unique_ptr<AudioBackend> backend_;
    TimeSource now_;
    std::map<std::pair<std::string, bool>, Cached> cache_;  // (file, stream)
    std::size_t cacheBudget_ = 1u << 20;
    std::uint64_t useClock_ = 0;
    long decodes_ = 0;
    double lastUpdate_ = 0;
    std::string assetRoot_;
    std::vector<Channel> channels_;
    std::vector<bool> reserved_ = std::vector<bool>(kChannels, false);
    std::vector<Pending> pending_;  // plays that found no channel
    double master_ = 1;
    bool mixWithOthers_ = true;
    std::uint64_t serial_ = 0;
};

}  // namespace lk
