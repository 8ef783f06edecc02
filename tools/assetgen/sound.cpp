/*
 * Builds sounds as mono float buffers and turns them into WAV, MP3 or Ogg files. An effect or tune
 * starts as silence, addTone or a per-sample loop fills it, and normalise comes last, because
 * notes are summed with no limit on their peak. Speech takes another path: speak runs external
 * programs through runProgram, loads their result with readWav, trims and levels it, and stores it
 * with writeWav. encode works on a finished WAV file. Random numbers come from seeded generators,
 * so equal recipes and parameters give equal sounds. Functions that can fail return false, and
 * those that run programs also fill in an error text.
 */
#include "sound.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

extern char** environ;

namespace assetgen {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::ofstream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& o, uint32_t v) {
    put16(o, static_cast<uint16_t>(v & 0xffff));
    put16(o, static_cast<uint16_t>(v >> 16));
}

// Equal temperament around MIDI note 69 at 440 Hz: 12 steps up double the frequency, and note 60
// gives about 261.6 Hz.
float noteHz(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Note names as the recipes write them: C4, D#5, A3 ...
int midiOf(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return 60;
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Anything that does not start with a letter from A to G becomes middle C (60) rather than an
    // error, so a typing mistake in a recipe is heard, not reported.
    if (l < 'A' || l > 'G') return 60;
    int n = base[l - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++n;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        --n;
        ++i;
    }
    // Without digits the octave is 4. D#5 gives n = 2 + 1 = 3 and (5 + 1) * 12 + 3 = 75; C4 gives
    // 60.
    int octave = i < name.size() ? std::atoi(name.c_str() + i) : 4;
    return (octave + 1) * 12 + n;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Mixes one note into the buffer by adding, so notes may overlap. The buffer grows when the note
// runs past its end, which means callers that need an exact length must size it so that each note
// fits. partials[k] is the strength of the harmonic k + 1.
void addTone(Audio& a, float startSec, float hz, float dur, float amp,
             const std::vector<float>& partials, float decay, float attack = 0.004f) {
    size_t s0 = static_cast<size_t>(startSec * a.rate);
    size_t n = static_cast<size_t>(dur * a.rate);
    if (a.samples.size() < s0 + n) a.samples.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / a.rate;
        // A straight rise over the attack time, multiplied by an exponential fall. With decay 6
        // the level after half a second is exp(-3), about 5 percent.
        float env = std::min(1.0f, t / attack) * std::exp(-t * decay);
        // A short release so no note ends with a click.
        float rel = std::min(1.0f, (dur - t) / 0.02f);
        float v = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
            float p = static_cast<float>(k + 1);
            if (k == 3) p = 4.0f;  // xylophone-like bright partial
            v += partials[k] * std::sin(kTau * hz * p * t);
        }
        a.samples[s0 + i] += amp * env * rel * v;
    }
}

void normalise(Audio& a, float peak) {
    float m = 0;
    for (float s : a.samples) m = std::max(m, std::abs(s));
    // A silent or empty buffer is left alone; dividing by its peak would blow up rounding noise or
    // divide by zero.
    if (m > 1e-6f)
        for (float& s : a.samples) s *= peak / m;
}

Audio silence(float sec, int rate = 22050) {
    Audio a;
    a.rate = rate;
    a.samples.assign(static_cast<size_t>(sec * rate), 0.0f);
    return a;
}

const std::vector<float> kBell = {1.0f, 0.0f, 0.35f, 0.25f, 0.1f};
const std::vector<float> kXylo = {1.0f, 0.0f, 0.0f, 0.3f};
const std::vector<float> kSoft = {1.0f, 0.25f, 0.08f};

