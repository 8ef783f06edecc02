/*
 * Measures how many short voice clips a speech recogniser hears as the words they are meant to
 * say. The manifest's voice rows are narrowed to short texts found in the dictionary, and those
 * texts become the grammar that limits what can be heard. Each clip then passes through external
 * programs and files in a temporary work folder, so the steps must stay in order: grammar,
 * decoding, recognition, scoring. Recogniser runs share an atomic counter and one locked map of
 * results, which is read only after the threads are joined.
 */
#include "check.hpp"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "sound.hpp"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// The folders whose voices say one word (or one name such as "ice cream").
const char* kWordFolders[] = {"vocabulary/", "color/",    "shape/",  "number/",
                              "body/",       "position/", "compare/"};

// Lower-cases the text and joins its words with single spaces, so that it can be compared with
// dictionary entries and recogniser output. Apostrophes stay inside words and other punctuation
// only separates: "Ice-cream, 3!" becomes "ice cream three".
std::string normalise(const std::string& text) {
    static const char* numbers[] = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    std::string out, word;
    auto flush = [&] {
        if (word.empty()) return;
        bool digits =
            std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
        // The value is the index into the table, so "12" becomes "twelve" while "21" stays as
        // digits.
        if (digits && std::stoi(word) <= 20) word = numbers[std::stoi(word)];
        out += (out.empty() ? "" : " ") + word;
        word.clear();
    };
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '\'') {
            word += static_cast<char>(std::tolower(c));
        } else {
            flush();
        }
    }
    // The last word may have no separator after it, so it is added here.
    flush();
    return out;
}

double padSeconds() {
    const char* v = std::getenv("ASSETS_CHECK_PAD");
    return v ? std::atof(v) : 0.5;
}

}  // namespace

