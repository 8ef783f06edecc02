// Sounds of the pack: effects and music synthesised here, voices spoken by an
// offline speech synthesiser; both are encoded by external encoders.
#pragma once

#include <string>
#include <vector>

#include "manifest.hpp"

namespace assetgen {

struct Audio {
    int rate = 22050;
    std::vector<float> samples;  // mono, -1..1
};

bool writeWav(const std::string& file, const Audio& a);
bool readWav(const std::string& file, Audio& a);

// Runs a program with an argument vector (no shell) and waits; true on exit 0.
// Its output goes to stdoutFile when given, else nowhere.
bool runProgram(const std::vector<std::string>& argv, std::string& error,
                const std::string& stdoutFile = "");
bool haveProgram(const std::string& name);

// Synthesised recipes: click, pop, bubble, chime, note, tune, sparkle_loop, music.
bool isSynthRecipe(const std::string& recipe);
Audio synthesise(const std::string& recipe, const Params& p);

// What a voice row says after respelling (hyphens and underscores read as spaces).
std::string spokenText(const std::string& text, const std::map<std::string, std::string>& respell);
// Whether the HTS voice of the speech synthesiser is installed (the clearest voice).
bool haveHtsVoice();
// Speaks the text into a WAV file (22050 Hz, trimmed, levelled, short silences at
// the ends). The voice is flite's "slt" unless "hts" asks for the synthesiser's HTS
// voice of the same speaker (which falls back to "slt" when it is not installed).
bool speak(const std::string& text, const std::string& voice, const std::string& wavOut,
           std::string& error);

// Encodes a WAV file as MP3 (lame) or Ogg Vorbis (oggenc), chosen by the extension.
bool encode(const std::string& wav, const std::string& out, bool music, std::string& error);

}  // namespace assetgen