// The two background loops: a bouncy pentatonic tune over a plucked bass and soft chords.
Audio music(const std::string& style, float seconds) {
    const bool menu = style == "menu";
    const float bpm = menu ? 112.0f : 96.0f;
    const float beat = 60.0f / bpm;
    // Rounds to whole bars, with at least four so that the chord progression is heard once in
    // full. For 17 seconds of menu music a bar lasts 2.14 s, 17 / 2.14 rounds to 8 bars, and the
    // result is about 17.1 s long.
    const int bars = std::max(4, static_cast<int>(std::round(seconds / (4 * beat))));
    // Each note below ends inside its own bar, so the buffer keeps this length and no tail is cut
    // off where the loop starts again.
    Audio a = silence(bars * 4 * beat);
    // I - vi - IV - V in C (menu) or F (lesson), one chord per bar.
    const int key = menu ? 60 : 65;
    const int prog[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // Fixed seeds keep a style the same on each build. Melody and ticks draw from this one
    // generator, so changing how many numbers either of them takes also changes the melody of the
    // bars that follow.
    std::mt19937 rng(menu ? 7u : 11u);
    for (int bar = 0; bar < bars; ++bar) {
        const int* ch = prog[bar % 4];
        float t0 = bar * 4 * beat;
        // Soft chord pad at the start and middle of the bar.
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k < 3; ++k)
                addTone(a, t0 + half * 2 * beat, noteHz(key - 12 + ch[k]), 2 * beat * 0.98f, 0.05f,
                        kSoft, 1.2f, 0.03f);
        // Bass on every beat, root and fifth.
        for (int b = 0; b < 4; ++b)
            addTone(a, t0 + b * beat, noteHz(key - 24 + ch[0] + (b % 2 ? 7 : 0)), beat * 0.9f,
                    0.16f, kSoft, 5.0f);
        // Melody: eighth notes from the pentatonic scale near the chord, with rests.
        int pos = 2;
        // One slot in five is a rest. Otherwise pos moves by -2 to 2 steps and is clamped to the
        // eight entries of scale, which keeps the tune stepwise and the index valid.
        for (int e = 0; e < 8; ++e) {
            if (rng() % 5 == 0) continue;
            pos = std::clamp(pos + static_cast<int>(rng() % 5) - 2, 0, 7);
            int m = key + scale[pos];
            // The first slot plays the chord's root instead of the scale note, an octave down for
            // roots of 7 and above. The sum comes to key + 0, key - 3, key + 5 and key - 5 for the
            // four chords, so it stays close to the key note.
            if (e == 0) m = key + 12 + ch[0] - 12 + (ch[0] >= 7 ? 0 : 12) - 12;
            addTone(a, t0 + e * beat / 2, noteHz(m), beat / 2 * 0.95f, 0.13f, menu ? kBell : kXylo,
                    menu ? 4.5f : 6.0f);
        }
        // A light tick on the off-beats keeps it moving.
        std::uniform_real_distribution<float> nd(-1, 1);
        for (int b = 0; b < 4; ++b) {
            // Half a beat after each beat. The noise lasts 600 samples, about 27 ms, and the size
            // check in the loop keeps it from writing past the end of the track.
            size_t s0 = static_cast<size_t>((t0 + b * beat + beat / 2) * a.rate);
            for (size_t i = 0; i < 600 && s0 + i < a.samples.size(); ++i)
                a.samples[s0 + i] += 0.03f * nd(rng) * std::exp(-static_cast<float>(i) / 90.0f);
        }
    }
    normalise(a, 0.7f);
    return a;
}

}  // namespace

// Writes a 44-byte header and then 16-bit mono samples. The RIFF size counts everything after its
// own field, hence 36 header bytes plus the data.
bool writeWav(const std::string& file, const Audio& a) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    uint32_t data = static_cast<uint32_t>(a.samples.size() * 2);
    o.write("RIFF", 4);
    put32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, static_cast<uint32_t>(a.rate));
    put32(o, static_cast<uint32_t>(a.rate * 2));
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, data);
    for (float s : a.samples) {
        // Clamping comes first because a value beyond full scale would wrap round in 16 bits and
        // crack loudly. 0.5 becomes 16384, which readWav turns back into 0.5.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(o);
}

