/*
 * Loads and stores small JSON files in one folder and turns them into settings and gift records
 * that are usable whatever the file held. LocalStore deals with names, bytes and broken copies,
 * while the free functions only convert between JSON and structs and touch no disk. A read goes
 * through loadLocalData and then settingsFromJson or giftFromJson. A file that cannot be used
 * should go through keepAside before new data is saved under its name, since a save replaces it.
 */
#include "framework/save_data.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace lumeko {
namespace fs = std::filesystem;

LocalStore::LocalStore(std::string folder) : folder_(std::move(folder)) {}

// Checks nothing: joining with an absolute name would drop the folder. That is why saving, loading
// and present() test isSafeName first.
std::string LocalStore::pathOf(const std::string& name) const {
    return (fs::path(folder_) / name).string();
}

// Follows links, so a link to a plain file counts, while present() looks at the link itself. The
// error_code form reports failure as false instead of throwing.
bool LocalStore::exists(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(pathOf(name), ec);
}

bool LocalStore::saveLocalData(const nlohmann::json& data, const std::string& name,
                               const lk::AtomicWriteHooks& hooks) const {
    if (!lk::Files::isSafeName(name)) {
        lk::Log::error("saveLocalData: refused the file name \"" + name + "\"");
        return false;
    }
    std::string text;
    try {
        // Encoded in full before the disk is touched, so a value that cannot be encoded, such as a
        // string with invalid UTF-8, leaves the old file alone.
        text = data.dump();
    } catch (const std::exception& e) {
        lk::Log::error("saveLocalData: cannot encode " + name + ": " + e.what());
        return false;
    }
    if (!lk::Files::writeFileAtomic(pathOf(name), text, hooks)) return false;
    lk::Log::event("save", {{"file", name}});
    return true;
}

std::optional<nlohmann::json> LocalStore::loadLocalData(const std::string& name) const {
    if (!lk::Files::isSafeName(name)) {
        lk::Log::error("loadLocalData: refused the file name \"" + name + "\"");
        return std::nullopt;
    }
    const std::string path = pathOf(name);
    // Non-blocking, so that a pipe of that name cannot hang the start; it is
    // refused below like any entry that is not a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {  // a missing file is the normal first run
            lk::Log::error("loadLocalData: cannot read " + name + ": " + std::strerror(errno));
        }
        return std::nullopt;
    }
    std::string text;
    bool ok = true;
    struct stat st {};
    // Asks the open descriptor rather than the path, so the file checked is the very one read
    // below, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lk::Log::error("loadLocalData: " + name + " is not a plain file; not read");
        ok = false;
    } else if (std::uint64_t(st.st_size) > kMaxSaveFileBytes) {
        lk::Log::error("loadLocalData: " + name + " holds " + std::to_string(st.st_size) +
                       " bytes, more than any save (" + std::to_string(kMaxSaveFileBytes) +
                       "); not read");
        ok = false;
    } else {
        // Read to the cap and one byte past it, in case the file grows meanwhile.
        text.resize(kMaxSaveFileBytes + 1);
        std::size_t got = 0;
        // read may return fewer bytes than asked for, so it repeats until the end of the file (0)
        // or a full buffer. A call interrupted by a signal is simply tried again.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                lk::Log::error("loadLocalData: cannot read " + name + ": " + std::strerror(errno));
                ok = false;
                break;
            }
            if (n == 0) break;
            got += std::size_t(n);
        }
        text.resize(got);
        // The buffer is one byte larger than the cap: 1048576 bytes still pass, and 1048577 show
        // that the file grew after the size check.
        if (ok && got > kMaxSaveFileBytes) {
            lk::Log::error("loadLocalData: " + name + " grew past " +
                           std::to_string(kMaxSaveFileBytes) + " bytes; not read");
            ok = false;
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return lk::decodeJson(text, name);
}

bool LocalStore::present(const std::string& name) const {
    if (!lk::Files::isSafeName(name)) return false;
    std::error_code ec;
    // Does not follow links, so a dangling link still counts as present and keepAside can move it.
    // A failed lookup counts as absent.
    const auto st = fs::symlink_status(pathOf(name), ec);
    return !ec && st.type() != fs::file_type::not_found;
}

