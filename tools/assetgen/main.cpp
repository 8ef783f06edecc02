// lumeko-assetgen: makes the asset pack from assets/manifest.
//
//   lumeko-assetgen --assets <repo>/assets --out <build>/assets
//                   [--font-round F] [--font-sans F] [--font-emoji F] [--jobs N] [--list]
//                   [--voice slt|hts]   the voice of rows that name none (default hts)
//   lumeko-assetgen --sheet <dir> --out <build>/assets [--only <text>]   contact sheets
//   lumeko-assetgen --assets <dir> --out <build>/assets --check <model dir>   intelligibility
//
// Files whose row (and recipe code) did not change since the last run are kept,
// so editing one row remakes one file. The pack's index "manifest.tsv" lists
// every file with its kind, its size (pictures) and what it shows or says.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "check.hpp"
#include "manifest.hpp"
#include "pictures.hpp"
#include "sheet.hpp"
#include "sound.hpp"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Bump when the spoken files change without their rows changing (voices take
// the longest to make, so they do not follow the generator's code).
constexpr const char* kVoiceVersion = "voice-4";
// The speaking voice of a row that names none: festival's HTS voice where it is
// installed (clearer to a listener), flite's slt otherwise. --voice sets
// another, to make a pack for comparing voices.
std::string defaultVoice = "hts";

const char* kIndex = "manifest.tsv";
// Lives inside the output folder and holds one line per generated file: hash, path, width, height.
// Without it every row is made again.
const char* kCache = ".assetgen-cache";

// Folds each byte into a 64-bit value by xor and multiplication, relying on unsigned arithmetic
// wrapping round. Results are stored in the cache between runs, so changing this function makes
// every row count as changed.
uint64_t fnv(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Sixteen digits with leading zeros, plus the terminator, fill the 17 bytes: 255 gives
// "00000000000000ff".
std::string hexOf(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Callers put the path from the command line first, so it wins if it exists; otherwise the search
// moves on to the system paths without a message. The result is empty when no candidate exists.
std::string firstExisting(const std::vector<std::string>& candidates) {
    for (const auto& c : candidates)
        if (!c.empty() && fs::exists(c)) return c;
    return "";
}

struct Output {
    std::string path;  // relative to the pack
    std::string kind;  // picture, sound, font, data
    int w = 0, h = 0;
};

// The work for one manifest row. The item pointer refers into manifest.items, so that vector must
// not change while jobs exist. During the build one thread at most touches a given job, which is
// why its fields need no lock.
struct Job {
    const Item* item = nullptr;
    std::vector<Output> outputs;
    std::string hash;
    bool cached = false;
    bool failed = false;
    std::string error;
};

struct CacheEntry {
    std::string hash;
    int w = 0, h = 0;
};

// Reads the lines that main writes at the end of a build. A missing file gives an empty map, so
// everything is made again; a line without a path is dropped, and a missing size counts as 0.
std::map<std::string, CacheEntry> loadCache(const fs::path& file) {
    std::map<std::string, CacheEntry> m;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string path;
        CacheEntry e;
        if (std::getline(s, e.hash, '\t') && std::getline(s, path, '\t')) {
            std::string w, h;
            std::getline(s, w, '\t');
            std::getline(s, h, '\t');
            e.w = w.empty() ? 0 : std::atoi(w.c_str());
            e.h = h.empty() ? 0 : std::atoi(h.c_str());
            m[path] = e;
        }
    }
    return m;
}

// The comparison is case-sensitive, so "a.png" is a picture but "a.PNG" is data.
std::string kindOfPath(const std::string& p) {
    auto ext = fs::path(p).extension().string();
    if (ext == ".png" || ext == ".jpg") return "picture";
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") return "sound";
    if (ext == ".ttf" || ext == ".otf") return "font";
    return "data";
}

// Refuses empty paths, paths from the root and paths that climb with "..". Whole path parts are
// compared, so "a..b.png" passes while "a/../b.png" does not.
bool safeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/') return false;
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

}  // namespace