// Walks the chunks of a WAV file until it finds the samples, so extra chunks written by other
// programs do no harm. Only 16-bit data is accepted, and of several channels just the first is
// kept.
bool readWav(const std::string& file, Audio& a) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<char> buf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (buf.size() < 44 || std::memcmp(buf.data(), "RIFF", 4) != 0) return false;
    auto u16 = [&](size_t i) {
        return static_cast<uint16_t>(static_cast<uint8_t>(buf[i]) |
                                     (static_cast<uint8_t>(buf[i + 1]) << 8));
    };
    auto u32 = [&](size_t i) { return static_cast<uint32_t>(u16(i) | (u16(i + 2) << 16)); };
    size_t p = 12;
    // These defaults, and the rate already in a, hold if the data chunk comes before any format
    // chunk.
    int channels = 1, bits = 16;
    while (p + 8 <= buf.size()) {
        uint32_t len = u32(p + 4);
        if (std::memcmp(&buf[p], "fmt ", 4) == 0 && p + 24 <= buf.size()) {
            channels = u16(p + 10);
            a.rate = static_cast<int>(u32(p + 12));
            bits = u16(p + 22);
        } else if (std::memcmp(&buf[p], "data", 4) == 0) {
            if (bits != 16 || channels < 1) return false;
            // A data length larger than the file is cut to what is really there; the loop then
            // drops an incomplete last frame.
            size_t end = std::min(buf.size(), p + 8 + len);
            a.samples.clear();
            for (size_t i = p + 8; i + 2 * channels <= end; i += 2 * channels)
                a.samples.push_back(static_cast<int16_t>(u16(i)) / 32768.0f);
            return true;
        }
        // Chunks start on even offsets, so one of odd length is followed by a padding byte that
        // its length does not count.
        p += 8 + len + (len & 1);
    }
    return false;
}

