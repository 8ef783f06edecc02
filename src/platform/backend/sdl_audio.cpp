#include "platform/backend/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/backend/backend.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

// The open mixer. Clips hold it, so chunks are always freed before the
// device closes, whichever goes first.
struct MixerSession {
    int frequency = 0;
    int bytesPerFrame = 0;
    ~MixerSession() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

class MixClip : public AudioClip {
  public:
    MixClip(std::shared_ptr<MixerSession> session, Mix_Chunk* chunk)
        : session_(std::move(session)), chunk_(chunk) {
        if (session_->frequency > 0 && session_->bytesPerFrame > 0) {
            duration_ =
                double(chunk_->alen) / session_->bytesPerFrame * 1000.0 / session_->frequency;
        }
    }
    ~MixClip() override { Mix_FreeChunk(chunk_); }
    double durationMs() const override { return duration_; }
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    std::shared_ptr<MixerSession> session_;
    Mix_Chunk* chunk_;
    double duration_ = 0;
};

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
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
    ~SdlAudioBackend() override { Mix_HaltChannel(-1); }

    std::unique_ptr<AudioClip> decode(const std::string& path, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        return std::make_unique<MixClip>(session_, chunk);
    }
    void start(int channel, const AudioClip& clip, int loops) override {
        auto& c = static_cast<const MixClip&>(clip);
        Mix_PlayChannel(channel - 1, c.chunk(), loops);
    }
    void halt(int channel) override { Mix_HaltChannel(channel - 1); }
    void pause(int channel) override { Mix_Pause(channel - 1); }
    void resume(int channel) override { Mix_Resume(channel - 1); }
    void setVolume(int channel, double volume) override {
        Mix_Volume(channel - 1, int(volume * MIX_MAX_VOLUME + 0.5));
    }

  private:
    std::shared_ptr<MixerSession> session_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    return openAudioDevice(false);
}

std::unique_ptr<AudioBackend> openAudioDevice(bool silent) {
    if (silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    bool open = openMixer();
    if (!open) {
        Log::info(std::string("No audio device (") + SDL_GetError() + "), using a silent one");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = openMixer();
    }
    if (!open) {
        Log::error(std::string("Cannot open audio: ") + Mix_GetError());
        Mix_Quit();
        return nullptr;
    }
    auto session = std::make_shared<MixerSession>();
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&session->frequency, &format, &channels) != 0) {
        session->bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    }
    return std::make_unique<SdlAudioBackend>(std::move(session));
}

}  // namespace lk
