#include "framework/save_data.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/system/log.hpp"

namespace lumeko {
namespace fs = std::filesystem;

LocalStore::LocalStore(std::string folder) : folder_(std::move(folder)) {}

std::string LocalStore::pathOf(const std::string& name) const {
    return (fs::path(folder_) / name).string();
}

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // a missing file is the normal first run
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        lk::Log::error("loadLocalData: cannot read " + path);
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        lk::Log::error("loadLocalData: " + name + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

bool LocalStore::keepAside(const std::string& name) const {
    std::error_code ec;
    if (!fs::exists(pathOf(name), ec)) return false;
    fs::rename(pathOf(name), pathOf(name) + ".bad", ec);
    if (ec) {
        lk::Log::error("cannot move " + name + " aside: " + ec.message());
        return false;
    }
    lk::Log::error(name + " was unreadable; kept as " + name + ".bad");
    return true;
}

Settings settingsFromJson(const std::optional<nlohmann::json>& data) {
    Settings s;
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

nlohmann::json settingsToJson(const Settings& s) {
    return {{"_isKidmode", s._isKidmode}, {"_bgMusic", s._bgMusic}};
}

namespace {

// One list of counts; returns false when anything had to be mended.
bool readCounts(const nlohmann::json& data, const char* key, std::array<int, kStickerCount>& out) {
    out.fill(0);
    const nlohmann::json* list = nullptr;
    if (data.is_object()) {
        auto it = data.find(key);
        if (it != data.end()) list = &*it;
    }
    if (!list || !list->is_array()) return false;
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
        out[i] = whole > 1e9 ? 1000000000 : int(whole);
    }
    return clean;
}

}  // namespace

GiftRecord giftFromJson(const nlohmann::json& data, bool* complete) {
    GiftRecord g;
    const bool a = readCounts(data, "smallSticker", g.smallSticker);
    const bool b = readCounts(data, "largeSticker", g.largeSticker);
    if (complete) *complete = a && b;
    if (!(a && b)) {
        lk::Log::error(std::string(kGiftFile) +
                       " was incomplete; missing or broken counts are taken as 0");
    }
    return g;
}

nlohmann::json giftToJson(const GiftRecord& g) {
    return {{"smallSticker", g.smallSticker}, {"largeSticker", g.largeSticker}};
}

}  // namespace lumeko