// Runs one of four modes. Contact sheets come first because they need no manifest; the voice check
// and the listing need the manifest but not SDL, so they return before it starts; a build is what
// remains. Wrong arguments return 2 and a failed setup or row returns 1, while the sheet and check
// modes pass on the result of the function they call.
int main(int argc, char** argv) {
    std::string assetsDir, outDir, fontRound, fontSans, fontEmoji;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool listOnly = false;
    std::string sheetDir, only, checkModel;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value so that the loop does not read it as an option. An option at the
        // very end gets an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets")
            assetsDir = next();
        else if (a == "--out")
            outDir = next();
        else if (a == "--font-round")
            fontRound = next();
        else if (a == "--font-sans")
            fontSans = next();
        else if (a == "--font-emoji")
            fontEmoji = next();
        else if (a == "--jobs")
            jobs = static_cast<unsigned>(std::max(1, std::atoi(next().c_str())));
        else if (a == "--list")
            listOnly = true;
        else if (a == "--sheet")
            sheetDir = next();
        else if (a == "--only")
            only = next();
        else if (a == "--check")
            checkModel = next();
        else if (a == "--voice")
            defaultVoice = next();
        else {
            std::cerr << "assetgen: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (!sheetDir.empty() && !outDir.empty()) {
        fontSans = firstExisting({fontSans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
        if (SDL_Init(0) != 0) return 1;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        Painter painter({fontSans, fontSans, fontSans}, {});
        int rc = makeSheets(outDir, sheetDir, painter, only);
        IMG_Quit();
        SDL_Quit();
        return rc;
    }
    if (assetsDir.empty() || (outDir.empty() && !listOnly)) {
        std::cerr << "usage: lumeko-assetgen --assets <dir> --out <dir> [--jobs N] [--list]\n";
        return 2;
    }
    fontRound = firstExisting({fontRound, "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    fontSans = firstExisting({fontSans, "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    fontEmoji = firstExisting({fontEmoji, "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"});

    // Content tables: the pack still builds (without its patterns) before they exist.
    // Drawn pictures and synthesised sounds follow the generator's code: a rebuilt
    // generator makes them again.
    const std::string codeVersion = hexOf(fnv(readFile("/proc/self/exe")));

    fs::path contentFile = fs::path(assetsDir) / "content.json";
    Sources sources;
    std::vector<std::string> warnings;
    if (fs::exists(contentFile)) {
        try {
            // The assignment happens only once loading has succeeded, so after an error the
            // sources are still empty and rows that name a content list end up as warnings.
            sources = loadContent(readFile(contentFile));
        } catch (const std::exception& e) {
            warnings.push_back("content.json: " + std::string(e.what()) +
                               " (patterns from it are skipped)");
        }
    } else {
        warnings.push_back("no content.json yet: rows that expand content tables are skipped");
    }

    Manifest manifest;
    try {
        // Problems in single rows come back as warnings. What reaches the handler below is a
        // failure of the whole load, such as a main manifest file that cannot be opened.
        manifest = loadManifest((fs::path(assetsDir) / "manifest").string(), sources);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    for (auto& w : manifest.warnings) warnings.push_back(w);

    if (!checkModel.empty()) {
        // This mode returns before the end of main, where a build prints its warnings, so they are
        // printed here.
        for (const auto& w : warnings) std::cerr << "assetgen: " << w << "\n";
        return checkVoices(manifest, outDir, checkModel);
    }

    if (listOnly) {
        for (const auto& it : manifest.items)
            std::cout << it.path << "\t" << it.recipe << "\t" << it.description << "\n";
        for (const auto& w : warnings) std::cerr << "assetgen: " << w << "\n";
        return 0;
    }

    // A flag value of 0 starts no SDL subsystem, so no display or sound device is needed.
    if (SDL_Init(0) != 0) {
        std::cerr << "assetgen: SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    fs::create_directories(outDir);
    fs::path out(outDir);
    // The cache must be read before the build opens the same file for writing, which empties it.
    auto cache = loadCache(out / kCache);
    Painter painter({fontRound, fontSans, fontEmoji}, manifest.drawings);

    // One job per row; a sound row makes both of its encodings.
    std::vector<Job> work;
    for (const auto& item : manifest.items) {
        Job j;
        j.item = &item;
        std::string version;
        if (item.path.rfind("sound:", 0) == 0) {
            std::string name = item.path.substr(6);
            j.outputs.push_back({"audio/common/" + name + ".mp3", "sound"});
            j.outputs.push_back({"audio/winphone/" + name + ".ogg", "sound"});
            if (item.recipe == "voice") {
                // The version covers the text after respelling, so a changed @say entry remakes
                // just the voices whose text it alters. The "-hts" mark makes the affected voices
                // again once the HTS voice becomes available.
                version =
                    std::string(kVoiceVersion) +
                    (item.params.get("voice", defaultVoice) == "hts" && haveHtsVoice() ? "-hts"
                                                                                       : "") +
                    "\x1f" + spokenText(item.params.get("say", name), manifest.respell);
            } else {
                version = codeVersion;
            }
        } else {
            j.outputs.push_back({item.path, kindOfPath(item.path)});
            // Copied files do not depend on the generator's code, so a rebuilt generator leaves
            // them alone.
            version = item.recipe == "font" || item.recipe == "copy" ? "copy" : codeVersion;
        }
        bool bad = false;
        for (const auto& o : j.outputs) bad = bad || !safeRelative(o.path);
        if (bad) {
            warnings.push_back(item.origin + ": unsafe path " + item.path);
            // The row is dropped with a warning and does not count as failed.
            continue;
        }
        if (item.recipe == "font" || item.recipe == "copy") {
            // The source's contents decide, so a changed font is copied again.
            std::string src = item.params.get("src");
            std::string found;
            std::istringstream alts(src);
            std::string alt;
            // Alternatives in src are tried from left to right, and relative ones are looked up
            // under the assets folder. runJob repeats this search, and the two must stay in step,
            // or the hash would describe a different file from the one copied.
            while (std::getline(alts, alt, '|')) {
                fs::path cand =
                    fs::path(alt).is_absolute() ? fs::path(alt) : fs::path(assetsDir) / alt;
                if (fs::exists(cand)) {
                    found = cand.string();
                    break;
                }
            }
            version += "\x1f" + found + "\x1f" +
                       (found.empty() ? "" : std::to_string(fs::file_size(found)));
        }
        // The separator character keeps neighbouring fields from running together, so "ab" with
        // "c" does not hash like "a" with "bc".
        j.hash = hexOf(fnv(item.signature() + "\x1f" + version));
        // A row counts as cached only if each of its outputs has the same hash and is still on
        // disk. If a sound's .ogg has been deleted, its .mp3 is made again too.
        j.cached = true;
        for (auto& o : j.outputs) {
            auto c = cache.find(o.path);
            if (c == cache.end() || c->second.hash != j.hash || !fs::exists(out / o.path)) {
                j.cached = false;
                break;
            }
            // A cached picture is not painted again, so its size for the new index has to come
            // from the cache.
            o.w = c->second.w;
            o.h = c->second.h;
        }
        work.push_back(std::move(j));
    }

    std::atomic<size_t> next{0};
    std::atomic<int> made{0};
    // Makes the outputs of one row on a pool thread. An exception leaving a thread would end the
    // program, so errors are stored in the job and printed after the join; the other rows carry
    // on.
    auto runJob = [&](Job& j) {
        const Item& it = *j.item;
        try {
            for (const auto& o : j.outputs) fs::create_directories((out / o.path).parent_path());
            if (it.recipe == "font" || it.recipe == "copy") {
                std::istringstream alts(it.params.get("src"));
                std::string alt;
                bool done = false;
                while (!done && std::getline(alts, alt, '|')) {
                    fs::path cand =
                        fs::path(alt).is_absolute() ? fs::path(alt) : fs::path(assetsDir) / alt;
                    if (fs::exists(cand)) {
                        fs::copy_file(cand, out / j.outputs[0].path,
                                      fs::copy_options::overwrite_existing);
                        done = true;
                    }
                }
                if (!done) throw std::runtime_error("none of " + it.params.get("src") + " exists");
            } else if (it.path.rfind("sound:", 0) == 0) {
                // The name comes from the row's first output, for example
                // "audio/common/color/red.mp3.tmp.wav". Paths are unique in the manifest, so two
                // threads do not share a temporary file.
                fs::path wav = out / (j.outputs[0].path + ".tmp.wav");
                std::string err;
                if (it.recipe == "voice") {
                    std::string text =
                        spokenText(it.params.get("say", it.path.substr(6)), manifest.respell);
                    if (!speak(text, it.params.get("voice", defaultVoice), wav.string(), err))
                        throw std::runtime_error(err);
                } else if (isSynthRecipe(it.recipe)) {
                    if (!writeWav(wav.string(), synthesise(it.recipe, it.params)))
                        throw std::runtime_error("cannot write " + wav.string());
                } else {
                    throw std::runtime_error("no sound recipe '" + it.recipe + "'");
                }
                // These recipes are flagged as music for the encoder; the other sounds are not.
                bool music = it.recipe == "music" || it.recipe == "sparkle_loop";
                for (const auto& o : j.outputs)
                    if (!encode(wav.string(), (out / o.path).string(), music, err)) {
                        // The temporary file is deleted before the error leaves this block. One
                        // left behind by an earlier failure is not in the keep list, so the sweep
                        // at the end removes it.
                        fs::remove(wav);
                        throw std::runtime_error(err);
                    }
                fs::remove(wav);
            } else {
                Canvas c = painter.paint(it);
                std::string err;
                if (!savePicture(c, (out / j.outputs[0].path).string(), err))
                    throw std::runtime_error(err);
                // The size is known only after painting, and both the index and the cache need it.
                j.outputs[0].w = c.width();
                j.outputs[0].h = c.height();
            }
            ++made;
        } catch (const std::exception& e) {
            j.failed = true;
            j.error = it.origin + ": " + it.path + ": " + e.what();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < jobs; ++t)
        pool.emplace_back([&] {
            // Each index goes to one thread, and the vector keeps its length while the pool runs,
            // so threads can write to their own jobs without a lock.
            for (size_t i; (i = next++) < work.size();)
                if (!work[i].cached) runJob(work[i]);
        });
    // The jobs' errors and sizes may be read only after this point.
    for (auto& t : pool) t.join();

    // Static files (controller presets and the like) and the content tables, verbatim.
    std::vector<Output> extra;
    // Static files are copied after the pool has finished, so where paths clash the static file
    // overwrites the generated one.
    fs::path staticDir = fs::path(assetsDir) / "static";
    if (fs::exists(staticDir)) {
        for (const auto& e : fs::recursive_directory_iterator(staticDir)) {
            if (!e.is_regular_file()) continue;
            std::string rel = fs::relative(e.path(), staticDir).generic_string();
            fs::create_directories((out / rel).parent_path());
            fs::copy_file(e.path(), out / rel, fs::copy_options::overwrite_existing);
            Output o{rel, kindOfPath(rel)};
            if (o.kind == "picture") {
                // The picture is loaded only for its size. If it cannot be decoded, the size stays
                // 0 and the file is still copied and listed.
                if (SDL_Surface* s = IMG_Load((out / rel).string().c_str())) {
                    o.w = s->w;
                    o.h = s->h;
                    SDL_FreeSurface(s);
                }
            }
            extra.push_back(o);
        }
    }
    if (fs::exists(contentFile)) {
        fs::copy_file(contentFile, out / "content.json", fs::copy_options::overwrite_existing);
        extra.push_back({"content.json", "data"});
    }

    // The index, the cache, and no stale files from rows that are gone.
    std::ofstream index(out / kIndex);
    std::ofstream cacheOut(out / kCache);
    // The index and the cache come from no row, so they are listed here to survive the sweep
    // below.
    std::set<std::string> keep = {kIndex, kCache};
    int failed = 0;
    std::set<std::string> staticPaths;
    for (const auto& o : extra) staticPaths.insert(o.path);
    for (const auto& j : work) {
        // A failed row enters neither the cache nor the keep list. The next run therefore tries it
        // again, and any older copy of its files is swept away instead of staying in the pack
        // unlisted.
        if (j.failed) {
            ++failed;
            std::cerr << "assetgen: FAILED " << j.error << "\n";
            continue;
        }
        for (const auto& o : j.outputs) {
            // Skipping here gives the path a single index line, the one written from the static
            // files below.
            if (staticPaths.count(o.path)) continue;  // a static file replaces a generated one
            keep.insert(o.path);
            std::string desc = j.item->description;
            // A tab or line break in the description would split the index line in the wrong
            // place.
            for (auto& ch : desc)
                if (ch == '\t' || ch == '\n') ch = ' ';
            index << o.path << '\t' << o.kind << '\t' << o.w << '\t' << o.h << '\t' << desc << '\n';
            cacheOut << j.hash << '\t' << o.path << '\t' << o.w << '\t' << o.h << '\n';
        }
    }
    for (const auto& o : extra) {
        keep.insert(o.path);
        index << o.path << '\t' << o.kind << '\t' << o.w << '\t' << o.h << '\t' << "copied as it is"
              << '\n';
    }
    index.close();
    cacheOut.close();
    size_t removed = 0;
    // Paths are gathered first and deleted afterwards, because deleting during the walk could
    // upset the iterator.
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file() && !keep.count(fs::relative(e.path(), out).generic_string()))
            stale.push_back(e.path());
    for (const auto& p : stale) removed += fs::remove(p) ? 1 : 0;
    // Folders left empty by removed rows go too (deepest first).
    std::vector<fs::path> dirs;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_directory()) dirs.push_back(e.path());
    // In reverse order "audio/common" comes before "audio", so a folder that held nothing but
    // empty folders is itself empty by the time it is reached.
    std::sort(dirs.rbegin(), dirs.rend());
    for (const auto& d : dirs)
        if (fs::is_empty(d)) fs::remove(d);

    for (const auto& w : warnings) std::cerr << "assetgen: " << w << "\n";
    size_t files = 0;
    for (const auto& j : work) files += j.outputs.size();
    std::cout << "assetgen: " << files + extra.size() << " files (" << made.load() << " rows made, "
              << removed << " stale removed, " << failed << " failed)\n";
    IMG_Quit();
    SDL_Quit();
    // Warnings alone still give 0; only failed rows make the build fail.
    return failed ? 1 : 0;
}