bool runProgram(const std::vector<std::string>& argv, std::string& error,
                const std::string& stdoutFile) {
    // The pointers lead into the strings of argv, which outlive the spawn call. argv needs at
    // least the program name, and the list must end with a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Encoders chatter on stdout; keep the build log readable.
    if (stdoutFile.empty())
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&fa, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    // The program's own messages are dropped, so error can only tell which program failed and with
    // what status.
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawnp returns the error number instead of setting errno, so rc is what strerror
    // needs.
    if (rc != 0) {
        error = argv[0] + ": cannot start (" + std::strerror(rc) + ")";
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait; trying again keeps the child from being left behind as
        // a zombie.
        if (errno != EINTR) {
            error = argv[0] + ": wait failed";
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // status is the raw wait status, not the exit code: on Linux, exit code 1 shows up as 256.
        error = argv[0] + " failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::istringstream in(path);
    std::string dir;
    while (std::getline(in, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

// Keep this list in step with the branches of synthesise, which returns an empty Audio for a name
// it does not know.
bool isSynthRecipe(const std::string& r) {
    return r == "click" || r == "pop" || r == "bubble" || r == "chime" || r == "note" ||
           r == "tune" || r == "sparkle_loop" || r == "music";
}

Audio synthesise(const std::string& recipe, const Params& p) {
    Audio a;
    std::mt19937 rng(static_cast<unsigned>(p.integer("seed", 1)));
    std::uniform_real_distribution<float> nd(-1, 1);
    if (recipe == "click") {
        a = silence(0.09f);
        for (size_t i = 0; i < a.samples.size(); ++i) {
            float t = static_cast<float>(i) / a.rate;
            // The fall by exp(-70 t) leaves about 0.2 percent of the level after 90 ms, so the cut
            // at the end is not heard.
            a.samples[i] = (0.6f * std::sin(kTau * 1800 * t) + 0.4f * nd(rng)) * std::exp(-t * 70);
        }
        normalise(a, 0.8f);
    } else if (recipe == "pop") {
        // A balloon: a burst of noise through a falling low-pass.
        a = silence(0.35f);
        float lp = 0;
        for (size_t i = 0; i < a.samples.size(); ++i) {
            float t = static_cast<float>(i) / a.rate;
            // k is the low-pass coefficient: it starts at 0.5 and shrinks to under 0.01 by the
            // end, so the noise grows duller as it fades.
            float k = 0.5f * std::exp(-t * 12);
            lp += k * (nd(rng) - lp);
            a.samples[i] =
                lp * std::exp(-t * 14) + 0.3f * std::sin(kTau * 110 * t) * std::exp(-t * 30);
        }
        normalise(a, 0.9f);
    } else if (recipe == "bubble") {
        a = silence(0.16f);
        float phase = 0;
        for (size_t i = 0; i < a.samples.size(); ++i) {
            float t = static_cast<float>(i) / a.rate;
            float hz = 380 + 2600 * t * t * 40;
            // The pitch changes with each sample, so the phase is summed step by step; sin(kTau *
            // hz * t) would sweep much faster than hz says. The rise from 380 Hz reaches the 2200
            // Hz limit after about 0.13 s.
            phase += kTau * std::min(hz, 2200.0f) / a.rate;
            a.samples[i] = std::sin(phase) * std::min(1.0f, t * 300) * std::exp(-t * 28);
        }
        normalise(a, 0.8f);
    } else if (recipe == "chime") {
        // One or more bell notes: notes="E6 B6".
        auto notes = words(p.get("notes", "E6"));
        float gap = p.num("gap", 0.09f);
        // The last note starts at gap * (size - 1) and rings for 1.1 s, so it fits with a little
        // silence after it.
        a = silence(1.2f + gap * notes.size());
        for (size_t i = 0; i < notes.size(); ++i)
            addTone(a, i * gap, noteHz(midiOf(notes[i])), 1.1f, 0.5f, kBell, 3.5f);
        normalise(a, 0.75f);
    } else if (recipe == "note") {
        a = silence(0.9f);
        addTone(a, 0, noteHz(midiOf(p.get("note", "C5"))), 0.88f, 0.6f, kXylo, 6.0f, 0.002f);
        normalise(a, 0.8f);
    } else if (recipe == "tune") {
        auto notes = words(p.get("notes", "C5 E5 G5 C6"));
        float gap = p.num("gap", 0.2f);
        // A "-" in notes is a rest: it takes up its gap but adds no tone. Without the test below,
        // midiOf would turn it into middle C.
        a = silence(gap * notes.size() + 0.8f);
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes[i] != "-")
                addTone(a, i * gap, noteHz(midiOf(notes[i])), 0.8f, 0.5f, kXylo, 6.0f, 0.002f);
        normalise(a, 0.8f);
    } else if (recipe == "sparkle_loop") {
        // A seamless loop of twinkles: every note ends before the loop does.
        float len = p.num("seconds", 1.6f);
        a = silence(len);
        const int scale[] = {84, 86, 88, 91, 93, 96};
        for (int i = 0; i < 8; ++i)
            addTone(a, i * len / 8, noteHz(scale[rng() % 6]), len / 8 * 0.95f, 0.3f, kBell, 9.0f);
        // Each note fills 95 percent of its eighth, 0.19 s of 0.2 s at the default length. The
        // resize pins the loop to its exact length.
        a.samples.resize(static_cast<size_t>(len * a.rate));
        normalise(a, 0.6f);
    } else if (recipe == "music") {
        // music seeds its own generator, so the seed parameter has no effect on this recipe.
        a = music(p.get("style", "menu"), p.num("seconds", 17));
    }
    return a;
}

std::string spokenText(const std::string& text, const std::map<std::string, std::string>& respell) {
    auto whole = respell.find(text);
    // An entry for the whole text wins and is returned as it stands; only without one is the text
    // respelled word by word. Lookups are exact, including upper and lower case.
    if (whole != respell.end()) return whole->second;
    std::string out, word;
    auto flush = [&] {
        if (word.empty()) return;
        auto it = respell.find(word);
        out += it != respell.end() ? it->second : word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-') {
            flush();
            out += ' ';
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

bool haveHtsVoice() {
    // Looked up once per run, as speak asks for each text in that voice.
    static const bool have =
        haveProgram("text2wave") &&
        std::filesystem::exists("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts");
    return have;
}

bool speak(const std::string& text, const std::string& voice, const std::string& wavOut,
           std::string& error) {
    // The temporary files take their names from wavOut, so calls running at the same time need
    // different output paths.
    std::string raw = wavOut + ".raw.wav";
    bool hts = voice == "hts" && haveHtsVoice();
    if (hts) {
        // The text goes in a file of its own: the synthesiser reads it as text,
        // never as a command.
        std::string txt = wavOut + ".txt";
        {
            std::ofstream t(txt);
            t << text << "\n";
        }
        bool ok = runProgram(
            {"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-o", raw, txt}, error);
        std::remove(txt.c_str());
        if (!ok) return false;
    } else if (!runProgram({"flite", "-voice", voice.empty() || voice == "hts" ? "slt" : voice,
                            "-t", text, "-o", raw},
                           error)) {
        return false;
    }
    // One rate for every voice, the mixer's own.
    std::string even = wavOut + ".rate.wav";
    bool ok = runProgram({"sox", "-q", raw, "-r", "22050", "-c", "1", "-b", "16", even}, error);
    std::remove(raw.c_str());
    Audio a;
    ok = ok && readWav(even, a);
    std::remove(even.c_str());
    // Covers a failed conversion, an unreadable file and an empty one; the message names the text
    // so that the manifest row can be found.
    if (!ok || a.samples.empty()) {
        error = "the voice gave no audio for \"" + text + "\"";
        return false;
    }
    // Even silences at the ends: trim what the synthesiser left, keeping a little
    // before the first sound so that soft onsets ("h", "f") survive.
    size_t first = 0, last = a.samples.size();
    while (first < last && std::abs(a.samples[first]) < 0.002f) ++first;
    while (last > first && std::abs(a.samples[last - 1]) < 0.002f) --last;
    // About 1323 samples at 22050 Hz. A sound found at sample 5000 is cut from 3677; one found at
    // 1000 keeps everything from 0, as the subtraction must not go below zero in an unsigned type.
    size_t keep = static_cast<size_t>(0.06f * a.rate);
    first = first > keep ? first - keep : 0;
    last = std::min(a.samples.size(), last + keep);
    Audio out;
    out.rate = a.rate;
    out.samples.assign(static_cast<size_t>(0.08f * a.rate), 0.0f);
    out.samples.insert(out.samples.end(), a.samples.begin() + static_cast<long>(first),
                       a.samples.begin() + static_cast<long>(last));
    out.samples.insert(out.samples.end(), static_cast<size_t>(0.15f * a.rate), 0.0f);
    // Levelled after trimming, so each voice clip ends up with the same peak.
    normalise(out, 0.9f);
    if (!writeWav(wavOut, out)) {
        error = "cannot write " + wavOut;
        return false;
    }
    return true;
}

bool encode(const std::string& wav, const std::string& out, bool musicQuality, std::string& error) {
    // The test is case-sensitive, and every other name is encoded as MP3.
    if (out.size() > 4 && out.substr(out.size() - 4) == ".ogg")
        return runProgram({"oggenc", "-Q", "-q", musicQuality ? "3" : "1", "-o", out, wav}, error);
    return runProgram({"lame", "--quiet", "-m", "m", "-b", musicQuality ? "64" : "48", wav, out},
                      error);
}

}  // namespace assetgen