namespace {

// The number of a kept copy "<name>.bad.<n>"; a copy from before copies
// were numbered ("<name>.bad") counts as the oldest, 0. -1: not a copy.
long keptNumber(const std::string& entry, const std::string& name) {
    // For gift.json, "gift.json.bad" gives 0 and "gift.json.bad.12" gives 12, while
    // "gift.json.bad." and "gift.json.bad.1x" give -1.
    const std::string stem = name + ".bad";
    if (entry == stem) return 0;
    if (entry.size() <= stem.size() + 1 || entry.compare(0, stem.size() + 1, stem + ".") != 0)
        return -1;
    long n = 0;
    for (std::size_t i = stem.size() + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        // The size limit is tested before the next digit is added: once n is above 1000000000, a
        // further digit makes the entry no copy.
        if (c < '0' || c > '9' || n > 1000000000L) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::vector<std::string> LocalStore::keptCopies(const std::string& name) const {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    // Stepping with an error_code keeps a missing or unreadable folder from throwing; the list
    // then holds what was found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const long n = keptNumber(entry, name);
        if (n >= 0) found.emplace_back(n, entry);
    }
    // Sorts by number, so copy 10 comes after copy 9, where sorting by name would put it first.
    // keepAside relies on this order at both ends of the list.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& [n, entry] : found) out.push_back(std::move(entry));
    return out;
}

bool LocalStore::keepAside(const std::string& name) const {
    if (!present(name)) return false;
    // Each broken file gets the next number, so an earlier copy is never
    // renamed over; the oldest go once there are more than kKeptCopies.
    std::vector<std::string> kept = keptCopies(name);
    // The last copy has the highest number, so copies 3 to 7 give 8. A lone unnumbered copy counts
    // as 0 and gives 1.
    long next = kept.empty() ? 1 : keptNumber(kept.back(), name) + 1;
    std::string copy = name + ".bad." + std::to_string(next);
    while (present(copy)) copy = name + ".bad." + std::to_string(++next);  // never over one
    std::error_code ec;
    // A rename silently replaces an existing target, which is why the name had to be free first.
    fs::rename(pathOf(name), pathOf(copy), ec);
    if (ec) {
        lk::Log::error("cannot move " + name + " aside: " + ec.message());
        return false;
    }
    lk::Log::error(name + " was unreadable; kept as " + copy);
    kept.push_back(copy);
    // With copies 3 to 8 in the list, 0 + 5 < 6 removes copy 3 and then stops. Written as a sum
    // because size() - kKeptCopies would wrap around for a short list.
    for (std::size_t i = 0; i + kKeptCopies < kept.size(); ++i) {
        fs::remove(pathOf(kept[i]), ec);
        // A copy that cannot be removed is only logged: the broken file has been moved, so the
        // result is still true.
        if (ec) lk::Log::error("cannot remove the old copy " + kept[i] + ": " + ec.message());
    }
    return true;
}

Settings settingsFromJson(const std::optional<nlohmann::json>& data) {
    Settings s;
    // No data leaves the struct's defaults, with _bgMusic on. An empty object {} is different:
    // both keys are missing there, so _bgMusic comes out off.
    if (!data) return s;
    if (!data->is_object()) {
        lk::Log::error(std::string(kSettingsFile) + " holds no settings record; using defaults");
        return s;
    }
    auto flag = [&](const char* key) {
        auto it = data->find(key);
        if (it == data->end()) return false;
        if (!it->is_boolean()) {
            lk::Log::error(std::string(kSettingsFile) + ": " + key + " is not a boolean; off");
            return false;
        }
        return it->get<bool>();
    };
    s._isKidmode = flag("_isKidmode");
    s._bgMusic = flag("_bgMusic");
    return s;
}

// Writes both keys, so a saved file does not fall under the rule that a missing key means off.
nlohmann::json settingsToJson(const Settings& s) {
    return {{"_isKidmode", s._isKidmode}, {"_bgMusic", s._bgMusic}};
}

namespace {

// One list of counts; returns false when anything had to be mended.
bool readCounts(const nlohmann::json& data, const char* key, std::array<int, kStickerCount>& out) {
    // Zeroed first, so entries skipped below and those past the end of a short list stay 0. A list
    // starting [3, 2.7, -1, "x"] gives 3, 2, 0, 0 and returns false.
    out.fill(0);
    const nlohmann::json* list = nullptr;
    if (data.is_object()) {
        auto it = data.find(key);
        if (it != data.end()) list = &*it;
    }
    if (!list || !list->is_array()) return false;
    // A list of 9 or 12 entries counts as mended even if each value in it is good.
    bool clean = list->size() == std::size_t(kStickerCount);
    for (std::size_t i = 0; i < list->size() && i < std::size_t(kStickerCount); ++i) {
        const auto& v = (*list)[i];
        if (!v.is_number()) {
            clean = false;
            continue;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < 0) {
            clean = false;
            continue;
        }
        const double whole = std::floor(d);
        if (whole != d) clean = false;
        // Capped before the cast, because converting a double beyond the range of int is
        // undefined: 5e9 becomes 1000000000.
        out[i] = whole > 1e9 ? 1000000000 : int(whole);
    }
    return clean;
}

}  // namespace

GiftRecord giftFromJson(const nlohmann::json& data, bool* complete) {
    GiftRecord g;
    // Both lists are read before the results are combined; joined in one && expression, a broken
    // small list would leave the large one unread and its counts lost.
    const bool a = readCounts(data, "smallSticker", g.smallSticker);
    const bool b = readCounts(data, "largeSticker", g.largeSticker);
    if (complete) *complete = a && b;
    if (!(a && b)) {
        lk::Log::error(std::string(kGiftFile) +
                       " was incomplete; missing or broken counts are taken as 0");
    }
    return g;
}

// Each array becomes a JSON list of ten whole numbers, the form giftFromJson accepts without
// mending as long as no count is negative.
nlohmann::json giftToJson(const GiftRecord& g) {
    return {{"smallSticker", g.smallSticker}, {"largeSticker", g.largeSticker}};
}

}  // namespace lumeko