// Returns 2 when the check cannot run (no dictionary, or no suitable voices), otherwise 0 or 1 by
// the share recognised. The pack folder must already hold the MP3 files.
int checkVoices(const Manifest& m, const std::string& pack, const std::string& modelDir) {
    fs::path dictFile = fs::path(modelDir) / "cmudict-en-us.dict";
    fs::path hmm = fs::path(modelDir) / "en-us";
    std::ifstream dictIn(dictFile);
    if (!dictIn) {
        std::cerr << "check: no pronouncing dictionary at " << dictFile << "\n";
        return 2;
    }
    std::set<std::string> dict;
    std::map<std::string, std::set<std::string>> pron;  // word -> its pronunciations
    std::string line;
    while (std::getline(dictIn, line)) {
        size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        std::string w = line.substr(0, sp);
        size_t alt = w.find('(');  // "read(2)"
        // Alternatives are filed under the plain word, so pron["read"] gathers the pronunciations
        // of "read" and "read(2)".
        if (alt != std::string::npos) w = w.substr(0, alt);
        dict.insert(w);
        pron[w].insert(line.substr(sp + 1));
    }

    struct Word {
        std::string name, spoken;
    };
    std::vector<Word> words;
    std::set<std::string> seenSpoken;
    std::vector<std::string> skipped;
    for (const auto& it : m.items) {
        if (it.recipe != "voice" || it.path.rfind("sound:", 0) != 0) continue;
        std::string name = it.path.substr(6);
        bool wordFolder = false;
        for (const char* f : kWordFolders) wordFolder = wordFolder || name.rfind(f, 0) == 0;
        if (!wordFolder) continue;
        std::string spoken = normalise(spokenText(it.params.get("say", name), m.respell));
        // One space means two words, so "ice cream" stays and "a red ball" goes. Texts dropped
        // here are not reported as skipped.
        if (spoken.empty() || std::count(spoken.begin(), spoken.end(), ' ') > 1) continue;
        std::istringstream toks(spoken);
        std::string t;
        // Every word of the text needs a pronunciation, or the recogniser could not use it in the
        // grammar.
        bool known = true;
        while (toks >> t) known = known && dict.count(t) > 0;
        if (!known) {
            skipped.push_back(name + " (\"" + spoken + "\" is not in the dictionary)");
            continue;
        }
        words.push_back({name, spoken});
        seenSpoken.insert(spoken);
    }
    if (words.empty()) {
        std::cerr << "check: no single-word voices found\n";
        return 2;
    }

    // The process id keeps two checks running at once out of each other's files.
    fs::path work =
        fs::temp_directory_path() / ("lumeko-assets-check-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::ofstream gram(work / "words.jsgf");
    gram << "#JSGF V1.0;\ngrammar words;\npublic <word> = ";
    bool first = true;
    for (const auto& s : seenSpoken) {
        gram << (first ? "" : " | ") << s;
        first = false;
    }
    gram << ";\n";
    // Closing writes out the buffered text before the recognisers open the file.
    gram.close();

    // Decode what the app plays (the MP3 files) to 16 kHz WAV for the recogniser.
    std::string err;
    std::vector<Word> decoded;
    for (size_t i = 0; i < words.size(); ++i) {
        fs::path mp3 = fs::path(pack) / ("audio/common/" + words[i].name + ".mp3");
        // Voice names contain '/', so the work files are numbered instead: words[3] uses "w3.wav".
        std::string id = "w" + std::to_string(i);
        fs::path wav = work / (id + ".wav");
        if (!fs::exists(mp3) ||
            !runProgram({"lame", "--quiet", "--decode", mp3.string(), wav.string()}, err)) {
            skipped.push_back(words[i].name + " (cannot decode " + mp3.string() + ")");
            continue;
        }
        // The recogniser's models are made for 16 kHz.
        fs::path wav16 = work / (id + ".16k.wav");
        Audio a;
        if (!runProgram(
                {"sox", "-q", wav.string(), "-r", "16000", "-c", "1", "-b", "16", wav16.string()},
                err) ||
            !readWav(wav16.string(), a)) {
            skipped.push_back(words[i].name + " (cannot resample: " + err + ")");
            continue;
        }
        // Short words give the recogniser too little to normalise on: pad with
        // silence (what is said stays the same).
        std::vector<float> pad(static_cast<size_t>(a.rate * padSeconds()), 0.0f);
        // At 16000 samples a second and the default 0.5 s, this adds 8000 zero samples at each
        // end.
        a.samples.insert(a.samples.begin(), pad.begin(), pad.end());
        a.samples.insert(a.samples.end(), pad.begin(), pad.end());
        // The padded 16 kHz sound replaces the first decode, because "w3.wav" is the file the
        // recogniser is given later.
        writeWav(wav.string(), a);
        decoded.push_back(words[i]);
        // Skipped clips leave gaps, so a position in this list no longer matches the file number.
        // The id therefore travels with the name, as "w3", a tab and "color/red", and is split off
        // again below.
        decoded.back().name = id + "\t" + words[i].name;
    }

    // One recogniser run per word, spread over the cores (the batch tool keeps
    // state between files, which skews short words).
    std::map<std::string, std::string> heard;
    std::vector<std::string> ids;
    for (const auto& w : decoded) ids.push_back(w.name.substr(0, w.name.find('\t')));
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::thread> pool;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < jobs; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, and a thread stops once
            // the indexes run out.
            for (size_t i; (i = next++) < ids.size();) {
                fs::path out = work / (ids[i] + ".hyp");
                std::string e;
                runProgram(
                    {"pocketsphinx_continuous", "-infile", (work / (ids[i] + ".wav")).string(),
                     "-hmm", hmm.string(), "-dict", dictFile.string(), "-jsgf",
                     (work / "words.jsgf").string(), "-logfn", "/dev/null"},
                    e, out.string());
                std::ifstream in(out);
                std::string said;
                std::getline(in, said);
                while (!said.empty() && (said.back() == ' ' || said.back() == '\r'))
                    said.pop_back();
                // Only the map needs the lock; the slow recogniser run has already finished
                // outside it.
                std::lock_guard<std::mutex> g(lock);
                heard[ids[i]] = said;
            }
        });
    for (auto& t : pool) t.join();
    // Words that sound alike ("red" and "read") count as heard right.
    auto sameSound = [&](const std::string& a, const std::string& b) {
        if (a == b) return true;
        // Dictionary keys hold no spaces, so a text of two words can only match by being equal.
        auto pa = pron.find(a), pb = pron.find(b);
        if (pa == pron.end() || pb == pron.end()) return false;
        for (const auto& x : pa->second)
            if (pb->second.count(x)) return true;
        return false;
    };
    int right = 0;
    std::vector<std::string> missed;
    for (const auto& w : decoded) {
        std::string id = w.name.substr(0, w.name.find('\t'));
        std::string name = w.name.substr(w.name.find('\t') + 1);
        // When nothing was heard the entry is an empty string, which counts as a miss.
        if (sameSound(heard[id], w.spoken)) {
            ++right;
        } else {
            missed.push_back(name + ": said \"" + w.spoken + "\", heard \"" + heard[id] + "\"");
        }
    }
    // Skipped clips are not in the total: 45 right of 50 decoded gives 90.0 and passes. With
    // nothing decoded the figure is 0 and the check fails.
    double pct = decoded.empty() ? 0 : 100.0 * right / decoded.size();
    std::cout << "assets-check: " << right << " of " << decoded.size()
              << " single-word voices recognised as themselves (" << std::fixed
              << std::setprecision(1) << pct << " %), grammar of " << seenSpoken.size()
              << " words\n";
    for (const auto& s : missed) std::cout << "  missed " << s << "\n";
    for (const auto& s : skipped) std::cout << "  not checked " << s << "\n";
    if (std::getenv("ASSETS_CHECK_KEEP"))
        std::cout << "  work files kept in " << work.string() << "\n";
    else
        fs::remove_all(work);
    return pct >= 85.0 ? 0 : 1;
}

}  // namespace assetgen
