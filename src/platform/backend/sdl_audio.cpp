#include "platform/backend/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <string>

#include "platform/backend/backend.hpp"
#include "platform/system/log.hpp"
#include "platform/system/workers.hpp"

namespace lk {
namespace {

// The open mixer. Clips hold it, so chunks are always freed before the
// device closes, whichever goes first.
struct MixerSession {
    int frequency = 0;
    int bytesPerFrame = 0;
    ~MixerSession() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// A sound decoded on a worker: a scene loads the words it may say while it
// is built, and decoding them on the main thread cost a third of a
// millisecond each (26 words, 9 ms in one update). What needs the samples
// (playing, the length, the cache's count) waits for this one, or decodes it
// there when no worker has begun it.
class MixClip : public AudioClip {
  public:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    MixClip(std::shared_ptr<MixerSession> session, Job<Decoded> decoding, std::string path)
        : session_(std::move(session)), decoding_(std::move(decoding)), path_(std::move(path)) {}
    ~MixClip() override {
        if (decoding_.cancel()) return;  // never decoded
        if (Mix_Chunk* c = chunk()) Mix_FreeChunk(c);
    }
    double durationMs() const override {
        chunk();
        return duration_;
    }
    std::size_t bytes() const override {
        Mix_Chunk* c = chunk();
        return c ? c->alen : 0;
    }
    // Null when the file did not decode (logged once, then silent).
    Mix_Chunk* chunk() const {
        if (!decoding_.valid()) return chunk_;
        Decoded d = decoding_.get();
        chunk_ = d.chunk;
        if (!chunk_) {
            Log::error("Cannot load sound \"" + path_ + "\": " + d.error);
        } else if (session_->frequency > 0 && session_->bytesPerFrame > 0) {
            duration_ =
                double(chunk_->alen) / session_->bytesPerFrame * 1000.0 / session_->frequency;
        }
        return chunk_;
    }

  private:
    std::shared_ptr<MixerSession> session_;
    mutable Job<Decoded> decoding_;
    std::string path_;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable double duration_ = 0;
};

// Music read from its file while it plays (SDL_mixer's music stream: one at
// a time). A second music asked for while one plays is decoded whole on its
// own channel, so both are heard as before.
class MusicClip : public AudioClip {
  public:
    MusicClip(std::shared_ptr<MixerSession> session, Mix_Music* music, std::string path)
        : session_(std::move(session)), music_(music), path_(std::move(path)) {
        const double s = Mix_MusicDuration(music_);
        duration_ = s > 0 ? s * 1000.0 : 0;
    }
    ~MusicClip() override {
        if (chunk_) Mix_FreeChunk(chunk_);
        Mix_FreeMusic(music_);  // halts it first when it is the one playing
    }
    double durationMs() const override { return duration_; }
    // The decoder's buffers, not the whole sound.
    std::size_t bytes() const override { return 64u << 10; }
    Mix_Music* music() const { return music_; }
    // The whole sound, decoded the first time it is needed.
    Mix_Chunk* chunk() const {
        if (!chunk_) chunk_ = Mix_LoadWAV(path_.c_str());
        return chunk_;
    }

  private:
    std::shared_ptr<MixerSession> session_;
    Mix_Music* music_;
    std::string path_;
    mutable Mix_Chunk* chunk_ = nullptr;
    double duration_ = 0;
};

bool openMixer(const AudioFormat& format) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // About 23 ms a buffer whatever the rate (a power of two in samples).
    int samples = 256;
    while (samples < 4096 && samples * 44100 < format.frequency * 1024) samples *= 2;
    if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, samples) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class SdlAudioBackend : public AudioBackend {
  public:
    explicit SdlAudioBackend(std::shared_ptr<MixerSession> s) : session_(std::move(s)) {
        Mix_AllocateChannels(Audio::kChannels);
    }
    ~SdlAudioBackend() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }

    std::unique_ptr<AudioClip> decode(const std::string& path, std::string& error) override {
        // A file that is not there fails at once; one that opens but does not
        // decode is reported when it is first needed.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_RWclose(rw);
        auto decoding = Workers::post([path] {
            MixClip::Decoded d;
            d.chunk = Mix_LoadWAV(path.c_str());
            if (!d.chunk) d.error = Mix_GetError();
            // SDL keeps an error buffer for this thread, freed only for
            // threads it started itself (not the main thread's: see decodeAside).
            if (Workers::onWorker()) SDL_TLSCleanup();
            return d;
        });
        return std::make_unique<MixClip>(session_, std::move(decoding), path);
    }
    std::unique_ptr<AudioClip> openStream(const std::string& path, std::string& error) override {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            error = Mix_GetError();
            return nullptr;
        }
        return std::make_unique<MusicClip>(session_, music, path);
    }
    void start(int channel, const AudioClip& clip, int loops) override {
        if (auto* m = dynamic_cast<const MusicClip*>(&clip)) {
            const bool busy = musicChannel_ != 0 && musicChannel_ != channel && Mix_PlayingMusic();
            if (!busy) {
                // Play count: our loops are extra repeats, -1 endless.
                if (Mix_PlayMusic(m->music(), loops < 0 ? -1 : loops + 1) == 0) {
                    musicChannel_ = channel;
                    Mix_VolumeMusic(int(volumeOf(channel) * MIX_MAX_VOLUME + 0.5));
                    return;
                }
            }
            if (Mix_Chunk* chunk = m->chunk()) Mix_PlayChannel(channel - 1, chunk, loops);
            return;
        }
        auto& c = static_cast<const MixClip&>(clip);
        if (Mix_Chunk* chunk = c.chunk()) Mix_PlayChannel(channel - 1, chunk, loops);
    }
    void halt(int channel) override {
        if (channel == musicChannel_) {
            Mix_HaltMusic();
            musicChannel_ = 0;
        }
        Mix_HaltChannel(channel - 1);
    }
    void pause(int channel) override {
        if (channel == musicChannel_) Mix_PauseMusic();
        Mix_Pause(channel - 1);
    }
    void resume(int channel) override {
        if (channel == musicChannel_) Mix_ResumeMusic();
        Mix_Resume(channel - 1);
    }
    void setVolume(int channel, double volume) override {
        if (channel >= 1 && channel <= Audio::kChannels) volumes_[channel - 1] = volume;
        Mix_Volume(channel - 1, int(volume * MIX_MAX_VOLUME + 0.5));
        if (channel == musicChannel_) Mix_VolumeMusic(int(volume * MIX_MAX_VOLUME + 0.5));
    }

  private:
    double volumeOf(int channel) const {
        return channel >= 1 && channel <= Audio::kChannels ? volumes_[channel - 1] : 1.0;
    }
    std::shared_ptr<MixerSession> session_;
    int musicChannel_ = 0;  // the channel the music stream plays for (0: none)
    std::array<double, Audio::kChannels> volumes_ = [] {
        std::array<double, Audio::kChannels> v{};
        v.fill(1.0);
        return v;
    }();
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    return openAudioDevice(false);
}

std::unique_ptr<AudioBackend> openAudioDevice(bool silent, AudioFormat format) {
    if (format.frequency < 8000 || format.frequency > 192000) format.frequency = 44100;
    if (format.channels < 1 || format.channels > 8) format.channels = 2;
    if (silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    bool open = openMixer(format);
    if (!open) {
        Log::info(std::string("No audio device (") + SDL_GetError() + "), using a silent one");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = openMixer(format);
    }
    if (!open) {
        Log::error(std::string("Cannot open audio: ") + Mix_GetError());
        Mix_Quit();
        return nullptr;
    }
    auto session = std::make_shared<MixerSession>();
    Uint16 given = 0;
    int channels = 0;
    if (Mix_QuerySpec(&session->frequency, &given, &channels) != 0) {
        session->bytesPerFrame = int(SDL_AUDIO_BITSIZE(given) / 8) * channels;
    }
    return std::make_unique<SdlAudioBackend>(std::move(session));
}

}  // namespace lk
