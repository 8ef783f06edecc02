#pragma once
// SDL_mixer output for lk::Audio. Opens the default device; when there is
// none it falls back to SDL's dummy driver, so sounds still decode and keep
// their lengths. Returns null only when not even that works.
#include <memory>

#include "platform/audio/audio.hpp"

namespace lk {

std::unique_ptr<AudioBackend> makeSdlAudioBackend();

}  // namespace lk
